// The real program under Xvfb, driven through WebKitWebDriver: the command
// channel, the served launch page and its security policy, the sender check,
// navigation and window limits.
import { createHash } from "node:crypto";
import { execFileSync, spawn } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createConnection, type Socket } from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { decodePng } from "../support/png";
import { buildDir, programPath, startProgram, type ProgramSession } from "../support/webdriver";
import { webBuildSettings } from "../../build-settings.ts";

const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-shell-"));
const appData = path.join(dataHome, "com.hestrovale.morvanith");
let app: ProgramSession;

beforeAll(async () => {
  app = await startProgram({ xdgDataHome: dataHome });
});

afterAll(async () => {
  await app?.close();
  rmSync(dataHome, { recursive: true, force: true, maxRetries: 10 });
});

/** The inline scripts of an HTML text, exactly as written between the tags. */
function inlineScripts(html: string): string[] {
  return [...html.matchAll(/<script(?![^>]*\bsrc=)[^>]*>([\s\S]*?)<\/script>/gi)].map((m) => m[1]!);
}

const sha256Source = (text: string) => `'sha256-${createHash("sha256").update(text, "utf8").digest("base64")}'`;

type Served = { status: number; csp: string | null; type: string | null; body: string };
const fetchServed = (p: string) =>
  app.executeAsync<Served>(
    `const [p, done] = arguments;
     fetch(p).then(async (r) => done({ status: r.status, csp: r.headers.get("content-security-policy"),
       type: r.headers.get("content-type"), body: await r.text() }), (e) => done({ status: 0, csp: null, type: null, body: String(e) }));`,
    [p],
  );

function directive(csp: string, name: string): string[] {
  const found = csp.split("; ").find((d) => d.split(" ")[0] === name);
  return found ? found.split(" ").slice(1) : [];
}

