/**
 * The platform services inside the real program: the page writes and reads a
 * JSON file through the file-system plugin within its scope and is refused
 * outside it, a loopback OAuth callback reaches the page, and the permission
 * table answers with its own refusals.
 */
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, existsSync, readFileSync, readdirSync, rmSync, statSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startProgram, type ProgramSession } from "../support/webdriver";

let app: ProgramSession;
let home: string;
let appData: string;
let dataDir: string;

beforeAll(async () => {
  home = mkdtempSync(path.join(tmpdir(), "morvanith-plugins-"));
  appData = path.join(home, "com.hestrovale.morvanith");
  dataDir = path.join(appData, "morvanith");
  mkdirSync(dataDir, { recursive: true });
  mkdirSync(path.join(home, "Desktop"));
  writeFileSync(path.join(appData, ".dbkey"), "0".repeat(64));
  symlinkSync(path.join(home, "Desktop"), path.join(dataDir, "escape"));
  app = await startProgram({ xdgDataHome: home });
});

afterAll(async () => {
  await app?.close();
  rmSync(home, { recursive: true, force: true, maxRetries: 10 });
});

// The page's own round trip: text to UTF-8 bytes to Base64, and back.
async function pageWrite(file: string, text: string) {
  return app.executeAsync<{ ok: boolean; error?: string }>(
    `const [file, text, done] = arguments;
     const bytes = new TextEncoder().encode(text);
     let bin = ""; for (const b of bytes) bin += String.fromCharCode(b);
     window.__MORVANITH_INTERNALS__.invoke("plugin:fs|write_file", { path: file, data: btoa(bin) })
       .then(() => done({ ok: true }), (error) => done({ ok: false, error }));`,
    [file, text],
  );
}

async function pageRead(file: string) {
  return app.executeAsync<{ ok: boolean; text?: string; error?: string }>(
    `const [file, done] = arguments;
     window.__MORVANITH_INTERNALS__.invoke("plugin:fs|read_file", { path: file }).then(
       (b64) => done({ ok: true, text: new TextDecoder().decode(Uint8Array.from(atob(b64), (c) => c.charCodeAt(0))) }),
       (error) => done({ ok: false, error }));`,
    [file],
  );
}

