import { describe, expect, it } from "vitest";

import { LOCALES } from "@/lib/languages";

import { COMMANDS, SHORTCUT_COMMANDS, type Command, type CommandContext } from "./registry";
import { SCREENS } from "./screens";

const KEY_TOKEN = /^([a-z]|[0-9]|\?|\/|,|\[|\]|=|-|plus|esc|enter)$/;

/** A binding in one spelling ("mod+shift+k", "g t"), or a complaint about it. */
function normalise(binding: string): string {
  if (binding.includes(" ")) {
    const steps = binding.split(" ");
    for (const s of steps) if (!KEY_TOKEN.test(s)) throw new Error(`bad sequence step "${s}" in "${binding}"`);
    return steps.join(" ");
  }
  const parts = binding.split("+");
  // "mod+plus" spells the plus key by name, so "+" only ever joins.
  const key = parts.pop()!;
  if (!KEY_TOKEN.test(key)) throw new Error(`bad key "${key}" in "${binding}"`);
  for (const m of parts) if (m !== "mod" && m !== "shift") throw new Error(`bad modifier "${m}" in "${binding}"`);
  return [parts.includes("mod") ? "mod" : "", parts.includes("shift") ? "shift" : "", key].filter(Boolean).join("+");
}

const bindings = SHORTCUT_COMMANDS.flatMap((c) => c.keys.map((k) => ({ id: c.id, key: normalise(k) })));

describe("command registry", () => {
  it("gives every command its own id", () => {
    const ids = COMMANDS.map((c) => c.id);
    expect(ids.filter((id, i) => ids.indexOf(id) !== i)).toEqual([]);
  });

  it("never gives one binding to two commands", () => {
    const seen = new Map<string, string>();
    const clashes: string[] = [];
    for (const { id, key } of bindings) {
      const other = seen.get(key);
      if (other !== undefined && other !== id) clashes.push(`${key}: ${other} and ${id}`);
      seen.set(key, id);
    }
    expect(clashes).toEqual([]);
  });

  it("never binds a single key that opens a sequence, which would swallow the sequence", () => {
    const firstSteps = new Set(bindings.filter((b) => b.key.includes(" ")).map((b) => b.key.split(" ")[0]));
    expect(bindings.filter((b) => !b.key.includes(" ") && firstSteps.has(b.key))).toEqual([]);
  });

  it("labels every command in all seven languages", () => {
    const missing = COMMANDS.flatMap((c: Command) => [c.label, c.title ?? c.label].flatMap((table) => LOCALES.filter((l) => !table[l]?.trim()).map((l) => `${c.id} ${l}`)));
    expect(missing).toEqual([]);
    expect(LOCALES).toHaveLength(7);
  });

  it("opens every screen of the navigation table that has a go command, and no screen twice", () => {
    const opened: [string, string][] = [];
    for (const screen of SCREENS.filter((s) => s.go !== null)) {
      const command = COMMANDS.find((c) => c.id === screen.go);
      expect(command?.keys.length, screen.id).toBeGreaterThan(0);
      const ctx: CommandContext = { path: "/elsewhere", navigate: (p) => opened.push([screen.id, p]), openCreate: () => {}, uiScale: 1, setUiScale: () => {} };
      command!.run!(ctx);
      command!.run!({ ...ctx, path: screen.href });
    }
    expect(opened).toEqual(SCREENS.filter((s) => s.go !== null).map((s) => [s.id, s.href]));
  });

  it.each([
    ["zoomIn", 1.38, 1.4],
    ["zoomIn", 1.4, 1.4],
    ["zoomOut", 0.87, 0.85],
    ["zoomOut", 1, 0.95],
    ["zoomReset", 1.25, 1],
  ])("%s from %s sets %s", (id, from, to) => {
    let set: number | null = null;
    COMMANDS.find((c) => c.id === id)!.run!({ path: "/", navigate: () => {}, openCreate: () => {}, uiScale: from, setUiScale: (s) => (set = s) });
    expect(set).toBe(to);
  });

  it.each([
    ["/today", "task"],
    ["/goals/g1", "goal"],
    ["/schedule", "block"],
  ])("newItem on %s creates a %s", (path, kind) => {
    const kinds: string[] = [];
    COMMANDS.find((c) => c.id === "newItem")!.run!({ path, navigate: () => {}, openCreate: (k) => kinds.push(k), uiScale: 1, setUiScale: () => {} });
    expect(kinds).toEqual([kind]);
  });
});
