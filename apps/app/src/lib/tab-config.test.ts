import { describe, expect, it } from "vitest";

import { activeTab, DEFAULT_TAB_CONFIG, dropSlot, isDefaultTabConfig, isProgressSection, isTabRoot, moveTab, normalizeTabConfig, progressSections, setSlot, setStart, slotDuringMove, tabAtX, type TabConfig } from "./tab-config";

const base: TabConfig = { tabs: [...DEFAULT_TAB_CONFIG.tabs], start: "today" };

describe("editing the tab bar", () => {
  it("picking a screen already on the bar swaps the two slots; start stays", () => {
    expect(setSlot(base, 0, "habits")).toEqual({ tabs: ["habits", "schedule", "today", "tasks", "progress"], start: "today" });
  });

  it("a new screen in the start screen's slot becomes the start", () => {
    expect(setSlot(base, 2, "agent")).toEqual({ tabs: ["tasks", "schedule", "agent", "habits", "progress"], start: "agent" });
  });

  it("the slot's own screen, or a slot outside the bar, changes nothing", () => {
    expect(setSlot(base, 1, "schedule")).toBe(base);
    expect(setSlot(base, 5, "agent")).toBe(base);
  });

  it("moves a screen and shifts the ones between; start is untouched", () => {
    expect(moveTab(base, 0, 3)).toEqual({ tabs: ["schedule", "today", "habits", "tasks", "progress"], start: "today" });
    expect(moveTab(base, 4, 1)).toEqual({ tabs: ["tasks", "progress", "schedule", "today", "habits"], start: "today" });
    expect(moveTab(base, 2, 2)).toBe(base);
    expect(moveTab(base, 0, 5)).toBe(base);
    expect(moveTab(base, -1, 2)).toBe(base);
  });

  it("the start screen must be on the bar", () => {
    expect(setStart(base, "habits").start).toBe("habits");
    expect(setStart(base, "agent")).toBe(base);
  });

  it("only the default order with today as start counts as the default", () => {
    expect(isDefaultTabConfig(base)).toBe(true);
    expect(isDefaultTabConfig(moveTab(base, 0, 1))).toBe(false);
    expect(isDefaultTabConfig(setStart(base, "tasks"))).toBe(false);
  });
});

describe("drop target of a drag", () => {
  const pitch = 57;
  it.each([
    // held slot, offset, target
    [0, pitch / 2, 1], // exactly half a pitch down already reaches the next slot
    [0, pitch / 2 - 0.5, 0],
    [2, -pitch / 2, 2], // exactly half a pitch up stays
    [2, -pitch / 2 - 0.5, 1],
    [0, -3 * pitch, 0],
    [4, 3 * pitch, 4],
    [1, 2 * pitch, 3],
    [3, 0, 3],
  ])("slot %i moved by %f lands on %i", (held, offset, target) => {
    expect(dropSlot(held, offset, pitch, 5)).toBe(target);
  });

  it("without a measured pitch the row stays in its slot", () => {
    expect(dropSlot(2, 500, 0, 5)).toBe(2);
  });

  it("titles follow the rows that make way: the second row held over the fourth slot", () => {
    expect([0, 1, 2, 3, 4].map((i) => slotDuringMove(i, 1, 3) + 1)).toEqual([1, 4, 2, 3, 5]);
    expect([0, 1, 2, 3, 4].map((i) => slotDuringMove(i, 3, 0) + 1)).toEqual([2, 3, 4, 1, 5]);
  });
});

describe("reading a stored configuration", () => {
  const DEFAULT = { tabs: ["tasks", "schedule", "today", "habits", "progress"], start: "today" };
  it.each([
    ["nothing stored", null, DEFAULT],
    ["a string", "tasks,today", DEFAULT],
    ["an object without tabs", { start: "habits" }, { ...DEFAULT, start: "habits" }],
    ["tabs that are not a list", { tabs: "agent", start: "agent" }, DEFAULT],
    [
      "a repeat and an unknown id are dropped, the gaps filled from the defaults; a start not kept falls back to today",
      { tabs: ["agent", "stats", "agent", "inbox"], start: "habits" },
      { tabs: ["agent", "stats", "tasks", "schedule", "today"], start: "today" },
    ],
    [
      "without today the first tab becomes the start",
      { tabs: ["agent", "stats", "goals", "rewards", "habits"], start: "schedule" },
      { tabs: ["agent", "stats", "goals", "rewards", "habits"], start: "agent" },
    ],
    ["more than five keeps the first five", { tabs: ["stats", "goals", "rewards", "agent", "habits", "today"], start: "today" }, { tabs: ["stats", "goals", "rewards", "agent", "habits"], start: "stats" }],
    ["a start among the kept tabs stays", { tabs: ["today", "tasks", "schedule", "habits", "agent"], start: "agent" }, { tabs: ["today", "tasks", "schedule", "habits", "agent"], start: "agent" }],
    ["defaults exhausted, the rest of the known ids fill up", { tabs: ["tasks", "schedule", "today", "habits"], start: 3 }, DEFAULT],
  ])("%s", (_name, stored, want) => {
    expect(normalizeTabConfig(stored)).toEqual(want);
  });
});

describe("slot under a finger", () => {
  it.each([
    // x, width, count, slot
    [0, 390, 5, 0],
    [77.9, 390, 5, 0],
    [78, 390, 5, 1],
    [273, 390, 5, 3], // the fourth slot
    [389.9, 390, 5, 4],
    [390, 390, 5, 4], // the right edge is still the last slot
    [-20, 390, 5, 0],
    [900, 390, 5, 4],
    [200, 0, 5, 0], // not measured yet
    [200, -1, 5, 0],
  ])("x %f of %f over %i slots is slot %i", (x, width, count, slot) => {
    expect(tabAtX(x, width, count)).toBe(slot);
  });
});

describe("which tab owns a path", () => {
  const tabs = ["tasks", "schedule", "progress", "stats", "today"];
  it("only the progress screens not on the bar sit under Progress", () => {
    expect(progressSections(tabs)).toEqual(["goals", "rewards"]);
  });
  it.each([
    // path, active tab, tab root, progress section
    ["/", null, true, false],
    ["/tasks", "tasks", true, false],
    ["/tasks/new", "tasks", false, false],
    ["/tasks/abc?from=today", "tasks", false, false],
    ["/stats", "stats", true, false],
    ["/goals", "progress", true, true],
    ["/goals/g1", "progress", false, false],
    ["/rewards", "progress", true, true],
    ["/habits", null, false, false],
    ["/archive", null, false, false],
    ["/settings", null, false, false],
  ])("%s", (path, tab, root, section) => {
    expect(activeTab(path, tabs)).toBe(tab);
    expect(isTabRoot(path, tabs)).toBe(root);
    expect(isProgressSection(path, tabs)).toBe(section);
  });
  it("without Progress on the bar the progress screens belong to no tab", () => {
    const bar = ["tasks", "schedule", "today", "habits", "agent"];
    expect(activeTab("/goals", bar)).toBeNull();
    expect(isTabRoot("/goals", bar)).toBe(false);
    expect(isProgressSection("/goals", bar)).toBe(false);
  });
});