describe("file system plugin", () => {
  it("resolves the application-data folder the scope is built on", async () => {
    expect(await app.invoke("plugin:path|resolve_directory", { directory: 14 })).toEqual({ ok: true, value: appData });
    expect(await app.invoke("plugin:path|join", { paths: [appData, "morvanith", "morvanith.db"] })).toEqual({
      ok: true,
      value: path.join(dataDir, "morvanith.db"),
    });
  });

  it("writes a JSON file inside the data folder and reads it back", async () => {
    const file = path.join(dataDir, "export.json");
    const json = JSON.stringify({ ledger: [], profile: { name: "Zoë ✓", createdAt: "2026-12-17T00:00:00.000Z" } });
    expect(await pageWrite(file, json)).toEqual({ ok: true });
    expect(await pageRead(file)).toEqual({ ok: true, text: json });
    // The whole planner in plain text: a new file is the user's alone.
    expect(statSync(file).mode & 0o777).toBe(0o600);
  });

  it("refuses what is not a regular file at once, and holds at most 256 files open for the page", async () => {
    const pipe = path.join(dataDir, "pipe.json");
    execFileSync("mkfifo", [pipe]);
    const started = Date.now();
    const read = await app.invoke("plugin:fs|read_file", { path: pipe });
    expect(read).toEqual({ ok: false, error: `failed to open ${pipe}: not a regular file` });
    expect(Date.now() - started).toBeLessThan(10_000);
    rmSync(pipe);

    const file = path.join(dataDir, "export.json");
    const rids: number[] = [];
    for (let i = 0; i < 256; i++) {
      const opened = await app.invoke("plugin:fs|open", { path: file, options: { read: true } });
      expect(opened).toMatchObject({ ok: true });
      rids.push((opened as { value: number }).value);
    }
    expect(await app.invoke("plugin:fs|open", { path: file, options: { read: true } })).toEqual({
      ok: false,
      error: "too many open files: the page may hold at most 256 at once; close one first",
    });
    expect(await app.invoke("plugin:resources|close", { rid: rids.pop() })).toEqual({ ok: true, value: null });
    const again = await app.invoke("plugin:fs|open", { path: file, options: { read: true } });
    expect(again.ok).toBe(true);
    for (const rid of [...rids, (again as { value: number }).value]) await app.invoke("plugin:resources|close", { rid });
  });

  it("carries text as text both ways, and a file that is not UTF-8 as bytes", async () => {
    const file = path.join(dataDir, "text.json");
    const json = JSON.stringify({ ledger: [], note: 'Zoë ✓ "quoted"\nnext line' });
    expect(await app.invoke("plugin:fs|write_file", { path: file, text: json })).toEqual({ ok: true, value: null });
    expect(readFileSync(file, "utf8")).toBe(json);
    expect(await app.invoke("plugin:fs|read_file", { path: file, text: true })).toEqual({ ok: true, value: { text: json } });
    const raw = path.join(dataDir, "latin1.json");
    writeFileSync(raw, Buffer.from([0x7b, 0xe9, 0x7d]));
    expect(await app.invoke("plugin:fs|read_file", { path: raw, text: true })).toEqual({ ok: true, value: { data: Buffer.from([0x7b, 0xe9, 0x7d]).toString("base64") } });
  });

  it("refuses to read a file above the size the caller can take, and reads one at it", async () => {
    const file = path.join(dataDir, "sized.json");
    writeFileSync(file, '{"ledger":[]}');
    expect(await app.invoke("plugin:fs|read_file", { path: file, text: true, maxBytes: 12 })).toEqual({ ok: false, error: "file too large: 13 bytes, at most 12" });
    expect(await app.invoke("plugin:fs|read_file", { path: file, text: true, maxBytes: 13 })).toEqual({ ok: true, value: { text: '{"ledger":[]}' } });
  });

  it("hands a file's bytes as a stream once, by a grant, and only for a path the scope admits", async () => {
    const file = path.join(dataDir, "streamed.json");
    const bytes = Buffer.concat([Buffer.from(JSON.stringify({ ledger: [], note: "Zoë ✓" })), Buffer.from([0xe9, 0x00, 0xff])]);
    writeFileSync(file, bytes);
    const fetchGrant = (url: string) =>
      app.executeAsync<{ ok: boolean; bytes?: number[]; error?: string }>(
        `const [url, done] = arguments;
         fetch(new URL(url, location.origin)).then((r) => r.arrayBuffer()).then((b) => done({ ok: true, bytes: [...new Uint8Array(b)] }), (e) => done({ ok: false, error: String(e) }));`,
        [url],
      );
    const granted = await app.invoke("plugin:fs|read_file", { path: file, stream: true });
    expect(granted).toMatchObject({ ok: true, value: { size: bytes.length } });
    const url = (granted as { value: { url: string } }).value.url;
    expect(url).toMatch(/^\/__file\/[0-9a-f]{64}$/);
    // Put another file at the path: the grant still reads the one the scope admitted.
    rmSync(file);
    writeFileSync(file, "replaced");
    expect(await fetchGrant(url)).toEqual({ ok: true, bytes: [...bytes] });
    expect(await fetchGrant(url)).toMatchObject({ ok: false });
    expect(await fetchGrant(`/__file/${"0".repeat(64)}`)).toMatchObject({ ok: false });

    const outside = path.join(home, "Desktop", "secret.json");
    writeFileSync(outside, "{}");
    expect(await app.invoke("plugin:fs|read_file", { path: outside, stream: true })).toEqual({ ok: false, error: `forbidden path: ${outside}` });
    expect(await app.invoke("plugin:fs|read_file", { path: path.join(dataDir, "escape", "secret.json"), stream: true })).toMatchObject({ ok: false });
    expect(await app.invoke("plugin:fs|read_file", { path: file, stream: true, maxBytes: 7 })).toEqual({ ok: false, error: "file too large: 8 bytes, at most 7" });
  });

  it("takes a long text as a request body with the same checks: the key, the permission set and the path scope", async () => {
    const send = (script: string, args: unknown[]) => app.executeAsync<{ ok: boolean; error?: string }>(script, args);
    const viaBody = `const [file, text, done] = arguments;
      window.__MORVANITH_INTERNALS__.invokeWithText("plugin:fs|write_file", { path: file }, text)
        .then(() => done({ ok: true }), (error) => done({ ok: false, error }));`;
    const file = path.join(dataDir, "body.json");
    const text = JSON.stringify({ ledger: [], note: 'Zoë ✓ "quoted"\nnext line \\ end' }, null, 2).repeat(2000);
    expect(await send(viaBody, [file, text])).toEqual({ ok: true });
    expect(readFileSync(file, "utf8")).toBe(text);

    const outside = path.join(home, "Desktop", "body.json");
    expect(await send(viaBody, [outside, "{}"])).toEqual({ ok: false, error: `forbidden path: ${outside}` });
    const unlisted = `const [done] = arguments;
      window.__MORVANITH_INTERNALS__.invokeWithText("plugin:fs|remove", { path: "x" }, "t").then(() => done({ ok: true }), (error) => done({ ok: false, error }));`;
    expect(await send(unlisted, [])).toEqual({ ok: false, error: "Command plugin:fs|remove not allowed by ACL" });
    // Whoever does not know the key gets nothing written, whatever it sends.
    const forged = `const [file, done] = arguments;
      fetch(location.origin + "/__invoke_with_text", { method: "POST", body: JSON.stringify({ key: "0".repeat(64), cmd: "plugin:fs|write_file", args: { path: file } }) + "\\nforged" })
        .then((r) => r.json()).then((r) => done(r), (e) => done({ ok: false, error: String(e) }));`;
    const target = path.join(dataDir, "forged.json");
    expect(await send(forged, [target])).toEqual({ ok: false, error: "Command refused: the message did not come from the app" });
    expect(existsSync(target)).toBe(false);
  });

  it("replaces a file piece by piece only once the last piece is on disk, and drops a write that goes wrong or whose page goes away", async () => {
    const open = async (file: string) => {
      const opened = await app.invoke("plugin:fs|open", { path: file, options: { write: true, replace: true } });
      if (!opened.ok) throw new Error(String(opened.error));
      return opened.value as number;
    };
    const write = (rid: number, piece: number, last: boolean, text: string) =>
      app.executeAsync<{ ok: boolean; value?: number; error?: string }>(
        `const [rid, piece, last, text, done] = arguments;
         window.__MORVANITH_INTERNALS__.invokeWithText("plugin:fs|write", { rid, piece, ...(last ? { last } : {}) }, text)
           .then((value) => done({ ok: true, value }), (error) => done({ ok: false, error }));`,
        [rid, piece, last, text],
      );
    const leftovers = () => readdirSync(dataDir).filter((name) => name.startsWith(".morvanith-") && name.endsWith(".part"));
    const file = path.join(dataDir, "replaced.json");
    writeFileSync(file, "the previous export");

    const rid = await open(file);
    const first = '{\n  "name": "Zoë ✓",';
    expect(await write(rid, 0, false, first)).toEqual({ ok: true, value: Buffer.byteLength(first) });
    expect(readFileSync(file, "utf8")).toBe("the previous export");
    expect(leftovers()).toHaveLength(1);
    expect(await write(rid, 1, true, '\n  "n": 1\n}')).toMatchObject({ ok: true });
    const done = first + '\n  "n": 1\n}';
    expect(readFileSync(file, "utf8")).toBe(done);
    expect(leftovers()).toEqual([]);
    expect(await write(rid, 2, false, "more")).toEqual({ ok: false, error: `no open file with id ${rid}` });

    // A piece out of order ends the write; so does a page that goes away.
    const jumbled = await open(file);
    expect(await write(jumbled, 0, false, "new")).toMatchObject({ ok: true });
    expect(await write(jumbled, 2, true, "end")).toEqual({ ok: false, error: "piece 2 came where piece 1 belongs" });
    expect(await write(jumbled, 1, true, "x")).toEqual({ ok: false, error: `no open file with id ${jumbled}` });
    const abandoned = await open(file);
    expect(await write(abandoned, 0, false, "half of it")).toMatchObject({ ok: true });
    // Whoever does not know the key cannot finish it either.
    const forged = await app.executeAsync(
      `const [rid, done] = arguments;
       fetch(location.origin + "/__invoke_with_text", { method: "POST", body: JSON.stringify({ key: "0".repeat(64), cmd: "plugin:fs|write", args: { rid, piece: 1, last: true } }) + "\\nforged" })
         .then((r) => r.json()).then(done, (e) => done({ ok: false, error: String(e) }));`,
      [abandoned],
    );
    expect(forged).toEqual({ ok: false, error: "Command refused: the message did not come from the app" });
    expect(leftovers()).toHaveLength(1);
    await app.executeSync("location.reload(); return 1;");
    await app.waitFor(`return document.readyState === "complete" && !!window.__MORVANITH_INTERNALS__`);
    expect(leftovers()).toEqual([]);
    expect(await write(abandoned, 1, true, "rest")).toEqual({ ok: false, error: `no open file with id ${abandoned}` });
    expect(readFileSync(file, "utf8")).toBe(done);

    for (const forbidden of [path.join(home, "Desktop", "replaced.json"), path.join(appData, ".dbkey"), path.join(dataDir, "morvanith.db")]) {
      expect(await app.invoke("plugin:fs|open", { path: forbidden, options: { write: true, replace: true } })).toEqual({
        ok: false,
        error: `forbidden path: ${forbidden}`,
      });
    }
    expect(existsSync(path.join(home, "Desktop", "replaced.json"))).toBe(false);
    expect(readdirSync(path.join(home, "Desktop")).filter((name) => name.includes(".part-"))).toEqual([]);
  });

  it("refuses paths outside the scope and writes nothing there", async () => {
    const cases = [path.join(home, "Desktop", "export.json"), `${dataDir}/../.dbkey`, path.join(appData, ".dbkey"), path.join(dataDir, "escape", "export.json")];
    for (const file of cases) {
      expect(await pageWrite(file, "{}")).toEqual({ ok: false, error: `forbidden path: ${file}` });
      expect(await pageRead(file)).toEqual({ ok: false, error: `forbidden path: ${file}` });
    }
    expect(existsSync(path.join(home, "Desktop", "export.json"))).toBe(false);
  });
});

