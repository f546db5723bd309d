// @vitest-environment jsdom
// The data folder choice and the JSON file transfer against the shell's
// commands (a stand-in that answers as the shell does), and their browser forms.
import { afterEach, describe, expect, it, vi } from "vitest";

import { installFakeInternals, type FakeInternals } from "../../tests/support/fake-internals";

import { chooseDataDir, clearCustomDataDir, getCurrentDataFilePath, getDataDirForDisplay } from "./data-dir";
import { IMPORT_MAX_BYTES } from "./import-data";
import { exportToJsonFile, ImportFileTooLargeError, importFromJsonFile } from "./json-files";

let fake: FakeInternals | undefined;
afterEach(() => {
  fake?.uninstall();
  fake = undefined;
  localStorage.clear();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

const DIR_KEY = "morvanith-custom-data-dir";
const joinPaths = ({ paths }: Record<string, unknown>) => (paths as string[]).join("/");

describe("chooseDataDir", () => {
  it("outside the shell resolves null without showing anything", async () => {
    expect(await chooseDataDir()).toBeNull();
  });

  it("moves the database to the picked folder and only then remembers it", async () => {
    fake = installFakeInternals({ "plugin:dialog|open": () => "/home/a/Sync", db_relocate: () => null });
    localStorage.setItem("morvanith-locale", "de");
    expect(await chooseDataDir()).toBe("/home/a/Sync");
    expect(fake.calls.map((c) => c.cmd)).toEqual(["plugin:dialog|open", "db_relocate"]);
    expect(fake.calls[0].args).toEqual({ options: { directory: true, multiple: false, title: "Wähle einen Datenordner für morvanith" } });
    expect(fake.calls[1].args).toEqual({ newDir: "/home/a/Sync" });
    expect(localStorage.getItem(DIR_KEY)).toBe("/home/a/Sync");
  });

  it.each([
    { name: "a cancelled dialog", picked: null },
    { name: "more than one path", picked: ["/a", "/b"] },
  ])("$name gives null and moves nothing", async ({ picked }) => {
    fake = installFakeInternals({ "plugin:dialog|open": () => picked, db_relocate: () => null });
    expect(await chooseDataDir()).toBeNull();
    expect(fake.calls.map((c) => c.cmd)).toEqual(["plugin:dialog|open"]);
  });

  it("a failed move rejects with the shell's text and leaves the remembered folder as it was", async () => {
    fake = installFakeInternals({
      "plugin:dialog|open": () => "/readonly",
      db_relocate: () => {
        throw new Error("Permission denied");
      },
    });
    localStorage.setItem(DIR_KEY, "/before");
    await expect(chooseDataDir()).rejects.toBe("Permission denied");
    expect(localStorage.getItem(DIR_KEY)).toBe("/before");
  });
});

describe("the folder shown and the file path", () => {
  it("names the default folder in the interface language, else shows the chosen one", async () => {
    localStorage.setItem("morvanith-locale", "de");
    expect(getDataDirForDisplay()).toBe("Standardordner der App");
    fake = installFakeInternals({ "plugin:path|resolve_directory": () => "/home/a/.local/share/com.hestrovale.morvanith", "plugin:path|join": joinPaths });
    expect(await getCurrentDataFilePath()).toBe("/home/a/.local/share/com.hestrovale.morvanith/morvanith/morvanith.db");
    localStorage.setItem(DIR_KEY, "/data");
    expect(getDataDirForDisplay()).toBe("/data");
    expect(await getCurrentDataFilePath()).toBe("/data/morvanith.db");
    clearCustomDataDir();
    expect(localStorage.getItem(DIR_KEY)).toBeNull();
  });
});

describe("JSON files", () => {
  it("saves through the save dialog and reads back through the open dialog, as UTF-8 without a byte-order mark", async () => {
    const files = new Map<string, Uint8Array>();
    const grants = new Map<string, Uint8Array>();
    let opened = "";
    fake = installFakeInternals({
      "plugin:dialog|save": () => "/tmp/export.json",
      "plugin:dialog|open": () => "/tmp/export.json",
      "plugin:fs|open": ({ path }) => (opened = path as string) && 1,
      "plugin:fs|write": ({ text }) => void files.set(opened, new TextEncoder().encode(text as string)),
      // As the shell grants a file: once, under a name of its own.
      "plugin:fs|read_file": ({ path, stream }) => {
        expect(stream).toBe(true);
        const url = `/__file/${grants.size}`;
        grants.set(url, files.get(path as string)!);
        return { url, size: files.get(path as string)!.length };
      },
    });
    vi.stubGlobal("fetch", async (url: URL) => {
      const bytes = grants.get(url.pathname);
      grants.delete(url.pathname);
      return bytes ? new Response(bytes as Uint8Array<ArrayBuffer>) : new Response(null, { status: 404 });
    });
    expect(await exportToJsonFile('{"name":"Zoë"}', "morvanith.json")).toBe(true);
    expect(fake.calls[0].args).toEqual({ options: { defaultPath: "morvanith.json", filters: [{ name: "JSON", extensions: ["json"] }] } });
    expect(await importFromJsonFile()).toEqual({ json: true, value: { name: "Zoë" } });
    files.set("/tmp/export.json", new Uint8Array([0xef, 0xbb, 0xbf, 0x7b, 0x7d]));
    expect(await importFromJsonFile()).toEqual({ json: true, value: {} });
    files.set("/tmp/export.json", new TextEncoder().encode('{"ledger":[1,]}'));
    expect(await importFromJsonFile()).toEqual({ json: false });
  });

  it("a cancelled dialog is an ordinary result; a failed write rejects", async () => {
    fake = installFakeInternals({
      "plugin:dialog|save": () => null,
      "plugin:dialog|open": () => null,
    });
    expect(await exportToJsonFile("{}", "x.json")).toBe(false);
    expect(await importFromJsonFile()).toBeNull();
    fake.uninstall();
    fake = installFakeInternals({
      "plugin:dialog|save": () => "/x.json",
      "plugin:fs|open": () => {
        throw new Error("forbidden path: /x.json");
      },
    });
    await expect(exportToJsonFile("{}", "x.json")).rejects.toBe("forbidden path: /x.json");
  });

  it("refuses a file above the import's size by its size, before reading it", async () => {
    fake = installFakeInternals({
      "plugin:dialog|open": () => "/big.json",
      // The shell's answer when the file's size is above `maxBytes`.
      "plugin:fs|read_file": ({ maxBytes }) => {
        throw new Error(`file too large: 600000000 bytes, at most ${String(maxBytes)}`);
      },
    });
    await expect(importFromJsonFile()).rejects.toBeInstanceOf(ImportFileTooLargeError);
    expect(fake.calls.find((c) => c.cmd === "plugin:fs|read_file")!.args).toMatchObject({ path: "/big.json", maxBytes: IMPORT_MAX_BYTES });
    fake.uninstall();
    fake = undefined;

    const read = vi.fn();
    vi.spyOn(HTMLInputElement.prototype, "click").mockImplementation(function (this: HTMLInputElement) {
      const file = new File(["{}"], "big.json", { type: "application/json" });
      Object.defineProperty(file, "size", { value: IMPORT_MAX_BYTES + 1 });
      Object.defineProperty(file, "stream", { value: read });
      Object.defineProperty(this, "files", { value: [file] });
      this.dispatchEvent(new Event("change"));
    });
    await expect(importFromJsonFile()).rejects.toBeInstanceOf(ImportFileTooLargeError);
    expect(read).not.toHaveBeenCalled();
  });

  it("in a browser, saves through a download link and reads the chosen file", async () => {
    const created = vi.fn(() => "blob:x");
    Object.assign(URL, { createObjectURL: created, revokeObjectURL: vi.fn() });
    const clicks: HTMLAnchorElement[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      clicks.push(this);
    });
    expect(await exportToJsonFile("{}", "morvanith.json")).toBe(true);
    expect(clicks[0].download).toBe("morvanith.json");
    vi.spyOn(HTMLInputElement.prototype, "click").mockImplementation(function (this: HTMLInputElement) {
      const file = new File(['{"ledger":[]}'], "a.json", { type: "application/json" });
      // jsdom's files have no stream(); a browser's do.
      Object.defineProperty(file, "stream", { value: () => new Response('{"ledger":[]}').body });
      Object.defineProperty(this, "files", { value: [file] });
      this.dispatchEvent(new Event("change"));
    });
    expect(await importFromJsonFile()).toEqual({ json: true, value: { ledger: [] } });
  });
});