describe("the five native commands", () => {
  it("keeps the application-data folder and the page's storage private to the user", () => {
    for (const dir of [appData, path.join(appData, "webview"), path.join(appData, "webview-cache")]) {
      expect({ dir, mode: statSync(dir).mode & 0o777 }).toEqual({ dir, mode: 0o700 });
    }
  });

  it("open the database in the data folder and answer like the page expects", async () => {
    expect(await app.invoke("db_init", {})).toEqual({ ok: true, value: null });
    expect(existsSync(path.join(appData, "morvanith", "morvanith.db"))).toBe(true);
    // null means the default folder too
    expect(await app.invoke("db_init", { customDir: null })).toEqual({ ok: true, value: null });

    expect(await app.invoke("db_execute", { sql: "CREATE TABLE t (a, b)", params: [] })).toEqual({ ok: true, value: null });
    expect(await app.invoke("db_execute", { sql: "INSERT INTO t VALUES (?, ?)", params: [1.5, 'quote " and \u2028'] })).toEqual({ ok: true, value: null });
    expect(await app.invoke("db_query", { sql: "SELECT a, b FROM t", params: [] })).toEqual({
      ok: true,
      value: [[1.5, 'quote " and \u2028']],
    });
    expect(await app.invoke("db_query", { sql: "SELECT 1", params: [], extra: true })).toEqual({ ok: true, value: [[1]] });
  });

  it("refuse bad arguments and unknown names with plain strings, running no body", async () => {
    const cases: [string, Record<string, unknown>, string][] = [
      ["db_init", { customDir: 5 }, "invalid args `customDir` for command `db_init`: invalid type: integer `5`, expected a string"],
      ["db_query", { sql: "SELECT 1" }, "invalid args `params` for command `db_query`: command db_query missing required key params"],
      ["db_query", { sql: "SELECT 1", params: null }, "invalid args `params` for command `db_query`: invalid type: null, expected a sequence"],
      ["db_execute", { params: [] }, "invalid args `sql` for command `db_execute`: command db_execute missing required key sql"],
      ["seat_traffic_lights", { barHeight: "65" }, 'invalid args `barHeight` for command `seat_traffic_lights`: invalid type: string "65", expected f64'],
      ["seat_traffic_lights", {}, "invalid args `barHeight` for command `seat_traffic_lights`: command seat_traffic_lights missing required key barHeight"],
      ["db_Query", { sql: "SELECT 1", params: [] }, "Command db_Query not found"],
      ["db_init ", {}, "Command db_init  not found"],
      ["plugin:log|log", {}, "Command plugin:log|log not allowed by ACL"],
    ];
    for (const [cmd, args, error] of cases) {
      expect(await app.invoke(cmd, args), cmd).toEqual({ ok: false, error });
    }
    // the refused db_init left the open database alone
    expect(await app.invoke("db_query", { sql: "SELECT count(*) FROM t", params: [] })).toEqual({ ok: true, value: [[1]] });
    // a body's own error passes unchanged
    const bad = await app.invoke("db_query", { sql: "SELEC 1", params: [] });
    expect(bad.ok).toBe(false);
    expect(typeof (bad as { error: unknown }).error).toBe("string");
  });

  it("record the title-bar height and relocate the database", async () => {
    expect(await app.invoke("seat_traffic_lights", { barHeight: 65 })).toEqual({ ok: true, value: null });
    expect(await app.invoke("seat_traffic_lights", { barHeight: 52.5 })).toEqual({ ok: true, value: null });
    const moved = path.join(dataHome, "moved");
    expect(await app.invoke("db_relocate", { newDir: moved })).toEqual({ ok: true, value: null });
    expect(existsSync(path.join(moved, "morvanith.db"))).toBe(true);
    expect(await app.invoke("db_query", { sql: "SELECT count(*) FROM t", params: [] })).toEqual({ ok: true, value: [[1]] });
  });

  it("answer many concurrent calls one each, in order", async () => {
    const results = await app.executeAsync<unknown[]>(
      `const done = arguments[0];
       const i = window.__MORVANITH_INTERNALS__;
       Promise.allSettled(Array.from({ length: 50 }, (_, n) => i.invoke("db_query", { sql: "SELECT ?", params: [n] })))
         .then((all) => done(all.map((r) => r.status === "fulfilled" ? r.value[0][0] : r.reason)));`,
    );
    expect(results).toEqual(Array.from({ length: 50 }, (_, n) => n));
  });

  it("keep the window free while a long statement runs: a command the window answers overtakes it, the next statement waits for it", async () => {
    const order = await app.executeAsync<string[]>(
      `const done = arguments[0];
       const i = window.__MORVANITH_INTERNALS__;
       const order = [];
       const long = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3000000) SELECT count(*) FROM c";
       Promise.all([
         i.invoke("db_query", { sql: long, params: [] }).then(() => order.push("long read")),
         i.invoke("seat_traffic_lights", { barHeight: 52 }).then(() => order.push("window command")),
         i.invoke("db_query", { sql: "SELECT 1", params: [] }).then(() => order.push("short read")),
       ]).then(() => done(order), (e) => done([String(e)]));`,
    );
    expect(order).toEqual(["window command", "long read", "short read"]);
  });
});