describe("dialogs", () => {
  // Starts a dialog from the page without waiting for it, answers it with a
  // key press through the X server, and returns what the page received.
  async function answerDialog(command: string, options: Record<string, unknown>, key: string) {
    await app.executeSync(
      `const [command, options] = arguments;
       window.__dialog = undefined;
       window.__MORVANITH_INTERNALS__.invoke(command, { options }).then(
         (value) => (window.__dialog = { ok: true, value }), (error) => (window.__dialog = { ok: false, error }));`,
      [command, options],
    );
    // A window found by the dialog's title can be gone by the time the key is
    // sent (X answers BadWindow) while the dialog itself stays open: try again
    // while the page has no answer, each try bounded, so a key that did land
    // is not sent twice.
    for (let attempt = 1; ; attempt++) {
      try {
        execFileSync("xdotool", ["search", "--sync", "--name", String(options.title), "windowfocus", "--sync", "key", key], { timeout: 15_000, stdio: "pipe" });
        break;
      } catch (error) {
        await new Promise((r) => setTimeout(r, 500));
        if (await app.executeSync("return !!window.__dialog")) break;
        if (attempt >= 3) throw error;
      }
    }
    return app.waitFor("return window.__dialog");
  }

  it("lets the page write exactly the file the user picked in a save dialog, and read it back", async () => {
    const picked = path.join(home, "Desktop", "morvanith-export.json");
    expect(await pageWrite(picked, "{}")).toEqual({ ok: false, error: `forbidden path: ${picked}` });

    const options = { title: "Export test", defaultPath: picked, filters: [{ name: "JSON", extensions: ["json"] }] };
    expect(await answerDialog("plugin:dialog|save", options, "Return")).toEqual({ ok: true, value: picked });
    expect(await pageWrite(picked, '{"ledger":[]}')).toEqual({ ok: true });
    expect(await pageRead(picked)).toEqual({ ok: true, text: '{"ledger":[]}' });

    const neighbour = path.join(home, "Desktop", "other.json");
    expect(await pageWrite(neighbour, "{}")).toEqual({ ok: false, error: `forbidden path: ${neighbour}` });
  });

  it("answers null when the user cancels", async () => {
    expect(await answerDialog("plugin:dialog|open", { title: "Import test" }, "Escape")).toEqual({ ok: true, value: null });
  });
});

