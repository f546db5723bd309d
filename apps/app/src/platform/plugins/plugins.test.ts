// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeInternals, type FakeInternals } from "../../../tests/support/fake-internals";
import { base64ToBytes, bytesToBase64 } from "./base64";
import { readFile, readTextFile, replaceTextFile, writeFile, writeTextFile } from "./fs";
import { installLinkClickHandler } from "./opener";
import { DRAG_REGION_ATTR, installDragRegions } from "./window";
import { NOTIFICATION_ACTION_EVENT, onAction, sendNotification } from "./notification";

let fake: FakeInternals | undefined;
afterEach(() => {
  fake?.uninstall();
  fake = undefined;
  document.body.innerHTML = "";
});

describe("file bytes over the bridge", () => {
  it("round-trips every byte value and large buffers through Base64", () => {
    const all = Uint8Array.from({ length: 256 }, (_, i) => i);
    expect(base64ToBytes(bytesToBase64(all))).toEqual(all);
    const big = Uint8Array.from({ length: 100_000 }, (_, i) => (i * 31) & 0xff);
    expect(base64ToBytes(bytesToBase64(big))).toEqual(big);
    expect(bytesToBase64(new Uint8Array())).toBe("");
  });

  it("writes and reads back text as UTF-8, dropping a byte-order mark on read", async () => {
    const files = new Map<string, string>();
    fake = installFakeInternals({
      // Text arrives as it is; the reads answer in the older Base64 form, which still decodes.
      "plugin:fs|write_file": ({ path, data, text }) => void files.set(path as string, typeof text === "string" ? bytesToBase64(new TextEncoder().encode(text)) : (data as string)),
      "plugin:fs|read_file": ({ path }) => {
        if (!files.has(path as string)) throw new Error(`forbidden path: ${path}`);
        return files.get(path as string);
      },
    });
    await writeTextFile("/data/export.json", '{"name":"Ünïcødé ✓"}');
    expect(fake.calls[0]).toEqual({
      cmd: "plugin:fs|write_file",
      args: { path: "/data/export.json", text: '{"name":"Ünïcødé ✓"}' },
    });
    expect(await readTextFile("/data/export.json")).toBe('{"name":"Ünïcødé ✓"}');

    await writeFile("/data/bom.json", Uint8Array.from([0xef, 0xbb, 0xbf, 0x7b, 0x7d]), { createNew: true });
    expect(fake.calls[2].args.options).toEqual({ createNew: true });
    expect(await readTextFile("/data/bom.json")).toBe("{}");
    expect(await readFile("/data/bom.json")).toHaveLength(5);
    await expect(readFile("/elsewhere.json")).rejects.toBe("forbidden path: /elsewhere.json");
  });
});

describe("text files over the bridge", () => {
  it("takes a text answer as it is, decodes a bytes answer, drops a byte-order mark either way, and writes lone surrogates as U+FFFD", async () => {
    const answers: unknown[] = [{ text: '\ufeff{"a":1}' }, { data: bytesToBase64(Uint8Array.from([0xef, 0xbb, 0xbf, 0x7b, 0xff, 0x7d])) }];
    fake = installFakeInternals({
      "plugin:fs|read_file": () => answers.shift(),
      "plugin:fs|write_file": () => null,
    });
    expect(await readTextFile("/data/a.json")).toBe('{"a":1}');
    expect(await readTextFile("/data/b.json")).toBe("{\ufffd}");
    expect(fake.calls[0].args).toEqual({ path: "/data/a.json", text: true });
    await writeTextFile("/data/c.json", "x\ud800y", { append: true });
    expect(fake.calls[2].args).toEqual({ path: "/data/c.json", text: "x\ufffdy", options: { append: true } });
  });
});

