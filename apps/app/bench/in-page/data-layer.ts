// Runs inside the real program's page (bundled and sent by
// `data-layer.bench.ts`): the same adapter and writers as the app, over the
// shell's own command channel, timed with the page's clock.
import { isNull } from "drizzle-orm";

import { getDb, initDb, setDbHost } from "@/db/adapter";
import { defaultDbHost } from "@/db/host";
import { flushDb, persistInsert, persistInsertMany, persistPatch } from "@/db/persist";
import type { NativeInvoke } from "@/db/runner";
import { ledger, tasks } from "@/db/schema";
import type { LedgerEntry, Task } from "@/types/records";

import { recordFixtures } from "../../tests/support/record-fixtures";

export interface PageBenchOptions {
  tasks: number;
  ledger: number;
  writes: number;
  runs: number;
}

export interface PageBenchFigures {
  readMs: number[];
  /** The same two statements sent as bare commands: the channel without the adapter's decoding. */
  channelMs: number[];
  /** The page's JSON.parse of the two replies' text alone, and that text's length in characters. */
  parseMs: number[];
  replyChars: number;
  insertsPerSecond: number;
  patchesPerSecond: number;
}

export const taskAt = (i: number): Task => ({ ...recordFixtures(`task-${i}`).tasks, title: `Task ${i}`, xp: i % 60 });
export const entryAt = (i: number): LedgerEntry => ({ ...recordFixtures(`entry-${i}`).ledger, xpDelta: i % 40, coinDelta: i % 8 });

/** Inserts in statements small enough for the engine's bound-parameter limit. */
export function insertInBatches<T>(write: (rows: T[]) => void, make: (i: number) => T, count: number, batch: number): void {
  for (let i = 0; i < count; i += batch) {
    const rows: T[] = [];
    for (let j = i; j < Math.min(count, i + batch); j++) rows.push(make(j));
    write(rows);
  }
}

export async function seed(o: PageBenchOptions): Promise<void> {
  insertInBatches((rows) => persistInsertMany(tasks, rows), taskAt, o.tasks, 500);
  insertInBatches((rows) => persistInsertMany(ledger, rows), entryAt, o.ledger, 1000);
  await flushDb();
}

export async function timeReads(o: PageBenchOptions): Promise<number[]> {
  const times: number[] = [];
  for (let run = 0; run < o.runs; run++) {
    const t0 = performance.now();
    const [t, l] = await Promise.all([
      getDb().select().from(tasks).where(isNull(tasks.deletedAt)),
      getDb().select().from(ledger).where(isNull(ledger.deletedAt)),
    ]);
    times.push(performance.now() - t0);
    if (t.length !== o.tasks || l.length !== o.ledger) throw new Error(`read ${t.length} tasks and ${l.length} entries`);
  }
  return times;
}

export async function timeWrites(o: PageBenchOptions): Promise<{ insertsPerSecond: number; patchesPerSecond: number }> {
  let t0 = performance.now();
  for (let i = 0; i < o.writes; i++) persistInsert(tasks, taskAt(o.tasks + i));
  await flushDb();
  const insertsPerSecond = o.writes / ((performance.now() - t0) / 1000);
  t0 = performance.now();
  for (let i = 0; i < o.writes; i++) persistPatch(tasks, `task-${i}`, { title: `Renamed ${i}`, xp: 7 });
  await flushDb();
  const patchesPerSecond = o.writes / ((performance.now() - t0) / 1000);
  return { insertsPerSecond, patchesPerSecond };
}

/** The adapter's two statements as bare commands, to tell the channel's share from the decoding. */
export async function timeChannel(o: PageBenchOptions, invoke: NativeInvoke): Promise<number[]> {
  const statements = [
    getDb().select().from(tasks).where(isNull(tasks.deletedAt)).toSQL(),
    getDb().select().from(ledger).where(isNull(ledger.deletedAt)).toSQL(),
  ];
  const times: number[] = [];
  for (let run = 0; run < o.runs; run++) {
    const t0 = performance.now();
    await Promise.all(statements.map((s) => invoke("db_query", { sql: s.sql, params: s.params })));
    times.push(performance.now() - t0);
  }
  return times;
}

/** The share of the page's JSON.parse in the channel: the replies' text, parsed again on its own. */
export async function timeParse(o: PageBenchOptions, invoke: NativeInvoke): Promise<{ parseMs: number[]; replyChars: number }> {
  const statements = [
    getDb().select().from(tasks).where(isNull(tasks.deletedAt)).toSQL(),
    getDb().select().from(ledger).where(isNull(ledger.deletedAt)).toSQL(),
  ];
  const texts: string[] = [];
  for (const s of statements) texts.push(JSON.stringify({ ok: true, value: await invoke("db_query", { sql: s.sql, params: s.params }) }));
  const parseMs: number[] = [];
  for (let run = 0; run < o.runs; run++) {
    const t0 = performance.now();
    for (const t of texts) JSON.parse(t);
    parseMs.push(performance.now() - t0);
  }
  return { parseMs, replyChars: texts.reduce((n, t) => n + t.length, 0) };
}

/**
 * Waits until the page's event loop turns over promptly again: right after
 * seeding it was seen to stall for up to two seconds (the engine cleaning up
 * after the seed, as far as can be told), which would land in the first
 * timed read.
 */
async function settle(): Promise<void> {
  const until = performance.now() + 10_000;
  let calm = 0;
  while (calm < 10 && performance.now() < until) {
    const t0 = performance.now();
    await new Promise((r) => setTimeout(r, 0));
    calm = performance.now() - t0 < 10 ? calm + 1 : 0;
  }
}

/** The whole run inside the page. */
export async function runInPage(o: PageBenchOptions): Promise<PageBenchFigures> {
  const host = defaultDbHost();
  setDbHost(host);
  await initDb();
  await seed(o);
  await settle();
  const readMs = await timeReads(o);
  const channelMs = host.kind === "native" ? await timeChannel(o, host.invoke) : [];
  const parse = host.kind === "native" ? await timeParse(o, host.invoke) : { parseMs: [], replyChars: 0 };
  return { readMs, channelMs, ...parse, ...(await timeWrites(o)) };
}