describe("loopback OAuth listener", () => {
  it("reports the browser's callback to the page and frees its port on cancel", async () => {
    await app.executeAsync(
      `const [done] = arguments;
       window.__oauthSeen = [];
       window.__MORVANITH_INTERNALS__.listen("oauth://url", (e) => window.__oauthSeen.push(e.payload)).then(() => done(true));`,
    );
    const started = await app.invoke("plugin:oauth|start", {});
    expect(started.ok).toBe(true);
    const port = (started as { value: number }).value;
    const callback = `http://127.0.0.1:${port}/?state=s1&code=c0de`;

    const page = await fetch(callback);
    expect(await page.text()).toContain("Please return to the app.");
    expect((await fetch(`http://127.0.0.1:${port}/favicon.ico`)).status).toBe(404);
    // What the listener's page script sends back from the browser.
    await fetch(callback, { headers: { "Full-Url": callback } });
    expect(await app.waitFor("return window.__oauthSeen.length && window.__oauthSeen")).toEqual([callback]);

    expect(await app.invoke("plugin:oauth|cancel", { port })).toEqual({ ok: true, value: null });
    await expect(fetch(callback)).rejects.toThrow();
  });

  it("delivers the callback to no page but the app's own, which the window cannot leave", async () => {
    const started = (await app.invoke("plugin:oauth|start", {})) as { ok: true; value: number };
    const port = started.value;
    try {
      // The main frame is refused a page that could imitate the app's internals.
      await app.executeSync(`location.href = "about:blank"; return 1;`);
      await new Promise((r) => setTimeout(r, 500));
      expect(await app.executeSync(`return location.origin;`)).toBe("morvanith://localhost");
      await app.executeSync(`window.__oauthSeen = []; return 1;`);
      const callback = `http://127.0.0.1:${port}/?state=s2&code=secret-code`;
      expect((await fetch(callback, { headers: { "Full-Url": callback } })).status).toBe(204);
      expect(await app.waitFor("return window.__oauthSeen.length && window.__oauthSeen")).toEqual([callback]);
    } finally {
      await app.invoke("plugin:oauth|cancel", { port });
    }
    expect(app.stderr.join("")).not.toContain("[shell] event oauth://url not delivered");
  });
});

