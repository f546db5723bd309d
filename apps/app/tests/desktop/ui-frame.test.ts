// The real program under Xvfb: the page boots behind the launch screen into
// the frame on the real encrypted database, reports the title bar's height on
// screen, and the sidebar's edge follows the pointer under the interface zoom.
import { existsSync, mkdtempSync, openSync, readSync, closeSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { startProgram, type ProgramSession } from "../support/webdriver";
import { passWelcome } from "../support/welcome";

const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-ui-"));
const dbFile = path.join(dataHome, "com.hestrovale.morvanith", "morvanith", "morvanith.db");
let app: ProgramSession;

type Snapshot = { boot: boolean; frame: boolean; error: boolean; observed: boolean };
// Records the page's state at the moment its first page (the welcome, the
// frame or the error screen) enters the document, by an observer the first
// successful call installs: polling from outside can miss the launch screen's
// short fade on a busy machine.
const SNAPSHOT = `
  const take = (observed) => ({
    observed,
    boot: !!document.getElementById("boot"),
    frame: !!document.querySelector("[data-title-bar], [data-welcome]"),
    error: !!document.querySelector("[data-db-error]"),
  });
  const arrived = () => !!document.querySelector("[data-title-bar], [data-welcome], [data-db-error]");
  if (window.__firstPage === undefined) {
    if (arrived()) window.__firstPage = take(false);
    else {
      window.__firstPage = null;
      new MutationObserver((_, observer) => {
        if (!arrived()) return;
        window.__firstPage = take(true);
        observer.disconnect();
      }).observe(document.documentElement, { childList: true, subtree: true });
    }
  }
  return window.__firstPage;`;

let firstFrame: Snapshot | null = null;

beforeAll(async () => {
  app = await startProgram({ xdgDataHome: dataHome, waitForPage: false });
  // Watch the start from as early as the driver lets us in.
  const until = Date.now() + 30_000;
  while (Date.now() < until) {
    const s = await app.executeSync<Snapshot>(SNAPSHOT).catch(() => null);
    if (s && (s.frame || s.error)) {
      firstFrame = s;
      break;
    }
    await new Promise((r) => setTimeout(r, 10));
  }
  // The rest of the file is about the frame behind the first-run welcome.
  if (firstFrame && !firstFrame.error) await passWelcome(app, 30_000);
});

afterAll(async () => {
  await app?.close();
  rmSync(dataHome, { recursive: true, force: true, maxRetries: 10 });
});

const setScale = (scale: number) => app.executeAsync(`const [s, done] = arguments; window.__MORVANITH_AUTOMATION__.setUiScale(s).then(() => done(true));`, [scale]);

describe("start", () => {
  it("shows the launch screen until the welcome is up on the encrypted database, and the frame after it", async () => {
    expect(firstFrame, "the welcome appeared").not.toBeNull();
    expect(firstFrame!.error).toBe(false);
    // The launch screen covered the start and was still there when the first page
    // arrived; visible only when the driver got in before that page did.
    if (firstFrame!.observed) expect(firstFrame!.boot).toBe(true);
    // The screen's title follows as soon as its route chunk has loaded.
    await app.waitFor(`return document.title === "Today · morvanith"`, [], 5_000);
    expect(await app.executeSync(`return location.pathname`)).toBe("/today");
    // The store read the real database: the file exists and is not plain SQLite.
    expect(existsSync(dbFile)).toBe(true);
    const head = Buffer.alloc(16);
    const fd = openSync(dbFile, "r");
    readSync(fd, head, 0, 16, 0);
    closeSync(fd);
    expect(head.toString("latin1")).not.toBe("SQLite format 3\u0000");
  });
});

describe("title bar", () => {
  it("reports 52 × scale to the native side", async () => {
    await app.waitFor(`return document.querySelector("[data-title-bar]")?.getAttribute("data-reported-bar-height") === "52"`);
    await setScale(1.25);
    await app.waitFor(`return document.querySelector("[data-title-bar]")?.getAttribute("data-reported-bar-height") === "65"`);
    const rect = await app.executeSync<{ height: number }>(`return document.querySelector("[data-title-bar]").getBoundingClientRect().toJSON()`);
    // WebKitGTK reports the zoomed subtree in its own pixels: 52 layout pixels.
    expect([52, 65]).toContain(Math.round(rect.height));
  });
});

describe("sidebar resize at scale 1.25", () => {
  it("lands the edge where the pointer is", async () => {
    await setScale(1.25);
    // The sidebar's width is 264 layout pixels, 330 on screen.
    const start = 330;
    const y = 400;
    const x0 = start - 3;
    const x1 = x0 - 100;
    // The strip is where the pointer will press once the zoom has settled (the width eases to its zoomed size).
    await app.waitFor(`const [x, y] = arguments; return document.elementFromPoint(x, y)?.hasAttribute("data-sidebar-resize")`, [x0, y], 5_000);
    await app.performActions([
      {
        type: "pointer",
        id: "mouse",
        parameters: { pointerType: "mouse" },
        actions: [
          { type: "pointerMove", x: x0, y, origin: "viewport" },
          { type: "pointerDown", button: 0 },
          { type: "pointerMove", x: x0 - 50, y, origin: "viewport", duration: 100 },
          { type: "pointerMove", x: x1, y, origin: "viewport", duration: 100 },
          { type: "pointerUp", button: 0 },
        ],
      },
    ]);
    await app.waitFor(`return localStorage.getItem("sidebar-width") === "184"`, [], 5_000);
    // Where the page itself sees the edge, in window pixels: the element under the
    // pointer's new position is the resize strip.
    const under = await app.executeSync<string | null>(
      `const [x, y] = arguments; const el = document.elementFromPoint(x, y); return el && el.hasAttribute("data-sidebar-resize") ? "strip" : el && el.outerHTML.slice(0, 80);`,
      [x1, y],
    );
    expect(under).toBe("strip");
    expect(await app.executeSync(`return document.body.getAttribute("style") ?? ""`)).toBe("");
  });
});
