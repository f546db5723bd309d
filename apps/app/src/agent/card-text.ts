/**
 * How values read on a confirmation card. The user approves what the card
 * shows, so it must show what the call would store: characters that draw
 * nothing are named, and instants are the user's own wall time in the
 * device's time format, not the UTC text the call carries.
 */
import { formatTime, keyOfLocalDate, type TimeFormat } from "@/lib/day";
import { readTimeFormat } from "@/lib/prefs";
import type { Block } from "@/types/records";

/**
 * Characters that draw nothing or pass for a plain space: controls (line
 * feeds and tabs aside, which the quoting writes as \n and \t), format
 * characters such as zero-width spaces and direction overrides, private and
 * unassigned code points, lone surrogates, other spaces, and the letters
 * that render blank.
 */
const INVISIBLE = /[^\S\n\t ]|[\p{Cc}\p{Cf}\p{Co}\p{Cn}\p{Cs}\p{Zl}\p{Zp}\u115F\u1160\u2800\u3164\uFFA0]/u;

const codePoint = (ch: string) => `U+${ch.codePointAt(0)!.toString(16).toUpperCase().padStart(4, "0")}`;

/** The text with each run of one invisible character written as ⟨U+200B⟩ or ⟨U+200B ×200⟩. */
export function visibleText(text: string): string {
  let out = "";
  let run = "";
  let count = 0;
  const flush = () => {
    if (count > 0) out += count === 1 ? `⟨${codePoint(run)}⟩` : `⟨${codePoint(run)} ×${count}⟩`;
    run = "";
    count = 0;
  };
  for (const ch of text) {
    if (ch !== "\n" && ch !== "\t" && INVISIBLE.test(ch)) {
      if (ch !== run) flush();
      run = ch;
      count += 1;
    } else {
      flush();
      out += ch;
    }
  }
  flush();
  return out;
}

/** How much of a text a card shows. */
const SHOWN_TEXT = 160;

/** A text as a card quotes it: visible, in double quotes, cut after a few lines' worth. */
export function quoted(text: string): string {
  const chars = [...visibleText(text)];
  return JSON.stringify(chars.length > SHOWN_TEXT ? `${chars.slice(0, SHOWN_TEXT).join("")}…` : chars.join(""));
}

/** Characters shown before the first difference of two long texts. */
const CONTEXT = 40;

/**
 * Two versions of a text as a card quotes them, each starting a little
 * before their first difference: a change deep in a long note would
 * otherwise show the same opening on both sides of the arrow.
 */
export function quotedChange(before: string, after: string): [string, string] {
  const a = [...before];
  const b = [...after];
  let same = 0;
  while (same < a.length && same < b.length && a[same] === b[same]) same++;
  const from = same > CONTEXT ? same - CONTEXT : 0;
  const side = (chars: string[]) => (from === 0 ? quoted(chars.join("")) : `…${quoted(chars.slice(from).join(""))}`);
  return [side(a), side(b)];
}

/** An instant as "2026-10-12 09:00" (or "9:00 AM") in the device's zone and time format. */
export function cardTime(instant: string, format: TimeFormat = readTimeFormat()): string {
  const d = new Date(instant);
  if (Number.isNaN(d.getTime())) return JSON.stringify(instant);
  return `${keyOfLocalDate(d)} ${formatTime(d, format)}`;
}

/** Two instants as "2026-10-12 09:00 – 10:00", the end's date written only when it differs. */
export function cardSpan(start: string, end: string, format: TimeFormat = readTimeFormat()): string {
  const from = cardTime(start, format);
  const to = cardTime(end, format);
  const sameDay = from.slice(0, 10) === to.slice(0, 10) && !Number.isNaN(Date.parse(end));
  return `${from} – ${sameDay ? to.slice(11) : to}`;
}

/** A block as a card names it: `block "Lunch"`, or "untitled block" for one without a title. */
export function blockName(block: Pick<Block, "title"> | undefined, word = "block"): string {
  const title = block?.title ?? "";
  return title.trim() === "" ? `untitled ${word}` : `${word} ${quoted(title)}`;
}
