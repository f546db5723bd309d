// Figures for the schedule benchmark: how long each stage of drawing a range
// takes (expansion, day lists, lanes, the grid's render and commit). Without
// a benchmark listening each mark costs one check.
import { reportTiming, timingWanted } from "@/lib/timing";

/** Runs `work` and, while a benchmark listens, reports its time under `name`. */
export function marked<T>(name: string, work: () => T): T {
  if (!timingWanted()) return work();
  const start = performance.now();
  const out = work();
  reportTiming(name, performance.now() - start);
  return out;
}
