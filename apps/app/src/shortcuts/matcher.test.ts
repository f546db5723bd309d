import { describe, expect, it } from "vitest";

import { bindingText, goShortcutText, menuAccelerator, parseBinding, shortcutText } from "@/commands/bindings";

import { createMatcher, isTypingTarget, type KeyEventLike, type MatchContext } from "./matcher";

const FREE: MatchContext = { typing: false, modal: false, foreignModal: false };
const TYPING: MatchContext = { ...FREE, typing: true };
const DIALOG: MatchContext = { typing: false, modal: true, foreignModal: true };
const HELP_OPEN: MatchContext = { typing: false, modal: true, foreignModal: false, ownModal: "help" };

type Press = Partial<KeyEventLike> & { key: string; at?: number; altGraph?: boolean };
const k = (key: string, more: Omit<Press, "key"> = {}): Press => ({ key, code: /^[a-z]$/i.test(key) ? `Key${key.toUpperCase()}` : undefined, ...more });

/** Runs presses through a fresh matcher with a fixed clock; returns what each press fired. */
function run(presses: Press[], ctx: MatchContext = FREE, active?: string[], mac = false): (string | undefined)[] {
  let clock = 0;
  const m = createMatcher({ mac, now: () => clock, isActive: active ? (id) => active.includes(id) : undefined });
  return presses.map(({ at, altGraph, ...e }) => {
    if (at !== undefined) clock = at;
    return m.handle({ ...e, getModifierState: (name) => name === "AltGraph" && !!altGraph }, ctx);
  });
}

const noSchedule = [
  "sidebar",
  "palette",
  "help",
  "newItem",
  "zoomIn",
  "zoomOut",
  "zoomReset",
  "goToday",
  "goTasks",
  "goSchedule",
  "goHabits",
  "goGoals",
  "goRewards",
  "goStats",
  "goAgent",
  "goSettings",
];

describe("matcher", () => {
  it.each<[string, Press[], MatchContext, string[] | undefined, (string | undefined)[]]>([
    ["g then t within the deadline", [k("g", { at: 0 }), k("t", { at: 1500 })], FREE, noSchedule, [undefined, "goToday"]],
    ["g, a pause, then t without the schedule", [k("g", { at: 0 }), k("t", { at: 1501 })], FREE, noSchedule, [undefined, undefined]],
    ["g, a pause, then t with the schedule mounted", [k("g", { at: 0 }), k("t", { at: 1501 })], FREE, undefined, [undefined, "scheduleToday"]],
    ["g then n ends the sequence and is not tried afresh", [k("g"), k("n")], FREE, noSchedule, [undefined, undefined]],
    ["g g goes to goals", [k("g"), k("g")], FREE, noSchedule, [undefined, "goGoals"]],
    ["g , goes to settings", [k("g"), { key: ",", code: "Comma" }], FREE, noSchedule, [undefined, "goSettings"]],
    ["an auto-repeat of g keeps the sequence", [k("g"), k("g", { repeat: true }), k("t")], FREE, noSchedule, [undefined, undefined, "goToday"]],
    [
      "Cyrillic layout: п on KeyG, е on KeyT",
      [
        { key: "п", code: "KeyG" },
        { key: "е", code: "KeyT" },
      ],
      FREE,
      noSchedule,
      [undefined, "goToday"],
    ],
    ["Cyrillic layout: т on KeyN creates", [{ key: "т", code: "KeyN" }], FREE, noSchedule, ["newItem"]],
    ["Latin letter with accent is not remapped", [{ key: "é", code: "KeyN" }], FREE, noSchedule, [undefined]],
    ["n while typing types", [k("n")], TYPING, noSchedule, [undefined]],
    ["? while typing types", [{ key: "?", code: "Slash", shiftKey: true }], TYPING, noSchedule, [undefined]],
    ["Ctrl+K while typing opens the palette", [k("k", { ctrlKey: true })], TYPING, noSchedule, ["palette"]],
    ["Ctrl+/ while typing opens the help", [{ key: "/", code: "Slash", ctrlKey: true }], TYPING, noSchedule, ["help"]],
    ["g while typing starts no sequence", [k("g"), k("t")], TYPING, noSchedule, [undefined, undefined]],
    ["n in a dialog does nothing", [k("n")], DIALOG, noSchedule, [undefined]],
    ["g t in a dialog does nothing", [k("g"), k("t")], DIALOG, noSchedule, [undefined, undefined]],
    ["Ctrl+K in a dialog toggles the palette", [k("k", { ctrlKey: true })], DIALOG, noSchedule, ["palette"]],
    [
      "? and Ctrl+/ in a dialog do nothing",
      [
        { key: "?", shiftKey: true },
        { key: "/", code: "Slash", ctrlKey: true },
      ],
      DIALOG,
      noSchedule,
      [undefined, undefined],
    ],
    ["? with the help open closes it", [{ key: "?", shiftKey: true }], HELP_OPEN, noSchedule, ["help"]],
    ["Shift+N does nothing", [k("N", { shiftKey: true })], FREE, noSchedule, [undefined]],
    ["Alt+N does nothing", [k("n", { altKey: true })], FREE, noSchedule, [undefined]],
    ["AltGr+N (altKey false on Linux) does nothing", [k("n", { altGraph: true })], FREE, noSchedule, [undefined]],
    ["AltGr+Ctrl+K does nothing", [k("k", { ctrlKey: true, altGraph: true })], FREE, noSchedule, [undefined]],
    ["IME key 229 is ignored and keeps the sequence", [k("g"), { key: "Process", keyCode: 229 }, k("t")], FREE, noSchedule, [undefined, undefined, "goToday"]],
    ["composing is ignored", [{ key: "n", code: "KeyN", isComposing: true }], FREE, noSchedule, [undefined]],
    ["bare Shift keeps the sequence", [k("g"), { key: "Shift" }, k("t")], FREE, noSchedule, [undefined, undefined, "goToday"]],
    [
      "held Ctrl+= repeats",
      [
        { key: "=", ctrlKey: true },
        { key: "=", ctrlKey: true, repeat: true },
      ],
      FREE,
      noSchedule,
      ["zoomIn", "zoomIn"],
    ],
    ["held n does not repeat", [k("n", { repeat: true })], FREE, noSchedule, [undefined]],
    ["Ctrl+Shift+= zooms (any Shift)", [{ key: "+", code: "Equal", ctrlKey: true, shiftKey: true }], FREE, noSchedule, ["zoomIn"]],
    ["Ctrl+Meta+K is not mod on Linux", [k("k", { ctrlKey: true, metaKey: true })], FREE, noSchedule, [undefined]],
    ["Ctrl during a sequence starts afresh", [k("g"), k("k", { ctrlKey: true })], FREE, noSchedule, [undefined, "palette"]],
    ["Ctrl+Enter is the palette's own (local)", [{ key: "Enter", ctrlKey: true }], FREE, undefined, [undefined]],
    ["inactive shortcuts are skipped: no sidebar handler", [k("b", { ctrlKey: true })], FREE, ["palette"], [undefined]],
  ])("%s", (_name, presses, ctx, active, expected) => {
    expect(run(presses, ctx, active)).toEqual(expected);
  });

  it("on an Apple platform mod is Cmd, not Ctrl", () => {
    expect(run([k("k", { metaKey: true }), k("k", { ctrlKey: true })], FREE, noSchedule, true)).toEqual(["palette", undefined]);
  });
});

