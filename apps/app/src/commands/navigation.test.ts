import { describe, expect, it } from "vitest";

import { bottomItems, isEntryActive, navItems } from "./navigation";

describe("sidebar active rule", () => {
  it.each([
    ["/today", "/", true],
    ["/today", "", true],
    ["/today", "/today", true],
    ["/today", "/today/x", true],
    ["/today", "/tasks", false],
    ["/tasks", "/tasks", true],
    ["/tasks", "/tasks/abc", true],
    ["/tasks", "/tasks/new", true],
    ["/settings", "/settings", true],
    ["/settings", "/licenses", true],
    ["/settings", "/guide", true],
    ["/settings", "/account", true],
    ["/settings", "/about", true],
    ["/settings", "/spheres", true],
    ["/goals", "/goals/g1/stages/s1", true],
    ["/stats", "/progress", false],
    ["/goals", "/progress", false],
    ["/today", "/progress", false],
    ["/profile", "/settings", false],
  ])("%s is active on %s: %s", (href, path, active) => {
    expect(isEntryActive(href, path)).toBe(active);
  });

  it("marks nothing on /progress", () => {
    const all = [...navItems("en"), ...bottomItems("en"), { href: "/archive" }];
    expect(all.filter((e) => isEntryActive(e.href, "/progress"))).toEqual([]);
  });
});
