import { describe, expect, it } from "vitest";

import type { Goal, Plan, Stage, Task } from "@/types/records";

import { oneLineTitle, readDateTime, writeDateTime } from "./date-text";
import { datePatch } from "./detail-rules";
import { checkStep, hasContent, initialLink, linkOptions, ruleText, sphereOfLink, stepCheckTone, taskInput, type TaskForm } from "./form-rules";

const goal = (id: string, status: Goal["status"] = "active", primarySphereId = `sphere-${id}`) => ({ id, status, title: id.toUpperCase(), primarySphereId }) as Goal;
const plan = (id: string, goalId: string, status: Plan["status"] = "active") => ({ id, goalId, status }) as Plan;
const stage = (id: string, planId: string, order: number, status: Stage["status"] = "active") => ({ id, planId, order, status, title: id }) as Stage;

const records = {
  goals: [goal("g1"), goal("g2"), goal("g3", "completed")],
  plans: [plan("p1", "g1"), plan("p2", "g2"), plan("p3", "g3")],
  stages: [stage("s2", "p1", 1), stage("s1", "p1", 0, "completed"), stage("s3", "p2", 0), stage("s4", "p2", 1), stage("s9", "p3", 0)],
  tasks: [
    { id: "parent-in-stage", stageId: "s1", goalId: null, sphereId: "health" },
    { id: "parent-in-goal", stageId: null, goalId: "g2", sphereId: null },
    { id: "parent-plain", stageId: null, goalId: null, sphereId: null },
  ] as Task[],
};

describe("initial link", () => {
  it.each([
    ["open stage", { stage: "s3" }, "stage:s3"],
    ["closed stage falls to the goal", { stage: "s1", goal: "g2" }, "goal:g2"],
    ["stage of an inactive goal falls through to none", { stage: "s9" }, "none"],
    ["stage before goal", { stage: "s3", goal: "g1" }, "stage:s3"],
    ["inactive goal falls to first-step mode", { goal: "g3", firstFor: "g1" }, "stage:s1"],
    ["first step: the lowest order whatever its status", { firstFor: "g1" }, "stage:s1"],
    ["first step without stages: the goal", { firstFor: "g3-none" }, "none"],
    ["subtask: the parent's stage, even a closed one", { parent: "parent-in-stage" }, "stage:s1"],
    ["subtask: else the parent's goal", { parent: "parent-in-goal" }, "goal:g2"],
    ["subtask without links", { parent: "parent-plain" }, "none"],
    ["first step before subtask", { firstFor: "g2", parent: "parent-in-stage" }, "stage:s3"],
    ["unknown ids", { stage: "nope", goal: "nope", parent: "nope" }, "none"],
  ])("%s", (_name, params, link) => {
    expect(initialLink(params, records)).toBe(link);
  });

  it("a goal without stages gives its own goal link in first-step mode", () => {
    expect(initialLink({ firstFor: "g9" }, { ...records, goals: [...records.goals, goal("g9")] })).toBe("goal:g9");
  });
});

describe("link list and spheres", () => {
  it("lists each active goal with its open stages, headings where the group changes", () => {
    const rows = linkOptions(records).map((o) => (o.heading ? `[${o.heading}] ` : "") + o.value);
    expect(rows).toEqual(["none", "[goals] goal:g1", "[stages] stage:s2", "[goals] goal:g2", "[stages] stage:s3", "stage:s4"]);
  });

  it.each([
    ["none", null],
    ["goal:g1", "sphere-g1"],
    ["stage:s3", "sphere-g2"],
    ["stage:missing", null],
  ])("%s brings sphere %s", (link, sphere) => {
    expect(sphereOfLink(link, records)).toBe(sphere);
  });
});

describe("step check", () => {
  it.each([
    [true, "medium", true, ["firstMove"], "good"],
    [true, "medium", true, [], "fair"],
    [false, "epic", true, [], "weak"],
    [false, "medium", false, ["firstMove"], "fair"],
    [false, "epic", false, [], "weak"],
  ] as const)("linked %s, %s, dated %s, ticked %j → %s", (linked, difficulty, hasWhen, confirmed, tone) => {
    expect(stepCheckTone(checkStep({ linked, difficulty, hasWhen, confirmed }))).toBe(tone);
  });
});

const base: TaskForm = {
  title: "  Run  ",
  kind: "single",
  link: "none",
  sphereId: null,
  parentTaskId: null,
  difficulty: "medium",
  xpText: "25",
  deadlineText: "",
  startText: "",
  targetText: "",
  streakMode: "cumulative",
  repeat: "daily",
  picked: Array(7).fill(false),
  monthlyDay: 15,
  estimateText: "",
  priority: "normal",
  notes: "",
};

