// Figures of the local data layer over the real database: reading a large
// planner (10,000 tasks and 50,000 ledger rows) through the adapter, and the
// throughput of write-behind persistence (one statement per write, each its
// own transaction). Budget for the read: 500 ms, in the real program.
//
// Two channels: inside the real program (the adapter bundled into the page,
// the shell's command bridge), and the command harness from Node.
import { spawn, type ChildProcess } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import { afterAll, beforeAll, describe, it } from "vitest";

import { initDb, setDbHost } from "@/db/adapter";
import type { NativeInvoke } from "@/db/runner";

import { dbcliAvailable, dbcliPath, startDbCli, type DbCli } from "../tests/support/dbcli";
import { programPath, startProgram } from "../tests/support/webdriver";
import { seed, timeChannel, timeReads, timeWrites, type PageBenchFigures, type PageBenchOptions } from "./in-page/data-layer";
import { median } from "./support";

const options: PageBenchOptions = { tasks: 10_000, ledger: 50_000, writes: 2_000, runs: 5 };

const ms = (xs: number[]) => `median ${median(xs).toFixed(1)} ms (runs ${xs.map((x) => x.toFixed(0)).join(", ")})`;

function report(channel: string, readMs: number[], channelMs: number[], inserts: number, patches: number, parse?: { ms: number[]; chars: number }) {
  console.log(`[bench] ${channel}: read ${options.tasks} tasks + ${options.ledger} ledger rows through the adapter: ${ms(readMs)}; budget 500 ms; ${load()}`);
  console.log(`[bench] ${channel}: the same two statements as bare commands (no decoding): ${ms(channelMs)}`);
  if (parse) console.log(`[bench] ${channel}: of that, the page's JSON.parse of the two replies (${(parse.chars / 1e6).toFixed(1)} M characters): ${ms(parse.ms)}`);
  console.log(`[bench] ${channel}: write-behind, ${options.writes} single-row inserts: ${inserts.toFixed(0)} rows/s; ${options.writes} patches: ${patches.toFixed(0)} rows/s`);
}

/** The page-side bench as one script: the app's own data-layer modules, bundled. */
/** The machine's load beside the figures: they swing with it. */
const load = () =>
  `load average ${loadavg()
    .map((x) => x.toFixed(2))
    .join(" ")}`;

async function pageScript(): Promise<string> {
  const { build } = await import("vite");
  const entry = fileURLToPath(new URL("./in-page/data-layer.ts", import.meta.url));
  const out = await build({
    configFile: false,
    logLevel: "silent",
    define: { "process.env.NODE_ENV": JSON.stringify("production") },
    resolve: { alias: { "@": fileURLToPath(new URL("../src", import.meta.url)) } },
    build: { write: false, minify: false, lib: { entry, formats: ["iife"], name: "__morvanithDataLayerBench" } },
  });
  const outputs = (Array.isArray(out) ? out : [out]) as { output: { type: string; code?: string }[] }[];
  const chunk = outputs[0].output.find((o) => o.type === "chunk");
  if (!chunk?.code) throw new Error("no bundle");
  return chunk.code;
}

/** A private X server when there is no display (make bench runs without one). */
function ensureDisplay(): Promise<{ display: string; server: ChildProcess | null }> {
  if (process.env.DISPLAY) return Promise.resolve({ display: process.env.DISPLAY, server: null });
  return new Promise((resolve, reject) => {
    const server = spawn("Xvfb", ["-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"], { stdio: ["ignore", "pipe", "ignore"] });
    server.once("error", reject);
    server.stdout!.once("data", (chunk: Buffer) => resolve({ display: `:${chunk.toString().trim()}`, server }));
  });
}

describe.skipIf(!existsSync(programPath))(`data layer in the real program (${programPath})`, () => {
  it("reads and writes through the page bridge", async () => {
    const script = await pageScript();
    const { display, server } = await ensureDisplay();
    const home = mkdtempSync(join(tmpdir(), "morvanith-bench-"));
    const app = await startProgram({ xdgDataHome: home, env: { DISPLAY: display } });
    try {
      // The page's work runs in slices shorter than the driver's 30 s limit
      // for one script (seeding and the write runs can outlast it on a
      // loaded machine): a script starts it, later scripts wait on it
      // (waiting, not polling, so nothing else runs in the page meanwhile).
      const inPage = async <T>(call: string): Promise<T> => {
        await app.executeSync(
          `const [o] = arguments;
           ${script}
           window.__morvanithDataLayerRun = __morvanithDataLayerBench.${call}(o).then(
             (value) => ({ value }),
             (e) => ({ error: String((e && e.stack) || e) }));
           return null;`,
          [options],
        );
        for (const until = Date.now() + 600_000; Date.now() < until;) {
          const outcome = await app.executeAsync<{ value: T } | { error: string } | null>(
            `const [done] = arguments;
             Promise.race([window.__morvanithDataLayerRun, new Promise((r) => setTimeout(() => r(null), 20_000))]).then(done);`,
          );
          if (outcome && "error" in outcome) throw new Error(outcome.error);
          if (outcome) return outcome.value;
        }
        throw new Error(`${call} in the page gave no answer`);
      };
      await inPage("seedInPage");
      // The app loads the planner once per page load: started on the filled
      // database it loads, repairs and shows all of it, which the timed reads
      // must not run into.
      await app.executeSync("window.__morvanithDataLayerSeeded = true; location.reload(); return null;");
      await app.waitFor(
        `return !window.__morvanithDataLayerSeeded && document.readyState === "complete" && location.origin === "morvanith://localhost" && !!window.__MORVANITH_INTERNALS__`,
        [],
        60_000,
      );
      const figures = await inPage<PageBenchFigures>("runInPage");
      report("real program", figures.readMs, figures.channelMs, figures.insertsPerSecond, figures.patchesPerSecond, {
        ms: figures.parseMs,
        chars: figures.replyChars,
      });
    } finally {
      await app.close();
      server?.kill();
      rmSync(home, { recursive: true, force: true });
    }
  });
});

describe.skipIf(!dbcliAvailable())(`data layer over morvanith-dbcli (${dbcliPath()})`, () => {
  let cli: DbCli;

  beforeAll(async () => {
    cli = startDbCli();
    setDbHost({ kind: "native", invoke: cli.invoke, customDataDir: () => null });
    await initDb();
    await seed(options);
  }, 600_000);

  afterAll(async () => {
    setDbHost(null);
    await cli?.close();
  });

  it("reads and writes from Node", async () => {
    const readMs = await timeReads(options);
    const channelMs = await timeChannel(options, cli.invoke as NativeInvoke);
    const { insertsPerSecond, patchesPerSecond } = await timeWrites(options);
    report("morvanith-dbcli", readMs, channelMs, insertsPerSecond, patchesPerSecond);
  });
});
