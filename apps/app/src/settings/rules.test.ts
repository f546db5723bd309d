import { describe, expect, it } from "vitest";

import {
  commitReminderEntry,
  exportFileName,
  formatDayStart,
  importNotice,
  isCompleteDayStart,
  parseDayStart,
  parsePositive,
  parseWholeNumber,
  reminderDisplay,
  scalePercent,
  stepUiScale,
} from "./rules";
import { SETTINGS_COPY } from "./texts";

describe("day start field", () => {
  it.each([
    // text, format, current hour, saved hour (null: nothing saved)
    ["5", "24h", 4, 5],
    ["05:00", "24h", 4, 5],
    ["23", "24h", 4, 23],
    ["24", "24h", 4, null],
    ["0", "24h", 4, 0],
    ["", "24h", 4, null],
    [":30", "24h", 4, null],
    ["4 pm", "12h", 4, 16],
    ["12 AM", "12h", 4, 0],
    ["12 PM", "12h", 4, 12],
    ["7", "12h", 4, 7],
    ["7", "12h", 13, 19],
    ["7:00 am", "12h", 13, 7],
    ["13", "12h", 4, 13],
    ["0", "12h", 15, 0],
    ["25 pm", "12h", 4, null],
    ["pm 4", "12h", 4, null],
    // Refused as a whole, not read from the leading digits.
    ["25:99", "24h", 4, null],
    ["2:99", "24h", 4, null],
    ["05:30", "24h", 4, null],
    ["5x", "24h", 4, null],
    ["5 pm", "24h", 4, null],
    ["13 pm", "12h", 4, null],
  ] as const)("%j in %s with the day starting at %i saves %j", (text, format, current, saved) => {
    expect(parseDayStart(text, format, current)).toBe(saved);
  });

  it.each([
    ["2", "24h", false],
    ["25", "24h", false],
    ["25:9", "24h", false],
    ["06:00", "24h", true],
    ["25:99", "24h", true],
    ["4:00", "12h", false],
    ["4:00 PM", "12h", true],
  ] as const)("%j in %s is a finished entry: %j", (text, format, complete) => {
    expect(isCompleteDayStart(text, format)).toBe(complete);
  });

  it("is rewritten for the clock format without changing the hour", () => {
    expect(formatDayStart(4, "24h")).toBe("04:00");
    expect(formatDayStart(4, "12h")).toBe("4:00 AM");
    expect(formatDayStart(13, "24h")).toBe("13:00");
    expect(formatDayStart(13, "12h")).toBe("1:00 PM");
    expect(formatDayStart(0, "12h")).toBe("12:00 AM");
  });
});

describe("whole-number fields", () => {
  it.each([
    ["20", 20, 20],
    ["20kg", null, null],
    ["1.5", null, null],
    ["1e3", null, null],
    [" 12 ", 12, 12],
    ["  +7", 7, 7],
    ["-3", -3, null],
    ["0", 0, null],
    ["", null, null],
    ["kg20", null, null],
    [" ", null, null],
  ] as const)("%j reads as %j, saves %j", (text, read, saved) => {
    expect(parseWholeNumber(text)).toBe(read);
    expect(parsePositive(text)).toBe(saved);
  });
});

describe("interface scale buttons", () => {
  it("step by 0.05 and stop at 85 % and 140 %", () => {
    expect(stepUiScale(undefined, 1)).toBe(1.05);
    expect(stepUiScale(1.4, 1)).toBe(1.4);
    expect(stepUiScale(0.85, -1)).toBe(0.85);
    expect(stepUiScale(0.9, -1)).toBe(0.85);
    // Twelve values from the bottom to the top, none drifting off two decimals.
    const seen = [0.85];
    while (seen.at(-1)! < 1.4) seen.push(stepUiScale(seen.at(-1), 1));
    expect(seen.map(scalePercent)).toEqual([85, 90, 95, 100, 105, 110, 115, 120, 125, 130, 135, 140]);
  });
});

describe("export file name", () => {
  it("names the logical day: 02:00 with a day start of 4 is still the day before", () => {
    expect(exportFileName(new Date(2026, 2, 14, 2, 0), 4, false)).toBe("morvanith-export-2026-03-13.json");
    expect(exportFileName(new Date(2026, 2, 14, 5, 0), 4, true)).toBe("morvanith-export-2026-03-14.morvanith.json");
    expect(exportFileName(new Date(2026, 2, 14, 0, 30), 0, false)).toBe("morvanith-export-2026-03-14.json");
  });
});

describe("import result notice", () => {
  it.each([
    ["ok", "imported"],
    // Memory and disk hold the previous data again: not the notice of unsaved changes.
    ["write-failed", "importWriteFailed"],
    ["storage-full", "importStorageFull"],
    ["rollback-failed", "rollbackFailed"],
    ["signed-in", "signOutFirst"],
    ["invalid", "invalidFile"],
    ["too-large", "importTooLarge"],
    ["newer-version", "importNewerVersion"],
    ["broken-links", "importBrokenLinks"],
    ["something new", "invalidFile"],
  ])("%s shows %s", (result, notice) => {
    expect(importNotice(result)).toBe(notice);
  });

  it("tells every outcome apart in every language", () => {
    const results = ["ok", "write-failed", "storage-full", "rollback-failed", "signed-in", "invalid", "too-large", "newer-version", "broken-links"];
    for (const [locale, texts] of Object.entries(SETTINGS_COPY)) {
      const shown = results.map((r) => texts[importNotice(r)]);
      expect(new Set(shown).size, locale).toBe(results.length);
      // Nothing was changed by a failed import: never the notice of unsaved changes.
      expect(shown, locale).not.toContain(texts.writeFailed);
      expect(new Set([texts.wrongPassword, texts.damagedExport, texts.invalidExportFormat]).size, locale).toBe(3);
    }
  });
});

describe("reminder time entry", () => {
  it.each([
    // typed, stored, committed value
    ["930", "08:00", "09:30"],
    ["9:30", "08:00", "09:30"],
    ["2460", "08:00", "23:59"],
    ["2400", "08:00", "23:00"],
    ["7:5", "08:00", "08:00"],
    ["12345", "08:00", "08:00"],
    ["800", "08:00", "08:00"],
    ["", "21:30", "21:30"],
  ])("24 h: %j over %s gives %s", (typed, stored, result) => {
    expect(commitReminderEntry(typed, false, "24h", stored)).toBe(result);
  });

  it.each([
    // typed, PM selected, stored, committed, shown text, shown half
    ["9:30", true, "08:00", "21:30", "9:30", true],
    ["12:15", false, "08:00", "00:15", "12:15", false],
    ["15:45", false, "08:00", "15:45", "3:45", true],
    ["15:45", true, "08:00", "15:45", "3:45", true],
    ["0:30", true, "08:00", "00:30", "12:30", false],
    ["9.30", false, "08:00", "09:30", "9:30", false],
    ["930", false, "08:00", "09:30", "9:30", false],
    ["9", false, "08:00", "08:00", "8:00", false],
    ["24:00", false, "08:00", "08:00", "8:00", false],
    ["8:00", true, "08:00", "20:00", "8:00", true],
  ] as const)("12 h: %j with PM %s over %s gives %s", (typed, pm, stored, result, text, shownPm) => {
    const committed = commitReminderEntry(typed, pm, "12h", stored);
    expect(committed).toBe(result);
    expect(reminderDisplay(committed, "12h")).toEqual({ text, pm: shownPm });
  });
});
