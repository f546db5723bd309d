import { afterEach, describe, expect, it } from "vitest";

import { getDb, initDb, setDbHost } from "@/db/adapter";
import { forgetEarlyOpen, openDatabaseEarly } from "@/db/early-open";

type Win = { __MORVANITH_INTERNALS__?: unknown; localStorage?: unknown };
const g = globalThis as unknown as { window?: Win };

afterEach(() => {
  delete g.window;
  delete (globalThis as unknown as { localStorage?: unknown }).localStorage;
  setDbHost(null);
  forgetEarlyOpen();
});

/** A desktop shell whose `db_init` answers with `init` (a rejection is the shell's error text). */
function shell(store: Map<string, string>, init: () => Promise<unknown> = async () => null) {
  const sent: unknown[] = [];
  g.window = {
    __MORVANITH_INTERNALS__: { invoke: (cmd: string, args: unknown) => (sent.push([cmd, args]), cmd === "db_init" ? init() : Promise.resolve([])) },
    localStorage: { getItem: (k: string) => store.get(k) ?? null },
  };
  (globalThis as unknown as { localStorage: unknown }).localStorage = g.window.localStorage;
  return sent;
}

it("inside the desktop shell opens through the shell's invoke with the remembered folder", async () => {
  const sent = shell(new Map([["morvanith-custom-data-dir", "/home/ana/Sync/planner"]]));
  setDbHost(null);
  await initDb();
  await getDb().query.tasks.findMany();
  expect(sent[0]).toEqual(["db_init", { customDir: "/home/ana/Sync/planner" }]);
  expect((sent[1] as [string])[0]).toBe("db_query");
});

describe("the open the entry starts before the page's code has run", () => {
  it("is the one the data layer's open takes: the shell is asked once", async () => {
    const sent = shell(new Map([["morvanith-custom-data-dir", "/home/ana/Sync/planner"]]));
    openDatabaseEarly();
    openDatabaseEarly();
    expect(sent).toEqual([["db_init", { customDir: "/home/ana/Sync/planner" }]]);
    setDbHost(null);
    await initDb();
    await getDb().query.tasks.findMany();
    expect(sent.map((s) => (s as [string])[0])).toEqual(["db_init", "db_query"]);
  });

  it("hands its failure to the data layer's open, not to the page as an unhandled rejection", async () => {
    const sent = shell(new Map(), () => Promise.reject("file is not a database"));
    openDatabaseEarly();
    // The reply settles long before the data layer asks for it.
    await new Promise((r) => setTimeout(r, 10));
    setDbHost(null);
    await expect(initDb()).rejects.toBe("file is not a database");
    expect(sent).toEqual([["db_init", { customDir: null }]]);
  });

  it("is not taken for another folder: the data layer sends its own", async () => {
    const store = new Map([["morvanith-custom-data-dir", "/old"]]);
    const sent = shell(store);
    openDatabaseEarly();
    store.set("morvanith-custom-data-dir", "/new");
    setDbHost(null);
    await initDb();
    expect(sent).toEqual([
      ["db_init", { customDir: "/old" }],
      ["db_init", { customDir: "/new" }],
    ]);
  });
});
