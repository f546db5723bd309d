import { afterEach, describe, expect, it, vi } from "vitest";
import { clampHm, formatHm, formatHourLabel, formatRuDateTime, HM12_PLACEHOLDER, joinHm12, nowIso, pad2, parseRuDateTime, parseTypedDate, splitHm12, uid } from "@/lib/day";

describe("clock texts", () => {
  it.each([
    ["00:00", "12:00 AM"],
    ["00:05", "12:05 AM"],
    ["09:30", "9:30 AM"],
    ["11:59", "11:59 AM"],
    ["12:00", "12:00 PM"],
    ["12:30", "12:30 PM"],
    ["13:07", "1:07 PM"],
    ["23:59", "11:59 PM"],
  ])("formatHm %s in 12h is %s, in 24h unchanged", (hm, twelve) => {
    expect(formatHm(hm, "12h")).toBe(twelve);
    expect(formatHm(hm, "24h")).toBe(hm);
    expect(formatHm(hm)).toBe(hm);
  });

  it("labels hours", () => {
    expect([0, 1, 11, 12, 13, 23].map((h) => formatHourLabel(h, "12h"))).toEqual(["12 AM", "1 AM", "11 AM", "12 PM", "1 PM", "11 PM"]);
    expect([0, 7, 23].map((h) => formatHourLabel(h, "24h"))).toEqual(["00:00", "07:00", "23:00"]);
    expect(formatHourLabel(7)).toBe("07:00");
  });

  it("splits and joins 12-hour times", () => {
    expect(splitHm12("00:15")).toEqual({ text: "12:15", pm: false });
    expect(splitHm12("18:40")).toEqual({ text: "6:40", pm: true });
    const cases: [string, boolean, string | null][] = [
      ["12:00", false, "00:00"],
      ["12:00", true, "12:00"],
      ["0:15", true, "00:15"],
      ["13:15", false, "13:15"],
      ["13:15", true, "13:15"],
      ["9:30", true, "21:30"],
      ["9.30", false, "09:30"],
      ["930", false, "09:30"],
      ["1230", true, "12:30"],
      ["  7:05  ", false, "07:05"],
      ["24:00", false, null],
      ["7:60", false, null],
      ["7:5", false, null],
      ["123:00", false, null],
      ["", false, null],
      ["ab:cd", false, null],
    ];
    for (const [typed, pm, want] of cases) expect(joinHm12(typed, pm), `${typed} pm=${pm}`).toBe(want);
    // joining what split produced gives the same clock time back
    for (let h = 0; h < 24; h++) {
      const hm = `${pad2(h)}:07`;
      const { text, pm } = splitHm12(hm);
      expect(joinHm12(text, pm)).toBe(hm);
    }
  });

  it("clamps typed clock times", () => {
    expect(clampHm("7:75")).toBe("07:59");
    expect(clampHm(" 25:10 ")).toBe("23:10");
    expect(clampHm("08:00")).toBe("08:00");
    expect(clampHm("8")).toBe("12:00");
    expect(clampHm("8:0", "09:00")).toBe("09:00");
  });

  it("has a placeholder per language", () => {
    expect(HM12_PLACEHOLDER.en).toBe("h:mm");
    expect(HM12_PLACEHOLDER.ru).toBe("ч:мм");
    expect(HM12_PLACEHOLDER.uk).toBe("г:хх");
  });
});

describe("typed dates", () => {
  it("parses day.month.year with an optional time", () => {
    expect(parseRuDateTime("05.01.2025, 09:30")).toEqual({ dayKey: "2025-01-05", hm: "09:30" });
    expect(parseRuDateTime(" 05.01.2025 ")).toEqual({ dayKey: "2025-01-05", hm: "" });
    expect(parseRuDateTime("05.01.2025   ,  09:30")).toEqual({ dayKey: "2025-01-05", hm: "09:30" });
    expect(parseRuDateTime("05.01.2025 9:30")).toBeNull();
    expect(parseRuDateTime("05.01.202509:30")).toBeNull();
    expect(parseRuDateTime("5.1.2025")).toBeNull();
    // the date is not checked here
    expect(parseRuDateTime("31.02.2025")).toEqual({ dayKey: "2025-02-31", hm: "" });
  });

  it("accepts a typed date only when it exists and is exact", () => {
    expect(parseTypedDate("29.02.2024")).toBe("2024-02-29");
    expect(parseTypedDate("29.02.2023")).toBeNull();
    expect(parseTypedDate(" 01.03.2024")).toBeNull();
    expect(parseTypedDate("01.03.2024 10:00")).toBeNull();
  });

  it("formats a key back", () => {
    expect(formatRuDateTime("2025-01-05")).toBe("05.01.2025");
    expect(formatRuDateTime("2025-01-05", "")).toBe("05.01.2025");
    expect(formatRuDateTime("2025-01-05", "09:30")).toBe("05.01.2025 09:30");
  });
});

describe("identifiers and now", () => {
  afterEach(() => vi.unstubAllGlobals());

  it("uses the platform UUID when there is one", () => {
    expect(uid()).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });

  it("falls back to a time-based id without a UUID source", () => {
    vi.stubGlobal("crypto", {});
    const id = uid();
    expect(id).toMatch(/^id-[0-9a-z]+-[0-9a-z]{1,8}$/);
    expect(uid()).not.toBe(id);
  });

  it("writes now as canonical UTC text", () => {
    expect(nowIso()).toMatch(/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/);
  });
});
