// Figures for the benchmarks of the running program: hot paths report how
// long their work took, but only while a benchmark has installed a sink
// (through the automation hook); otherwise reporting costs one null check.
export type TimingSink = (name: string, ms: number) => void;

let sink: TimingSink | null = null;

export function setTimingSink(next: TimingSink | null): void {
  sink = next;
}

export function timingWanted(): boolean {
  return sink !== null;
}

/** Runs `work`; with a sink installed, reports its time including the renders it queued in microtasks. */
export function timed(name: string, work: () => void): void {
  if (!sink) {
    work();
    return;
  }
  const report = sink;
  const start = performance.now();
  work();
  queueMicrotask(() => queueMicrotask(() => report(name, performance.now() - start)));
}

export function reportTiming(name: string, ms: number): void {
  sink?.(name, ms);
}
