// Time to expand 1,000 block series over a one-year window with
// `expandBlocks`: a mix of daily, weekday, weekly, monthly and yearly rules,
// some started years before the window, some with exception dates and stored
// occurrences, a fifth of them in named zones other than the device's (as
// Google imports are). Budget: 50 ms.
import { loadavg } from "node:os";
import { describe, it } from "vitest";

import { expandBlocks, seriesOccurrences } from "@/schedule/series";
import { deviceZone } from "@/schedule/wall-time";
import type { Block } from "@/types/records";

import { median } from "./support";
import { makeBlock } from "../tests/support/schedule";

const SERIES = 1_000;
const FROM = Date.parse("2027-01-01T00:00:00.000Z");
const TO = Date.parse("2028-01-01T00:00:00.000Z");

const RULES = [
  "daily",
  "weekdays",
  "RRULE:FREQ=WEEKLY;BYDAY=TU",
  "mon,wed,fri",
  "RRULE:FREQ=DAILY;INTERVAL=2",
  "RRULE:FREQ=MONTHLY;BYMONTHDAY=15",
  "monthly:31",
  "RRULE:FREQ=MONTHLY;BYDAY=2TU",
  "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU",
  "RRULE:FREQ=WEEKLY;BYDAY=SA;COUNT=200",
];
const NAMED = ["Europe/Berlin", "America/New_York", "Asia/Tokyo", "America/Havana"];

const block = (fields: Partial<Block> & Pick<Block, "id" | "start" | "end">): Block => makeBlock(fields);

function fixture(): Block[] {
  const blocks: Block[] = [];
  const device = deviceZone();
  for (let i = 0; i < SERIES; i++) {
    const named = i % 5 === 4 ? (NAMED.find((z) => z !== device) ?? NAMED[0]) : device;
    const startYear = 2020 + (i % 8); // many series began years before the window
    const start = Date.UTC(startYear, i % 12, 1 + (i % 27), 6 + (i % 12), (i % 4) * 15);
    const rule = RULES[i % RULES.length] + (i % 3 === 0 ? "\nEXDATE:20270315T100000Z\nEXDATE;VALUE=DATE:20270704" : "");
    const id = `s${i}`;
    blocks.push(
      block({
        id,
        isRecurring: true,
        recurrenceRule: rule,
        timeZone: named,
        allDay: i % 25 === 0,
        start: new Date(start).toISOString(),
        end: new Date(start + 3_600_000).toISOString(),
      }),
    );
    if (i % 4 === 0) {
      const key = new Date(start + 7 * 86_400_000).toISOString();
      blocks.push(block({ id: `o${i}`, seriesId: id, originalStart: key, start: key, end: key, title: "moved" }));
    }
  }
  return blocks;
}

describe("recurrence expansion", () => {
  it(`expands ${SERIES} series over a year`, () => {
    const blocks = fixture();
    const t0 = performance.now();
    const first = expandBlocks(blocks, FROM, TO);
    const cold = performance.now() - t0;
    const runs: number[] = [];
    for (let r = 0; r < 15; r++) {
      const t = performance.now();
      expandBlocks(blocks, FROM, TO);
      runs.push(performance.now() - t);
    }
    // The occurrences alone, without the block copies expandBlocks hands out.
    const masters = blocks.filter((b) => b.isRecurring);
    const occRuns: number[] = [];
    for (let r = 0; r < 15; r++) {
      const t = performance.now();
      for (const b of masters) seriesOccurrences(b, FROM, TO);
      occRuns.push(performance.now() - t);
    }
    // The row copies alone: as many shallow copies as the expansion hands out,
    // without working out a single occurrence (the floor of expandBlocks).
    const copyRuns: number[] = [];
    for (let r = 0; r < 15; r++) {
      const t = performance.now();
      const rows: Block[] = [];
      for (const b of first) rows.push({ ...b, start: b.start, end: b.end, originalStart: b.originalStart });
      copyRuns.push(performance.now() - t);
    }
    console.log(
      `[bench] recurrence: ${SERIES} series over one year → ${first.length} rows; ` +
        `first run ${cold.toFixed(1)} ms, median of ${runs.length} runs ${median(runs).toFixed(1)} ms (budget 50 ms); ` +
        `occurrences alone ${median(occRuns).toFixed(1)} ms; row copies alone ${median(copyRuns).toFixed(1)} ms; load average ${loadavg()[0].toFixed(1)}`,
    );
  });
});
