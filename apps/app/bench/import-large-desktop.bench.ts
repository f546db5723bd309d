// A backup of 100,000 tasks and 500,000 ledger entries, written by the
// program itself, imported again in the real program: the time from the
// file's choice to the import's answer, and the peak memory of the program
// and its WebKit processes meanwhile (PSS, sampled every 250 ms). Goal on a
// quiet machine: under 30 s and under 1.5 GB. Beside it, in the same run, the
// baseline: the same import with the file read whole as the escaped text of
// one message reply and parsed at once (how it was read before), and the file
// read alone both ways.
import type { ChildProcess } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, rmSync, statSync, writeFileSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import path from "node:path";

import { afterAll, beforeAll, describe, it } from "vitest";

import { heavyPlannerText } from "../tests/support/heavy-planner";
import { programPath, startProgram, type ProgramSession } from "../tests/support/webdriver";
import { figure, startDisplay, treePssMb } from "./support";

const TASKS = 100_000;

describe.skipIf(!existsSync(programPath))(`import of a ${TASKS.toLocaleString("en")}-task backup in the real program (${programPath})`, () => {
  let app: ProgramSession | null = null;
  let xvfb: ChildProcess | null = null;
  const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-import-large-bench-"));
  const dataDir = path.join(dataHome, "com.hestrovale.morvanith", "morvanith");

  // Started in the page and polled for: a run may outlast the driver's script timeout.
  async function inPage<T>(script: string, ...args: unknown[]): Promise<T> {
    await app!.executeSync(
      `window.__run = undefined; const args = arguments;
       (async () => { ${script} })().then((value) => (window.__run = { ok: true, value }), (e) => (window.__run = { ok: false, error: String(e) }));`,
      args,
    );
    const reply = await app!.waitFor<{ ok: boolean; value?: T; error?: string }>("return window.__run", [], 900_000);
    if (!reply.ok) throw new Error(reply.error);
    return reply.value as T;
  }

  beforeAll(async () => {
    const screen = await startDisplay(230);
    xvfb = screen.xvfb;
    app = await startProgram({ xdgDataHome: dataHome, env: { DISPLAY: screen.display } });
    await app.waitFor("return !!window.__MORVANITH_AUTOMATION__", [], 60_000);
    mkdirSync(dataDir, { recursive: true });
    const built = path.join(dataDir, "built.json");
    writeFileSync(built, heavyPlannerText(TASKS));
    const first = await inPage<{ result: string }>("return window.__MORVANITH_AUTOMATION__.importFromPath(args[0]);", built);
    if (first.result !== "ok") throw new Error(`import of the built document gave ${first.result}`);
    await inPage("return window.__MORVANITH_AUTOMATION__.exportToPath(args[0]);", path.join(dataDir, "backup.json"));
  }, 1_800_000);

  afterAll(async () => {
    await app?.close();
    xvfb?.kill();
    rmSync(dataHome, { recursive: true, force: true });
  });

  type Imported = { result: string; ms: number; readMs: number; total: number; laps: Record<string, number[]>; peak: number; before: number };

  // One import of the backup with the program's memory sampled meanwhile.
  async function importOnce(hook: string, file: string): Promise<Imported> {
    const pid = app!.programPid();
    await new Promise((r) => setTimeout(r, 3000));
    const before = treePssMb(pid);
    let peak = before;
    const sampler = setInterval(() => (peak = Math.max(peak, treePssMb(pid))), 250);
    const t0 = Date.now();
    try {
      await inPage("return window.__MORVANITH_AUTOMATION__.collectTimings();");
      const imported = await inPage<{ result: string; ms: number; readMs: number }>(`return window.__MORVANITH_AUTOMATION__.${hook}(args[0]);`, file);
      const total = Date.now() - t0;
      const laps = await inPage<Record<string, number[]>>("return window.__MORVANITH_AUTOMATION__.takeTimings();");
      if (imported.result !== "ok") throw new Error(`${hook} of the backup gave ${imported.result}`);
      return { ...imported, total, laps, peak, before };
    } finally {
      clearInterval(sampler);
    }
  }

  function described(x: Imported, read: string): string {
    const lap = (name: string) => figure(x.laps[name]?.[0] ?? Number.NaN);
    return (
      `${figure(x.total / 1000, 1)} s (${read} ${figure(x.readMs)} ms, the import ${figure(x.ms)} ms: ` +
      `checks ${lap("import.check")} ms, memory ${lap("import.memory")} ms, tables rewritten ${lap("import.rewrite")} ms), ` +
      `peak PSS ${figure(x.peak)} MB (${figure(x.before)} MB before it)`
    );
  }

  it("the backup imported again: time and peak memory, beside the former way of reading it, and the file read both ways", async () => {
    const file = path.join(dataDir, "backup.json");
    const streamed = await importOnce("importFromPath", file);
    // The baseline after it, so that its leftovers do not count in the import's memory.
    const asText = await importOnce("importFromPathAsText", file);
    const readAlone = await inPage<number>(
      `const t = performance.now();
       await window.__MORVANITH_INTERNALS__.invoke("plugin:fs|read_file", { path: args[0], text: true });
       return performance.now() - t;`,
      file,
    );
    const bytesAlone = await inPage<number>(
      `const t = performance.now();
       const grant = await window.__MORVANITH_INTERNALS__.invoke("plugin:fs|read_file", { path: args[0], stream: true });
       const reader = (await fetch(new URL(grant.url, location.origin))).body.getReader();
       let bytes = 0;
       for (let r = await reader.read(); !r.done; r = await reader.read()) bytes += r.value.byteLength;
       if (bytes !== grant.size) throw new Error("read " + bytes + " of " + grant.size + " bytes");
       return performance.now() - t;`,
      file,
    );
    console.log(
      `[bench] import of a ${TASKS.toLocaleString("en")}-task backup the program wrote (${figure(statSync(file).size / 1e6, 1)} MB) in the real program: ` +
        `${described(streamed, "reading and parsing the file as its bytes arrive")} (goals < 30 s, < 1500 MB); ` +
        `baseline, the file read whole as the escaped text of one reply and parsed at once: ${described(asText, "reading")}; ` +
        `the file read alone as bytes ${figure(bytesAlone)} ms, as the escaped text of a reply ${figure(readAlone)} ms; ` +
        `load average ${loadavg()
          .map((x) => x.toFixed(2))
          .join(" ")}`,
    );
  }, 1_800_000);
});
