/**
 * A small WebDriver client for tests of the real desktop program. It starts
 * WebKitWebDriver, which starts our binary with `--automation`, and drives the
 * program's one web view.
 *
 *   const app = await startProgram({ xdgDataHome: dir });
 *   const value = await app.executeAsync("const [done] = arguments; done(1)");
 *   await app.close();
 *
 * The binary is `src/lib/morvanith` in the native build folder (see
 * `buildDir` in ./dbcli). Run under a display (scripts/test.sh uses xvfb-run).
 */
import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import { existsSync } from "node:fs";
import { createServer } from "node:net";
import path from "node:path";

import { processDescendants, processRunning, waitForProcessesToEnd, type ProcessId } from "./close-window";
import { buildDir as nativeBuildDir } from "./dbcli";

export const buildDir = nativeBuildDir();
export const programPath = path.join(buildDir, "src/lib/morvanith");

export type StartOptions = {
  /** Becomes XDG_DATA_HOME of the program: its application-data folder lives under it. */
  xdgDataHome: string;
  /** Another binary (defaults to the program). */
  binary?: string;
  /** Extra environment for the program (e.g. GTK_THEME). */
  env?: Record<string, string>;
  /**
   * The program's session bus. "none" (default) points it at a bus that does
   * not exist, so the database finds no keyring at once; without this, GLib
   * may autolaunch a bus on the X display whose keyring activation waits for a
   * password prompt nobody answers. "inherit" keeps the caller's bus (for a
   * test that starts its own keyring).
   */
  sessionBus?: "none" | "inherit";
  /** Wait until the launch page has loaded (default true). */
  waitForPage?: boolean;
};

export type WindowRect = { x: number; y: number; width: number; height: number };

export class WebDriverError extends Error {
  constructor(
    message: string,
    readonly error: string,
  ) {
    super(message);
    this.name = "WebDriverError";
  }
}

async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      const port = typeof address === "object" && address ? address.port : 0;
      server.close(() => resolve(port));
    });
  });
}

/** The key under which WebDriver hands out an element reference. */
const ELEMENT_KEY = "element-6066-11e4-a52f-4a4f5c1b2f8b";