describe("loopback OAuth listeners started over and over", () => {
  const threads = (pid: number) => readdirSync(`/proc/${pid}/task`).length;
  const handles = (pid: number) => readdirSync(`/proc/${pid}/fd`).length;

  it("keeps one listener at a time: each start ends the one before, so threads and handles stay flat", async () => {
    const pid = app.programPid();
    const first = (await app.invoke("plugin:oauth|start", {})) as { ok: true; value: number };
    const before = { threads: threads(pid), handles: handles(pid) };
    const ports = [first.value];
    for (let i = 0; i < 150; i += 1) {
      const started = (await app.invoke("plugin:oauth|start", {})) as { ok: true; value: number };
      expect(started.ok).toBe(true);
      ports.push(started.value);
    }
    const last = ports.at(-1)!;
    try {
      // Some slack for the engine's own threads and files; each listener left running cost one thread and three handles.
      expect(threads(pid)).toBeLessThanOrEqual(before.threads + 10);
      expect(handles(pid)).toBeLessThanOrEqual(before.handles + 30);
      // Every replaced listener has let its port go; the newest one serves.
      for (const port of new Set(ports.slice(0, -1).filter((p) => p !== last))) {
        await expect(fetch(`http://127.0.0.1:${port}/`)).rejects.toThrow();
      }
      expect((await fetch(`http://127.0.0.1:${last}/`)).status).toBe(200);
      // A late cancel of a replaced run does not end the current one.
      expect((await app.invoke("plugin:oauth|cancel", { port: first.value })).ok).toBe(false);
      expect((await fetch(`http://127.0.0.1:${last}/`)).status).toBe(200);
    } finally {
      await app.invoke("plugin:oauth|cancel", { port: last });
    }
  });
});

