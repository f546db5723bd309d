// Export and import of the heavy planner inside the real program: the
// store's `importState` (parse, checks, the one-transaction rewrite through
// the shell's command channel) and `exportState` with the file written
// through the file plugin. Budgets: import 3 s, export 1 s.
import type { ChildProcess } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import path from "node:path";

import { afterAll, beforeAll, describe, it } from "vitest";

import { heavyPlannerText } from "../tests/support/heavy-planner";
import { programPath, startProgram, type ProgramSession } from "../tests/support/webdriver";
import { LEDGER, TASKS } from "./store-data";
import { median, startDisplay } from "./support";

describe.skipIf(!existsSync(programPath))(`export and import in the real program (${programPath})`, () => {
  let app: ProgramSession | null = null;
  let xvfb: ChildProcess | null = null;
  const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-transfer-bench-"));
  const dataDir = path.join(dataHome, "com.hestrovale.morvanith", "morvanith");

  // Started in the page and polled for: a run may outlast the driver's script timeout.
  async function hook<T>(name: string, ...args: unknown[]): Promise<T> {
    await app!.executeSync(
      `const [name, ...rest] = arguments; window.__hook = undefined;
       window.__MORVANITH_AUTOMATION__[name](...rest).then((value) => (window.__hook = { ok: true, value }), (e) => (window.__hook = { ok: false, error: String(e) }));`,
      [name, ...args],
    );
    const reply = await app!.waitFor<{ ok: boolean; value?: T; error?: string }>("return window.__hook", [], 300_000);
    if (!reply.ok) throw new Error(`${name}: ${reply.error}`);
    return reply.value as T;
  }

  beforeAll(async () => {
    const screen = await startDisplay(110);
    xvfb = screen.xvfb;
    app = await startProgram({ xdgDataHome: dataHome, env: { DISPLAY: screen.display } });
    await app.waitFor("return !!window.__MORVANITH_AUTOMATION__", [], 30_000);
    for (let i = 0; i < 300 && !(await hook<{ ready: boolean }>("summary")).ready; i++) await new Promise((r) => setTimeout(r, 100));
    mkdirSync(dataDir, { recursive: true });
    writeFileSync(path.join(dataDir, "heavy.json"), heavyPlannerText());
  }, 600_000);

  afterAll(async () => {
    await app?.close();
    xvfb?.kill();
    rmSync(dataHome, { recursive: true, force: true });
  });

  it("import and export of the heavy planner", async () => {
    const imports: number[] = [];
    const exports: number[] = [];
    let chars = 0;
    for (let i = 0; i < 3; i++) {
      await hook("collectTimings");
      const imported = await hook<{ result: string; ms: number; readMs: number }>("importFromPath", path.join(dataDir, "heavy.json"));
      if (imported.result !== "ok") throw new Error(`import gave ${imported.result}`);
      const phases = Object.entries(await hook<Record<string, number[]>>("takeTimings"))
        .filter(([name]) => name.startsWith("import."))
        .map(([name, ms]) => `${name.slice(7)} ${ms[0].toFixed(0)} ms`)
        .join(", ");
      console.log(`[bench] import run: reading the file ${imported.readMs.toFixed(0)} ms, importState ${imported.ms.toFixed(0)} ms (${phases})`);
      imports.push(imported.ms);
      const exported = await hook<{ ms: number; chars: number }>("exportToPath", path.join(dataDir, "export.json"));
      exports.push(exported.ms);
      console.log(`[bench] export run: text built and written to the file ${exported.ms.toFixed(0)} ms`);
      chars = exported.chars;
    }
    const summary = await hook<{ tasks: number; ledger: number }>("summary");
    if (summary.tasks !== TASKS || summary.ledger !== LEDGER) throw new Error(`imported ${JSON.stringify(summary)}`);
    const runs = (xs: number[]) => xs.map((x) => x.toFixed(0)).join(", ");
    console.log(
      `[bench] import (real program) of ${TASKS} tasks and ${LEDGER} ledger entries: median ${median(imports).toFixed(0)} ms ` +
        `(runs ${runs(imports)}; budget 3000 ms); export of it, ${(chars / 1e6).toFixed(1)} M characters written to a file: ` +
        `median ${median(exports).toFixed(0)} ms (runs ${runs(exports)}; budget 1000 ms); load average ${loadavg()
          .map((x) => x.toFixed(2))
          .join(" ")}`,
    );
  });
});
