// @vitest-environment jsdom
import { act, cleanup, fireEvent, render } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";

import { PassphraseAlreadyOnError, WrongPassphraseError } from "@/sync";

import { PassphraseDialog } from "./PassphraseDialog";

type Pending = { resolve: () => void; reject: (e: Error) => void; passphrase: string };

function Host({ pending, mode = "enable" as const }: { pending: Pending[]; mode?: "enable" | "unlock" | "disable" }) {
  const [open, setOpen] = useState(true);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        open
      </button>
      <span data-testid="state">{open ? "open" : "closed"}</span>
      <PassphraseDialog
        visible={open}
        mode={mode}
        onClose={() => setOpen(false)}
        onSubmit={(passphrase) => new Promise<void>((resolve, reject) => pending.push({ resolve, reject, passphrase }))}
      />
    </>
  );
}

const input = (sel: string) => document.querySelector(sel) as HTMLInputElement;
const type = (sel: string, text: string) => fireEvent.change(input(sel), { target: { value: text } });
const submit = () => document.querySelector("[data-passphrase-submit]") as HTMLButtonElement;

describe("the passphrase dialog", () => {
  afterEach(cleanup);

  it("cannot be dismissed while it submits, closes itself on success and opens empty again", async () => {
    const pending: Pending[] = [];
    const { getByTestId, getByText } = render(<Host pending={pending} />);
    type("[data-passphrase-input]", "        ");
    type("[data-passphrase-confirm]", "        ");
    expect(submit().disabled).toBe(true);
    fireEvent.click(document.querySelector("[data-passphrase-ack] button")!);
    expect(submit().disabled).toBe(false);
    fireEvent.click(submit());
    expect(pending.map((p) => p.passphrase)).toEqual(["        "]);

    fireEvent.click(document.querySelector("[data-dialog-backdrop]")!);
    fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" });
    fireEvent.keyUp(document.activeElement ?? document.body, { key: "Escape" });
    expect(getByTestId("state").textContent).toBe("open");
    expect(input("[data-passphrase-input]").readOnly).toBe(true);
    fireEvent.click(submit());
    expect(pending).toHaveLength(1);

    await act(async () => pending[0].resolve());
    expect(getByTestId("state").textContent).toBe("closed");
    fireEvent.click(getByText("open"));
    expect(input("[data-passphrase-input]").value).toBe("");
    expect(input("[data-passphrase-confirm]").value).toBe("");
  });

  it("shows a failure until the next edit, each kind in its own words", async () => {
    const pending: Pending[] = [];
    const { getByTestId } = render(<Host pending={pending} mode="unlock" />);
    expect(document.querySelector("[data-passphrase-confirm]")).toBeNull();
    type("[data-passphrase-input]", "x");
    fireEvent.click(submit());
    await act(async () => pending[0].reject(new WrongPassphraseError()));
    expect(document.body.textContent).toContain("Wrong passphrase");
    expect(getByTestId("state").textContent).toBe("open");
    type("[data-passphrase-input]", "xy");
    expect(document.body.textContent).not.toContain("Wrong passphrase");
    fireEvent.click(submit());
    await act(async () => pending[1].reject(new TypeError("Failed to fetch")));
    expect(document.body.textContent).toContain("Cannot reach the server.");
    expect(document.body.textContent).not.toContain("Wrong passphrase");
    type("[data-passphrase-input]", "xyz");
    fireEvent.click(submit());
    await act(async () => pending[2].reject(new PassphraseAlreadyOnError()));
    expect(document.body.textContent).toContain("Extra privacy is already on.");
  });
});
