import { describe, expect, it } from "vitest";

import { dayKeyOf } from "@/lib/day";
import type { Goal, LifeSphere, Plan } from "@/types/records";

import { checkGoal, goalCheckVerdict, toggleConfirmed, type GoalCheckInput } from "./goal-check";
import { deadlineText, enterInRow, filterGoals, groupGoalsBySphere, orderTasks, parseBonus, parseNoonDeadline, planHeading, removeRow, shownPlan, stageTitles, timeProgress } from "./rules";
import { stageClosedText } from "@/tasks";

import { GOAL_TEXT, STAGE_TEXT } from "./texts";

const sphere = (id: string, name: string, extra: Partial<LifeSphere> = {}) => ({ id, name, colorKey: "career", isArchived: false, order: 0, ...extra }) as LifeSphere;
const goal = (id: string, primarySphereId: string, createdAt: string, status: Goal["status"] = "active") => ({ id, primarySphereId, createdAt, status }) as Goal;
const plan = (id: string, status: Plan["status"]) => ({ id, status }) as Plan;

describe("goal list", () => {
  it("groups spheres named alike as one, under the first in store order; unknown spheres last; newest first", () => {
    const spheres = [sphere("a", "Health"), sphere("b", "Career"), sphere("c", " health ")];
    const goals = [goal("g1", "c", "2026-01-02T00:00:00.000Z"), goal("g2", "a", "2026-01-01T00:00:00.000Z"), goal("g3", "gone", "2026-01-03T00:00:00.000Z"), goal("g4", "b", "2026-01-04T00:00:00.000Z")];
    const groups = groupGoalsBySphere(goals, spheres);
    expect(groups.map((g) => [g.id, g.sphere?.name ?? null, g.goals.map((x) => x.id)])).toEqual([
      ["a", "Health", ["g1", "g2"]],
      ["b", "Career", ["g4"]],
      ["none", null, ["g3"]],
    ]);
    // Filtered to the second sphere alone, its goal shows under its own name.
    const only = groupGoalsBySphere(filterGoals(goals, "c", "active"), spheres);
    expect(only.map((g) => [g.sphere?.name, g.goals.map((x) => x.id)])).toEqual([[" health ", ["g1"]]]);
  });

  it("keeps equal creation times in their order and filters by status", () => {
    const t = "2026-01-01T00:00:00.000Z";
    const goals = [goal("x", "a", t), goal("y", "a", t), goal("z", "a", t, "archived"), goal("w", "a", t, "completed")];
    expect(groupGoalsBySphere(filterGoals(goals, "all", "active"), [sphere("a", "A")])[0].goals.map((g) => g.id)).toEqual(["x", "y"]);
    expect(filterGoals(goals, "all", "completed").map((g) => g.id)).toEqual(["w"]);
  });
});