describe("the served launch page", () => {
  it("carries the production policy with its own inline-script hashes and style-src as configured", async () => {
    const page = await fetchServed("/");
    expect(page.status).toBe(200);
    expect(page.type).toMatch(/^text\/html/);
    const csp = page.csp!;
    expect(csp.split("; ").map((d) => d.split(" ")[0])).toEqual([
      "default-src",
      "script-src",
      "frame-src",
      "style-src",
      "font-src",
      "img-src",
      "worker-src",
      "connect-src",
      "object-src",
      "base-uri",
      "frame-ancestors",
    ]);
    const scriptSrc = directive(csp, "script-src");
    expect(scriptSrc.slice(0, 2)).toEqual(["'self'", "'wasm-unsafe-eval'"]);
    const inline = inlineScripts(page.body);
    expect(inline).toHaveLength(2);
    // the page's own hashes come last, in document order
    expect(scriptSrc.slice(-2)).toEqual(inline.map(sha256Source));
    const style = directive(csp, "style-src");
    expect(style.slice(0, 2)).toEqual(["'self'", "'unsafe-inline'"]);
    expect(style.some((s) => s.startsWith("'nonce-") || s.startsWith("'sha256-"))).toBe(false);
    expect(directive(csp, "frame-ancestors")).toEqual(["'none'"]);
    // deep links answer the same page with the same header
    const deep = await fetchServed("/tasks/abc");
    expect(deep.body).toBe(page.body);
    expect(deep.csp).toBe(csp);
  });

  it("runs a hashed inline script but not one with a single changed byte, while the rest loads", async () => {
    const result = await app.executeAsync<{ original: boolean; changed: boolean; styled: string }>(
      `const done = arguments[0];
       (async () => {
         const html = await (await fetch("/")).text();
         // keep the application's own scripts out of the frames: only the two inline scripts matter
         const base = html.replace(/<script[^>]*\\bsrc=[^>]*><\\/script>/g, "");
         const marker = '"ResizeObserver"';
         if (!base.includes(marker)) throw new Error("marker not found");
         const changed = base.replace(marker, '"ResizeObservek"');
         const load = (srcdoc) => new Promise((resolve) => {
           const f = document.createElement("iframe");
           f.srcdoc = srcdoc;
           f.onload = () => resolve(f);
           document.body.appendChild(f);
         });
         // the error-drop script removes the launch screen on an error; it only can if it ran
         const dropped = (f) => {
           const w = f.contentWindow;
           w.dispatchEvent(new w.ErrorEvent("error", { message: "boom" }));
           return !w.document.getElementById("boot");
         };
         const a = await load(base);
         const b = await load(changed);
         const styled = b.contentWindow.getComputedStyle(b.contentDocument.getElementById("boot")).position;
         const out = { original: dropped(a), changed: dropped(b), styled };
         a.remove(); b.remove();
         return out;
       })().then(done, (e) => done({ error: String(e) }));`,
    );
    expect(result).toEqual({ original: true, changed: false, styled: "fixed" });
  });

  it("lets the page reach the model gateway the web build was made for", async () => {
    const { llmOrigin } = webBuildSettings(process.env);
    const connect = directive((await fetchServed("/")).csp!, "connect-src");
    expect(connect).toContain(llmOrigin);
  });

  it("refuses a fetch to an origin outside connect-src", async () => {
    const result = await app.executeAsync<{ fetched: string; violated: string | null }>(
      `const done = arguments[0];
       let violated = null;
       document.addEventListener("securitypolicyviolation", (e) => { violated = e.violatedDirective; });
       fetch("https://example.org/").then(() => "fetched", () => "failed")
         .then((fetched) => setTimeout(() => done({ fetched, violated }), 100));`,
    );
    expect(result).toEqual({ fetched: "failed", violated: "connect-src" });
  });

  it("shows the launch screen over the whole window, and registers no service worker", async () => {
    // The application hides the launch screen as soon as its data is loaded,
    // so the served page is shown again, without the application's scripts,
    // in a frame that covers the window.
    await app.executeAsync(
      `const done = arguments[0];
       fetch("/").then((r) => r.text()).then((html) => {
         const f = document.createElement("iframe");
         f.id = "launch-probe";
         f.style.cssText = "position:fixed;inset:0;width:100vw;height:100vh;border:0;z-index:2147483647";
         f.srcdoc = html.replace(/<script[^>]*\\bsrc=[^>]*><\\/script>/g, "");
         f.onload = () => requestAnimationFrame(() => requestAnimationFrame(() => done(true)));
         document.body.appendChild(f);
       });`,
    );
    try {
      const boot = await app.executeSync<string>(
        `const d = document.getElementById("launch-probe").contentDocument;
         return getComputedStyle(d.getElementById("boot")).display;`,
      );
      expect(boot).toBe("flex");
      // The logo pulses once and then stands still, so a long load is not
      // spent drawing frames of the animation.
      const pulseEnds = await app.executeSync<(number | "never")[]>(
        `const d = document.getElementById("launch-probe").contentDocument;
         return d.querySelector("#boot svg").getAnimations().map((a) => {
           const end = a.effect.getComputedTiming().endTime;
           return Number.isFinite(end) ? end : "never";
         });`,
      );
      expect(pulseEnds.length).toBeGreaterThan(0);
      for (const end of pulseEnds) expect(end === "never" ? Infinity : end).toBeLessThanOrEqual(1500);
      // Its background at the corners, the brand mark (not background) at the centre.
      const png = await app.screenshot();
      writeFileSync(path.join(buildDir, "launch-screen.png"), png);
      const image = decodePng(png);
      const corner = image.pixel(5, 5);
      expect([
        [0xf5, 0xf5, 0xf7],
        [0x1c, 0x1c, 0x1e],
      ]).toContainEqual(corner);
      expect(image.pixel(image.width - 5, image.height - 5)).toEqual(corner);
      expect(image.pixel(Math.floor(image.width / 2), Math.floor(image.height / 2) + 10)).not.toEqual(corner);
    } finally {
      await app.executeSync(`document.getElementById("launch-probe")?.remove(); return 1;`);
    }
    const registrations = await app.executeAsync<number>(`const done = arguments[0]; navigator.serviceWorker.getRegistrations().then((r) => done(r.length), () => done(0));`);
    expect(registrations).toBe(0);
  });
});

