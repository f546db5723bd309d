// Closing the real program with its window's close button (WM_DELETE_WINDOW,
// as a window manager sends it) right after a burst of 3,000 profile-name
// changes typed into the settings screen, beside the same close with nothing
// waiting, in one run: how long the window stays while the page hands its
// changes over, and how long the process stays after its window went.
// Budget: the process gone within 2 s of its window on a quiet machine, and
// the last name on disk.
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import path from "node:path";

import { describe, expect, it } from "vitest";

import { hasVisibleWindow, processRunning, requestWindowClose, waitUntil } from "../tests/support/close-window";
import { programPath, startProgram } from "../tests/support/webdriver";
import { passWelcome } from "../tests/support/welcome";
import { startDisplay } from "./support";

const BACKSPACE = "\uE003";

/** Keys that change the name 3,000 times and leave it at `last`. */
function burst(last: string): unknown[] {
  const keys: unknown[] = [];
  const stroke = (value: string) => keys.push({ type: "keyDown", value }, { type: "keyUp", value });
  const typed = 3000 - last.length;
  for (let i = 0; i < typed; i++) stroke(i % 18 < 9 ? "abcdefghi"[i % 18] : BACKSPACE);
  for (const ch of last) stroke(ch);
  return keys;
}

describe.skipIf(!existsSync(programPath))(`closing the real program (${programPath})`, () => {
  async function closeAfter(keys: unknown[]): Promise<{ windowMs: number; exitMs: number; name: unknown }> {
    const screen = await startDisplay(220);
    const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-close-bench-"));
    const env = { DISPLAY: screen.display };
    // The close message and the window search go to the program's display.
    const savedDisplay = process.env.DISPLAY;
    process.env.DISPLAY = screen.display;
    try {
      const app = await startProgram({ xdgDataHome: dataHome, env });
      let timing: { windowMs: number; exitMs: number };
      try {
        await app.setWindowRect({ width: 1100, height: 720 });
        await passWelcome(app, 60_000);
        await app.executeSync(`history.pushState({ idx: 1 }, "", "/settings"); dispatchEvent(new PopStateEvent("popstate", { state: { idx: 1 } }));`);
        await app.clickWhenShown('input[aria-label="Name"]', 30_000);
        if (keys.length > 0) await app.performActions([{ type: "key", id: "keyboard", actions: keys }]);
        const pid = app.programPid();
        // Timed from the message sent: starting the tool that sends it takes a while of its own.
        requestWindowClose(pid);
        const asked = Date.now();
        const windowGone = await waitUntil(() => !hasVisibleWindow(pid), 60_000);
        const processGone = await waitUntil(() => !processRunning(pid), 60_000);
        timing = { windowMs: windowGone - asked, exitMs: processGone - windowGone };
      } finally {
        await app.close();
      }
      // The same data folder, opened again, says what was kept.
      const again = await startProgram({ xdgDataHome: dataHome, env });
      try {
        await again.waitFor("return !!window.__MORVANITH_AUTOMATION__", [], 30_000);
        const reply = await again.invoke("db_query", { sql: "SELECT name FROM profile", params: [] });
        return { ...timing, name: reply.ok ? (reply.value as unknown[][])[0]?.[0] : reply.error };
      } finally {
        await again.close();
      }
    } finally {
      if (savedDisplay === undefined) delete process.env.DISPLAY;
      else process.env.DISPLAY = savedDisplay;
      screen.xvfb?.kill();
      rmSync(dataHome, { recursive: true, force: true, maxRetries: 10 });
    }
  }

  it("after 3,000 name changes, beside a close with nothing waiting", async () => {
    const quiet = await closeAfter([]);
    const busy = await closeAfter(burst("Final Name!!"));
    const load = loadavg()[0].toFixed(1);
    console.info(`[bench] close with nothing waiting: window gone ${quiet.windowMs} ms after the close, process ${quiet.exitMs} ms after the window (load average ${load})`);
    console.info(
      `[bench] close after 3,000 name changes: window gone ${busy.windowMs} ms after the close, process ${busy.exitMs} ms after the window; name on disk ${JSON.stringify(busy.name)} (budget: process gone within 2000 ms of the window, the last name kept; load average ${load})`,
    );
    expect(busy.name).toBe("Final Name!!");
  });
});
