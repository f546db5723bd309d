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
    const [t, l] = await Promise.all([getDb().select().from(tasks).where(isNull(tasks.deletedAt)), getDb().select().from(ledger).where(isNull(ledger.deletedAt))]);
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
  const statements = [getDb().select().from(tasks).where(isNull(tasks.deletedAt)).toSQL(), getDb().select().from(ledger).where(isNull(ledger.deletedAt)).toSQL()];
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
  const statements = [getDb().select().from(tasks).where(isNull(tasks.deletedAt)).toSQL(), getDb().select().from(ledger).where(isNull(ledger.deletedAt)).toSQL()];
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
 * Waits until neither the page nor the shell is busy with anything but this
 * bench. The page is the real app: after the planner was seeded it loads
 * all of it into its store, repairs it and renders it, and its reads and
 * writes queue in the shell ahead of ours. Its event loop alone can look idle
 * while it waits for those replies, so quiet means a trivial statement's
 * round trip is prompt as well, many times in a row.
 */
async function settle(invoke: NativeInvoke): Promise<void> {
  const until = performance.now() + 60_000;
  let calm = 0;
  while (calm < 20 && performance.now() < until) {
    const t0 = performance.now();
    await new Promise((r) => setTimeout(r, 0));
    await invoke("db_query", { sql: "select 1", params: [] });
    calm = performance.now() - t0 < 15 ? calm + 1 : 0;
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function openInPage(): Promise<NativeInvoke> {
  const host = defaultDbHost();
  if (host.kind !== "native") throw new Error("the page is not in the desktop shell");
  setDbHost(host);
  await initDb();
  return host.invoke;
}

/** Fills the database; the page is reloaded afterwards, so the app starts on the filled planner as a user's would. */
export async function seedInPage(o: PageBenchOptions): Promise<void> {
  await openInPage();
  await seed(o);
}

/** The timed runs, once the app in the page has finished starting up. */
export async function runInPage(o: PageBenchOptions): Promise<PageBenchFigures> {
  const invoke = await openInPage();
  await settle(invoke);
  const readMs = await timeReads(o);
  const channelMs = await timeChannel(o, invoke);
  const parse = await timeParse(o, invoke);
  return { readMs, channelMs, ...parse, ...(await timeWrites(o)) };
}
