// What the benchmarks share: a display for the real program and the median
// of a list of runs.
import { spawn, type ChildProcess } from "node:child_process";
import { existsSync } from "node:fs";

/**
 * The current display, else a private Xvfb on the first free number from a
 * random start at or above `firstDisplay` (each benchmark keeps to its own
 * range, so that two started at once do not race for one number).
 */
export async function startDisplay(firstDisplay: number): Promise<{ display: string; xvfb: ChildProcess | null }> {
  if (process.env.DISPLAY) return { display: process.env.DISPLAY, xvfb: null };
  for (let n = firstDisplay + Math.floor(Math.random() * 100); ; n++) {
    if (existsSync(`/tmp/.X11-unix/X${n}`) || existsSync(`/tmp/.X${n}-lock`)) continue;
    const xvfb = spawn("Xvfb", [`:${n}`, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"], { stdio: "ignore" });
    for (let i = 0; i < 100 && !existsSync(`/tmp/.X11-unix/X${n}`); i++) await new Promise((r) => setTimeout(r, 50));
    if (existsSync(`/tmp/.X11-unix/X${n}`)) return { display: `:${n}`, xvfb };
    xvfb.kill();
  }
}

/** The middle run (the upper one of the two middle runs for an even count). */
export function median(xs: readonly number[]): number {
  return [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
}