describe("goal detail", () => {
  it.each([
    { plans: [plan("p1", "completed"), plan("p2", "active"), plan("p3", "active")], shown: "p2" },
    { plans: [plan("p1", "completed"), plan("p2", "completed")], shown: "p2" },
    { plans: [], shown: null },
  ])("shows the first active plan, else the last ($shown)", ({ plans, shown }) => {
    expect(shownPlan(plans)?.id ?? null).toBe(shown);
  });

  it.each([
    { title: "Plan: Run a marathon", word: "Plan", heading: "Plan" },
    { title: "План: Run a marathon", word: "Plan", heading: "Plan" },
    { title: "Planning block", word: "Plan", heading: "Planning block" },
    { title: "Base", word: "Plan", heading: "Plan · Base" },
    // The French automatic title is not among the recognised ones, but starts with the word.
    { title: "Plan : Run a marathon", word: "Plan", heading: "Plan : Run a marathon" },
    { title: "план: подготовка", word: "План", heading: "план: подготовка" },
  ])("heads plan $title as $heading", ({ title, word, heading }) => {
    expect(planHeading(title, "Run a marathon", word)).toBe(heading);
  });

  it("lists open tasks first, each group by creation time", () => {
    const tasks = [
      { id: "done7", status: "done", createdAt: "2026-01-01T07:00:00.000Z" },
      { id: "open9", status: "open", createdAt: "2026-01-01T09:00:00.000Z" },
      { id: "open8", status: "open", createdAt: "2026-01-01T08:00:00.000Z" },
    ] as const;
    expect(orderTasks(tasks).map((t) => t.id)).toEqual(["open8", "open9", "done7"]);
  });

  it.each([
    // created, deadline, today → percent
    { c: "2026-03-01", d: "2026-03-11", t: "2026-03-06", p: 50 },
    { c: "2026-03-01", d: "2026-03-11", t: "2026-02-20", p: 0 },
    { c: "2026-03-01", d: "2026-03-11", t: "2026-04-01", p: 100 },
    // A deadline on or before the creation day: 0 before it, 100 from it.
    { c: "2026-03-05", d: "2026-03-05", t: "2026-03-04", p: 0 },
    { c: "2026-03-05", d: "2026-03-05", t: "2026-03-05", p: 100 },
    { c: "2026-03-05", d: "2026-03-01", t: "2026-03-02", p: 100 },
    { c: "2026-03-05", d: "2026-03-01", t: "2026-02-28", p: 0 },
  ])("time progress $c → $d on $t is $p", ({ c, d, t, p }) => {
    const at = (key: string) => new Date(`${key}T12:00:00`).toISOString();
    expect(timeProgress(at(c), at(d), t, 4)).toBe(p);
  });

  it("words the deletion scope and the task choice", () => {
    const en = GOAL_TEXT.en;
    expect(en.removes([en.theGoal, en.plans(1), en.stages(2)])).toBe("This removes the goal, 1 plan, 2 stages. It cannot be undone.");
    expect(en.removes([en.thePlan, en.stages(3)])).toBe("This removes the plan, 3 stages. It cannot be undone.");
    expect(en.alsoDeleteTasks(1)).toBe("Also delete its 1 task");
    expect(GOAL_TEXT.ru.removes([GOAL_TEXT.ru.theGoal, GOAL_TEXT.ru.plans(1), GOAL_TEXT.ru.stages(5)])).toBe("Будут удалены цель, 1 план, 5 этапов. Это нельзя отменить.");
    expect(GOAL_TEXT.ro.planOf(2, 20)).toBe("2 din 20 de etape");
    expect(GOAL_TEXT.ru.stageOf(1, 2)).toBe("1 из 2 задач");
    expect([en.remaining(0), en.remaining(1), en.overdue(1)]).toEqual(["remaining 0 days", "remaining 1 day", "overdue 1 day"]);
  });
});

describe("stage closed toast", () => {
  it.each([
    // The released escrow wins over the bonus; then the bonus; then the plain words.
    { result: { escrowReleased: 12, bonusXp: 20 }, text: "Stage closed · +12 XP released" },
    { result: { escrowReleased: 30, bonusXp: 50 }, text: "Stage closed · +30 XP released" },
    { result: { escrowReleased: 0, bonusXp: 20 }, text: "Stage closed · +20 XP" },
    { result: { escrowReleased: 0, bonusXp: 0 }, text: "Stage closed" },
  ])("$text", ({ result, text }) => {
    for (const t of [GOAL_TEXT.en, STAGE_TEXT.en]) {
      expect(stageClosedText(result, { escrow: t.stageClosedEscrow, bonus: t.stageClosedBonus, plain: t.stageClosed })).toBe(text);
    }
  });
});

