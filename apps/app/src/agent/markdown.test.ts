import { describe, expect, it } from "vitest";

import { MAX_RUNS, MAX_SHOWN_CHARS, parseInline, parseMarkdown, shownPart, type Block, type Inline } from "./markdown";

const text = (t: string): Inline => ({ type: "text", text: t });
const b = (...children: Inline[]): Inline => ({ type: "bold", children });
const i = (...children: Inline[]): Inline => ({ type: "italic", children });
const code = (t: string): Inline => ({ type: "code", text: t });
const p = (...inlines: Inline[]): Block => ({ type: "paragraph", inlines });
const list = (ordered: boolean, start: number, ...items: Block[][]): Block => ({ type: "list", ordered, start, items });

describe("blocks", () => {
  it.each<[string, string, Block[]]>([
    ["no markup", "Plan the week", [p(text("Plan the week"))]],
    ["empty text", "", []],
    ["plain lines then a list without a blank line", "Steps:\n- one\n- two", [p(text("Steps:")), list(false, 1, [p(text("one"))], [p(text("two"))])]],
    ["numbered from 3, later numbers ignored", "3. a\n7. b\n9. c", [list(true, 3, [p(text("a"))], [p(text("b"))], [p(text("c"))])]],
    ["a bullet then a number: two lists", "- a\n1. b", [list(false, 1, [p(text("a"))]), list(true, 1, [p(text("b"))])]],
    ["an indented item nests under the one above", "- a\n  - b\n- c", [list(false, 1, [p(text("a")), list(false, 1, [p(text("b"))])], [p(text("c"))])]],
    ["seven hashes are text", "####### big", [p(text("####### big"))]],
    ["a hash glued to a word is text", "#tag", [p(text("#tag"))]],
    ["four hashes are level 3", "#### Title", [{ type: "heading", level: 3, inlines: [text("Title")] }]],
    ["three hyphens and a quote are text", "---\n> quoted", [p(text("---\n> quoted"))]],
    ["a fence without its end runs to the end", "```ts\nconst a = 1;\n  **b**", [{ type: "code", text: "const a = 1;\n  **b**" }]],
    // Backticks after the opening ones make a code span, not a fence that swallows the rest.
    ["a line of backticks around words is a code span", "``` aa ```\nthen **bold**", [p(code("aa"), text("\nthen "), b(text("bold")))]],
    ["CRLF and lone CR are line feeds", "a\r\nb\rc", [p(text("a\nb\nc"))]],
  ])("%s", (_name, source, blocks) => {
    expect(parseMarkdown(source)).toEqual(blocks);
  });
});

describe("inline runs", () => {
  it.each<[string, Inline[]]>([
    ["**bold** and *it*", [b(text("bold")), text(" and "), i(text("it"))]],
    ["***bold italic***", [i(b(text("bold italic")))]],
    ["*a **b** c*", [i(text("a "), b(text("b")), text(" c"))]],
    ["*see `a*b` here*", [i(text("see "), code("a*b"), text(" here"))]],
    ["**unclosed", [text("**unclosed")]],
    ["``", [text("``")]],
    ["`a*b*c`", [code("a*b*c")]],
    ["2*3*4", [text("2"), i(text("3")), text("4")]],
    ["* not", [text("* not")]],
    ["snake_case_name", [text("snake_case_name")]],
    ["_word_", [i(text("word"))]],
    ["**bold *part* here**", [b(text("bold "), i(text("part")), text(" here"))]],
    ["5 \\* 3", [text("5 * 3")]],
    ["[click](javascript:alert(1)) ![x](http://example.test/x.png) <b>hi</b> &lt;", [text("[click](javascript:alert(1)) ![x](http://example.test/x.png) <b>hi</b> &lt;")]],
  ])("%s", (source, runs) => {
    expect(parseInline(source)).toEqual(runs);
  });
});

/** Formatted runs, blocks and list items, as the budget counts them. */
function drawn(blocks: readonly Block[]): number {
  const runs = (xs: readonly Inline[]): number => xs.reduce((n, x) => n + (x.type === "text" ? 0 : 1 + (x.type === "code" ? 0 : runs(x.children))), 0);
  return blocks.reduce((n, bl) => {
    if (bl.type === "paragraph" || bl.type === "heading") return n + 1 + runs(bl.inlines);
    if (bl.type === "list") return n + 1 + bl.items.reduce((m, item) => m + 1 + drawn(item), 0);
    return n + 1;
  }, 0);
}