describe("a file replaced piece by piece", () => {
  // The shell's side: pieces arrive numbered, the last one marked; after a
  // failed piece the write is gone.
  function shell(fail?: { piece: number; error: string }) {
    const written: { piece: number; text: string; last: boolean }[] = [];
    let gone = false;
    const internals = installFakeInternals({
      "plugin:fs|open": () => 7,
      "plugin:fs|write": ({ piece, text, last }) => {
        if (gone) throw new Error("no open file with id 7");
        if (fail && piece === fail.piece) {
          gone = true;
          throw new Error(fail.error);
        }
        written.push({ piece: piece as number, text: text as string, last: last === true });
        return (text as string).length;
      },
      "plugin:resources|close": () => null,
    });
    return { internals, written };
  }

  it("sends the text in numbered pieces, the last one marked, without splitting a surrogate pair", async () => {
    const pair = "\ud83d\ude00";
    const size = 1 << 21;
    const text = "a".repeat(size - 1) + pair + "b".repeat(2 * size) + "\ud800 lone" + pair;
    const { internals, written } = shell();
    fake = internals;
    await replaceTextFile("/data/export.json", text);
    expect(fake.calls[0]).toEqual({ cmd: "plugin:fs|open", args: { path: "/data/export.json", options: { write: true, replace: true } } });
    expect(written.length).toBeGreaterThan(2);
    expect(written.map((w) => w.piece)).toEqual(written.map((_, i) => i));
    expect(written.map((w) => w.last)).toEqual(written.map((_, i) => i === written.length - 1));
    expect(written.map((w) => w.text).join("")).toBe(text.replace("\ud800", "\ufffd"));
    expect(written[0].text.endsWith("a")).toBe(true);
    expect(fake.calls.some((c) => c.cmd === "plugin:resources|close")).toBe(false);
  });

  it("joins small pieces of a text built on the way, and an empty text still replaces the file", async () => {
    const { internals, written } = shell();
    fake = internals;
    await replaceTextFile("/data/a.json", ["{", "\n  ", '"a": 1', "\n}"]);
    expect(written).toEqual([{ piece: 0, text: '{\n  "a": 1\n}', last: true }]);
    written.length = 0;
    // A pair split between two parts of the text is still sent whole.
    await replaceTextFile("/data/c.json", ["a".repeat((1 << 21) - 1) + "\ud83d", "\ude00 end"]);
    expect(written.map((w) => w.text).join("")).toBe("a".repeat((1 << 21) - 1) + "\ud83d\ude00 end");
    written.length = 0;
    await replaceTextFile("/data/b.json", "");
    expect(written).toEqual([{ piece: 0, text: "", last: true }]);
  });

  it.each([
    { name: "a piece the shell could not write", fail: { piece: 1, error: "failed to write /data/export.json: No space left on device" }, built: false },
    { name: "a text that fails while it is built", fail: undefined, built: true },
  ])("$name rejects with that failure and ends the write", async ({ fail, built }) => {
    const { internals, written } = shell(fail);
    fake = internals;
    const text = built
      ? (function* () {
          yield "x".repeat(3 << 20);
          throw new Error("built wrong");
        })()
      : "y".repeat(5 << 20);
    const failure = replaceTextFile("/data/export.json", text);
    if (fail) await expect(failure).rejects.toBe(fail.error);
    else await expect(failure).rejects.toThrow("built wrong");
    expect(written.some((w) => w.last)).toBe(false);
    expect(fake.calls.at(-1)).toEqual({ cmd: "plugin:resources|close", args: { rid: 7 } });
  });
});

describe("link clicks leave the web view", () => {
  const cases: { name: string; html: string; init?: MouseEventInit; pageHandles?: boolean; opens: string | null }[] = [
    { name: "target _blank https", html: '<a target="_blank" href="https://example.org/terms">x</a>', opens: "https://example.org/terms" },
    { name: "mailto in a new tab", html: '<a target="_blank" href="mailto:help@example.org?subject=Hi">x</a>', opens: "mailto:help@example.org?subject=Hi" },
    { name: "ctrl-click on a plain link", html: '<a href="https://example.org/privacy">x</a>', init: { ctrlKey: true }, opens: "https://example.org/privacy" },
    { name: "shift-click on a plain link", html: '<a href="tel:+4912345">x</a>', init: { shiftKey: true }, opens: "tel:+4912345" },
    { name: "a click on an element inside the link", html: '<a target="_blank" href="https://example.org/"><span id="t">x</span></a>', opens: "https://example.org/" },
    { name: "plain click on an in-app link", html: '<a href="/tasks">x</a>', opens: null },
    { name: "meta held", html: '<a target="_blank" href="https://example.org/">x</a>', init: { metaKey: true }, opens: null },
    { name: "alt held", html: '<a target="_blank" href="https://example.org/">x</a>', init: { altKey: true }, opens: null },
    { name: "middle button", html: '<a target="_blank" href="https://example.org/">x</a>', init: { button: 1 }, opens: null },
    { name: "handled by the page", html: '<a target="_blank" href="https://example.org/">x</a>', pageHandles: true, opens: null },
    { name: "javascript scheme", html: '<a target="_blank" href="javascript:void 0">x</a>', opens: null },
    { name: "file scheme", html: '<a target="_blank" href="file:///etc/passwd">x</a>', opens: null },
  ];

  it.each(cases)("$name", ({ html, init, pageHandles, opens }) => {
    document.body.innerHTML = html;
    const open = vi.fn(() => Promise.resolve());
    const remove = installLinkClickHandler(window, open);
    // jsdom cannot navigate; stop what our handler let through (it runs first).
    const stopNavigation = (e: Event) => e.preventDefault();
    window.addEventListener("click", stopNavigation);
    const target = document.getElementById("t") ?? document.querySelector("a")!;
    if (pageHandles) target.addEventListener("click", (e) => e.preventDefault());
    const event = new MouseEvent("click", { bubbles: true, cancelable: true, button: 0, ...init });
    target.dispatchEvent(event);
    remove();
    window.removeEventListener("click", stopNavigation);
    if (opens) {
      expect(open).toHaveBeenCalledWith(opens);
      expect(event.defaultPrevented).toBe(true);
    } else {
      expect(open).not.toHaveBeenCalled();
    }
  });
});

