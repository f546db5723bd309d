// @vitest-environment jsdom
import { cleanup, render, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { createMemoryRouter, RouterProvider } from "react-router";

import { buildRoutes, ROUTE_TABLE } from "@/app/route-table";
import { useDevicePrefs } from "@/lib/prefs";
import { activeTab, isProgressSection, progressSections, type TabId } from "@/lib/tab-config";

import { progressStartHref } from "./sections";

describe("progress sections", () => {
  it.each<[string, TabId[], string | null, string[], string]>([
    ["default bar", ["tasks", "schedule", "today", "habits", "progress"], null, ["goals", "rewards", "stats"], "/goals"],
    ["remembered rewards", ["tasks", "schedule", "today", "habits", "progress"], "rewards", ["goals", "rewards", "stats"], "/rewards"],
    ["goals pinned", ["tasks", "goals", "today", "habits", "progress"], null, ["rewards", "stats"], "/rewards"],
    ["remembered section since pinned", ["tasks", "rewards", "today", "goals", "progress"], "rewards", ["stats"], "/stats"],
    ["unknown remembered value", ["tasks", "schedule", "today", "habits", "progress"], "x", ["goals", "rewards", "stats"], "/goals"],
    ["every section pinned", ["goals", "rewards", "stats", "habits", "progress"], null, [], "/goals"],
  ])("%s", (_name, tabs, remembered, sections, href) => {
    expect(progressSections(tabs)).toEqual(sections);
    expect(progressStartHref(tabs, remembered)).toBe(href);
  });

  it.each<[string, TabId[], TabId | null, boolean]>([
    ["/goals", ["tasks", "schedule", "today", "habits", "progress"], "progress", true],
    ["/goals/g1", ["tasks", "schedule", "today", "habits", "progress"], "progress", false],
    ["/goals", ["tasks", "goals", "today", "habits", "progress"], "goals", false],
    ["/stats", ["tasks", "schedule", "today", "habits", "agent"], null, false],
    ["/", ["tasks", "schedule", "today", "habits", "progress"], null, false],
  ])("%s under %j belongs to %s", (path, tabs, tab, hosted) => {
    expect(activeTab(path, tabs)).toBe(tab);
    expect(isProgressSection(path, tabs)).toBe(hosted);
  });
});

describe("/progress", () => {
  afterEach(cleanup);

  it("redirects through the route table to the remembered hosted section, replacing the entry", async () => {
    localStorage.setItem("progress-section", "stats");
    useDevicePrefs.setState((s) => ({ tabBar: { ...s.tabBar, tabs: ["tasks", "schedule", "today", "habits", "progress"] } }));
    const router = createMemoryRouter(buildRoutes(ROUTE_TABLE, null), { initialEntries: ["/today", "/progress"], initialIndex: 1 });
    render(<RouterProvider router={router} />);
    // The router commits the new path once the screen's chunk is in; loading it takes a while in jsdom.
    await waitFor(() => expect(router.state.location.pathname).toBe("/stats"), { timeout: 15_000 });
    expect(router.state.historyAction).toBe("REPLACE");
  });
});
