// The command palette with 10,000 tasks in headless Chromium, built as the
// product is: script time
// from a keystroke in the palette's field to its rows updated on the page
// (the field's input event, the store read, the row building and React's
// commit), typing a word one character at a time. Budget: ≤ 16 ms per
// keystroke (one frame).
import { mkdtempSync, rmSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import path from "node:path";

import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { startGalleryServer, type GalleryServer } from "../tests/support/gallery-server";
import { TASKS, taskAt } from "./store-data";
import { median } from "./support";

const WORD = "task 9";
const ROUNDS = 15;

let gallery: GalleryServer | undefined;
let outDir: string;

beforeAll(async () => {
  outDir = mkdtempSync(path.join(tmpdir(), "palette-bench-"));
  gallery = await startGalleryServer(outDir, { production: true });
}, 120_000);

afterAll(async () => {
  await gallery?.close();
  rmSync(outDir, { recursive: true, force: true });
});

describe("command palette in the page", () => {
  it("keystroke to rows updated with 10,000 tasks", async () => {
    const page = await gallery!.browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(`${gallery!.base}/gallery.html?view=palette`);
    await page.waitForSelector('[data-gallery-ready="1"]', { timeout: 60_000 });
    const tasks = Array.from({ length: TASKS }, (_, i) => taskAt(i));
    await page.evaluate((t) => {
      window.galleryPalette!.load({ tasks: t });
      window.galleryPalette!.open();
    }, tasks);
    await page.waitForSelector("[data-palette-input]");

    const runs = await page.evaluate(
      async ({ word, rounds }) => {
        const input = document.querySelector<HTMLInputElement>("[data-palette-input]")!;
        const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
        const times: number[] = [];
        const stale: string[] = [];
        for (let round = 0; round <= rounds; round++) {
          setValue.call(input, "");
          input.dispatchEvent(new Event("input", { bubbles: true }));
          await new Promise((r) => setTimeout(r, 0));
          for (let i = 1; i <= word.length; i++) {
            const text = word.slice(0, i);
            const t0 = performance.now();
            setValue.call(input, text);
            input.dispatchEvent(new Event("input", { bubbles: true }));
            // React commits an input's update in a microtask queued during the event.
            await Promise.resolve();
            const t1 = performance.now();
            // The rows on the page must already be those of the new text.
            const mark = document.querySelector("[data-palette-rows] b")?.textContent?.toLowerCase() ?? "";
            if (text.trim() && mark !== text.trim()) stale.push(`${text} → ${mark}`);
            if (round > 0) times.push(t1 - t0);
            await new Promise((r) => setTimeout(r, 0));
          }
        }
        return { times, stale };
      },
      { word: WORD, rounds: ROUNDS },
    );
    expect(runs.stale).toEqual([]);
    const sorted = [...runs.times].sort((a, b) => a - b);
    const p95 = sorted[Math.floor(sorted.length * 0.95)];
    console.log(
      `[bench] palette keystroke to rows updated in Chromium, ${TASKS} tasks: median ${median(runs.times).toFixed(2)} ms, p95 ${p95.toFixed(2)} ms, max ${sorted.at(-1)!.toFixed(2)} ms (budget 16 ms; load average ${loadavg()[0].toFixed(1)})`,
    );
    await page.close();
  });
});
