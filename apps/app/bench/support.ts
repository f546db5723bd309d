// What the benchmarks share: a display for the real program, the program
// started on it with a planner imported, and the median of a list of runs.
import { spawn, type ChildProcess } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

import { startProgram, type ProgramSession } from "../tests/support/webdriver";
import { passWelcome } from "../tests/support/welcome";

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

/**
 * The middle run (the upper one of the two middle runs for an even count)
 * of those that measured something (a finite figure); NaN for none, which a
 * busy machine can leave a figure with.
 */
export function median(xs: readonly number[]): number {
  const measured = xs.filter(Number.isFinite);
  if (measured.length === 0) return Number.NaN;
  return measured.sort((a, b) => a - b)[Math.floor(measured.length / 2)];
}

/** The largest of `xs`, NaN for none. */
export function worst(xs: readonly number[]): number {
  return xs.length === 0 ? Number.NaN : Math.max(...xs);
}

/** A figure for a report: "n/a" where there was nothing to measure. */
export function figure(x: number, digits = 0): string {
  return Number.isFinite(x) ? x.toFixed(digits) : "n/a";
}

export interface BenchProgram {
  app: ProgramSession;
  /** Closes the program, its display and its data folder. */
  stop(): Promise<void>;
}

/**
 * The real program on a display of its own (see `startDisplay`), past the
 * welcome, at 1100×720, with `document` (an export's text) imported as a
 * user imports a file.
 */
export async function startWithPlanner(name: string, firstDisplay: number, document: string, importMs = 120_000): Promise<BenchProgram> {
  const screen = await startDisplay(firstDisplay);
  const dataHome = mkdtempSync(path.join(tmpdir(), `morvanith-${name}-bench-`));
  let app: ProgramSession | null = null;
  const stop = async () => {
    await app?.close();
    screen.xvfb?.kill();
    rmSync(dataHome, { recursive: true, force: true });
  };
  try {
    app = await startProgram({ xdgDataHome: dataHome, env: { DISPLAY: screen.display } });
    await app.setWindowRect({ width: 1100, height: 720 });
    await passWelcome(app, 60_000);
    await app.waitFor("return !!window.__MORVANITH_AUTOMATION__", [], 30_000);
    const dataDir = path.join(dataHome, "com.hestrovale.morvanith", "morvanith");
    mkdirSync(dataDir, { recursive: true });
    const file = path.join(dataDir, `${name}.json`);
    writeFileSync(file, document);
    // Polled from here: on a busy machine the import outlasts the driver's script time limit.
    await app.executeSync(
      `window.__benchImport = null; window.__MORVANITH_AUTOMATION__.importFromPath(arguments[0]).then((r) => (window.__benchImport = r.result), (e) => (window.__benchImport = String(e)));`,
      [file],
    );
    const result = await app.waitFor<string>(`return window.__benchImport`, [], importMs);
    if (result !== "ok") throw new Error(`import failed: ${result}`);
  } catch (error) {
    await stop();
    throw error;
  }
  return { app, stop };
}

/** PSS in MB of a process and every process below it (the WebKit processes). */
export function treePssMb(root: number): number {
  const parent = new Map<number, number>();
  for (const d of readdirSync("/proc")) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = readFileSync(`/proc/${d}/stat`, "utf8");
      parent.set(Number(d), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {
      /* gone */
    }
  }
  const tree = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, ppid] of parent) {
      if (!tree.has(pid) && tree.has(ppid)) {
        tree.add(pid);
        grew = true;
      }
    }
  }
  let kb = 0;
  for (const pid of tree) {
    try {
      kb += Number(/^Pss:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, "utf8"))?.[1] ?? 0);
    } catch {
      /* gone */
    }
  }
  return kb / 1024;
}
