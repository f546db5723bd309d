// The website's service worker when a push wakes it and when a notification
// is clicked. The worker's own file runs unchanged in a Node `vm` context
// with small stand-ins for what the browser gives it (its registration,
// clients, IndexedDB and the clock), so that the time windows can be driven to
// the millisecond and the failures can be chosen.
import { readFileSync } from "node:fs";
import vm from "node:vm";
import { describe, expect, it } from "vitest";

const WORKER = readFileSync(new URL("../../public/sw.js", import.meta.url), "utf8");
const ORIGIN = "https://morvanith.test";
const ICON = "/icons/icon-192.png";
const FALLBACK = { title: "morvanith", options: { body: "You have a reminder", tag: "morvanith-reminder", icon: ICON } };

// ---- IndexedDB stand-in: one database, out-of-line keys, events fired on
// later turns as a browser does, and the failures a browser can report.

type Failure = "open" | "read" | "write" | "no-store";

class FakeIndexedDb {
  version = 0;
  stores = new Map<string, Map<string, unknown>>();
  openConnections = 0;
  failure: Failure | null = null;

  constructor(readonly name: string) {}

  seed(entries: Record<string, unknown>): void {
    this.version = 1;
    this.stores.set("reminders", new Map(Object.entries(entries).map(([k, v]) => [k, structuredClone(v)])));
  }

  read(key: string): unknown {
    return this.stores.get("reminders")?.get(key);
  }

  open(name: string, version: number) {
    const request: Record<string, unknown> & { result?: unknown; error?: unknown } = {};
    const call = (handler: string) => (request[handler] as (() => void) | undefined)?.();
    setTimeout(() => {
      if (name !== this.name) throw new Error(`unexpected database ${name}`);
      if (this.failure === "open" || version < this.version) {
        request.error = new DOMException("cannot open", this.failure === "open" ? "UnknownError" : "VersionError");
        call("onerror");
        return;
      }
      const db = this.connection();
      request.result = db;
      if (this.version < version) {
        db.upgrading = true;
        this.version = version;
        call("onupgradeneeded");
        db.upgrading = false;
      }
      call("onsuccess");
    });
    return request;
  }

  private connection() {
    const idb = this;
    let closed = false;
    this.openConnections += 1;
    return {
      upgrading: false,
      objectStoreNames: { contains: (n: string) => idb.stores.has(n) && !(idb.failure === "no-store" && n === "reminders") },
      createObjectStore(n: string) {
        if (!this.upgrading) throw new DOMException("not in an upgrade", "InvalidStateError");
        idb.stores.set(n, new Map());
      },
      close() {
        if (!closed) idb.openConnections -= 1;
        closed = true;
      },
      transaction(n: string, mode: "readonly" | "readwrite") {
        if (closed) throw new DOMException("closed", "InvalidStateError");
        if (!idb.stores.has(n) || (idb.failure === "no-store" && n === "reminders")) throw new DOMException(`no store ${n}`, "NotFoundError");
        return idb.transaction(idb.stores.get(n)!, mode);
      },
    };
  }

  private transaction(entries: Map<string, unknown>, mode: "readonly" | "readwrite") {
    const idb = this;
    const tx: Record<string, unknown> & { error?: unknown } = { error: null };
    const fire = (handler: string) => (tx[handler] as (() => void) | undefined)?.();
    let pending = 0;
    const settle = (request: Record<string, unknown>, work: () => unknown, fails: boolean) => {
      pending += 1;
      setTimeout(() => {
        pending -= 1;
        if (fails) {
          request.error = tx.error = new DOMException("the store cannot be read", "UnknownError");
          (request.onerror as (() => void) | undefined)?.();
          fire("onerror");
          fire("onabort");
          return;
        }
        request.result = work();
        (request.onsuccess as (() => void) | undefined)?.();
        if (pending === 0) setTimeout(() => fire("oncomplete"));
      });
      return request;
    };
    tx.objectStore = () => ({
      get: (key: string) => settle({}, () => structuredClone(entries.get(key)), idb.failure === "read"),
      put: (value: unknown, key: string) => {
        if (mode !== "readwrite") throw new DOMException("read-only transaction", "ReadOnlyError");
        return settle({}, () => (entries.set(key, structuredClone(value)), key), idb.failure === "write");
      },
    });
    return tx;
  }
}