describe("what the form saves", () => {
  it.each([
    ["XP 12abc", { xpText: "12abc" }, { xp: 12 }],
    ["XP abc", { xpText: "abc" }, { xp: 0 }],
    ["XP -5", { xpText: "-5" }, { xp: 0 }],
    ["XP 007", { xpText: "007" }, { xp: 7 }],
    ["estimate 2h", { estimateText: "2h" }, { estimatedMinutes: 2 }],
    ["estimate 0", { estimateText: "0" }, { estimatedMinutes: undefined }],
    ["estimate 5000", { estimateText: "5000" }, { estimatedMinutes: 1440 }],
    ["31.02.2026 10:00 carries into March", { deadlineText: "31.02.2026 10:00" }, { deadline: new Date(2026, 2, 3, 10, 0).toISOString() }],
    ["comma separator", { startText: "05.03.2026, 09:30" }, { scheduledStart: new Date(2026, 2, 5, 9, 30).toISOString() }],
    ["unreadable date is left out", { deadlineText: "5.3.2026 10:00" }, { deadline: undefined }],
    ["stage link", { link: "stage:s3" }, { stageId: "s3", goalId: undefined }],
    ["goal link", { link: "goal:g1" }, { goalId: "g1", stageId: undefined }],
    ["streak target 12abc", { kind: "streak", targetText: "12abc" }, { targetCount: 12, streakMode: "cumulative", recurrenceRule: undefined }],
    ["recurring keeps no streak fields", { kind: "recurring", targetText: "5", repeat: "weekdays" }, { recurrenceRule: "weekdays", targetCount: undefined }],
  ] as const)("%s", (_name, over, expected) => {
    const input = taskInput({ ...base, ...over } as TaskForm);
    expect(input.title).toBe("Run");
    for (const [k, v] of Object.entries(expected)) {
      if (v === undefined) expect(k in input, k).toBe(false);
      else expect(input[k as keyof typeof input], k).toEqual(v);
    }
  });

  it.each([
    ["custom", [true, false, true, false, true, false, false], 15, "mon,wed,fri"],
    ["custom", Array(7).fill(false), 15, "daily"],
    ["monthly", [], 31, "monthly:31"],
    ["monthly", [], "last", "monthly:last"],
  ] as const)("rule %s %j %s → %s", (choice, picked, day, rule) => {
    expect(ruleText(choice, picked, day)).toBe(rule);
  });

  it("asks before discarding typed text only", () => {
    expect(hasContent({ ...base, title: "  " })).toBe(false);
    expect(hasContent({ ...base, title: "", notes: "x" })).toBe(true);
  });
});

describe("task detail edits", () => {
  it("collapses line breaks in a title into one space", () => {
    expect(oneLineTitle("Buy\n  milk")).toBe("Buy milk");
    expect(oneLineTitle("a \r\n\r\n b")).toBe("a b");
  });

  it("round-trips the date field's text", () => {
    const iso = new Date(2026, 11, 24, 7, 5).toISOString();
    expect(writeDateTime(iso)).toBe("24.12.2026 07:05");
    expect(readDateTime(writeDateTime(iso))).toBe(iso);
  });

  it("moves a recurring deadline onto its rule and keeps a date when cleared", () => {
    // Wednesday 11 March 2026, 10:00 → the following Monday, same time.
    const task = { kind: "recurring" as const, recurrenceRule: "mon", deadline: null, scheduledStart: null };
    expect(datePatch(task, "deadline", "11.03.2026 10:00")).toEqual({ deadline: new Date(2026, 2, 16, 10, 0).toISOString(), scheduledStart: null });
    const now = new Date(2026, 2, 11, 12, 0).getTime();
    expect(datePatch({ ...task, deadline: new Date(2026, 2, 16, 10).toISOString() }, "deadline", "", now)).toEqual({
      deadline: new Date(2026, 2, 16, 23, 59).toISOString(),
      scheduledStart: null,
    });
  });

  it("a single task's date is stored as typed, and cleared by empty text", () => {
    const task = { kind: "single" as const, recurrenceRule: null, deadline: new Date(2026, 2, 1).toISOString(), scheduledStart: null };
    expect(datePatch(task, "deadline", "")).toEqual({ deadline: null, scheduledStart: null });
    expect(datePatch(task, "scheduledStart", "11.03.2026 10:00")).toEqual({ deadline: task.deadline, scheduledStart: new Date(2026, 2, 11, 10).toISOString() });
  });
});
