// Matches key events against the shortcut table: chords, two-key sequences
// with their deadline, auto-repeat, typing and modal rules, composition.
import { SEQUENCE_TIMEOUT_MS, SHORTCUTS, type Binding, type KeyToken, type Shortcut } from "@/commands/bindings";

export type KeyEventLike = {
  key: string;
  code?: string;
  metaKey?: boolean;
  ctrlKey?: boolean;
  altKey?: boolean;
  shiftKey?: boolean;
  repeat?: boolean;
  isComposing?: boolean;
  keyCode?: number;
  getModifierState?: (key: string) => boolean;
};

export type MatchContext = { typing: boolean; modal: boolean; foreignModal: boolean; ownModal?: string | null };

const NON_TYPING_INPUTS = new Set(["checkbox", "radio", "button", "submit", "reset", "range", "color", "file", "image"]);

export function isTypingTarget(el: unknown): boolean {
  if (!el || typeof el !== "object") return false;
  const node = el as { isContentEditable?: boolean; tagName?: string; type?: string; getAttribute?: (n: string) => string | null };
  if (node.isContentEditable) return true;
  const tag = (node.tagName ?? "").toUpperCase();
  if (tag === "TEXTAREA" || tag === "SELECT") return true;
  if (tag !== "INPUT") return false;
  const type = (node.getAttribute?.("type") ?? node.type ?? "text").toLowerCase() || "text";
  return !NON_TYPING_INPUTS.has(type);
}

const BARE_MODIFIERS = new Set(["Shift", "Control", "Alt", "Meta", "AltGraph", "CapsLock", "Fn"]);

function isNonLatinLetter(key: string): boolean {
  if ([...key].length !== 1 || !/^\p{L}$/u.test(key)) return false;
  const c = key.codePointAt(0)!;
  if (/^[A-Za-z]$/.test(key)) return false;
  return !((c >= 0xc0 && c <= 0x24f) || (c >= 0x1e00 && c <= 0x1eff));
}

function keyMatches(step: KeyToken, e: KeyEventLike): boolean {
  const nonLatin = isNonLatinLetter(e.key);
  if (/^[a-z]$/.test(step.token)) {
    if (/^[A-Za-z]$/.test(e.key) && e.key.toLowerCase() === step.token) return true;
    return nonLatin && e.code === step.code;
  }
  if (e.key === step.key) return true;
  return nonLatin && step.code !== null && e.code === step.code;
}

/**
 * Alt (and AltGr, which on Linux arrives with altKey false) never matches:
 * those keys type characters on many layouts.
 */
function altHeld(e: KeyEventLike): boolean {
  return !!e.altKey || !!e.getModifierState?.("AltGraph");
}

function modHeld(e: KeyEventLike, mac: boolean): boolean {
  return mac ? !!e.metaKey && !e.ctrlKey : !!e.ctrlKey && !e.metaKey;
}

function modifiersMatch(b: Binding, step: KeyToken, e: KeyEventLike, mac: boolean): boolean {
  if (altHeld(e)) return false;
  if (b.mod ? !modHeld(e, mac) : e.metaKey || e.ctrlKey) return false;
  return step.anyShift || !!e.shiftKey === b.shift;
}

type Pending = { candidates: { id: string; binding: Binding }[]; next: number; deadline: number };

export type MatcherOptions = { mac: boolean; shortcuts?: readonly Shortcut[]; isActive?: (id: string) => boolean; now?: () => number };

export function createMatcher({ mac, shortcuts = SHORTCUTS, isActive = () => true, now = () => Date.now() }: MatcherOptions) {
  let pending: Pending | null = null;

  function handle(e: KeyEventLike, ctx: MatchContext): string | undefined {
    if (e.isComposing || e.keyCode === 229 || BARE_MODIFIERS.has(e.key)) return undefined;
    const t = now();
    if (pending) {
      if (e.repeat) return undefined;
      const p = pending;
      pending = null;
      if (t <= p.deadline && !e.metaKey && !e.ctrlKey) {
        if (ctx.typing || ctx.modal) return undefined;
        // Later steps take no modifiers (Shift only where the key needs it).
        const going = p.candidates.filter((c) => {
          const step = c.binding.steps[p.next];
          return !altHeld(e) && (step.anyShift || !e.shiftKey) && keyMatches(step, e);
        });
        const done = going.find((c) => c.binding.steps.length === p.next + 1);
        if (done) return done.id;
        if (going.length) pending = { candidates: going, next: p.next + 1, deadline: t + SEQUENCE_TIMEOUT_MS };
        return undefined;
      }
    }
    const collected: Pending["candidates"] = [];
    for (const s of shortcuts) {
      if (s.local || !isActive(s.id)) continue;
      for (const b of s.keys) {
        const step = b.steps[0];
        if (!modifiersMatch(b, step, e, mac) || !keyMatches(step, e)) continue;
        if (e.repeat && !(b.mod && b.steps.length === 1)) continue;
        if (ctx.foreignModal && s.ownDialogOnly) continue;
        if (ctx.typing && !(b.mod && s.inInput)) continue;
        if (ctx.modal && !(b.mod || s.id === ctx.ownModal)) continue;
        if (b.steps.length === 1) return s.id;
        collected.push({ id: s.id, binding: b });
      }
    }
    if (collected.length) pending = { candidates: collected, next: 1, deadline: t + SEQUENCE_TIMEOUT_MS };
    return undefined;
  }

  return {
    handle,
    reset: () => {
      pending = null;
    },
  };
}

export type Matcher = ReturnType<typeof createMatcher>;
