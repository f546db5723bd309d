import { afterEach, expect, it } from "vitest";

import { getDb, initDb, setDbHost } from "@/db/adapter";

type Win = { __MORVANITH_INTERNALS__?: unknown; localStorage?: unknown };
const g = globalThis as unknown as { window?: Win };

afterEach(() => {
  delete g.window;
  delete (globalThis as unknown as { localStorage?: unknown }).localStorage;
  setDbHost(null);
});

it("inside the desktop shell opens through the shell's invoke with the remembered folder", async () => {
  const sent: unknown[] = [];
  const store = new Map([["morvanith-custom-data-dir", "/home/ana/Sync/planner"]]);
  g.window = {
    __MORVANITH_INTERNALS__: { invoke: async (cmd: string, args: unknown) => (sent.push([cmd, args]), cmd === "db_query" ? [] : null) },
    localStorage: { getItem: (k: string) => store.get(k) ?? null },
  };
  (globalThis as unknown as { localStorage: unknown }).localStorage = g.window.localStorage;
  setDbHost(null);
  await initDb();
  await getDb().query.tasks.findMany();
  expect(sent[0]).toEqual(["db_init", { customDir: "/home/ana/Sync/planner" }]);
  expect((sent[1] as [string])[0]).toBe("db_query");
});
