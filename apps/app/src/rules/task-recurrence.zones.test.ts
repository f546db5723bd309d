// Task recurrence in local time: occurrences keep their wall-clock time of day
// across daylight-saving changes in whatever zone the suite runs under.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Task } from "@/types/records";
import { alignToRule, describeRecurrence, firstOccurrenceOnOrAfter, monthlyRule, nextOccurrence, parseMonthlyRule, recurringOccurrenceOn } from "@/rules/task-recurrence";

function local(y: number, mo: number, d: number, h = 9, mi = 0): string {
  return new Date(y, mo - 1, d, h, mi).toISOString();
}

/** The local calendar date and clock time of an instant text. */
function wall(iso: string): string {
  const t = new Date(iso);
  const p = (n: number) => String(n).padStart(2, "0");
  return `${t.getFullYear()}-${p(t.getMonth() + 1)}-${p(t.getDate())} ${p(t.getHours())}:${p(t.getMinutes())}`;
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2025, 6, 12, 10, 0)); // Saturday 12 July 2025
});
afterEach(() => vi.useRealTimers());

describe("nextOccurrence", () => {
  it.each([
    // rule, from (local), expected local wall time
    ["weekdays", [2025, 3, 7], "2025-03-10 09:00"], // over the American spring change (9 March)
    ["weekdays", [2025, 3, 28], "2025-03-31 09:00"], // over the European spring change (30 March)
    ["weekdays", [2025, 10, 24], "2025-10-27 09:00"], // over the European autumn change (26 October)
    ["daily", [2025, 11, 1], "2025-11-02 09:00"], // the American autumn change
    ["daily", [2025, 12, 31], "2026-01-01 09:00"],
    ["sat,sun", [2025, 7, 9], "2025-07-12 09:00"],
    ["sat,sun", [2025, 7, 12], "2025-07-13 09:00"],
    ["sat,sun", [2025, 7, 13], "2025-07-19 09:00"],
    [" mon , fri ", [2025, 7, 8], "2025-07-11 09:00"],
    ["xyz", [2025, 7, 9], "2025-07-10 09:00"],
    ["monthly:32", [2025, 7, 9], "2025-07-10 09:00"], // an impossible day reads as a weekday list, so daily
    ["monthly:10", [2025, 1, 15], "2025-02-10 09:00"],
    ["monthly:10", [2025, 1, 5], "2025-01-10 09:00"],
    ["monthly:10", [2025, 1, 10], "2025-02-10 09:00"],
    ["monthly:31", [2025, 1, 31], "2025-02-28 09:00"],
    ["monthly:31", [2024, 1, 31], "2024-02-29 09:00"],
    ["monthly:31", [2025, 2, 28], "2025-03-31 09:00"],
    ["monthly:31", [2025, 4, 30], "2025-05-31 09:00"],
    ["monthly:last", [2025, 12, 31], "2026-01-31 09:00"],
    ["monthly:last", [2025, 2, 28], "2025-03-31 09:00"],
    ["monthly:last", [2025, 2, 10], "2025-02-28 09:00"],
    ["monthly:15", [2025, 2, 15], "2025-03-15 09:00"], // over the American change
    ["monthly:15", [2025, 3, 15], "2025-04-15 09:00"], // over the European change
  ] as [string, [number, number, number], string][])("%s from %j", (rule, [y, m, d], expected) => {
    expect(wall(nextOccurrence(local(y, m, d), rule))).toBe(expected);
  });

  it("keeps seconds and milliseconds", () => {
    const from = new Date(2025, 0, 31, 18, 45, 30, 250);
    const next = new Date(nextOccurrence(from, "monthly:31"));
    expect([next.getDate(), next.getHours(), next.getMinutes(), next.getSeconds(), next.getMilliseconds()]).toEqual([28, 18, 45, 30, 250]);
  });

  it("monthly:31 does not drift through a short month", () => {
    let at = local(2025, 1, 31);
    const seen: string[] = [];
    for (let i = 0; i < 4; i++) {
      at = nextOccurrence(at, "monthly:31");
      seen.push(wall(at).slice(0, 10));
    }
    expect(seen).toEqual(["2025-02-28", "2025-03-31", "2025-04-30", "2025-05-31"]);
  });

  it("a time skipped by the clocks moves forward by the jump and the next day keeps the time of day", () => {
    // 00:30 on 9 March 2025 does not exist in Havana (midnight jumps to 01:00);
    // everywhere else the occurrence stays at 00:30.
    const next = new Date(nextOccurrence(local(2025, 3, 8, 0, 30), "daily"));
    expect(next.getDate()).toBe(9);
    const exists = new Date(2025, 2, 9, 0, 30).getHours() === 0;
    expect([next.getHours(), next.getMinutes()]).toEqual(exists ? [0, 30] : [1, 30]);
    expect(next.getTime()).toBeGreaterThan(Date.parse(local(2025, 3, 8, 0, 30)));
  });
});

