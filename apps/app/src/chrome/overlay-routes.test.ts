import { describe, expect, it } from "vitest";

import { isOverlayRoute } from "@/lib/overlay-routes";
import { shouldAnimateRoute } from "./RouteTransition";

describe("overlay routes", () => {
  it.each([
    ["/tasks/new", true],
    ["tasks/new", true],
    ["/goals/new", true],
    ["/habits/new", true],
    ["/rewards/new", true],
    ["/rewards/new/", true],
    ["/tasks", false],
    ["/tasks/abc", false],
    ["/mytasks/new", false],
    ["/x/subtasks/new", false],
    ["/schedule/new", false],
    ["/tasks/new/more", false],
    ["/tasks/newer", false],
  ])("%s → %s", (path, overlay) => {
    expect(isOverlayRoute(path)).toBe(overlay);
  });

  it.each([
    ["/tasks", "/tasks/new", false],
    ["/tasks/new", "/tasks", false],
    ["/tasks", "/tasks", false],
    ["/tasks", "/habits", true],
    ["/stats", "/rewards", false],
    ["/stats", "/tasks", true],
  ])("route animation %s → %s: %s", (from, to, animate) => {
    const sections = (p: string) => p === "/stats" || p === "/rewards";
    expect(shouldAnimateRoute(from, to, sections)).toBe(animate);
  });
});
