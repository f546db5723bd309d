/**
 * The small markdown of the agent's answers: paragraphs, headings, flat
 * lists, fenced code and inline bold, italic and code. Links, tables, images
 * and HTML are not markup here: they stay the characters the model wrote,
 * and the renderer only ever makes text nodes of them.
 */

export type Inline = { type: "text"; text: string } | { type: "bold"; children: Inline[] } | { type: "italic"; children: Inline[] } | { type: "code"; text: string };

export type Block =
  | { type: "paragraph"; inlines: Inline[] }
  | { type: "heading"; level: 1 | 2 | 3; inlines: Inline[] }
  | { type: "list"; ordered: boolean; start: number; items: Inline[][] }
  | { type: "code"; text: string };

const FENCE = /^\s*```/;
const HEADING = /^(#{1,6})\s+(.*)$/;
const LIST_ITEM = /^\s*(?:([-*+])|(\d+)[.)])\s+(.*)$/;

export function parseMarkdown(text: string): Block[] {
  const lines = text.replace(/\r\n?/g, "\n").split("\n");
  const blocks: Block[] = [];
  let paragraph: string[] = [];
  let list: Extract<Block, { type: "list" }> | null = null;
  const flush = () => {
    if (paragraph.length > 0) blocks.push({ type: "paragraph", inlines: parseInline(paragraph.join("\n")) });
    if (list) blocks.push(list);
    paragraph = [];
    list = null;
  };

  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    if (FENCE.test(line)) {
      flush();
      const code: string[] = [];
      i++;
      while (i < lines.length && !FENCE.test(lines[i])) code.push(lines[i++]);
      blocks.push({ type: "code", text: code.join("\n") });
      continue;
    }
    const heading = HEADING.exec(line);
    if (heading) {
      flush();
      blocks.push({ type: "heading", level: Math.min(3, heading[1].length) as 1 | 2 | 3, inlines: parseInline(heading[2]) });
      continue;
    }
    const item = LIST_ITEM.exec(line);
    if (item) {
      const ordered = item[2] !== undefined;
      if (paragraph.length > 0 || (list && list.ordered !== ordered)) flush();
      list ??= { type: "list", ordered, start: ordered ? Number(item[2]) : 1, items: [] };
      list.items.push(parseInline(item[3]));
      continue;
    }
    if (line.trim() === "") {
      flush();
      continue;
    }
    if (list) flush();
    paragraph.push(line);
  }
  flush();
  return blocks;
}

const WORD = /[\p{L}\p{N}_]/u;
const isWord = (c: string | undefined) => c !== undefined && WORD.test(c);

/**
 * Deeper nesting than this is shown as written. Answers never nest that far;
 * the bound keeps a hostile answer from costing its length times its depth.
 */
const MAX_DEPTH = 12;

/**
 * Where the italic closer search lands from every position, for both markers,
 * filled from the right in one pass. Searching anew from each opener made a
 * text of openers without closers (`*a *a *a …`) quadratic: one long answer
 * froze every screen.
 */
function closerTables(text: string): { star: Int32Array; under: Int32Array } {
  const n = text.length;
  const star = new Int32Array(n + 2).fill(-1);
  const under = new Int32Array(n + 2).fill(-1);
  for (let j = n - 1; j >= 1; j--) {
    const c = text[j];
    const afterSpace = text[j - 1] === " ";
    if (c === "*" && !afterSpace) {
      // A pair is passed over as a whole: the search goes on after it.
      star[j] = text[j + 1] === "*" ? star[j + 2] : j;
    } else {
      star[j] = star[j + 1];
    }
    under[j] = c === "_" && !afterSpace && !isWord(text[j + 1]) ? j : under[j + 1];
  }
  return { star, under };
}

export function parseInline(text: string, depth = 0): Inline[] {
  if (text === "") return [];
  if (depth >= MAX_DEPTH) return [{ type: "text", text }];
  const out: Inline[] = [];
  let runStart = 0;
  let tables: ReturnType<typeof closerTables> | null = null;
  // The next "**" and "`" at or after a position; a failed search is never
  // repeated from an earlier start, so each is found once per scan.
  let nextPair = -2;
  let nextTick = -2;
  const emit = (end: number, inline: Inline) => {
    if (end > runStart) out.push({ type: "text", text: text.slice(runStart, end) });
    out.push(inline);
  };
  let i = 0;
  while (i < text.length) {
    const c = text[i];
    if (c === "`") {
      if (nextTick !== -1 && nextTick <= i) nextTick = text.indexOf("`", i + 1);
      const close = nextTick;
      if (close > i + 1) {
        emit(i, { type: "code", text: text.slice(i + 1, close) });
        i = close + 1;
        runStart = i;
        continue;
      }
    } else if (c === "*" && text[i + 1] === "*") {
      if (nextPair !== -1 && nextPair < i + 2) nextPair = text.indexOf("**", i + 2);
      const close = nextPair;
      if (close > i + 2) {
        emit(i, { type: "bold", children: parseInline(text.slice(i + 2, close), depth + 1) });
        i = close + 2;
        runStart = i;
        continue;
      }
      i++;
      continue;
    }
    if ((c === "*" || c === "_") && text[i + 1] !== " " && text[i + 1] !== undefined && !(c === "_" && isWord(text[i - 1]))) {
      tables ??= closerTables(text);
      const close = (c === "*" ? tables.star : tables.under)[i + 1];
      if (close > i + 1) {
        emit(i, { type: "italic", children: parseInline(text.slice(i + 1, close), depth + 1) });
        i = close + 1;
        runStart = i;
        continue;
      }
    }
    i++;
  }
  if (runStart < text.length) out.push({ type: "text", text: text.slice(runStart) });
  return out;
}

/**
 * How much of one answer a bubble draws. Past this the page would spend
 * seconds laying out a single message; the whole text stays stored and
 * copyable.
 */
export const MAX_SHOWN_CHARS = 20_000;

/** The part of an answer a bubble draws, cut at a character, never inside a surrogate pair. */
export function shownPart(text: string): { text: string; cut: boolean } {
  if (text.length <= MAX_SHOWN_CHARS) return { text, cut: false };
  let end = MAX_SHOWN_CHARS;
  const last = text.charCodeAt(end - 1);
  if (last >= 0xd800 && last <= 0xdbff) end -= 1;
  return { text: text.slice(0, end), cut: true };
}