// ---- the worker in its context

interface Shown {
  title: string;
  options: { body?: string; tag?: string; icon?: string; data?: { url?: string } };
}

interface FakeWindow {
  controlled: boolean;
  posted: unknown[];
  focused: number;
  postMessage(message: unknown): void;
  focus(): Promise<void>;
}

function fakeWindow(controlled: boolean): FakeWindow {
  const win: FakeWindow = {
    controlled,
    posted: [],
    focused: 0,
    postMessage: (message) => void win.posted.push(message),
    focus: async () => void (win.focused += 1),
  };
  return win;
}

function startWorker(options: { now: number; idb?: FakeIndexedDb; windows?: FakeWindow[]; refuse?: (title: string) => boolean }) {
  const handlers = new Map<string, (event: unknown) => void>();
  const clock = { now: options.now };
  const idb = options.idb ?? new FakeIndexedDb("morvanith-push");
  const windows = options.windows ?? [];
  const opened: string[] = [];
  const shown: Shown[] = [];
  const untilWhenShown: unknown[] = [];
  // What the browser's notification tray holds: one per tag, the latest wins.
  const tray = new Map<string, Shown>();
  const context = vm.createContext({
    URL,
    DOMException,
    setTimeout,
    indexedDB: idb,
    self: {
      location: new URL(ORIGIN + "/sw.js"),
      addEventListener: (type: string, handler: (event: unknown) => void) => handlers.set(type, handler),
      registration: {
        showNotification: async (title: string, opts: Shown["options"]) => {
          if (options.refuse?.(title)) throw new TypeError("refused");
          const entry = { title, options: JSON.parse(JSON.stringify(opts)) as Shown["options"] };
          shown.push(entry);
          untilWhenShown.push(idb.read("shownUntil"));
          tray.set(opts.tag ?? "", entry);
        },
      },
      clients: {
        matchAll: async (query: { type?: string; includeUncontrolled?: boolean }) =>
          query.type === "window" || query.type === "all" ? windows.filter((w) => w.controlled || query.includeUncontrolled) : [],
        openWindow: async (url: string) => {
          opened.push(url);
          return null;
        },
      },
    },
  });
  vm.runInContext(WORKER, context, { filename: "sw.js" });
  vm.runInContext("Date.now = () => clock.now", Object.assign(context, { clock }));

  async function dispatch(type: string, event: Record<string, unknown>) {
    const waits: Promise<unknown>[] = [];
    handlers.get(type)!({ ...event, waitUntil: (p: Promise<unknown>) => waits.push(p) });
    expect(waits).toHaveLength(1);
    // A browser stops a worker whose event work never settles; say so instead of hanging.
    let timer: ReturnType<typeof setTimeout> | undefined;
    const stuck = new Promise((_, reject) => (timer = setTimeout(() => reject(new Error(`the ${type} work never settled`)), 2_000)));
    await Promise.race([Promise.all(waits), stuck]).finally(() => clearTimeout(timer));
  }

  return {
    idb,
    clock,
    shown,
    untilWhenShown,
    tray,
    opened,
    /** Delivers one wake-up and answers what it showed. */
    async push(): Promise<Shown[]> {
      const before = shown.length;
      await dispatch("push", { data: null });
      return shown.slice(before);
    },
    async click(data: unknown): Promise<{ closed: boolean }> {
      const notification = { data, closed: false, close: () => (notification.closed = true) };
      await dispatch("notificationclick", { notification, action: "" });
      return { closed: notification.closed };
    },
  };
}

