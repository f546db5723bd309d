import { expect, it } from "vitest";

import { cardSpan, cardTime, quoted, quotedChange, visibleText } from "./card-text";

it.each([
  ["plain text stays", "Buy milk", "Buy milk"],
  ["a run of zero-width spaces is named once with its count", "." + "\u200b".repeat(200), ".⟨U+200B ×200⟩"],
  ["direction overrides and soft hyphens", "a\u202eb\u00adc", "a⟨U+202E⟩b⟨U+00AD⟩c"],
  ["a no-break space passes for a space", "a\u00a0b", "a⟨U+00A0⟩b"],
  ["blank letters", "\u3164\u2800", "⟨U+3164⟩⟨U+2800⟩"],
  ["line feeds, tabs and letters of any script stay", "да\n\tä 😀", "да\n\tä 😀"],
])("%s", (_name, text, shown) => {
  expect(visibleText(text)).toBe(shown);
});

it("quotes a text visibly and cuts a long one", () => {
  expect(quoted("a\nb\u200b")).toBe('"a\\nb⟨U+200B⟩"');
  expect(quoted("x".repeat(500))).toBe(JSON.stringify("x".repeat(160) + "…"));
});

it("writes instants as the user's wall time in their time format", () => {
  const evening = new Date(2026, 9, 12, 21, 5).toISOString();
  expect(cardTime(evening, "24h")).toBe("2026-10-12 21:05");
  expect(cardTime(evening, "12h")).toBe("2026-10-12 9:05 PM");
  expect(cardSpan(new Date(2026, 9, 12, 7).toISOString(), new Date(2026, 9, 12, 8, 15).toISOString(), "24h")).toBe("2026-10-12 07:00 – 08:15");
  expect(cardSpan(new Date(2026, 9, 12, 23).toISOString(), new Date(2026, 9, 13, 1).toISOString(), "12h")).toBe("2026-10-12 11:00 PM – 2026-10-13 1:00 AM");
});

it("shows a change deep in a long text from a little before it, on both sides", () => {
  const head = "Receipts are in the blue folder. ".repeat(10);
  expect(quotedChange(`${head}Call Anna on Monday.`, `${head}Call Anna on Friday.`)).toEqual([
    `…"${head.slice(-27)}Call Anna on Monday."`,
    `…"${head.slice(-27)}Call Anna on Friday."`,
  ]);
  expect(quotedChange("File the tax return", "x")).toEqual(['"File the tax return"', '"x"']);
});