describe("title-bar drag regions", () => {
  function press(target: Element, init: MouseEventInit = {}) {
    target.dispatchEvent(new MouseEvent("mousedown", { bubbles: true, cancelable: true, button: 0, detail: 1, ...init }));
  }

  it("moves the window from a marked element, maximises on a double press, and leaves controls alone", () => {
    document.body.innerHTML = `<div ${DRAG_REGION_ATTR} id="bar"><span id="label">Today</span><button id="b"><svg id="icon"></svg></button></div><div id="other"></div>`;
    const actions = { startDragging: vi.fn(() => Promise.resolve()), toggleMaximize: vi.fn(() => Promise.resolve()) };
    const remove = installDragRegions(window, actions);
    const $ = (id: string) => document.getElementById(id)!;

    press($("bar"));
    press($("label"));
    expect(actions.startDragging).toHaveBeenCalledTimes(2);
    press($("label"), { detail: 2 });
    expect(actions.toggleMaximize).toHaveBeenCalledTimes(1);

    press($("b"));
    press($("icon"));
    press($("other"));
    press($("bar"), { button: 2 });
    expect(actions.startDragging).toHaveBeenCalledTimes(2);

    remove();
    press($("bar"));
    expect(actions.startDragging).toHaveBeenCalledTimes(2);
  });

  it("swallows a refused drag (the button was already released)", async () => {
    document.body.innerHTML = `<div ${DRAG_REGION_ATTR} id="bar"></div>`;
    const failing = { startDragging: vi.fn(() => Promise.reject("no pointer press")), toggleMaximize: vi.fn(() => Promise.resolve()) };
    const remove = installDragRegions(window, failing);
    press(document.getElementById("bar")!);
    await Promise.resolve();
    remove();
    expect(failing.startDragging).toHaveBeenCalledTimes(1);
  });
});

describe("notifications", () => {
  it("sends title, body and extra data and hands a click back with its url", async () => {
    fake = installFakeInternals({ "plugin:notification|notify": () => null });
    await sendNotification({ title: "Stand-up", body: "Starts at 09:00", extra: { url: "/tasks/t1" } });
    expect(fake.calls[0].args).toEqual({ options: { title: "Stand-up", body: "Starts at 09:00", extra: { url: "/tasks/t1" } } });

    const seen: unknown[] = [];
    const unlisten = await onAction((a) => seen.push(a.notification.extra.url));
    fake.emit(NOTIFICATION_ACTION_EVENT, { actionId: "default", notification: { id: 3, title: "Stand-up", body: "", extra: { url: "/tasks/t1" } } });
    unlisten();
    fake.emit(NOTIFICATION_ACTION_EVENT, { actionId: "default", notification: { id: 4, title: "", body: "", extra: { url: "/x" } } });
    expect(seen).toEqual(["/tasks/t1"]);
  });
});

describe("page handlers", () => {
  it("installs nothing outside the desktop shell and both handlers inside it", async () => {
    const { installDesktopPageHandlers } = await import("./page-handlers");
    document.body.innerHTML = `<a id="l" target="_blank" href="https://example.org/terms">x</a><div ${DRAG_REGION_ATTR} id="bar"></div>`;
    const click = () => {
      const event = new MouseEvent("click", { bubbles: true, cancelable: true, button: 0 });
      document.getElementById("l")!.dispatchEvent(event);
      return event.defaultPrevented;
    };
    const stop = (e: Event) => e.preventDefault();

    let remove = installDesktopPageHandlers();
    expect(click()).toBe(false);
    remove();

    fake = installFakeInternals({ "plugin:opener|open_url": () => null, "plugin:window|start_dragging": () => null });
    remove = installDesktopPageHandlers();
    window.addEventListener("click", stop);
    expect(click()).toBe(true);
    document.getElementById("bar")!.dispatchEvent(new MouseEvent("mousedown", { bubbles: true, button: 0, detail: 1 }));
    remove();
    window.removeEventListener("click", stop);
    expect(fake.calls.map((c) => c.cmd)).toEqual(["plugin:opener|open_url", "plugin:window|start_dragging"]);
    expect(fake.calls[0].args).toEqual({ url: "https://example.org/terms" });
  });
});
