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

/** The index of the closer of a single-marker italic opened at `open`, or -1. */
function italicCloser(text: string, open: number, marker: string): number {
  for (let j = open + 1; j < text.length; j++) {
    if (text[j] !== marker || text[j - 1] === " ") continue;
    if (marker === "*" && text[j + 1] === "*") {
      j++;
      continue;
    }
    if (marker === "_" && isWord(text[j + 1])) continue;
    return j;
  }
  return -1;
}

export function parseInline(text: string): Inline[] {
  const out: Inline[] = [];
  let run = "";
  const emit = (inline: Inline) => {
    if (run) out.push({ type: "text", text: run });
    run = "";
    out.push(inline);
  };
  let i = 0;
  while (i < text.length) {
    const c = text[i];
    if (c === "`") {
      const close = text.indexOf("`", i + 1);
      if (close > i + 1) {
        emit({ type: "code", text: text.slice(i + 1, close) });
        i = close + 1;
        continue;
      }
    } else if (c === "*" && text[i + 1] === "*") {
      const close = text.indexOf("**", i + 2);
      if (close > i + 2) {
        emit({ type: "bold", children: parseInline(text.slice(i + 2, close)) });
        i = close + 2;
        continue;
      }
      run += c;
      i++;
      continue;
    }
    if ((c === "*" || c === "_") && text[i + 1] !== " " && text[i + 1] !== undefined && !(c === "_" && isWord(text[i - 1]))) {
      const close = italicCloser(text, i, c);
      if (close > i + 1) {
        emit({ type: "italic", children: parseInline(text.slice(i + 1, close)) });
        i = close + 1;
        continue;
      }
    }
    run += c;
    i++;
  }
  if (run) out.push({ type: "text", text: run });
  return out;
}
