import fc from "fast-check";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { flushDb } from "@/db/persist";
import type { Habit, LedgerEntry, Quest, Task } from "@/types/records";

import { measureQuestsAhead, selectQuestsWithProgress } from "./quests";
import { openHarness, reloadSides } from "../../tests/support/store-harness";

describe("selectQuestsWithProgress", () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date(2025, 2, 12, 10, 0)); // Wednesday
  });
  afterEach(() => vi.useRealTimers());

  const at = (d: number, h: number) => new Date(2025, 2, d, h, 0).toISOString();
  const quest = (kind: Quest["kind"], target: number, scope: Quest["scope"] = "daily", day = "2025-03-12"): Quest =>
    ({
      id: `${scope}-${kind}`,
      scope,
      kind,
      target,
      title: "custom title",
      status: "active",
      rewardClaimed: false,
      periodStart: `${day}T04:00:00`,
      periodEnd: scope === "daily" ? `${day.slice(0, 8)}${String(Number(day.slice(8)) + 1).padStart(2, "0")}T04:00:00` : "2025-03-17T04:00:00",
    }) as Quest;
  const entry = (id: string, xpDelta: number, occurredAt: string, extra: Partial<LedgerEntry> = {}): LedgerEntry =>
    ({ id, xpDelta, coinDelta: 0, status: "paid", sourceType: "task", sourceId: "t", occurredAt, note: null, ...extra }) as LedgerEntry;
  const habit = (id: string, checkIns: string[], extra: Partial<Habit> = {}): Habit =>
    ({ id, polarity: "positive", isArchived: false, cadence: { type: "daily" }, checkIns, ...extra }) as Habit;
  const state = (quests: Quest[], more: { tasks?: Task[]; ledger?: LedgerEntry[]; habits?: Habit[] } = {}) => ({
    quests,
    tasks: more.tasks ?? [],
    ledger: more.ledger ?? [],
    habits: more.habits ?? [],
    settings: { dayStartHour: 4 } as never,
  });

  it("earnXp counts positive paid entries of the period that were not reversed", () => {
    const ledger = [
      entry("a", 30, at(12, 9)),
      entry("reversed", 20, at(12, 9)),
      entry("r1", -20, at(12, 9), { sourceType: "reversal", note: "reversal:reversed" }),
      entry("held", 50, at(12, 9), { status: "held" }),
      entry("before", 40, at(12, 3)), // 03:00 belongs to the logical day before
      // A habit checked, unchecked and checked again: the uncheck names no entry, so both count.
      entry("h1", 5, at(12, 8), { sourceType: "habit" }),
      entry("h1-undo", -5, at(12, 8), { sourceType: "reversal" }),
      entry("h2", 5, at(12, 9), { sourceType: "habit" }),
    ];
    const [q] = selectQuestsWithProgress(state([quest("earnXp", 60)], { ledger }));
    expect([q.current, q.status]).toEqual([40, "active"]);
  });

  it("earnXp after any change of the ledger equals a whole pass: appended entries and reversals, replaced, removed, an older ledger again", () => {
    // The count of a whole pass, written out apart from the store's.
    const model = (ledger: readonly LedgerEntry[]) => {
      const reversed = new Set(ledger.filter((e) => e.sourceType === "reversal" && e.note).map((e) => e.note));
      const from = Date.parse("2025-03-12T04:00:00"), to = Date.parse("2025-03-13T04:00:00");
      return ledger
        .filter((e) => e.status === "paid" && e.xpDelta > 0 && !reversed.has(`reversal:${e.id}`))
        .filter((e) => Date.parse(e.occurredAt) >= from && Date.parse(e.occurredAt) < to)
        .reduce((n, e) => n + e.xpDelta, 0);
    };
    const q = quest("earnXp", 1000);
    const op = fc.oneof(
      fc.record({ kind: fc.constant("append" as const), xp: fc.integer({ min: -5, max: 30 }), hour: fc.integer({ min: 0, max: 47 }), held: fc.boolean() }),
      fc.record({ kind: fc.constantFrom("reverse" as const, "replace" as const, "remove" as const, "older" as const), at: fc.nat() }),
    );
    fc.assert(
      fc.property(fc.array(op, { maxLength: 30 }), (ops) => {
        const seen: LedgerEntry[][] = [[]];
        let ledger: LedgerEntry[] = [];
        let n = 0;
        for (const o of ops) {
          if (o.kind === "append") ledger = [...ledger, entry(`e${n++}`, o.xp, at(11 + Math.floor(o.hour / 24), o.hour % 24), o.held ? { status: "held" } : {})];
          else if (o.kind === "reverse" && ledger.length > 0)
            ledger = [...ledger, entry(`r${n++}`, -1, at(12, 9), { sourceType: "reversal", note: `reversal:${ledger[o.at % ledger.length].id}` })];
          else if (o.kind === "replace" && ledger.length > 0) ledger = ledger.map((e, i) => (i === o.at % ledger.length ? { ...e, status: e.status === "held" ? "paid" : "held" } : e));
          else if (o.kind === "remove" && ledger.length > 0) ledger = ledger.filter((_, i) => i !== o.at % ledger.length);
          else if (o.kind === "older") ledger = seen[o.at % seen.length];
          seen.push(ledger);
          expect(selectQuestsWithProgress(state([q], { ledger }))[0].current).toBe(model(ledger));
        }
      }),
    );
  });

  it.each([0, 1, 2, 3, 4])("earnXp read ahead two entries a turn and stopped at pause %i equals a whole pass, then and after the ledger grows", async (stopAt) => {
    const paid = (id: string) => entry(id, 10, at(12, 9));
    const reversal = (id: string, of: string) => entry(id, -10, at(12, 9), { sourceType: "reversal", note: `reversal:${of}` });
    // e1 is taken back within what the first turns read, e6 after it.
    const ledger = [paid("e0"), paid("e1"), paid("e2"), paid("e3"), reversal("r1", "e1"), paid("e5"), paid("e6"), reversal("r6", "e6"), paid("e8")];
    const q = quest("earnXp", 1000);
    let pauses = 0;
    const stopped = new Error("stopped");
    const turns = {
      due: () => true,
      pause: async () => {
        if (pauses++ === stopAt) throw stopped;
      },
    };
    await measureQuestsAhead(state([q], { ledger }), turns, 2).catch((e: unknown) => expect(e).toBe(stopped));

    expect(selectQuestsWithProgress(state([q], { ledger }))[0].current).toBe(50);
    // Grown past where the reading stopped: one more paid, and reversals of an entry read and of one not read yet.
    const grown = [...ledger, paid("e9"), reversal("r0", "e0"), reversal("r8", "e8")];
    expect(selectQuestsWithProgress(state([q], { ledger: grown }))[0].current).toBe(40);
  });

  it("earnXp after entries are appended reads only the new ones", () => {
    let reads = 0;
    const counted = (id: string, hour: number, extra: Partial<LedgerEntry> = {}) =>
      Object.defineProperty(entry(id, 5, at(12, 9), extra), "occurredAt", { get: () => (reads++, at(12, hour)), enumerable: true });
    const q = quest("earnXp", 100_000);
    const ledger = Array.from({ length: 500 }, (_, i) => counted(`e${i}`, 5 + (i % 20)));
    expect(selectQuestsWithProgress(state([q], { ledger }))[0].current).toBe(5 * 500);
    reads = 0;
    const grown = [...ledger, counted("new", 10), entry("undo", -5, at(12, 10), { sourceType: "reversal", note: "reversal:e3" })];
    expect(selectQuestsWithProgress(state([q], { ledger: grown }))[0].current).toBe(5 * 500);
    expect(reads).toBe(1);
  });

  it("closeTasks counts done tasks completed in the period; a target met shows done", () => {
    const tasks = [
      { id: "1", status: "done", completedAt: at(12, 9) },
      { id: "2", status: "done", completedAt: at(12, 9), parentTaskId: "1" },
      { id: "3", status: "open", completedAt: at(12, 9) },
      { id: "4", status: "done", completedAt: at(11, 9) },
    ] as Task[];
    const [q] = selectQuestsWithProgress(state([quest("closeTasks", 2)], { tasks }));
    expect([q.current, q.status]).toEqual([2, "done"]);
  });

  it("checkAllHabits measures the habits due that day, and cannot be done when none is due", () => {
    const habits = [
      habit("due-checked", ["2025-03-12"]),
      habit("due-open", []),
      habit("negative", [], { polarity: "negative" }),
      habit("archived", [], { isArchived: true }),
      habit("weekend", [], { cadence: { type: "custom", days: [5, 6] } }),
    ];
    const [q] = selectQuestsWithProgress(state([quest("checkAllHabits", 1)], { habits }));
    expect([q.current, q.target, q.status]).toEqual([1, 2, "active"]);
    const [none] = selectQuestsWithProgress(state([quest("checkAllHabits", 1)], { habits: [habit("weekend", [], { cadence: { type: "custom", days: [5] } })] }));
    expect([none.current, none.target, none.status]).toEqual([0, 1, "active"]);
  });

  it("noOverdueWeek counts only on the week's Sunday with nothing overdue", () => {
    const weekly = quest("noOverdueWeek", 1, "weekly", "2025-03-10");
    expect(selectQuestsWithProgress(state([weekly]))[0].current).toBe(0);
    vi.setSystemTime(new Date(2025, 2, 16, 12, 0));
    expect(selectQuestsWithProgress(state([weekly]))[0].status).toBe("done");
    const overdue = [{ id: "o", kind: "single", status: "open", deadline: at(14, 9), parentTaskId: null }] as Task[];
    expect(selectQuestsWithProgress(state([weekly], { tasks: overdue }))[0].current).toBe(0);
    vi.setSystemTime(new Date(2025, 2, 17, 12, 0));
    expect(selectQuestsWithProgress(state([weekly]))[0].status).toBe("expired");
  });

  it("a target reached after the period shows expired; an unknown kind has no progress", () => {
    const old = quest("earnXp", 10, "daily", "2025-03-10");
    const ledger = [entry("a", 30, at(10, 9))];
    expect(selectQuestsWithProgress(state([old], { ledger }))[0].status).toBe("expired");
    expect(selectQuestsWithProgress(state([quest("custom", 1)], { ledger }))[0].current).toBe(0);
  });
});

describe("claimQuest", () => {
  it("pays a done quest once and marks it claimed", async () => {
    const harness = await openHarness();
    try {
      const store = harness.newStore("en");
      await store.getState().hydrate();
      const s = () => store.getState();
      const close = s().quests.find((q) => q.kind === "closeTasks")!;
      expect(s().claimQuest(close.id)).toBeNull();
      for (let i = 0; i < close.target; i++) {
        const t = s().addTask({ title: `t${i}`, difficulty: "trivial" });
        s().completeTask(t.id);
      }
      expect(s().claimQuest(close.id)).toEqual({ xp: 20, coins: 4 });
      expect(s().claimQuest(close.id)).toBeNull();
      expect(s().quests.find((q) => q.id === close.id)).toMatchObject({ rewardClaimed: true, status: "active" });
      expect(
        s()
          .ledger.filter((e) => e.sourceType === "quest")
          .map((e) => [e.sourceId, e.xpDelta, e.coinDelta]),
      ).toEqual([[close.id, 20, 4]]);
      await flushDb();
      const { memory, disk } = await reloadSides(harness, store);
      expect(disk).toEqual(memory);
    } finally {
      await harness.close();
    }
  });
});