describe("forms", () => {
  it.each([
    ["25", 25],
    ["12abc", 12],
    ["-5", 0],
    ["", 0],
    ["abc", 0],
    ["0", 0],
  ])("bonus %j saves %d", (text, value) => {
    expect(parseBonus(text)).toBe(value);
  });

  it.each([
    { text: "31.12.2026", local: [2026, 11, 31] },
    { text: " 07.03.2025 ", local: [2025, 2, 7] },
    // Past the month's end the calendar rolls over: 31 February 2025 is 3 March.
    { text: "31.02.2025", local: [2025, 2, 3] },
  ])("reads $text as local noon", ({ text, local }) => {
    const iso = parseNoonDeadline(text)!;
    const d = new Date(iso);
    expect([d.getFullYear(), d.getMonth(), d.getDate(), d.getHours(), d.getMinutes()]).toEqual([...local, 12, 0]);
    expect(iso.endsWith("Z")).toBe(true);
  });

  it.each(["", "1.3.2025", "2025-03-01", "01.03.25", "aa.bb.cccc"])("does not read %j as a date", (text) => {
    expect(parseNoonDeadline(text)).toBeNull();
  });

  it("writes a stored deadline back as its local date, so saving it unchanged lands on noon", () => {
    const late = new Date(2025, 2, 7, 23, 30).toISOString();
    expect(deadlineText(late)).toBe("07.03.2025");
    expect(parseNoonDeadline(deadlineText(late))).toBe(new Date(2025, 2, 7, 12).toISOString());
    expect(dayKeyOf(parseNoonDeadline("07.03.2025")!, 4)).toBe("2025-03-07");
  });

  it("edits stage rows: Enter adds after a filled last row only, removing the last leaves one empty row", () => {
    expect(enterInRow(["Base"], 0)).toEqual(["Base", ""]);
    expect(enterInRow(["Base", ""], 1)).toBeNull();
    expect(enterInRow(["Base", "Peak"], 0)).toBeNull();
    expect(removeRow(["Base"], 0)).toEqual([""]);
    expect(stageTitles([" Base ", "", "Peak"])).toEqual(["Base", "Peak"]);
  });
});

describe("goal check", () => {
  const base: GoalCheckInput = { title: "", description: "", hasDeadline: false, stageCount: 0, confirmed: [] };
  const okIds = (input: GoalCheckInput) =>
    checkGoal(input)
      .filter((i) => i.ok)
      .map((i) => i.id);

  it.each([
    { name: "a title with a number alone", input: { title: "Run 21 km" }, ok: ["finishLine"], verdict: "vague" },
    { name: "plus one stage", input: { title: "Run 21 km", stageCount: 1 }, ok: ["finishLine", "firstStage"], verdict: "vague" },
    { name: "plus a date", input: { title: "Run 21 km", stageCount: 1, hasDeadline: true }, ok: ["finishLine", "date", "firstStage"], verdict: "sharpen" },
    {
      name: "no digit, 20-character reason, date, stage, in my hands",
      input: { title: "Get fit", description: "feel strong at work!", hasDeadline: true, stageCount: 1, confirmed: ["inYourHands"] },
      ok: ["date", "why", "inYourHands", "firstStage"],
      verdict: "sharpen",
    },
    {
      name: "the same with the finish line ticked",
      input: { title: "Get fit", description: "feel strong at work!", hasDeadline: true, stageCount: 1, confirmed: ["inYourHands", "finishLine"] },
      ok: ["finishLine", "date", "why", "inYourHands", "firstStage"],
      verdict: "ready",
    },
    { name: "19 characters with spaces around", input: { description: "  abcdefghijklmnopqrs  " }, ok: [], verdict: "vague" },
    { name: "20 characters after trimming", input: { description: "  abcdefghijklmnopqrst  " }, ok: ["why"], verdict: "vague" },
    { name: "a digit in the description counts", input: { description: "x 5" }, ok: ["finishLine"], verdict: "vague" },
  ])("$name → $verdict", ({ input, ok, verdict }) => {
    const full = { ...base, ...input };
    expect(okIds(full)).toEqual(ok);
    expect(goalCheckVerdict(checkGoal(full))).toBe(verdict);
  });

  it("keeps a ticked mark ok after the digit goes, and a second tick takes it out", () => {
    const ticked = toggleConfirmed([], "finishLine");
    expect(okIds({ ...base, title: "Get fit", confirmed: ticked })).toEqual(["finishLine"]);
    expect(toggleConfirmed(ticked, "finishLine")).toEqual([]);
    expect(checkGoal(base).map((i) => [i.id, i.manual])).toEqual([
      ["finishLine", true],
      ["date", false],
      ["why", false],
      ["inYourHands", true],
      ["firstStage", false],
    ]);
  });
});
