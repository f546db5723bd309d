import { describe, expect, it } from "vitest";

import { completeTime, formatTypedTime, typedDateStep } from "./typing";

/** Types a string one character at a time, as the input would see it. */
function typeDate(chars: string) {
  let text = "";
  const seen: { text: string; pick: string | null; invalid: boolean }[] = [];
  for (const ch of chars) {
    const step = typedDateStep(text, text + ch);
    text = step.text;
    seen.push({ text: step.text, pick: step.pick, invalid: step.invalid });
  }
  return seen;
}

function typeTime(chars: string, format: "24h" | "12h") {
  let text = "";
  for (const ch of chars) text = formatTypedTime(text + ch, format);
  return text;
}

describe("typed dates", () => {
  it("15032026 formats as it goes and picks on the last digit", () => {
    const seen = typeDate("15032026");
    expect(seen.map((s) => s.text)).toEqual(["1", "15", "15.0", "15.03", "15.03.2", "15.03.20", "15.03.202", "15.03.2026"]);
    expect(seen.map((s) => s.pick)).toEqual([null, null, null, null, null, null, null, "2026-03-15"]);
  });

  it("31.02.2026 is refused and shown red", () => {
    const last = typeDate("31022026").at(-1)!;
    expect(last).toEqual({ text: "31.02.2026", pick: null, invalid: true });
  });

  it("deleting back from a complete date picks nothing; retyping the digit picks again", () => {
    expect(typedDateStep("15.03.2026", "15.03.202")).toMatchObject({ text: "15.03.202", pick: null, invalid: false });
    expect(typedDateStep("15.03.202", "15.03.2026")).toMatchObject({ pick: "2026-03-15" });
    // A pasted or edited middle that does not extend the text picks nothing.
    expect(typedDateStep("15.03.2026", "16.03.2026")).toMatchObject({ text: "16.03.2026", pick: null });
  });

  it("letters and extra digits are dropped; an unchanged text is no change", () => {
    expect(typedDateStep("", "1a5/0 3x2026999")).toMatchObject({ text: "15.03.2026", changed: true });
    expect(typedDateStep("15.03.2026", "15.03.20269")).toMatchObject({ text: "15.03.2026", changed: false, pick: null });
  });
});

describe("typed times", () => {
  it.each<[string, "24h" | "12h", boolean, string, string | null]>([
    ["930", "24h", false, "93:0", null],
    ["0930", "24h", false, "09:30", "09:30"],
    ["2599", "24h", false, "25:99", "23:59"],
    ["930", "12h", false, "9:30", "09:30"],
    ["930", "12h", true, "9:30", "21:30"],
    ["1200", "12h", false, "12:00", "00:00"],
    ["1200", "12h", true, "12:00", "12:00"],
    ["9:3", "12h", false, "9:3", null],
    ["9:30", "12h", true, "9:30", "21:30"],
    ["1", "24h", false, "1", null],
  ])("%s in %s (pm %s) → %s → %s", (typed, format, pm, text, hm) => {
    const got = typeTime(typed, format);
    expect(got).toBe(text);
    expect(completeTime(got, format, pm)).toBe(hm);
  });
});