const T = Date.parse("2026-03-02T07:00:00.000Z");
const iso = (ms: number) => new Date(ms).toISOString();
const reminder = (id: string, atMs: number) => ({ id, at: iso(atMs), title: `Title ${id}`, body: `Body ${id}`, url: `/tasks/${id}?from=reminder#now` });
const seeded = (entries: Record<string, unknown>) => {
  const idb = new FakeIndexedDb("morvanith-push");
  idb.seed(entries);
  return idb;
};

describe("push wake-up", () => {
  it("shows a reminder 20 s ahead, then re-shows it under its tag 10 s later without moving shownUntil", async () => {
    const r = reminder("taskStart:task:t1:2026-03-02T07:00:20.000Z", T + 20_000);
    const sw = startWorker({ now: T, idb: seeded({ planned: [r] }) });

    expect(await sw.push()).toEqual([{ title: r.title, options: { body: r.body, tag: r.id, icon: ICON, data: { url: r.url } } }]);
    expect(sw.idb.read("shownUntil")).toBe(T + 30_000);
    // Recorded before showing: a worker stopped in between must not alert twice.
    expect(sw.untilWhenShown).toEqual([T + 30_000]);

    sw.clock.now = T + 10_000;
    expect((await sw.push()).map((n) => n.options.tag)).toEqual([r.id]);
    expect(sw.idb.read("shownUntil")).toBe(T + 30_000);
    expect([...sw.tray.keys()]).toEqual([r.id]);
    expect(sw.idb.openConnections).toBe(0);
  });

  // Reminder times are offsets from the push's moment; `shows` lists the ids
  // shown, in that order, and `until` the shownUntil recorded after.
  const cases: { name: string; at: Record<string, number>; shownUntil?: number; shows: string[] | "fallback"; until: number | undefined }[] = [
    {
      name: "exactly 10 min late and exactly 30 s ahead are shown, in time order; one ms further either way is not",
      at: { ahead: 30_000, tooLate: -600_001, late: -600_000, tooEarly: 30_001, now: -1_000 },
      shows: ["late", "now", "ahead"],
      until: 30_000,
    },
    { name: "only reminders beyond the last shown moment are new", at: { old: -1_000, shown: 5_000, next: 10_000 }, shownUntil: 5_000, shows: ["next"], until: 30_000 },
    { name: "nothing new: the latest recent one is shown again", at: { b: -2_000, a: -5_000 }, shownUntil: 1_000, shows: ["b"], until: 1_000 },
    { name: "a shownUntil ahead of the clock (clock set back) is kept", at: { a: -5_000 }, shownUntil: 120_000, shows: ["a"], until: 120_000 },
    { name: "only an 11-minute-old and a 31-s-ahead reminder: the fallback", at: { old: -660_000, early: 31_000 }, shows: "fallback", until: undefined },
  ];

  it.each(cases)("$name", async ({ at, shownUntil, shows, until }) => {
    const planned = Object.entries(at).map(([id, offset]) => reminder(id, T + offset));
    planned.push({ ...reminder("broken", T), at: "soon" });
    const entries: Record<string, unknown> = { planned };
    if (shownUntil !== undefined) entries.shownUntil = T + shownUntil;
    const sw = startWorker({ now: T, idb: seeded(entries) });
    const got = await sw.push();
    if (shows === "fallback") expect(got).toEqual([FALLBACK]);
    else expect(got.map((n) => n.options.tag)).toEqual(shows);
    expect(sw.idb.read("shownUntil")).toBe(until === undefined ? undefined : T + until);
    expect(sw.idb.openConnections).toBe(0);
  });

  // Whatever is wrong, the wake-up shows something, so the browser keeps the subscription.
  const fallbacks: { name: string; idb: () => FakeIndexedDb; refuse?: (title: string) => boolean }[] = [
    { name: "a fresh profile (no database yet)", idb: () => new FakeIndexedDb("morvanith-push") },
    { name: "no plan written", idb: () => seeded({ shownUntil: T - 60_000 }) },
    { name: "an empty plan", idb: () => seeded({ planned: [] }) },
    { name: "a plan that is not a list", idb: () => seeded({ planned: { id: "x", at: iso(T) } }) },
    { name: "a plan of unreadable entries", idb: () => seeded({ planned: [null, 7, { id: "x" }] }) },
    { name: "a database that does not open", idb: () => Object.assign(seeded({ planned: [reminder("a", T)] }), { failure: "open" }) },
    { name: "an unreadable store", idb: () => Object.assign(seeded({ planned: [reminder("a", T)] }), { failure: "read" }) },
    { name: "a database without the store", idb: () => Object.assign(seeded({ planned: [reminder("a", T)] }), { failure: "no-store" }) },
    { name: "a page that left a newer database version", idb: () => Object.assign(seeded({ planned: [reminder("a", T)] }), { version: 2 }) },
    { name: "shownUntil that cannot be written", idb: () => Object.assign(seeded({ planned: [reminder("a", T)] }), { failure: "write" }) },
    { name: "a reminder the browser refuses to show", idb: () => seeded({ planned: [reminder("a", T)] }), refuse: (title) => title !== "morvanith" },
  ];

  it.each(fallbacks)("shows the fallback for $name", async ({ idb, refuse }) => {
    const sw = startWorker({ now: T, idb: idb(), refuse });
    expect((await sw.push()).at(-1)).toEqual(FALLBACK);
    expect([...sw.tray.values()]).toEqual([FALLBACK]);
    expect(sw.idb.openConnections).toBe(0);
  });

  it("a fresh profile gets the store created, so the page's later writes find it", async () => {
    const sw = startWorker({ now: T });
    await sw.push();
    expect(sw.idb.version).toBe(1);
    expect(sw.idb.stores.has("reminders")).toBe(true);
  });
});

