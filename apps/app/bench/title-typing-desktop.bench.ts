// Editing a task's title on the task screen in the real program: the cost of
// one key press in a 5,000-character title (a title that long comes in by
// import or sync; the field itself takes no more than its limit, so the keys
// are Backspace presses, which still change the text every time) beside the
// same presses in a short title, in one run. A key costs its own task (the
// browser's edit, the change through the store, the re-render and its effects)
// plus the frame that shows it (style, layout, paint). Budget: 16 ms per key,
// one frame.
import { existsSync } from "node:fs";
import { cpus, loadavg } from "node:os";

import { afterAll, beforeAll, describe, it } from "vitest";

import { programPath, type ProgramSession } from "../tests/support/webdriver";
import { realisticPlanner } from "../tests/support/seed";
import { median, startWithPlanner, type BenchProgram } from "./support";

const KEYS = Number(process.env.BENCH_KEYS ?? 40);
const LONG = 5_000;
const SHORT = "Call the plumber about the kitchen sink, then book the boiler check for Friday";

function planner() {
  const base = realisticPlanner();
  const at = "2026-12-01T08:00:00.000Z";
  const words = "plan the week and write down what matters ";
  const long = words.repeat(Math.ceil(LONG / words.length)).slice(0, LONG);
  const task = (id: string, title: string) => ({ ...base.tasks[0], id, title, parentTaskId: null, updatedAt: at, syncedAt: null, dirty: false });
  return { ...base, tasks: [...base.tasks, task("bench-long-title", long), task("bench-short-title", SHORT), task("bench-warm-title", SHORT)] };
}

// In the page: times each key press on the title field in two parts, kept in
// `window.__keyTimes`:
// - the key's own task, from keydown until the page has handled the input
//   event: the browser's edit of the text, then the page's handling (the change
//   through the store, the re-render and its layout effects), with the part of
//   it spent in layouts the page forced by reading a size (`measure`);
// - the frame that shows it, from the next animation frame's callback until a
//   message posted there arrives: the style, layout and paint of that frame.
// A key costs the sum of both; a frame lasts 16 ms. Reading a size is timed
// through the getters every auto-height measure uses.
const WATCH = `
  window.__keyTimes = [];
  const field = document.querySelector("[data-title-field]");
  field.focus();
  field.setSelectionRange(field.value.length, field.value.length);
  let key = null;
  if (!window.__sizeReadsTimed) {
    window.__sizeReadsTimed = true;
    for (const name of ["scrollHeight", "offsetHeight", "clientHeight"]) {
      const proto = name === "offsetHeight" ? HTMLElement.prototype : Element.prototype;
      const read = Object.getOwnPropertyDescriptor(proto, name).get;
      Object.defineProperty(proto, name, {
        configurable: true,
        get() {
          const t = performance.now();
          const value = read.call(this);
          if (window.__key) window.__key.measure += performance.now() - t;
          return value;
        },
      });
    }
  }
  addEventListener("input", () => key && (key.input = performance.now()), true);
  addEventListener("input", () => key && (key.handled = performance.now()));
  field.addEventListener("keydown", () => {
    const k = (key = window.__key = { t0: performance.now(), input: 0, handled: 0, measure: 0 });
    requestAnimationFrame(() => {
      const frame = performance.now();
      const after = new MessageChannel();
      after.port1.onmessage = () => {
        const painted = performance.now();
        after.port1.close();
        const task = (k.handled || k.input || k.t0) - k.t0;
        window.__keyTimes.push({
          total: task + (painted - frame),
          task,
          edit: (k.input || k.t0) - k.t0,
          page: k.handled ? k.handled - k.input - k.measure : 0,
          measure: k.measure,
          frame: painted - frame,
        });
      };
      after.port2.postMessage(0);
    });
  }, true);`;

describe.skipIf(!existsSync(programPath))(`title typing in the real program (${programPath})`, () => {
  let app: ProgramSession | null = null;
  let bench: BenchProgram | null = null;

  beforeAll(async () => {
    bench = await startWithPlanner("title", 180, JSON.stringify(planner()));
    app = bench.app;
  }, 300_000);

  afterAll(() => bench?.stop());

  type KeyTime = { total: number; task: number; edit: number; page: number; measure: number; frame: number };
  async function perKey(id: string): Promise<{ times: KeyTime[]; length: number }> {
    await app!.executeSync(`history.pushState({ idx: 1 }, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate", { state: { idx: 1 } }));`, [`/tasks/${id}`]);
    const length = await app!.waitFor<number>(`return document.querySelector("[data-title-field]")?.value.length`, [], 30_000);
    await app!.executeSync(WATCH);
    const actions = Array.from({ length: KEYS }, () => [
      { type: "keyDown", value: "\uE003" },
      { type: "keyUp", value: "\uE003" },
      { type: "pause", duration: 20 },
    ]).flat();
    await app!.performActions([{ type: "key", id: "keyboard", actions }]);
    const times = await app!.waitFor<KeyTime[]>(`return window.__keyTimes.length >= arguments[0] && window.__keyTimes`, [KEYS], 30_000);
    return { times, length };
  }

  it(`one key in a ${LONG}-character title beside a short one`, async () => {
    const worst = (xs: number[]) => Math.max(...xs).toFixed(1);
    const line = (run: { times: KeyTime[]; length: number }) => {
      // The clock in the page ticks in whole milliseconds: the parts are
      // means, which a coarse clock leaves unbiased; the total is a median.
      const mean = (k: keyof KeyTime) => (run.times.reduce((sum, t) => sum + t[k], 0) / run.times.length).toFixed(1);
      const totals = run.times.map((t) => t.total);
      return `${run.length}-character title: median ${median(totals).toFixed(1)} ms, worst ${worst(totals)} ms (means: the browser's edit ${mean("edit")} ms, the page's handling ${mean("page")} ms and the sizes it measured ${mean("measure")} ms, then the frame's style, layout and paint ${mean("frame")} ms)`;
    };
    // A first pass warms the screen's code; it is not counted.
    await perKey("bench-warm-title");
    const long = await perKey("bench-long-title");
    const short = await perKey("bench-short-title");
    const load = `load average ${loadavg()[0].toFixed(1)} on ${cpus().length} cores`;
    console.log(
      [
        `[bench] title key press on the task screen in the program at 1100×720, ${KEYS} Backspace presses each (${load}), budget 16 ms:`,
        `[bench]   ${line(long)}`,
        `[bench]   ${line(short)}`,
      ].join("\n"),
    );
  }, 600_000);
});
