// The longest time the page went without a frame during a start, for the
// start-up benchmark: from the entry's evaluation until a while after the
// first frame with the store ready. Only under automation (navigator.webdriver,
// as the benchmark starts the program); an ordinary start never runs it.
//
// The figure is the largest gap between two animation-frame callbacks: while
// a task holds the main thread no frame is drawn and no input is answered.
// The longest few are left on the page's timeline as measures, each spanning
// its gap, so that the benchmark can tell in which phase of the start each began.

export const START_STALL_MEASURE = "morvanith:stall";
const KEPT = 5;
const FIRST_FRAME_MARK = "morvanith:first-frame";
/** The first screen's own work after its first frame belongs to the start too. */
const AFTER_FIRST_FRAME_MS = 2000;
/** A start that never arrives (a database that does not open) stops being watched. */
const LONGEST_WATCH_MS = 600_000;

export function watchStartStalls(): void {
  if (typeof window === "undefined" || typeof navigator === "undefined" || !navigator.webdriver) return;
  if (typeof requestAnimationFrame !== "function" || typeof performance?.measure !== "function") return;
  let last = performance.now();
  let kept: { start: number; end: number }[] = [];
  const frame = () => {
    const now = performance.now();
    const shortest = kept.length < KEPT ? 0 : kept[kept.length - 1].end - kept[kept.length - 1].start;
    if (now - last > shortest) {
      kept = [...kept, { start: last, end: now }].sort((a, b) => b.end - b.start - (a.end - a.start)).slice(0, KEPT);
      performance.clearMeasures(START_STALL_MEASURE);
      for (const gap of kept) performance.measure(START_STALL_MEASURE, gap);
    }
    last = now;
    const first = performance.getEntriesByName(FIRST_FRAME_MARK)[0];
    if (first ? now - first.startTime < AFTER_FIRST_FRAME_MS : now < LONGEST_WATCH_MS) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}