describe("notification click", () => {
  const targets: [string, unknown, string][] = [
    ["a path with query and fragment", { url: "/tasks/t1?tab=notes#sub" }, "/tasks/t1?tab=notes#sub"],
    ["a full url on the same origin", { url: `${ORIGIN}/habits/h1?day=2026-03-02#top` }, "/habits/h1?day=2026-03-02#top"],
    ["a relative path", { url: "schedule?view=week" }, "/schedule?view=week"],
    ["another origin", { url: "https://elsewhere.test/tasks/t1" }, "/"],
    ["the same host over another scheme", { url: "http://morvanith.test/tasks/t1" }, "/"],
    ["a protocol-relative url to another host", { url: "//elsewhere.test/tasks/t1" }, "/"],
    ["a script url", { url: "javascript:alert(1)" }, "/"],
    ["a url that does not parse", { url: "https://[::1/tasks" }, "/"],
    ["no url", {}, "/"],
    ["no data", null, "/"],
  ];

  it.each(targets)("with no window open, %s opens a window at the target", async (_name, data, target) => {
    const sw = startWorker({ now: T });
    expect(await sw.click(data)).toEqual({ closed: true });
    expect(sw.opened).toEqual([target]);
  });

  it.each([
    ["a window the worker controls", true],
    ["a window it does not control (opened before the worker took over)", false],
  ])("%s is told the target and focused; no window opens", async (_name, controlled) => {
    const win = fakeWindow(controlled);
    const sw = startWorker({ now: T, windows: [win] });
    expect(await sw.click({ url: "https://elsewhere.test/x" })).toEqual({ closed: true });
    expect(await sw.click({ url: "/goals/g1?plan=p1#stage" })).toEqual({ closed: true });
    expect(win.posted).toEqual([
      { type: "notification-click", url: "/" },
      { type: "notification-click", url: "/goals/g1?plan=p1#stage" },
    ]);
    expect(win.focused).toBe(2);
    expect(sw.opened).toEqual([]);
  });
});
