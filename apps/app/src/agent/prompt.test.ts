import { readFileSync } from "node:fs";

import { describe, expect, it } from "vitest";

import type { QuestWithProgress } from "@/store/types";

import { blockWith, entryWith, goalWith, habitWith, inZone, planWith, settingsWith, stageWith, taskWith } from "../../tests/support/agent-fixtures";
import { recordFixtures } from "../../tests/support/record-fixtures";
import { SNAPSHOT_TEXT_MAX, buildSnapshot, currentStageTitle, snapshotJson, systemPrompt, type SnapshotInput } from "./prompt";

const golden = readFileSync(new URL("./prompt.golden.txt", import.meta.url), "utf8");

function input(over: Partial<SnapshotInput> = {}): SnapshotInput {
  return {
    now: new Date("2026-10-04T09:00:00.000Z"),
    locale: "en",
    timeFormat: "24h",
    settings: settingsWith(),
    tasks: [],
    goals: [],
    plans: [],
    stages: [],
    habits: [],
    blocks: [],
    quests: [],
    ledger: [],
    ...over,
  };
}

describe("systemPrompt", () => {
  it("equals the golden text in UTC with a 12-hour clock", () => {
    const text = inZone("UTC", () =>
      systemPrompt(
        buildSnapshot(
          input({
            timeFormat: "12h",
            tasks: [
              taskWith({ id: "t1", title: "Write report", deadline: "2026-10-04T15:00:00.000Z", scheduledStart: "2026-10-04T10:00:00.000Z", estimatedMinutes: 0 }),
              taskWith({ id: "t2", status: "done", deadline: "2026-10-04T15:00:00.000Z" }),
            ],
            blocks: [blockWith({ id: "b1", title: "Nap", type: "rest", start: "2026-10-04T12:00:00.000Z", end: "2026-10-04T13:00:00.000Z" })],
            goals: [goalWith({ id: "g1", title: "Run a marathon", deadline: "2027-01-01" }), goalWith({ id: "g2", status: "completed" })],
            plans: [planWith({ id: "p1", goalId: "g1" })],
            stages: [stageWith({ id: "s1", planId: "p1", title: "Base" })],
            habits: [habitWith({ id: "h1" }), habitWith({ id: "h2", isArchived: true })],
            ledger: [entryWith({ id: "l1", xpDelta: 10, coinDelta: 5 }), entryWith({ id: "l2", xpDelta: 900, coinDelta: 50, status: "held" })],
          }),
        ),
      ),
    );
    expect(text).toBe(golden);
  });

  it.each([
    ["Asia/Tokyo", "UTC+540 minutes", "+09:00"],
    ["America/New_York", "UTC-240 minutes", "-04:00"],
  ])("in %s reads %s and writes instants with %s", (zone, offsetText, suffix) => {
    const text = inZone(zone, () => systemPrompt(buildSnapshot(input({ locale: "de" }))));
    expect(text).toContain(offsetText);
    expect(text).toContain("otherwise in German (the app's language)");
    expect(text).toContain("The user shows clock times as 24-hour (13:05)");
    const json = text.split("Current state snapshot (JSON): ")[1].split("\n\n")[0];
    expect(JSON.parse(json).nowIso.endsWith(suffix)).toBe(true);
    expect(json).not.toMatch(/\d{2}Z"/);
  });
});

describe("buildSnapshot", () => {
  it("puts 02:30 before the day start on the previous day, and lists by deadline before scheduled start", () => {
    const snap = inZone("Europe/Kyiv", () =>
      buildSnapshot(
        input({
          // 02:30 in Kyiv on 5 October (UTC+3).
          now: new Date("2026-10-04T23:30:00.000Z"),
          tasks: [
            taskWith({ id: "due-0100", deadline: "2026-10-04T22:00:00.000Z" }),
            taskWith({ id: "due-0500", deadline: "2026-10-05T02:00:00.000Z" }),
            taskWith({ id: "deadline-tomorrow", deadline: "2026-10-05T12:00:00.000Z", scheduledStart: "2026-10-04T12:00:00.000Z", difficulty: "hard" }),
            taskWith({ id: "scheduled-only", scheduledStart: "2026-10-04T08:00:00.000Z" }),
            taskWith({ id: "undated" }),
          ],
        }),
      ),
    );
    expect(snap.dayKey).toBe("2026-10-04");
    expect(snap.nowLocal).toBe("02:30");
    expect(snap.todayTasks.map((t) => t.id)).toEqual(["due-0100", "scheduled-only"]);
    // The load looks at scheduled starts only.
    expect(snap.todayLoad).toMatchObject({ taskCount: 2, weight: 5 + 3 });
    expect(snap.todayTasks[1]).toEqual({ id: "scheduled-only", title: "scheduled-only", status: "open", scheduledStart: "2026-10-04T08:00:00.000Z" });
  });

  it("caps today's tasks at 20 while the count covers them all", () => {
    const tasks = Array.from({ length: 21 }, (_, i) => taskWith({ id: `t${i + 1}`, deadline: "2026-10-04T10:00:00.000Z" }));
    const snap = inZone("UTC", () => buildSnapshot(input({ tasks })));
    expect(snap.todayTasks).toHaveLength(20);
    expect(snap.todayTasks.at(-1)?.id).toBe("t20");
    expect(snap.counts.openTasks).toBe(21);
  });

  it("bounds each title it carries, so a huge one is not sent with every model call", () => {
    const huge = "T".repeat(2_000_000);
    const tasks = [taskWith({ id: "big", title: huge, deadline: "2026-10-04T10:00:00.000Z" }), taskWith({ id: "small", title: "Short", deadline: "2026-10-04T10:00:00.000Z" })];
    const goals = [goalWith({ id: "g", title: huge })];
    const text = inZone("UTC", () => systemPrompt(buildSnapshot(input({ tasks, goals }))));
    expect(text.length).toBeLessThan(20_000);
    expect(text).toContain(`"title":"${"T".repeat(SNAPSHOT_TEXT_MAX)}…"`);
    expect(text).toContain('"title":"Short"');
  });

  it("counts a series only on the day of its own start and an all-day block on the local day of its UTC midnight", () => {
    const blocks = [
      blockWith({ id: "series", isRecurring: true, recurrenceRule: "FREQ=DAILY", start: "2026-09-27T05:00:00.000Z", end: "2026-09-27T06:00:00.000Z" }),
      blockWith({ id: "today-occurrence", seriesId: "series", originalStart: "2026-10-04T05:00:00.000Z", start: "2026-10-04T05:30:00.000Z", end: "2026-10-04T06:30:00.000Z" }),
      blockWith({ id: "all-day-today", allDay: true, start: "2026-10-04T00:00:00.000Z", end: "2026-10-05T00:00:00.000Z" }),
    ];
    // UTC+05:00, day start 6: now is 12:00 local on 4 October; UTC midnight is 05:00 local, still 3 October's logical day.
    const snap = inZone("Asia/Karachi", () => buildSnapshot(input({ now: new Date("2026-10-04T07:00:00.000Z"), settings: settingsWith({ dayStartHour: 6 }), blocks })));
    expect(snap.dayKey).toBe("2026-10-04");
    expect(snap.todayBlocks.map((b) => b.id)).toEqual(["today-occurrence"]);
    const before = inZone("Asia/Karachi", () => buildSnapshot(input({ now: new Date("2026-10-03T07:00:00.000Z"), settings: settingsWith({ dayStartHour: 6 }), blocks })));
    expect(before.todayBlocks.map((b) => b.id)).toEqual(["all-day-today"]);
  });

  it("counts habits, goals and unclaimed quests over the whole lists", () => {
    const quest = recordFixtures("q").quests;
    const quests = [
      { ...quest, id: "q1", status: "done", rewardClaimed: false, current: 3 },
      { ...quest, id: "q2", status: "done", rewardClaimed: true, current: 3 },
      { ...quest, id: "q3", status: "active", rewardClaimed: false, current: 0 },
    ] as unknown as QuestWithProgress[];
    const goals = Array.from({ length: 12 }, (_, i) => goalWith({ id: `g${i}` }));
    const snap = inZone("UTC", () => buildSnapshot(input({ quests, goals, habits: [habitWith({ id: "a" }), habitWith({ id: "b", isArchived: true })] })));
    expect(snap.counts).toEqual({ openTasks: 0, activeGoals: 12, habits: 1, unclaimedQuests: 1 });
    expect(snap.activeGoals).toHaveLength(10);
  });

  it("leaves conditional keys out instead of writing null", () => {
    const snap = inZone("UTC", () =>
      buildSnapshot(
        input({
          tasks: [taskWith({ id: "t", scheduledStart: "2026-10-04T10:00:00.000Z" })],
          goals: [goalWith({ id: "g" })],
          blocks: [blockWith({ id: "b", title: null, start: "2026-10-04T10:00:00.000Z", end: "2026-10-04T11:00:00.000Z" })],
        }),
      ),
    );
    expect(Object.keys(snap.todayTasks[0])).toEqual(["id", "title", "status", "scheduledStart"]);
    expect(Object.keys(snap.todayBlocks[0])).toEqual(["id", "start", "end", "type"]);
    expect(Object.keys(snap.activeGoals[0])).toEqual(["id", "title"]);
    expect(snapshotJson(snap)).not.toContain("null");
  });
});

describe("currentStageTitle", () => {
  const stages = [
    stageWith({ id: "a2", planId: "A", order: 2, title: "A two" }),
    stageWith({ id: "a1", planId: "A", order: 1, title: "A one", status: "completed" }),
    stageWith({ id: "b1", planId: "B", order: 1, title: "B one" }),
    stageWith({ id: "c1", planId: "C", order: 1, title: "C one", status: "pending" }),
  ];
  it.each([
    { name: "the active plan's first active stage by order", plans: [planWith({ id: "B", goalId: "g", status: "completed" }), planWith({ id: "A", goalId: "g" })], title: "A two" },
    {
      name: "the last non-archived plan when none is active",
      plans: [planWith({ id: "A", goalId: "g", status: "completed" }), planWith({ id: "B", goalId: "g", status: "completed" })],
      title: "B one",
    },
    { name: "none when every plan is archived", plans: [planWith({ id: "A", goalId: "g", status: "archived" })], title: null },
    { name: "none when the plan in work has no active stage", plans: [planWith({ id: "C", goalId: "g", status: "completed" })], title: null },
    { name: "none for plans of another goal", plans: [planWith({ id: "A", goalId: "other" })], title: null },
  ])("$name", ({ plans, title }) => {
    expect(currentStageTitle("g", plans, stages)).toBe(title);
  });
});

describe("what the prompt can see", () => {
  it("carries no Google token, sync secret or gateway key even when the state beside the planner holds them", () => {
    const f = recordFixtures("s");
    const state = {
      ...input({ tasks: [taskWith({ id: "t", deadline: "2026-10-04T10:00:00.000Z" })], goals: [goalWith({ id: "g" })] }),
      googleLinks: [f.googleLinks],
      syncState: { session: "sync-session-secret", dek: "data-key-secret" },
      agentKey: "sk-or-v1-agent-key-secret",
    };
    const text = inZone("UTC", () => systemPrompt(buildSnapshot(state)));
    for (const secret of [f.googleLinks.refreshToken, "sync-session-secret", "data-key-secret", "sk-or-v1-agent-key-secret"]) expect(text).not.toContain(secret);
  });
});