describe("permission table in the program", () => {
  it("answers refused, unsupported and out-of-scope calls with their own texts", async () => {
    expect(await app.invoke("plugin:window|set_size", { value: { width: 10, height: 10 } })).toEqual({
      ok: false,
      error: "Command plugin:window|set_size not allowed by ACL",
    });
    expect(await app.invoke("plugin:log|log", {})).toEqual({ ok: false, error: "Command plugin:log|log not allowed by ACL" });
    expect(await app.invoke("plugin:tray|new", {})).toEqual({
      ok: false,
      error: "Command plugin:tray|new is not supported on this platform",
    });
    expect(await app.invoke("plugin:opener|open_url", { url: "https://morvanith.app/" })).toEqual({
      ok: false,
      error: "Not allowed to open url https://morvanith.app/",
    });
    expect(await app.invoke("plugin:app|name")).toEqual({ ok: true, value: "morvanith" });
    // The program's version is the repository's one VERSION file.
    const version = readFileSync(new URL("../../../../VERSION", import.meta.url), "utf8").trim();
    expect(await app.invoke("plugin:app|version")).toEqual({ ok: true, value: version });
    // The engine the page runs in, not the program's own version.
    const engine = execFileSync("pkg-config", ["--modversion", "webkit2gtk-4.1"], { encoding: "utf8" }).trim();
    expect(await app.invoke("plugin:app|framework_version")).toEqual({ ok: true, value: engine });
  });

  it("answers the window commands the page uses", async () => {
    expect(await app.invoke("plugin:window|set_focus")).toEqual({ ok: true, value: null });
    expect(await app.invoke("plugin:window|title")).toEqual({ ok: true, value: "morvanith" });
    expect(await app.invoke("plugin:window|get_all_windows")).toEqual({ ok: true, value: ["main"] });
    const size = (await app.invoke("plugin:window|inner_size")) as { ok: true; value: { width: number; height: number } };
    expect(size.value.width).toBeGreaterThanOrEqual(1100);
    // No press on the page yet: nothing to drag from, and the call says so.
    expect(await app.invoke("plugin:window|start_dragging")).toEqual({ ok: false, error: "no pointer press to start dragging from" });
  });
});
