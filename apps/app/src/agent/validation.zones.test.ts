import { describe, expect, it } from "vitest";
import { serializeToolResult } from "./loop";
import { toLocalIso, utcArgs } from "./validation";

// Runs once per zone of the test script. Each zone's row says what the
// model's local wall time means there and how instants read back.
type ZoneRow = {
  /** 2026-03-01T10:00 (winter) and 2026-07-01T10:00 (summer) as UTC instants. */
  winterTen: string;
  summerTen: string;
  /** 2026-03-01T08:00:00.000Z and 2026-07-01T08:00:00.000Z read back. */
  winterBack: string;
  summerBack: string;
};
const ZONES: Record<string, ZoneRow> = {
  UTC: {
    winterTen: "2026-03-01T10:00:00.000Z",
    summerTen: "2026-07-01T10:00:00.000Z",
    winterBack: "2026-03-01T08:00:00+00:00",
    summerBack: "2026-07-01T08:00:00+00:00",
  },
  "Europe/Kyiv": {
    winterTen: "2026-03-01T08:00:00.000Z",
    summerTen: "2026-07-01T07:00:00.000Z",
    winterBack: "2026-03-01T10:00:00+02:00",
    summerBack: "2026-07-01T11:00:00+03:00",
  },
  "America/St_Johns": {
    winterTen: "2026-03-01T13:30:00.000Z",
    summerTen: "2026-07-01T12:30:00.000Z",
    winterBack: "2026-03-01T04:30:00-03:30",
    summerBack: "2026-07-01T05:30:00-02:30",
  },
  "Asia/Kolkata": {
    winterTen: "2026-03-01T04:30:00.000Z",
    summerTen: "2026-07-01T04:30:00.000Z",
    winterBack: "2026-03-01T13:30:00+05:30",
    summerBack: "2026-07-01T13:30:00+05:30",
  },
};

const zone = process.env.TZ ?? "";
const row = ZONES[zone];

describe.runIf(row)(`agent times in ${zone}`, () => {
  it("reads the model's local wall time in this zone, with each season's own offset", () => {
    expect(utcArgs({ start: "2026-03-01T10:00", end: "2026-07-01T10:00:00" })).toEqual({ start: row.winterTen, end: row.summerTen });
  });

  it("writes instants back as local wall time with the offset of that moment", () => {
    expect(toLocalIso("2026-03-01T08:00:00.000Z")).toBe(row.winterBack);
    expect(toLocalIso("2026-07-01T08:00:00.000Z")).toBe(row.summerBack);
    expect(serializeToolResult({ ok: true, data: { start: "2026-03-01T08:00:00.000Z" } })).toBe(`{"ok":true,"data":{"start":"${row.winterBack}"}}`);
  });
});

describe("agent times in any zone", () => {
  it("a local wall time goes to UTC and reads back as the same wall time, away from summer-time changes", () => {
    for (let month = 1; month <= 12; month++) {
      for (const hm of ["00:00", "09:15", "12:00", "23:45"]) {
        const local = `2026-${String(month).padStart(2, "0")}-15T${hm}`;
        const back = toLocalIso(utcArgs(local));
        expect(back.slice(0, 16), local).toBe(local);
        expect(back.slice(16, 19), local).toBe(":00");
      }
    }
  });

  it("a wall time with an offset means the same moment in every zone", () => {
    expect(utcArgs("2026-03-01T10:00:00+05:00")).toBe("2026-03-01T05:00:00.000Z");
  });

  it("a text that is not a moment reads back unchanged", () => {
    expect(toLocalIso("soon")).toBe("soon");
  });
});
