// The real program at interface scales other than 1: the zoomed frame fills
// the window exactly, neither leaving a blank strip nor cutting off its edges.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { startProgram, type ProgramSession } from "../support/webdriver";
import { passWelcome } from "../support/welcome";
import { WINDOW_RECT_SCRIPT, type Rect } from "../support/window-rect";

const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-scale-"));
let app: ProgramSession;

beforeAll(async () => {
  app = await startProgram({ xdgDataHome: dataHome });
  await passWelcome(app);
});

afterAll(async () => {
  await app?.close();
  rmSync(dataHome, { recursive: true, force: true, maxRetries: 10 });
});

const setScale = (scale: number) =>
  app.executeAsync(`const [s, done] = arguments; window.__MORVANITH_AUTOMATION__.setUiScale(s).then(() => requestAnimationFrame(() => requestAnimationFrame(() => done(true))));`, [
    scale,
  ]);

describe("interface scale", () => {
  it.each([0.85, 1.2, 1.25, 1.4])("at %s the frame covers the window exactly", async (scale) => {
    await setScale(scale);
    const got = await app.executeSync<{ root: Rect; w: number; h: number; zoom: string; corner: boolean }>(
      `${WINDOW_RECT_SCRIPT}
       const root = document.querySelector("[data-root]");
       const corner = document.elementFromPoint(innerWidth - 2, innerHeight - 2);
       return { root: windowRect(root), w: innerWidth, h: innerHeight, zoom: getComputedStyle(root).zoom, corner: !!corner && root.contains(corner) };`,
    );
    expect(Number(got.zoom)).toBeCloseTo(scale, 5);
    expect(got.root.left).toBeCloseTo(0, 0);
    expect(got.root.top).toBeCloseTo(0, 0);
    expect(Math.abs(got.root.right - got.w)).toBeLessThan(1.5);
    expect(Math.abs(got.root.bottom - got.h)).toBeLessThan(1.5);
    expect(got.corner).toBe(true);
  });
});
