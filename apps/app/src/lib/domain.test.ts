import { describe, expect, it } from "vitest";
import { DEFAULT_SETTINGS, DIFFICULTY_LABELS, DIFFICULTY_LEVELS, parseEstimate, QUALITY_LABELS } from "@/lib/domain";
import { LOCALES } from "@/lib/languages";

describe("parseEstimate", () => {
  it.each([
    ["45", 45],
    ["90min", 90],
    ["  30", 30],
    ["1.5", 1],
    ["5000", 1440],
    ["1440", 1440],
    ["0", undefined],
    ["-5", undefined],
    ["", undefined],
    ["abc", undefined],
  ])("%j gives %j", (text, want) => {
    expect(parseEstimate(text)).toBe(want);
  });
});

describe("tables", () => {
  it("cannot be changed by a reader", () => {
    expect(() => {
      (DEFAULT_SETTINGS.escrow as { payoutPercent: number }).payoutPercent = 10;
    }).toThrow();
    expect(() => (DEFAULT_SETTINGS.pauseRanges as unknown[]).push({})).toThrow();
    expect(DEFAULT_SETTINGS.escrow.payoutPercent).toBe(50);
  });

  it("fills a stored settings record that lacks uiScale", () => {
    const stored = { theme: "dark", dayStartHour: 6 };
    expect({ ...DEFAULT_SETTINGS, ...stored }).toMatchObject({ theme: "dark", dayStartHour: 6, uiScale: 1 });
  });

  it("names every level and rating in every language", () => {
    for (const locale of LOCALES) {
      for (const level of DIFFICULTY_LEVELS) expect(DIFFICULTY_LABELS[locale][level]).toBeTruthy();
      expect(Object.keys(QUALITY_LABELS[locale])).toEqual(["rough", "ok", "great"]);
    }
  });
});
