import { describe, expect, it } from "vitest";

import { DEFAULT_TAB_CONFIG, dropSlot, isDefaultTabConfig, moveTab, setSlot, setStart, slotDuringMove, type TabConfig } from "./tab-config";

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
