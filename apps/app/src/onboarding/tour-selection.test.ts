import { describe, expect, it } from "vitest";

import { toggleSection } from "./tour-selection";

const order = ["today", "tasks", "schedule", "habits"];

describe("tour start selection", () => {
  it.each([
    ["switching one off", order, "tasks", ["today", "schedule", "habits"]],
    ["switching one back on keeps tour order", ["today", "habits"], "tasks", ["today", "tasks", "habits"]],
    ["the last one off leaves nothing to start", ["schedule"], "schedule", []],
    ["an id outside the tour is ignored", ["today"], "nowhere", ["today"]],
  ])("%s", (_name, selected, id, expected) => {
    expect(toggleSection(selected, id, order)).toEqual(expected);
  });
});
