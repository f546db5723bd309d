// The Calendar link's tests on the real database, against the Google
// stand-in: one store harness and one stand-in for the file, the store's
// calendar port wired as the page's composition root wires it, and before each
// test the named tables emptied, the stand-in reset, no push left running and
// a fresh store loaded. The hooks are registered by the call, so a file's own
// beforeEach runs after them.
import { eq, isNull, like } from "drizzle-orm";
import { afterAll, beforeAll, beforeEach } from "vitest";

import { FEATURES, installFeatures } from "@/app/features";
import { blocks as blocksTable, flushDb, getDb, googleCalendarState } from "@/db";
import { forgetGoogleCalendarOnSwitch } from "@/integrations/google-calendar/auth";
import { setGoogleEnvironment } from "@/integrations/google-calendar/config";
import { pushesIdle } from "@/integrations/google-calendar/sync";
import type { AppStore } from "@/store/create";
import type { Block } from "@/types/records";

import { standInEnvironment, type TestGoogleEnvironment } from "./google-env";
import { startGoogleStandIn, type GoogleStandIn } from "./google-stand-in";
import { openHarness, type StoreHarness } from "./store-harness";

export type StatementHold = (() => void) & { arrived: Promise<{ sql: string; params: unknown[] }> };

export type GoogleDbHarness = {
  h: StoreHarness;
  g: GoogleStandIn;
  env: TestGoogleEnvironment;
  store: AppStore;
  /**
   * Holds the next statement `match` accepts at the database's door until the
   * returned function is called; statements sent meanwhile go through (and
   * so land first). Lets a test put a user's edit between a pull's read and
   * its write.
   */
  holdStatement(match: (sql: string, params: unknown[]) => boolean): StatementHold;
};

export function useGoogleDbHarness(tables: readonly string[]): GoogleDbHarness {
  const s = {} as GoogleDbHarness;
  const holds: { match: (sql: string, params: unknown[]) => boolean; gate: Promise<void>; arrive: (what: { sql: string; params: unknown[] }) => void }[] = [];
  s.holdStatement = (match) => {
    let release!: () => void;
    let arrive!: (what: { sql: string; params: unknown[] }) => void;
    const arrived = new Promise<{ sql: string; params: unknown[] }>((resolve) => (arrive = resolve));
    holds.push({ match, gate: new Promise<void>((resolve) => (release = resolve)), arrive });
    return Object.assign(() => release(), { arrived });
  };
  beforeAll(async () => {
    installFeatures({ ...FEATURES, account: null, syncState: null });
    s.h = await openHarness({
      invoke: (inner) => async (cmd, args) => {
        const sql = String(args.sql ?? "");
        const params = (args.params ?? []) as unknown[];
        const held = holds.findIndex((x) => x.match(sql, params));
        if (held >= 0) {
          const [hold] = holds.splice(held, 1);
          hold.arrive({ sql, params });
          await hold.gate;
        }
        return inner(cmd, args);
      },
    });
    s.g = await startGoogleStandIn();
  });
  afterAll(async () => {
    setGoogleEnvironment(null);
    await s.g?.close();
    await s.h?.close();
  });
  beforeEach(async () => {
    holds.length = 0;
    await pushesIdle();
    await forgetGoogleCalendarOnSwitch();
    for (const table of tables) await s.h.execute(`DELETE FROM ${table}`);
    s.g.reset();
    s.env = standInEnvironment(s.g);
    setGoogleEnvironment(s.env);
    s.store = s.h.newStore("en");
    await s.store.getState().hydrate();
  });
  return s;
}

/** A block's row as the database holds it, once pending writes have landed. */
export async function blockRow(id: string): Promise<Block | undefined> {
  await flushDb();
  return (await getDb().select().from(blocksTable).where(eq(blocksTable.id, id)))[0] as Block | undefined;
}

/** Every block row not deleted, once pending writes have landed. */
export async function liveBlockRows(): Promise<Block[]> {
  await flushDb();
  return (await getDb().select().from(blocksTable).where(isNull(blocksTable.deletedAt))) as Block[];
}

/** The keys of the changes still owed to Google. */
export async function owedKeys(): Promise<string[]> {
  const rows = await getDb().select().from(googleCalendarState).where(like(googleCalendarState.key, "owed:%"));
  return rows.map((r) => r.key);
}