describe("firstOccurrenceOnOrAfter and alignToRule", () => {
  it("keeps a date that matches the rule and moves one that does not", () => {
    expect(firstOccurrenceOnOrAfter("mon,wed", local(2025, 7, 9))).toBe(local(2025, 7, 9));
    expect(wall(firstOccurrenceOnOrAfter("mon,wed", local(2025, 7, 8)))).toBe("2025-07-09 09:00");
    expect(firstOccurrenceOnOrAfter("monthly:last", local(2025, 6, 30))).toBe(local(2025, 6, 30));
  });

  it("with no dates, sets a deadline of 23:59 on the rule's first day from today", () => {
    const r = alignToRule("weekdays", {});
    expect(wall(r.deadline!)).toBe("2025-07-14 23:59");
    expect(r.scheduledStart).toBeUndefined();
    expect(wall(alignToRule("daily", { deadline: null, scheduledStart: null }).deadline!)).toBe("2025-07-12 23:59");
  });

  it("moves each given date and leaves a missing one missing", () => {
    const r = alignToRule("mon,wed", { deadline: local(2025, 7, 8, 18, 0), scheduledStart: null });
    expect(wall(r.deadline!)).toBe("2025-07-09 18:00");
    expect(r.scheduledStart).toBeNull();
    const both = alignToRule("monthly:1", { deadline: local(2025, 7, 9, 18, 0), scheduledStart: local(2025, 7, 1, 8, 0) });
    expect(wall(both.deadline!)).toBe("2025-08-01 18:00");
    expect(both.scheduledStart).toBe(local(2025, 7, 1, 8, 0));
  });
});

describe("recurringOccurrenceOn", () => {
  function recurring(partial: Partial<Task>): Pick<Task, "kind" | "status" | "recurrenceRule" | "scheduledStart" | "deadline"> {
    return { kind: "recurring", status: "open", recurrenceRule: "daily", scheduledStart: local(2025, 7, 1, 9, 0), deadline: null, ...partial };
  }

  it.each([
    ["the anchor's own day", {}, "2025-07-01", null],
    ["an earlier day", {}, "2025-06-28", null],
    ["a later day, daily", {}, "2025-07-20", "2025-07-20 09:00"],
    ["a day the rule skips", { recurrenceRule: "weekdays" }, "2025-07-19", null],
    ["a weekday far ahead", { recurrenceRule: "weekdays" }, "2025-12-01", "2025-12-01 09:00"],
    ["after the autumn changes", {}, "2025-11-03", "2025-11-03 09:00"],
    ["the deadline when there is no start", { scheduledStart: null, deadline: local(2025, 7, 1, 23, 59) }, "2025-07-04", "2025-07-04 23:59"],
    ["monthly on a later month", { recurrenceRule: "monthly:31" }, "2025-09-30", "2025-09-30 09:00"],
    ["monthly on a day it skips", { recurrenceRule: "monthly:31" }, "2025-09-29", null],
    ["not recurring", { kind: "single" }, "2025-07-20", null],
    ["done", { status: "done" }, "2025-07-20", null],
    ["no rule", { recurrenceRule: null }, "2025-07-20", null],
    ["no dates", { scheduledStart: null, deadline: null }, "2025-07-20", null],
  ] as [string, Partial<Task>, string, string | null][])("%s", (_, partial, day, expected) => {
    const r = recurringOccurrenceOn(recurring(partial), day, 4);
    expect(r === null ? null : wall(r)).toBe(expected);
  });

  it("an anchor before the day start hour belongs to the evening before", () => {
    // 01:30 on 2 July is the logical day of 1 July: the occurrence of logical
    // day 10 July is at 01:30 on the calendar date of 11 July.
    const task = recurring({ scheduledStart: local(2025, 7, 2, 1, 30) });
    expect(recurringOccurrenceOn(task, "2025-07-01", 4)).toBeNull();
    expect(wall(recurringOccurrenceOn(task, "2025-07-10", 4)!)).toBe("2025-07-11 01:30");
  });
});

describe("rule texts", () => {
  it.each([
    [" monthly:5 ", 5],
    ["monthly:05", 5],
    ["monthly:31", 31],
    ["monthly:last", "last"],
    ["monthly:0", null],
    ["monthly:32", null],
    ["monthly:123", null],
    ["monthly:", null],
    ["weekly:5", null],
  ])("parseMonthlyRule(%j) = %j", (rule, day) => {
    expect(parseMonthlyRule(rule)).toBe(day);
  });

  it("builds monthly rules", () => {
    expect(monthlyRule(31)).toBe("monthly:31");
    expect(monthlyRule("last")).toBe("monthly:last");
  });

  it.each([
    ["monthly:1", "en", "Monthly on the 1st"],
    ["monthly:2", "en", "Monthly on the 2nd"],
    ["monthly:3", "en", "Monthly on the 3rd"],
    ["monthly:4", "en", "Monthly on the 4th"],
    ["monthly:11", "en", "Monthly on the 11th"],
    ["monthly:12", "en", "Monthly on the 12th"],
    ["monthly:13", "en", "Monthly on the 13th"],
    ["monthly:21", "en", "Monthly on the 21st"],
    ["monthly:22", "en", "Monthly on the 22nd"],
    ["monthly:23", "en", "Monthly on the 23rd"],
    ["monthly:31", "en", "Monthly on the 31st"],
    ["monthly:last", "en", "Monthly on the last day"],
    ["daily", "en", "Daily"],
    ["xyz", "en", "Daily"],
    ["weekdays", "en", "Weekdays"],
    ["mon,wed,fri", "en", "Mon, Wed, Fri"],
    ["sun,mon", "de", "So, Mo"],
    ["monthly:1", "fr", "Tous les mois, le 1er"],
    ["monthly:2", "fr", "Tous les mois, le 2"],
    ["monthly:5", "de", "Monatlich am 5."],
    ["monthly:5", "ru", "Ежемесячно, 5-го числа"],
    ["monthly:last", "uk", "Щомісяця, в останній день місяця"],
    ["weekdays", "ro", "Zile lucrătoare"],
    ["daily", "es", "Cada día"],
  ] as const)("describeRecurrence(%j, %s)", (rule, language, text) => {
    expect(describeRecurrence(rule, language)).toBe(text);
  });
});