describe("hostile answers", () => {
  // Generous against the machine's load: the figure for the budget comes from `make bench`.
  it.each([
    ["openers without closers", "*a ".repeat(70_000)],
    ["underscores without closers", "_a ".repeat(70_000)],
    ["bold pairs around openers", "**a *".repeat(40_000)],
    ["dense space-less markup", "**a*".repeat(50_000)],
    ["nested lists", "- ".repeat(20_000) + "x"],
    ["backtick runs", "`a ``b ```c ".repeat(20_000)],
  ])("parses 200 KB of %s in linear time", (_name, source) => {
    const started = performance.now();
    const blocks = parseMarkdown(source);
    expect(performance.now() - started).toBeLessThan(2_000);
    expect(blocks.length).toBeGreaterThan(0);
  });

  it("draws a bounded number of runs and shows the rest of the answer as the characters written", () => {
    const source = Array.from({ length: 1_000 }, (_, n) => `**${n}** *x*`).join(" ") + "\n\n- item\n";
    const blocks = parseMarkdown(source);
    expect(drawn(blocks)).toBeLessThanOrEqual(MAX_RUNS);
    expect(blocks.at(-1)).toEqual({ type: "plain", text: source.replace(/\n$/, "") });

    const many = Array.from({ length: 2_000 }, (_, n) => `- item ${n} with **bold**`).join("\n");
    const cut = parseMarkdown(many);
    expect(drawn(cut)).toBeLessThanOrEqual(MAX_RUNS + 2);
    const plain = cut.at(-1) as Extract<Block, { type: "plain" }>;
    expect(plain.type).toBe("plain");
    // Nothing is lost: what was drawn and the plain rest together hold every item.
    const shownItems = (cut[0] as Extract<Block, { type: "list" }>).items.length;
    expect(plain.text.startsWith(`- item ${shownItems} with **bold**`)).toBe(true);
    expect(plain.text.endsWith("- item 1999 with **bold**")).toBe(true);
    expect((cut[0] as Extract<Block, { type: "list" }>).items.every((item) => item.length > 0)).toBe(true);
  });

  it("reads a very long paragraph for markup up to a bound and shows the rest of it as written", () => {
    const words = Array.from({ length: 2_000 }, (_, n) => (n % 50 === 0 ? `**w${n}**` : `w${n}`));
    const blocks = parseMarkdown(words.join(" ") + "\n\nNext *one*.");
    expect((blocks[0] as Extract<Block, { type: "paragraph" }>).inlines.slice(0, 3)).toEqual([
      b(text("w0")),
      text(
        " w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16 w17 w18 w19 w20 w21 w22 w23 w24 w25 w26 w27 w28 w29 w30 w31 w32 w33 w34 w35 w36 w37 w38 w39 w40 w41 w42 w43 w44 w45 w46 w47 w48 w49 ",
      ),
      b(text("w50")),
    ]);
    const plain = blocks[1] as Extract<Block, { type: "plain" }>;
    expect(plain.type).toBe("plain");
    expect(plain.text.endsWith("w1999\n\nNext *one*.")).toBe(true);
    // The cut falls between words: the drawn part and the plain rest hold every word once.
    const flat = (runs: readonly Inline[]): string => runs.map((r) => (r.type === "text" || r.type === "code" ? r.text : flat(r.children))).join("");
    const shownWords = flat((blocks[0] as Extract<Block, { type: "paragraph" }>).inlines)
      .trim()
      .split(" ");
    const restWords = plain.text.split("\n")[0].replace(/\*\*/g, "").split(" ");
    expect([...shownWords, ...restWords]).toEqual(words.map((w) => w.replace(/\*\*/g, "")));
  });

  it("an ordinary answer is drawn whole", () => {
    const answer = "## Week plan\n\n1. **Mon**: run 5 km, then *stretch*\n2. Tue: `review` the budget\n   - with *Anna*\n\n```\nnotes\n```\nThat's all.";
    expect(parseMarkdown(answer).some((bl) => bl.type === "plain")).toBe(false);
  });

  it("cuts what a bubble draws at a character, never inside a surrogate pair", () => {
    expect(shownPart("short")).toEqual({ text: "short", cut: false });
    const long = "a".repeat(MAX_SHOWN_CHARS - 1) + "😀" + "b".repeat(10);
    const shown = shownPart(long);
    expect(shown.cut).toBe(true);
    expect(shown.text).toBe("a".repeat(MAX_SHOWN_CHARS - 1));
  });
});
