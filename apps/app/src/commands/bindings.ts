// Key bindings of the command registry, parsed once when the table is built,
// and their key-cap texts. A faulty binding text in the registry throws here
// at load, so it can never reach a user.
import type { Locale } from "@/lib/languages";

import { COMMANDS, SHORTCUT_COMMANDS, type Command, type CommandGroup } from "./registry";
import { SCREENS } from "./screens";

export type KeyToken = { token: string; key: string; code: string | null; anyShift: boolean; label: string; macLabel?: string };
export type Binding = { mod: boolean; shift: boolean; steps: readonly KeyToken[] };
export type Shortcut = {
  id: string;
  group: CommandGroup;
  keys: readonly Binding[];
  inInput: boolean;
  repeat: boolean;
  ownDialogOnly: boolean;
  /** Listed in the help only; the focused component handles it. */
  local: boolean;
};

export const SEQUENCE_TIMEOUT_MS = 1500;

const SPECIAL: Readonly<Record<string, Omit<KeyToken, "token">>> = {
  "?": { key: "?", code: null, anyShift: true, label: "?" },
  "/": { key: "/", code: "Slash", anyShift: false, label: "/" },
  ",": { key: ",", code: "Comma", anyShift: false, label: "," },
  "[": { key: "[", code: "BracketLeft", anyShift: false, label: "[" },
  "]": { key: "]", code: "BracketRight", anyShift: false, label: "]" },
  "=": { key: "=", code: "Equal", anyShift: true, label: "=" },
  "-": { key: "-", code: "Minus", anyShift: false, label: "-" },
  plus: { key: "+", code: "NumpadAdd", anyShift: true, label: "+" },
  esc: { key: "Escape", code: "Escape", anyShift: false, label: "Esc" },
  enter: { key: "Enter", code: "Enter", anyShift: false, label: "Enter", macLabel: "Return" },
};

function parseToken(token: string): KeyToken {
  if (/^[a-z]$/.test(token)) return { token, key: token, code: `Key${token.toUpperCase()}`, anyShift: false, label: token.toUpperCase() };
  if (/^[0-9]$/.test(token)) return { token, key: token, code: `Digit${token}`, anyShift: true, label: token };
  const special = SPECIAL[token];
  if (!special) throw new Error(`Unknown shortcut key "${token}"`);
  return { token, ...special };
}

export function parseBinding(text: string): Binding {
  if (text.includes(" ")) return { mod: false, shift: false, steps: text.split(" ").map(parseToken) };
  const parts = text.split("+");
  // "mod+plus" has its key last; a lone "+" is never a token.
  const key = parts.pop()!;
  let mod = false;
  let shift = false;
  for (const m of parts) {
    if (m === "mod") mod = true;
    else if (m === "shift") shift = true;
    else throw new Error(`Unknown modifier "${m}"`);
  }
  return { mod, shift, steps: [parseToken(key)] };
}

function toShortcut(c: Command): Shortcut {
  return {
    id: c.id,
    group: c.group,
    keys: c.keys.map(parseBinding),
    inInput: !!c.inInput,
    repeat: !!c.repeat,
    ownDialogOnly: !!c.ownDialogOnly,
    local: c.when === "focused",
  };
}

/** The shortcut table, in the registry's order. */
export const SHORTCUTS: readonly Shortcut[] = SHORTCUT_COMMANDS.map(toShortcut);

export function shortcutById(id: string): Shortcut | undefined {
  return SHORTCUTS.find((s) => s.id === id);
}

/** The help sheet's columns: general and fields; go; schedule. */
export const GROUP_COLUMNS: readonly (readonly CommandGroup[])[] = [["general", "fields"], ["go"], ["schedule"]];

/** Go command ids and the paths they open. */
export const GO_TARGET: Readonly<Record<string, string>> = Object.fromEntries(SCREENS.filter((s) => s.go).map((s) => [s.go!, s.href]));

/** The modifier keys as printed on the keyboards of a language, where they differ from "Ctrl" and "Shift". */
const MODIFIER_NAMES: Partial<Record<Locale, { ctrl: string; shift: string }>> = {
  de: { ctrl: "Strg", shift: "Umschalt" },
};

export function bindingParts(binding: Binding, mac: boolean, locale?: Locale): string[] {
  const steps = binding.steps.map((s) => (mac && s.macLabel ? s.macLabel : s.label));
  if (mac) return [...(binding.shift ? ["⇧"] : []), ...(binding.mod ? ["⌘"] : []), ...steps];
  const names = (locale && MODIFIER_NAMES[locale]) || { ctrl: "Ctrl", shift: "Shift" };
  return [...(binding.mod ? [names.ctrl] : []), ...(binding.shift ? [names.shift] : []), ...steps];
}

export function bindingText(binding: Binding, mac: boolean, locale?: Locale): string {
  const parts = bindingParts(binding, mac, locale);
  if (binding.steps.length > 1) return parts.join(" ");
  return parts.join(mac ? "" : "+");
}

export function shortcutText(id: string, mac: boolean, locale?: Locale): string | undefined {
  const first = shortcutById(id)?.keys[0];
  return first ? bindingText(first, mac, locale) : undefined;
}

export function goShortcutText(path: string, mac: boolean, locale?: Locale): string | undefined {
  const id = Object.keys(GO_TARGET).find((k) => GO_TARGET[k] === path);
  return id ? shortcutText(id, mac, locale) : undefined;
}

/** The menu accelerator of a command: its first single-key chord with mod and without shift. */
export function menuAccelerator(id: string): string | undefined {
  const b = shortcutById(id)?.keys.find((k) => k.mod && !k.shift && k.steps.length === 1);
  if (!b) return undefined;
  const key = b.steps[0].key;
  return `CmdOrCtrl+${key.length === 1 ? key.toUpperCase() : key}`;
}

export { COMMANDS };