describe("the sender check", () => {
  it("refuses messages from a cross-origin frame, which cannot reach the key either", async () => {
    await app.executeAsync(
      `const done = arguments[0];
       const f = document.createElement("iframe");
       f.setAttribute("sandbox", "allow-scripts");
       f.srcdoc = "<p>elsewhere</p>";
       f.onload = () => done(true);
       document.body.appendChild(f);`,
    );
    await app.switchToFrame(0);
    try {
      const inFrame = await app.executeAsync<{ origin: string; internals: string; parent: string; replies: unknown[] }>(
        `const done = arguments[0];
         let parentInternals;
         try { parentInternals = typeof parent.__MORVANITH_INTERNALS__.invoke; } catch (e) { parentInternals = "blocked"; }
         const post = (m) => window.webkit.messageHandlers.morvanith.postMessage(m).then((r) => r, (e) => "rejected: " + e);
         const sql = { sql: "CREATE TABLE pwned (x)", params: [] };
         Promise.all([
           post(JSON.stringify({ cmd: "db_execute", args: sql })),
           post(JSON.stringify({ key: "0".repeat(64), cmd: "db_execute", args: sql })),
           post({ cmd: "db_execute", args: sql }),
         ]).then((replies) => done({ origin: String(self.origin), internals: typeof window.__MORVANITH_INTERNALS__,
           parent: parentInternals, replies }));`,
      );
      expect(inFrame.origin).toBe("null");
      expect(inFrame.internals).toBe("undefined");
      expect(inFrame.parent).toBe("blocked");
      const refusal = JSON.stringify({ error: "Command refused: the message did not come from the app", ok: false });
      expect(inFrame.replies).toEqual([refusal, refusal, refusal]);
    } finally {
      await app.switchToFrame(null);
      await app.executeSync(`document.querySelectorAll("iframe").forEach((f) => f.remove());`);
    }
    expect(await app.invoke("db_query", { sql: "SELECT count(*) FROM sqlite_master WHERE name = 'pwned'", params: [] })).toEqual({ ok: true, value: [[0]] });
  });

  it("keeps the main frame on the app origin and opens no new windows", async () => {
    const opened = await app.executeSync<boolean>(`return window.open("morvanith://localhost/") !== null;`);
    const toApp = async (target: string) => {
      await new Promise((r) => setTimeout(r, 500));
      const until = Date.now() + 10_000;
      while (!/^morvanith:\/\/localhost\//.test(await app.url()) && Date.now() < until) await new Promise((r) => setTimeout(r, 100));
      expect(await app.url(), target).toMatch(/^morvanith:\/\/localhost\//);
      await app.waitFor(`return location.origin === "morvanith://localhost" && document.readyState === "complete"`, [], 10_000);
    };
    // Refused outright: the page stays, with what it holds in memory.
    await app.executeSync(`window.__stayed = "yes"; return 1;`);
    for (const go of [`location.href = "file:///etc/hostname"`, `location.href = "about:blank"`, `location.replace("about:blank")`]) {
      await app.executeSync(`${go}; return 1;`);
      await toApp(go);
      expect(await app.executeSync(`return window.__stayed ?? null;`), go).toBe("yes");
    }
    // What frames may show (inline documents, the captcha page's origin) is
    // let through the navigation decision, which does not name the frame; the
    // main frame is taken back to the app.
    const captcha = `${directive((await fetchServed("/")).csp ?? "", "frame-src")[0]}/captcha`;
    for (const target of ["about:srcdoc", captcha]) {
      await app.executeSync(`location.href = arguments[0]; return 1;`, [target]);
      await toApp(target);
    }
    expect(opened).toBe(false);
    expect(await app.invoke("db_query", { sql: "SELECT 1", params: [] })).toEqual({ ok: true, value: [[1]] });
  });
});

describe("the window", () => {
  it("carries the desktop entry's name as its class, so the dock groups it under the entry", () => {
    const byClass = execFileSync("xdotool", ["search", "--class", "^com\\.hestrovale\\.morvanith$"], { encoding: "utf8" }).trim();
    const byInstance = execFileSync("xdotool", ["search", "--classname", "^com\\.hestrovale\\.morvanith$"], { encoding: "utf8" }).trim();
    expect(byClass).not.toBe("");
    expect(byInstance).not.toBe("");
  });

  it("cannot be resized below 1100 × 720", async () => {
    await app.setWindowRect({ width: 600, height: 400 });
    await new Promise((r) => setTimeout(r, 300));
    const size = await app.executeSync<[number, number]>(`return [window.innerWidth, window.innerHeight];`);
    expect(size[0]).toBeGreaterThanOrEqual(1100);
    expect(size[1]).toBeGreaterThanOrEqual(720);
  });
});

/** Starts a second copy of the program on the same data and waits (at most 15 s) for it to end. */
async function startSecondCopy(): Promise<{ status: number | null; stderr: string }> {
  const second = spawn(programPath, [], {
    env: { ...process.env, XDG_DATA_HOME: dataHome, DBUS_SESSION_BUS_ADDRESS: `unix:path=${path.join(dataHome, "no-session-bus")}` },
    stdio: ["ignore", "ignore", "pipe"],
  });
  let stderr = "";
  second.stderr.on("data", (chunk: Buffer) => (stderr += chunk.toString()));
  const status = await new Promise<number | null>((resolve) => {
    const timer = setTimeout(() => {
      second.kill("SIGKILL");
      resolve(null);
    }, 15_000);
    second.once("exit", (code) => {
      clearTimeout(timer);
      resolve(code);
    });
  });
  return { status, stderr };
}

describe("restarts and copies", () => {
  it("keeps local storage across a restart", async () => {
    await app.executeSync(`localStorage.setItem("morvanith-shell-test", "kept"); return 1;`);
    await app.close();
    app = await startProgram({ xdgDataHome: dataHome });
    expect(await app.executeSync(`return localStorage.getItem("morvanith-shell-test");`)).toBe("kept");
  });

  it("hands a second start over to the running copy, which raises its window and keeps answering", async () => {
    expect(await app.invoke("db_init", {})).toEqual({ ok: true, value: null });
    const { status, stderr } = await startSecondCopy();
    expect(stderr).toContain("morvanith: already running; its window was raised");
    expect(status).toBe(0);
    await app.waitFor(`return true`);
    expect(app.stderr.join("")).toContain("[shell] another start asked for the window: raising it");
    expect(await app.invoke("db_query", { sql: "SELECT 1", params: [] })).toEqual({ ok: true, value: [[1]] });
  });
});

describe("local peers on the start socket", () => {
  it("do not hold up the window: silent connections neither freeze it nor keep a second start from raising it", async () => {
    // Four local processes connect and never speak. A handshake waited for on
    // the window thread would cost a second each: longer than a second start
    // waits for its answer.
    const silent = await Promise.all(
      [0, 1, 2, 3].map(
        () =>
          new Promise<Socket>((resolve, reject) => {
            const socket = createConnection(path.join(appData, ".instance.sock"));
            socket.once("connect", () => resolve(socket));
            socket.once("error", reject);
          }),
      ),
    );
    try {
      const { status, stderr } = await startSecondCopy();
      expect(stderr).toContain("morvanith: already running; its window was raised");
      expect(status).toBe(0);
      // The silent ones are let go once their moment has passed.
      const ended = await Promise.all(silent.map((socket) => new Promise<boolean>((resolve) => (socket.destroyed ? resolve(true) : socket.once("close", () => resolve(true))))));
      expect(ended).toEqual([true, true, true, true]);
      expect(await app.invoke("db_query", { sql: "SELECT 1", params: [] })).toEqual({ ok: true, value: [[1]] });
    } finally {
      for (const socket of silent) socket.destroy();
    }
  });
});

describe("the page's process", () => {
  /** Pids of the processes named `comm` that run on the data home `home`. */
  function processes(comm: string, home: string): number[] {
    const found: number[] = [];
    for (const entry of readdirSync("/proc")) {
      if (!/^\d+$/.test(entry)) continue;
      try {
        if (readFileSync(`/proc/${entry}/comm`, "utf8").trim() !== comm) continue;
        const environ = readFileSync(`/proc/${entry}/environ`, "utf8").split("\0");
        if (environ.includes(`XDG_DATA_HOME=${home}`)) found.push(Number(entry));
      } catch {
        // gone meanwhile, or not ours
      }
    }
    return found;
  }

  // Last: WebKitWebDriver ends its session when the page crashes, so the
  // program is watched from outside from here on.
  it("starts a new page process and reloads the app page when the page crashes", async () => {
    const program = processes("morvanith", dataHome);
    const before = processes("WebKitWebProces", dataHome);
    expect(program).toHaveLength(1);
    expect(before.length).toBeGreaterThan(0);
    for (const pid of before) process.kill(pid, "SIGKILL");
    const until = Date.now() + 15_000;
    let after: number[] = [];
    while (Date.now() < until) {
      after = processes("WebKitWebProces", dataHome).filter((pid) => !before.includes(pid));
      if (after.length > 0 && app.stderr.join("").includes("reloading the app page")) break;
      await new Promise((r) => setTimeout(r, 100));
    }
    expect(app.stderr.join("")).toContain("[shell] the page's process crashed; reloading the app page");
    expect(after.length).toBeGreaterThan(0);
    // The new page process stays up, and so does the program.
    await new Promise((r) => setTimeout(r, 1000));
    expect(processes("WebKitWebProces", dataHome).filter((pid) => after.includes(pid)).length).toBeGreaterThan(0);
    expect(processes("morvanith", dataHome)).toEqual(program);
    for (const pid of program) process.kill(pid, "SIGTERM");
  });
});
