import { describe, expect, it } from "vitest";

import { buildReportMailto, cutCodePoints, promptBefore, reportRow } from "./report";

const base = { reason: "wrong" as const, comment: "", prompt: "", answer: "Short answer.", model: "qwen/qwen3.8-27b", appVersion: "0.1.6" };
const body = (mailto: string) => decodeURIComponent(mailto.slice(mailto.indexOf("&body=") + 6));

describe("the report row", () => {
  it("trims, cuts in code points and leaves empty texts out", () => {
    const emoji = "😀".repeat(9_000);
    const row = reportRow({ ...base, comment: "   ", prompt: "  hi  ", answer: emoji, model: "m".repeat(300) });
    expect(row).toEqual({ reason: "wrong", comment: null, prompt: "hi", answer: "😀".repeat(8_000), model: "m".repeat(200), app_version: "0.1.6" });
    expect(Object.keys(row)).toHaveLength(6);
    expect(cutCodePoints("a😀b", 2)).toBe("a😀");
  });
});

describe("the e-mail draft", () => {
  it("keeps a short answer whole and reads as the form says", () => {
    const mailto = buildReportMailto(base);
    expect(mailto.startsWith("mailto:")).toBe(true);
    expect(mailto).toContain("?subject=Agent%20answer%20report&body=");
    expect(body(mailto)).toBe("Please describe the problem here:\n\n\n---\nReason: wrong\nModel: qwen/qwen3.8-27b\nApp version: 0.1.6\n\nAnswer:\nShort answer.");
  });

  it.each([
    ["Latin", "x"],
    ["Cyrillic", "ж"],
    ["astral", "😀"],
  ])("cuts a long %s answer so the whole address stays within 1,800 characters, as long as possible", (_name, ch) => {
    const mailto = buildReportMailto({ ...base, answer: ch.repeat(5_000) });
    expect(mailto.length).toBeLessThanOrEqual(1_800);
    const answer = body(mailto).split("Answer:\n")[1];
    expect(answer.endsWith("...")).toBe(true);
    // One more character would not have fitted.
    const longer = buildReportMailto({ ...base, answer: ch.repeat(5_000) }).length + encodeURIComponent(ch).length;
    expect(longer).toBeGreaterThan(1_800);
  });

  it.each([
    ["Latin", "a", 600],
    ["Cyrillic", "ж", 100],
  ])("cuts %s details to 600 encoded characters", (_name, ch, keep) => {
    const mailto = buildReportMailto({ ...base, comment: ch.repeat(2_000) });
    const details = body(mailto).split("\n")[0];
    expect(encodeURIComponent(details).length).toBeLessThanOrEqual(600);
    expect(details).toBe(ch.repeat(keep - (ch === "a" ? 3 : 1)) + "...");
  });

  it("details that fit exactly stay whole", () => {
    expect(body(buildReportMailto({ ...base, comment: "a".repeat(600) })).split("\n")[0]).toBe("a".repeat(600));
  });
});

describe("promptBefore", () => {
  const messages = [
    { id: "a1", role: "assistant", text: "Hello" },
    { id: "u1", role: "user", text: "Plan my week" },
    { id: "t1", role: "tool", text: "{}" },
    { id: "a2", role: "assistant", text: "Done" },
  ];
  it.each([
    ["a2", "Plan my week"],
    ["a1", ""],
    ["missing", ""],
  ])("for %s gives %j", (id, prompt) => expect(promptBefore(messages, id)).toBe(prompt));
});
