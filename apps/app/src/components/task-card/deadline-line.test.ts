import { describe, expect, it } from "vitest";

import { endOfLogicalDay } from "@/lib/day";

import { deadlineLine } from "./deadline-line";

// Local wall-clock instants; the rules work on logical days of the local zone.
const at = (text: string) => new Date(text).toISOString();
const TODAY = "2026-03-14";

type Row = [
  string,
  { status?: "open" | "done"; kind?: "single" | "streak"; deadline?: string | null; scheduledStart?: string | null },
  number,
  string | null,
  "danger" | "neutral" | null,
];

describe("deadline line", () => {
  it.each<Row>([
    ["open, due 3 days ago", { deadline: at("2026-03-11T18:00:00") }, 0, "Overdue 3 days", "danger"],
    ["open, due yesterday", { deadline: at("2026-03-13T18:00:00") }, 0, "Overdue 1 day", "danger"],
    ["done, due 3 days ago: the date", { status: "done", deadline: at("2026-03-11T18:00:00") }, 0, "Due 11 Mar, 18:00", "neutral"],
    ["done yesterday", { status: "done", deadline: at("2026-03-13T18:00:00") }, 0, "Yesterday", "neutral"],
    ["today, end of the day", { deadline: endOfLogicalDay(TODAY, 0) }, 0, "Today", "neutral"],
    ["today at 15:00", { deadline: at("2026-03-14T15:00:00") }, 0, "Due 15:00", "neutral"],
    ["tomorrow", { deadline: at("2026-03-15T09:00:00") }, 0, "Tomorrow", "neutral"],
    ["in five days", { deadline: at("2026-03-19T09:30:00") }, 0, "Due 19 Mar, 09:30", "neutral"],
    ["day start 4: 02:00 on the 15th is still today", { deadline: at("2026-03-15T02:00:00") }, 4, "Due 02:00", "neutral"],
    ["day start 4: 02:00 on the 16th shows the 16th", { deadline: at("2026-03-16T02:00:00") }, 4, "Tomorrow", "neutral"],
    ["day start 4: 02:00 on the 18th shows its own date", { deadline: at("2026-03-18T02:00:00") }, 4, "Due 18 Mar, 02:00", "neutral"],
    ["day start 4: end of today", { deadline: endOfLogicalDay(TODAY, 4) }, 4, "Today", "neutral"],
    ["day start 4: end of today written without milliseconds", { deadline: endOfLogicalDay(TODAY, 4).replace(".000Z", "Z") }, 4, "Today", "neutral"],
    ["day start 4: end of today with its last second", { deadline: new Date(Date.parse(endOfLogicalDay(TODAY, 4)) + 59_999).toISOString() }, 4, "Today", "neutral"],
    ["day start 4: a minute before the end of today", { deadline: new Date(Date.parse(endOfLogicalDay(TODAY, 4)) - 60_000).toISOString() }, 4, "Due 03:58", "neutral"],
    ["no deadline, scheduled yesterday", { scheduledStart: at("2026-03-13T10:00:00") }, 0, "Missed slot · 13 Mar 10:00", "danger"],
    ["no deadline, scheduled today", { scheduledStart: at("2026-03-14T08:00:00") }, 0, null, null],
    ["no deadline, streak task scheduled yesterday", { kind: "streak", scheduledStart: at("2026-03-13T10:00:00") }, 0, null, null],
    ["no deadline, nothing scheduled", {}, 0, null, null],
  ])("%s", (_name, task, dayStartHour, text, tone) => {
    const line = deadlineLine({ status: "open", kind: "single", deadline: null, scheduledStart: null, ...task }, TODAY, dayStartHour, "en", "24h");
    expect(line).toEqual(text === null ? null : { text, tone });
  });

  it("12-hour times and other languages", () => {
    const task = { status: "open" as const, kind: "single" as const, scheduledStart: null };
    expect(deadlineLine({ ...task, deadline: at("2026-03-14T15:00:00") }, TODAY, 0, "en", "12h")?.text).toBe("Due 3:00 PM");
    expect(deadlineLine({ ...task, deadline: at("2026-03-09T15:00:00") }, TODAY, 0, "ru", "24h")?.text).toBe("Просрочено 5 дней");
    expect(deadlineLine({ ...task, deadline: at("2026-03-12T15:00:00") }, TODAY, 0, "de", "24h")?.text).toBe("2 Tage überfällig");
  });
});
