// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const files = vi.hoisted(() => ({ importFromJsonFile: vi.fn(), exportToJsonFile: vi.fn() }));
const dirs = vi.hoisted(() => ({
  chooseDataDir: vi.fn(),
  clearCustomDataDir: vi.fn(),
  getCurrentDataFilePath: vi.fn(async () => "/home/me/.local/share/com.hestrovale.morvanith/morvanith/morvanith.db"),
  getCustomDataDir: vi.fn(() => null),
  DEFAULT_DATA_DIR_NAME: { en: "Default app folder" },
}));

vi.mock("@/db/json-files", () => files);
vi.mock("@/db/data-dir", () => dirs);
vi.mock("@/platform/shell", async (original) => ({ ...(await original<object>()), isDesktopShell: () => true }));

import { useAppStore } from "@/store";
import { encryptExport } from "@/sync";

import { DataSection } from "./DataSection";

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}

beforeEach(() => {
  vi.clearAllMocks();
});
afterEach(cleanup);

const button = (name: string) => screen.getByRole("button", { name }) as HTMLButtonElement;

describe("the data section's busy guard", () => {
  it("ignores import, delete-all and the folder while an import runs, and takes presses again after", async () => {
    const pick = deferred<string | null>();
    files.importFromJsonFile.mockReturnValueOnce(pick.promise);
    const notify = vi.fn();
    render(<DataSection notify={notify} />);

    fireEvent.click(button("Import"));
    fireEvent.click(button("Import"));
    fireEvent.click(button("Choose"));
    fireEvent.click(button("Reset data"));
    expect(files.importFromJsonFile).toHaveBeenCalledTimes(1);
    expect(dirs.chooseDataDir).not.toHaveBeenCalled();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect([button("Import").disabled, button("Choose").disabled, button("Reset data").disabled]).toEqual([true, true, true]);
    // Export copies the data, it does not rewrite it: it stays available.
    expect(button("Export JSON").disabled).toBe(false);

    await act(async () => pick.resolve(null));
    expect(button("Choose").disabled).toBe(false);
    expect(notify).not.toHaveBeenCalled();

    const move = deferred<string | null>();
    dirs.chooseDataDir.mockReturnValueOnce(move.promise);
    fireEvent.click(button("Choose"));
    await act(async () => {});
    fireEvent.click(button("Choose"));
    fireEvent.click(button("Import"));
    expect(dirs.chooseDataDir).toHaveBeenCalledTimes(1);
    expect(files.importFromJsonFile).toHaveBeenCalledTimes(1);
    await act(async () => move.resolve(null));
    expect(notify).toHaveBeenCalledExactlyOnceWith("Selection cancelled");
  });

  it("reports an import's result by its notice", async () => {
    files.importFromJsonFile.mockResolvedValueOnce({ json: false });
    const notify = vi.fn();
    render(<DataSection notify={notify} />);
    fireEvent.click(button("Import"));
    await act(async () => {});
    expect(notify).toHaveBeenCalledWith("Invalid file");
    expect(useAppStore.getState().ready).toBe(false);
  });

  it("takes a plain file's parsed value as it is, and asks a protected file's password before importing its plain text", async () => {
    const importDocument = vi.fn(async () => "ok" as const);
    const importState = vi.fn(async (_text: string) => "ok" as const);
    useAppStore.setState({ importDocument, importState });
    const plainDoc = { ledger: [], profile: { name: "Zoë", createdAt: "2026-12-01T08:00:00.000Z" } };
    const notify = vi.fn();
    render(<DataSection notify={notify} />);

    files.importFromJsonFile.mockResolvedValueOnce({ json: true, value: plainDoc });
    fireEvent.click(button("Import"));
    await act(async () => {});
    expect(importDocument).toHaveBeenCalledExactlyOnceWith(plainDoc);
    expect(notify).toHaveBeenLastCalledWith("Imported");

    const sealed = JSON.parse(await encryptExport(JSON.stringify(plainDoc), "correct horse"));
    files.importFromJsonFile.mockResolvedValueOnce({ json: true, value: sealed });
    fireEvent.click(button("Import"));
    await act(async () => {});
    const field = screen.getAllByLabelText("Password required").find((e) => e.tagName === "INPUT")!;
    fireEvent.change(field, { target: { value: "correct horse" } });
    fireEvent.click(button("Unlock"));
    await vi.waitFor(() => expect(importState).toHaveBeenCalledTimes(1), { timeout: 20_000 });
    expect(JSON.parse(importState.mock.calls[0][0])).toEqual(plainDoc);
    expect(importDocument).toHaveBeenCalledTimes(1);
  }, 30_000);

  it("a failed move keeps the folder row as it was", async () => {
    dirs.chooseDataDir.mockRejectedValueOnce("the folder is not writable");
    const notify = vi.fn();
    vi.spyOn(console, "error").mockImplementation(() => {});
    render(<DataSection notify={notify} />);
    fireEvent.click(button("Choose"));
    await act(async () => {});
    expect(notify).toHaveBeenCalledWith("Saved in memory but failed to write to disk - restart before making changes");
    expect(screen.getByText("Default app folder")).toBeTruthy();
  });
});
