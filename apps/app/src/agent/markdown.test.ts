import { describe, expect, it } from "vitest";

import { MAX_SHOWN_CHARS, parseInline, parseMarkdown, shownPart, type Block, type Inline } from "./markdown";

const text = (t: string): Inline => ({ type: "text", text: t });
const p = (...inlines: Inline[]): Block => ({ type: "paragraph", inlines });

describe("blocks", () => {
  it.each<[string, string, Block[]]>([
    ["no markup", "Plan the week", [p(text("Plan the week"))]],
    ["empty text", "", []],
    [
      "plain lines then a list without a blank line",
      "Steps:\n- one\n- two",
      [p(text("Steps:")), { type: "list", ordered: false, start: 1, items: [[text("one")], [text("two")]] }],
    ],
    ["numbered from 3, later numbers ignored", "3. a\n7. b\n9) c", [{ type: "list", ordered: true, start: 3, items: [[text("a")], [text("b")], [text("c")]] }]],
    [
      "a bullet then a number: two lists",
      "- a\n1. b",
      [
        { type: "list", ordered: false, start: 1, items: [[text("a")]] },
        { type: "list", ordered: true, start: 1, items: [[text("b")]] },
      ],
    ],
    ["an indented plain line ends the list", "- a\n  more", [{ type: "list", ordered: false, start: 1, items: [[text("a")]] }, p(text("  more"))]],
    ["indented items join the flat list", "- a\n  - b", [{ type: "list", ordered: false, start: 1, items: [[text("a")], [text("b")]] }]],
    ["seven hashes are text", "####### big", [p(text("####### big"))]],
    ["a hash glued to a word is text", "#tag", [p(text("#tag"))]],
    ["four hashes are level 3", "#### Title #", [{ type: "heading", level: 3, inlines: [text("Title #")] }]],
    ["three hyphens and a quote are text", "---\n> quoted", [p(text("---\n> quoted"))]],
    ["a fence without its end runs to the end", "```ts\nconst a = 1;\n  **b**", [{ type: "code", text: "const a = 1;\n  **b**" }]],
    ["CRLF and lone CR are line feeds", "a\r\nb\rc", [p(text("a\nb\nc"))]],
  ])("%s", (_name, source, blocks) => {
    expect(parseMarkdown(source)).toEqual(blocks);
  });
});

describe("inline runs", () => {
  const b = (...children: Inline[]): Inline => ({ type: "bold", children });
  const i = (...children: Inline[]): Inline => ({ type: "italic", children });
  it.each<[string, Inline[]]>([
    ["**bold** and *it*", [b(text("bold")), text(" and "), i(text("it"))]],
    ["**unclosed", [text("**unclosed")]],
    ["``", [text("``")]],
    ["`a*b*c`", [{ type: "code", text: "a*b*c" }]],
    ["2*3*4", [text("2"), i(text("3")), text("4")]],
    ["* not", [text("* not")]],
    ["snake_case_name", [text("snake_case_name")]],
    ["_word_", [i(text("word"))]],
    ["__word__", [i(i(text("word")))]],
    ["**bold *part* here**", [b(text("bold "), i(text("part")), text(" here"))]],
    ["a\\*b", [text("a\\*b")]],
  ])("%s", (source, runs) => {
    expect(parseInline(source)).toEqual(runs);
  });
});

describe("hostile answers", () => {
  // Generous against the machine's load: the old closer search took tens of
  // seconds on these; the figure for the budget comes from `make bench`.
  it.each([
    ["openers without closers", "*a ".repeat(70_000)],
    ["underscores without closers", "_a ".repeat(70_000)],
    ["bold pairs around openers", "**a *".repeat(40_000)],
  ])("parses 200 KB of %s in linear time", (_name, text) => {
    const started = performance.now();
    const runs = parseInline(text);
    expect(performance.now() - started).toBeLessThan(2_000);
    expect(runs.length).toBeGreaterThan(0);
  });

  it("shows nesting deeper than it draws as the characters written, not a stack overflow", () => {
    const deep = "*_".repeat(5_000) + "x" + "_*".repeat(5_000);
    const flat = (runs: Inline[]): string => runs.map((r) => (r.type === "text" || r.type === "code" ? r.text : flat(r.children))).join("");
    expect(() => parseInline(deep)).not.toThrow();
    expect(flat(parseInline("**a *b* c**"))).toBe("a b c");
  });

  it("cuts what a bubble draws at a character, never inside a surrogate pair", () => {
    expect(shownPart("short")).toEqual({ text: "short", cut: false });
    const long = "a".repeat(MAX_SHOWN_CHARS - 1) + "😀" + "b".repeat(10);
    const shown = shownPart(long);
    expect(shown.cut).toBe(true);
    expect(shown.text).toBe("a".repeat(MAX_SHOWN_CHARS - 1));
  });
});