describe("binding texts", () => {
  it.each<[string, boolean, string | undefined]>([
    ["goSettings", false, "G ,"],
    ["help", false, "?"],
    ["paletteCreate", false, "Ctrl+Enter"],
    ["paletteCreate", true, "⌘Return"],
    ["palette", false, "Ctrl+K"],
    ["palette", true, "⌘K"],
    ["zoomIn", false, "Ctrl+="],
    ["close", false, "Esc"],
    ["goToday", true, "G T"],
    ["newTask", false, undefined],
  ])("%s on %s", (id, mac, text) => {
    expect(shortcutText(id, mac)).toBe(text);
  });

  it("Shift comes after Ctrl elsewhere and before ⌘ on an Apple platform", () => {
    expect(bindingText(parseBinding("mod+shift+k"), false)).toBe("Ctrl+Shift+K");
    expect(bindingText(parseBinding("mod+shift+k"), true)).toBe("⇧⌘K");
    // German keyboards print Strg and Umschalt; the Mac's symbols are the same everywhere.
    expect(bindingText(parseBinding("mod+shift+k"), false, "de")).toBe("Strg+Umschalt+K");
    expect(shortcutText("palette", false, "de")).toBe("Strg+K");
    expect(shortcutText("palette", true, "de")).toBe("⌘K");
    expect(shortcutText("palette", false, "fr")).toBe("Ctrl+K");
  });

  it("go hints and menu accelerators come from the same table", () => {
    expect(goShortcutText("/tasks", false)).toBe("G K");
    expect(goShortcutText("/archive", false)).toBeUndefined();
    expect(menuAccelerator("palette")).toBe("CmdOrCtrl+K");
    expect(menuAccelerator("goSettings")).toBe("CmdOrCtrl+,");
    expect(menuAccelerator("newItem")).toBeUndefined();
  });

  it("a faulty binding is refused while the table is built", () => {
    expect(() => parseBinding("alt+k")).toThrow('Unknown modifier "alt"');
    expect(() => parseBinding("mod+F5")).toThrow('Unknown shortcut key "F5"');
  });
});

describe("typing targets", () => {
  const el = (tagName: string, attrs: Record<string, string> = {}, editable = false) => ({ tagName, isContentEditable: editable, getAttribute: (n: string) => attrs[n] ?? null });
  it.each<[string, unknown, boolean]>([
    ["nothing", null, false],
    ["a text input", el("INPUT"), true],
    ["a search input", el("INPUT", { type: "search" }), true],
    ["a checkbox", el("INPUT", { type: "checkbox" }), false],
    ["a range", el("INPUT", { type: "range" }), false],
    ["a text area", el("TEXTAREA"), true],
    ["a select", el("SELECT"), true],
    ["editable content", el("DIV", {}, true), true],
    ["a button", el("BUTTON"), false],
  ])("%s → %s", (_n, target, typing) => {
    expect(isTypingTarget(target)).toBe(typing);
  });
});