/** The element id of a reference, whichever key the driver put it under (W3C or the older "ELEMENT"). */
function elementId(ref: Record<string, string>): string | undefined {
  return ref[ELEMENT_KEY] ?? ref.ELEMENT ?? Object.values(ref)[0];
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

export class ProgramSession {
  constructor(
    private readonly base: string,
    readonly id: string,
    private readonly driver: ChildProcess,
    /** Everything the driver and the program wrote on stderr so far. */
    readonly stderr: string[],
    private readonly binary: string = programPath,
  ) {}

  private async command<T>(method: string, suffix: string, body?: unknown, timeoutMs?: number): Promise<T> {
    const res = await fetch(`${this.base}/session/${this.id}${suffix}`, {
      method,
      headers: body === undefined ? undefined : { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: timeoutMs === undefined ? undefined : AbortSignal.timeout(timeoutMs),
    });
    const json = (await res.json()) as { value: unknown };
    if (!res.ok) {
      const v = json.value as { error?: string; message?: string };
      throw new WebDriverError(`${method} ${suffix}: ${v?.error}: ${v?.message}`, v?.error ?? "unknown");
    }
    return json.value as T;
  }

  /** Runs `script` as a function body in the page; `arguments` holds `args`. */
  executeSync<T = unknown>(script: string, args: unknown[] = []): Promise<T> {
    return this.command<T>("POST", "/execute/sync", { script, args });
  }

  /** Like executeSync; the last entry of `arguments` is the callback that ends the script with its value. */
  executeAsync<T = unknown>(script: string, args: unknown[] = []): Promise<T> {
    return this.command<T>("POST", "/execute/async", { script, args });
  }

  /** Calls a native command from the page; resolves with {ok, value} or {ok: false, error} as the page saw it. */
  invoke(cmd: string, args?: Record<string, unknown>): Promise<{ ok: true; value: unknown } | { ok: false; error: unknown }> {
    return this.executeAsync(
      `const [cmd, args, done] = arguments;
       window.__MORVANITH_INTERNALS__.invoke(cmd, args).then(
         (value) => done({ ok: true, value }),
         (error) => done({ ok: false, error: typeof error === "string" ? error : { notAString: String(error) } }));`,
      [cmd, args ?? {}],
    );
  }

  /** Polls `script` (a function body returning a value) until it returns something truthy. */
  async waitFor<T = unknown>(script: string, args: unknown[] = [], timeoutMs = 15_000): Promise<T> {
    const until = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.executeSync<T>(script, args).catch(() => undefined);
      if (value) return value;
      if (Date.now() > until) throw new Error(`timed out waiting for: ${script}`);
      await sleep(50);
    }
  }

  /**
   * Presses the first element that matches `css` as a person does: WebDriver
   * scrolls it into view and clicks its centre through the browser's hit
   * test, so a layer drawn over it fails with "element click intercepted"
   * instead of being skipped as a script's `element.click()` would.
   */
  async click(css: string): Promise<void> {
    const found = await this.command<Record<string, string>>("POST", "/element", { using: "css selector", value: css });
    if (!elementId(found)) throw new WebDriverError(`no element for ${css}: ${JSON.stringify(found)}`, "no such element");
    await this.pressElement(elementId(found)!);
  }

  /** Like `click`, for the element a page script (a function body, `arguments` = `args`) returns. */
  async clickFound(script: string, args: unknown[] = []): Promise<void> {
    const found = await this.executeSync<Record<string, string> | null>(script, args);
    if (!found || !elementId(found)) throw new WebDriverError(`no element to click: ${script}`, "no such element");
    await this.pressElement(elementId(found)!);
  }

  /**
   * A layer that is still fading or rising in over the control intercepts
   * the click, as it would a person's; like a person, the press waits a
   * moment for the screen to settle. A cover that stays fails the press.
   */
  private async pressElement(id: string): Promise<void> {
    const until = Date.now() + 3_000;
    for (;;) {
      try {
        await this.command("POST", `/element/${id}/click`, {});
        return;
      } catch (e) {
        if (!(e instanceof WebDriverError) || e.error !== "element click intercepted" || Date.now() > until) throw e;
        await sleep(100);
      }
    }
  }

  /** Presses the first button (or element matching `css`) whose trimmed text is `text`. */
  clickText(css: string, text: string): Promise<void> {
    return this.clickFound(`return [...document.querySelectorAll(arguments[0])].find((b) => b.textContent.trim() === arguments[1]) ?? null`, [css, text]);
  }

  /** Waits until an element matches `css`, then presses it as `click` does. */
  async clickWhenShown(css: string, timeoutMs = 10_000): Promise<void> {
    await this.waitFor(`return !!document.querySelector(arguments[0])`, [css], timeoutMs);
    await this.click(css);
  }

  /** Presses the page at a point of the viewport with the mouse (pointer actions hit-test like a person's press). */
  pressAt(x: number, y: number): Promise<void> {
    return this.performActions([
      {
        type: "pointer",
        id: "mouse",
        parameters: { pointerType: "mouse" },
        actions: [
          { type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport" },
          { type: "pointerDown", button: 0 },
          { type: "pointerUp", button: 0 },
        ],
      },
    ]);
  }

  /** Presses an open dialog's scrim beside its card, as a person dismisses it. */
  async pressBackdrop(): Promise<void> {
    const [x, y] = await this.executeSync<[number, number]>(`return [8, Math.round(innerHeight / 2)]`);
    await this.pressAt(x, y);
  }

  /** A PNG of the view. */
  async screenshot(): Promise<Buffer> {
    // Where the program draws without compositing (no GPU, as here), WebKit
    // answers a screenshot only after the page's next paint, and a page at
    // rest never paints: until the picture is taken, the text colour of an
    // empty dot changes every few frames, which repaints it and draws nothing.
    await this.executeSync(`
      const dot = document.createElement("div");
      dot.setAttribute("aria-hidden", "true");
      dot.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;pointer-events:none;z-index:2147483647";
      document.documentElement.appendChild(dot);
      let on = false;
      const tick = setInterval(() => (dot.style.color = (on = !on) ? "#000" : "#fff"), 40);
      window.__MORVANITH_PAINT_TICK__ = () => (clearInterval(tick), dot.remove());`);
    try {
      return Buffer.from(await this.command<string>("GET", "/screenshot"), "base64");
    } finally {
      await this.executeSync(`window.__MORVANITH_PAINT_TICK__?.(); delete window.__MORVANITH_PAINT_TICK__;`).catch(() => undefined);
    }
  }

  url(): Promise<string> {
    return this.command<string>("GET", "/url");
  }

  /** Performs WebDriver input actions (pointer and key sequences), then releases every input. */
  async performActions(actions: unknown[]): Promise<void> {
    await this.command("POST", "/actions", { actions });
    await this.command("DELETE", "/actions");
  }

  windowRect(): Promise<WindowRect> {
    return this.command<WindowRect>("GET", "/window/rect");
  }

  setWindowRect(rect: Partial<WindowRect>): Promise<WindowRect> {
    return this.command<WindowRect>("POST", "/window/rect", rect);
  }

  /**
   * Resizes the window and waits until the page is laid out at the new size:
   * the driver answers once the window has its size, and the engine's web
   * process hears of it later, on a busy machine long after. Measuring in
   * between reads the old layout.
   */
  async resizeWindow(size: { width: number; height: number }): Promise<WindowRect> {
    const rect = await this.setWindowRect(size);
    await this.executeAsync(
      `const [width, height, done] = arguments;
       const check = () => (innerWidth === width && innerHeight === height ? requestAnimationFrame(() => requestAnimationFrame(() => done(true))) : requestAnimationFrame(check));
       check();`,
      [rect.width, rect.height],
    );
    return rect;
  }

  /** Switches script execution into a child frame (by index), or back to the top page with null. */
  async switchToFrame(index: number | null): Promise<void> {
    if (index === null) await this.command("POST", "/frame/parent", {});
    else await this.command("POST", "/frame", { id: index });
  }

  /** The program's process id: the driver's child running the program binary. */
  programPid(): number {
    const children = execFileSync("pgrep", ["-P", String(this.driver.pid)], { encoding: "utf8" })
      .trim()
      .split(/\s+/);
    for (const pid of children) {
      const exe = execFileSync("readlink", [`/proc/${pid}/exe`], { encoding: "utf8" }).trim();
      if (exe === this.binary || exe.endsWith("/morvanith")) return Number(pid);
    }
    throw new Error(`the program is not among the driver's children: ${children.join(" ")}`);
  }

  /** Ends the session (the program exits) and stops the driver. */
  async close(): Promise<void> {
    let program: number | undefined;
    let helpers: ProcessId[] = [];
    try {
      program = this.programPid();
      helpers = processDescendants(program);
    } catch {
      // the program may already be gone
    }
    try {
      // Ending the session lets the program close as a user's close would
      // (pending writes flushed). A program too busy to answer gets a bound,
      // not the fetch's five minutes.
      await this.command("DELETE", "", undefined, 20_000);
    } catch {
      // the program may already be gone, or did not answer in time
    }
    if (program !== undefined) await stopProcess(program);
    // The engine's helpers outlive the program for a moment and may still
    // write into its data folder, which the caller is about to remove.
    await waitForProcessesToEnd(helpers);
    this.driver.kill("SIGTERM");
    await new Promise((resolve) => {
      if (this.driver.exitCode !== null) resolve(null);
      else this.driver.once("exit", resolve);
      setTimeout(resolve, 3000);
    });
  }
}

/** Waits a few seconds for `pid` to exit, then ends it: SIGTERM, and SIGKILL if that is not enough. */
async function stopProcess(pid: number): Promise<void> {
  for (const [signal, waitMs] of [
    [null, 5_000],
    ["SIGTERM", 5_000],
    ["SIGKILL", 5_000],
  ] as const) {
    if (signal) {
      try {
        process.kill(pid, signal);
      } catch {
        return;
      }
    }
    const until = Date.now() + waitMs;
    while (processRunning(pid) && Date.now() < until) await sleep(50);
    if (!processRunning(pid)) return;
  }
}

/** How long the driver may take to start the program and connect to it. */
const SESSION_START_MS = 60_000;

/** Starts the program under WebKitWebDriver and opens a session on it. */
export async function startProgram(options: StartOptions): Promise<ProgramSession> {
  const binary = options.binary ?? programPath;
  if (!existsSync(binary)) throw new Error(`program not built: ${binary}`);
  const port = await freePort();
  const stderr: string[] = [];
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
    env: {
      ...process.env,
      ...((options.sessionBus ?? "none") === "none" ? { DBUS_SESSION_BUS_ADDRESS: `unix:path=${path.join(options.xdgDataHome, "no-session-bus")}` } : {}),
      XDG_DATA_HOME: options.xdgDataHome,
      ...options.env,
    },
    stdio: ["ignore", "ignore", "pipe"],
  });
  driver.stderr?.on("data", (chunk: Buffer) => stderr.push(chunk.toString()));
  const base = `http://127.0.0.1:${port}`;
  const until = Date.now() + 10_000;
  for (;;) {
    const ready = await fetch(`${base}/status`)
      .then((r) => r.ok)
      .catch(() => false);
    if (ready) break;
    if (Date.now() > until || driver.exitCode !== null) {
      driver.kill();
      throw new Error(`WebKitWebDriver did not start: ${stderr.join("")}`);
    }
    await sleep(50);
  }
  // WebKitWebDriver waits without end for a program that exits before it
  // connects (a copy that finds another one running, or no display, ends at
  // once): the wait is bounded, and the failure carries what the program said.
  const res = await fetch(`${base}/session`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args: ["--automation"] } } },
    }),
    signal: AbortSignal.timeout(SESSION_START_MS),
  }).catch((e: unknown) => {
    driver.kill();
    throw new Error(`no session within ${SESSION_START_MS / 1000} s (${String(e)}): ${stderr.join("")}`);
  });
  const json = (await res.json()) as { value: { sessionId?: string; error?: string; message?: string } };
  if (!res.ok || !json.value.sessionId) {
    driver.kill();
    throw new Error(`no session: ${json.value.error}: ${json.value.message} ${stderr.join("")}`);
  }
  const session = new ProgramSession(base, json.value.sessionId, driver, stderr, binary);
  if (options.waitForPage ?? true) {
    await session.waitFor(`return document.readyState === "complete" && location.origin === "morvanith://localhost"`);
  }
  return session;
}

/**
 * The key presses that replace a selected field's text by typing, as a user
 * would: Backspace over the selection, then each character.
 */
export function retypeKeys(text: string): unknown[] {
  const actions = [
    { type: "keyDown", value: "\uE003" },
    { type: "keyUp", value: "\uE003" },
    ...[...text].flatMap((c) => [
      { type: "keyDown", value: c },
      { type: "keyUp", value: c },
    ]),
  ];
  return [{ type: "key", id: "keyboard", actions }];
}
