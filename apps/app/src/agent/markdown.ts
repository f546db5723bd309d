/**
 * The markdown of the agent's answers, read as CommonMark by markdown-it with
 * only the constructs an answer may use: paragraphs, headings, lists, fenced
 * code, and inline bold, italic and code. Links, images, raw HTML, tables,
 * quotes, rules and entities are switched off, so they stay the characters
 * the model wrote; the screen only ever makes text nodes of them.
 *
 * What one answer draws is bounded: past `MAX_RUNS` blocks, list items and
 * formatted runs, the rest of the answer is one plain text. Thousands of
 * inline elements in one bubble took seconds to lay out, and froze the
 * window with every later answer.
 */
import MarkdownIt from "markdown-it";

export type Inline = { type: "text"; text: string } | { type: "bold"; children: Inline[] } | { type: "italic"; children: Inline[] } | { type: "code"; text: string };

export type Block =
  | { type: "paragraph"; inlines: Inline[] }
  | { type: "heading"; level: 1 | 2 | 3; inlines: Inline[] }
  | { type: "list"; ordered: boolean; start: number; items: Block[][] }
  | { type: "code"; text: string }
  /** The rest of a long answer, drawn as the characters written. */
  | { type: "plain"; text: string };

/** Blocks, list items and formatted runs one answer draws before the rest is plain text. */
export const MAX_RUNS = 400;

/**
 * Characters of one paragraph read for markup; the rest of a longer one is
 * plain text. Inline parsing is the costly part of dense markup, and it runs
 * on every streamed frame.
 */
export const MAX_INLINE_CHARS = 5_000;

const md = new MarkdownIt("commonmark", { html: false, linkify: false, typographer: false });
md.disable(["blockquote", "hr", "lheading", "code", "reference", "html_block", "html_inline", "link", "image", "autolink", "entity"]);
// Inline content is parsed here, one paragraph at a time, only while the
// budget lasts: an answer past it costs no more than the part drawn.
md.core.ruler.disable(["inline", "text_join"]);

type Token = ReturnType<typeof md.parse>[number];

function inlineTokens(content: string): Token[] {
  const children: Token[] = [];
  md.inline.parse(content, md, {}, children);
  return children;
}

/** Formatted runs among inline tokens. */
function runsIn(children: readonly Token[]): number {
  let n = 0;
  for (const child of children) if (child.type === "strong_open" || child.type === "em_open" || child.type === "code_inline") n++;
  return n;
}

/** Where a paragraph longer than `MAX_INLINE_CHARS` is cut: at a line break or a space before it, else at a character. */
function inlineCut(content: string): number {
  if (content.length <= MAX_INLINE_CHARS) return content.length;
  const at = Math.max(content.lastIndexOf("\n", MAX_INLINE_CHARS), content.lastIndexOf(" ", MAX_INLINE_CHARS));
  if (at > MAX_INLINE_CHARS / 2) return at;
  const code = content.charCodeAt(MAX_INLINE_CHARS - 1);
  return code >= 0xd800 && code <= 0xdbff ? MAX_INLINE_CHARS - 1 : MAX_INLINE_CHARS;
}

function pushText(out: Inline[], text: string): void {
  if (text === "") return;
  const last = out.at(-1);
  if (last?.type === "text") out[out.length - 1] = { type: "text", text: last.text + text };
  else out.push({ type: "text", text });
}

/** The inline runs of one inline token's children. */
function inlinesOf(children: readonly Token[]): Inline[] {
  const root: Inline[] = [];
  const stack: Inline[][] = [root];
  for (const t of children) {
    const out = stack[stack.length - 1];
    switch (t.type) {
      case "text":
        pushText(out, t.content);
        break;
      case "softbreak":
      case "hardbreak":
        pushText(out, "\n");
        break;
      case "code_inline":
        out.push({ type: "code", text: t.content });
        break;
      case "strong_open":
      case "em_open": {
        const children: Inline[] = [];
        out.push({ type: t.type === "strong_open" ? "bold" : "italic", children });
        stack.push(children);
        break;
      }
      case "strong_close":
      case "em_close":
        if (stack.length > 1) stack.pop();
        break;
      default:
        pushText(out, t.content);
    }
  }
  return root;
}

export function parseMarkdown(text: string): Block[] {
  if (text.trim() === "") return [];
  const source = text.replace(/\r\n?/g, "\n");
  const tokens = md.parse(source, {});
  const lines = source.split("\n");
  const root: Block[] = [];
  // Where the next block goes: the answer, or the item a list is filling.
  const containers: Block[][] = [root];
  const lists: Extract<Block, { type: "list" }>[] = [];
  let budget = MAX_RUNS;
  let pending: "paragraph" | { level: 1 | 2 | 3 } | null = null;

  /** The answer from this source line on, as one plain text after what was drawn. */
  const rest = (line: number, before = "") => {
    // An item the cut left empty would show a lone marker.
    for (const list of lists) if (list.items.at(-1)?.length === 0) list.items.pop();
    const tail = (before + lines.slice(line).join("\n")).replace(/\n+$/, "");
    if (tail.trim() !== "") root.push({ type: "plain", text: tail });
    return root;
  };

  for (const t of tokens) {
    const here = containers[containers.length - 1];
    const opens = t.nesting === 1 || t.type === "fence";
    if (opens && t.map && budget <= 0) return rest(t.map[0]);
    if (opens) budget--;
    switch (t.type) {
      case "paragraph_open":
        pending = "paragraph";
        break;
      case "heading_open":
        pending = { level: Math.min(3, Number(t.tag.slice(1))) as 1 | 2 | 3 };
        break;
      case "inline": {
        const cut = inlineCut(t.content);
        const children = inlineTokens(t.content.slice(0, cut));
        const runs = runsIn(children);
        if (runs > budget && t.map) return rest(t.map[0]);
        budget -= runs;
        const inlines = inlinesOf(children);
        here.push(pending !== null && pending !== "paragraph" ? { type: "heading", level: pending.level, inlines } : { type: "paragraph", inlines });
        pending = null;
        if (cut < t.content.length && t.map) return rest(t.map[1], `${t.content.slice(cut).replace(/^[ \n]/, "")}\n`);
        break;
      }
      case "fence":
        here.push({ type: "code", text: t.content.replace(/\n$/, "") });
        break;
      case "bullet_list_open":
      case "ordered_list_open": {
        const ordered = t.type === "ordered_list_open";
        const list: Extract<Block, { type: "list" }> = { type: "list", ordered, start: ordered ? Number(t.attrGet("start") ?? 1) : 1, items: [] };
        here.push(list);
        lists.push(list);
        break;
      }
      case "bullet_list_close":
      case "ordered_list_close":
        lists.pop();
        break;
      case "list_item_open": {
        const item: Block[] = [];
        lists[lists.length - 1]?.items.push(item);
        containers.push(item);
        break;
      }
      case "list_item_close":
        if (containers.length > 1) containers.pop();
        break;
    }
  }
  return root;
}

/** The inline runs of one line of text. */
export function parseInline(text: string): Inline[] {
  return inlinesOf(inlineTokens(text));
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
