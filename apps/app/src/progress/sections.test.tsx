// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { createMemoryRouter, RouterProvider } from "react-router";

import { buildRoutes, ROUTE_TABLE } from "@/app/route-table";
import { useDevicePrefs } from "@/lib/prefs";
import { activeTab, isProgressSection, progressSections, type TabId } from "@/lib/tab-config";

import { ProgressSections } from "./ProgressSections";
import { SectionPage } from "./SectionPage";
import { progressStartHref, sectionNeighbour } from "./sections";
import { getLastStripIndex } from "./transition";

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
    // The route's module loads lazily, which takes a while on a busy machine.
    await waitFor(() => expect(router.state.location.pathname).toBe("/stats"), { timeout: 15_000 });
    expect(router.state.historyAction).toBe("REPLACE");
  });
});

describe("section neighbours", () => {
  it.each<[string, string, number, string | null]>([
    ["goals", "leftward", -80, "rewards"],
    ["goals", "rightward", 80, null],
    ["rewards", "rightward", 80, "goals"],
    ["stats", "leftward", -80, null],
    ["stats", "rightward", 1, "rewards"],
    ["archive", "leftward", -80, null],
  ])("from %s %s (%i px) is %s", (current, _way, offset, neighbour) => {
    expect(sectionNeighbour(["goals", "rewards", "stats"], current, offset)).toBe(neighbour);
  });
});

// jsdom has no pointer events; a mouse event with a pointer id carries what the page reads.
class PointerEventShim extends MouseEvent {
  pointerId: number;
  pointerType: string;
  constructor(type: string, init: PointerEventInit = {}) {
    super(type, init);
    this.pointerId = init.pointerId ?? 0;
    this.pointerType = init.pointerType ?? "mouse";
  }
}

describe("strip and swipeable page in the phone layout", () => {
  window.PointerEvent ??= PointerEventShim as unknown as typeof PointerEvent;
  const frame = () => act(() => new Promise((r) => setTimeout(r, 50)));
  const PHONE_TABS: TabId[] = ["tasks", "schedule", "today", "habits", "progress"];
  let width = 0;

  function mount(path: string, tabs: TabId[] = PHONE_TABS) {
    useDevicePrefs.setState((s) => ({ tabBar: { ...s.tabBar, tabs } }));
    const page = () => (
      <SectionPage style={{ height: 300 }}>
        <ProgressSections />
        <button type="button">inside</button>
      </SectionPage>
    );
    const router = createMemoryRouter(
      [
        { path: "/goals", element: page() },
        { path: "/rewards", element: page() },
        { path: "/stats", element: page() },
        { path: "/today", element: <div /> },
      ],
      { initialEntries: ["/today", path], initialIndex: 1 },
    );
    render(<RouterProvider router={router} />);
    return router;
  }

  async function swipe(dx: number) {
    const page = document.querySelector("[data-section-page]")!;
    fireEvent.pointerDown(page, { pointerId: 1, clientX: 200, clientY: 100, pointerType: "touch" });
    for (const step of [0.25, 0.5, 1]) fireEvent.pointerMove(page, { pointerId: 1, clientX: 200 + dx * step, clientY: 101, pointerType: "touch" });
    await frame();
    const x = (page as HTMLElement).style.transform;
    fireEvent.pointerUp(page, { pointerId: 1, clientX: 200 + dx, clientY: 101, pointerType: "touch" });
    return x;
  }

  beforeEach(() => {
    width = window.innerWidth;
    Object.defineProperty(window, "innerWidth", { configurable: true, value: 390 });
    localStorage.clear();
  });
  afterEach(() => {
    cleanup();
    Object.defineProperty(window, "innerWidth", { configurable: true, value: width });
  });

  it("shows one segment per hosted section and swaps sections in place, remembering the choice", async () => {
    const router = mount("/goals", ["tasks", "goals", "today", "habits", "progress"]);
    const tabs = screen.getAllByRole("tab");
    expect(tabs.map((t) => t.getAttribute("aria-label"))).toEqual(["Rewards", "Stats"]);
    expect(tabs[0].getAttribute("aria-selected")).toBe("true");
    expect(router.state.location.pathname).toBe("/goals");
    cleanup();

    const second = mount("/rewards");
    await waitFor(() => expect(localStorage.getItem("progress-section")).toBe("rewards"));
    fireEvent.click(screen.getByRole("tab", { name: "Stats" }));
    await waitFor(() => expect(second.state.location.pathname).toBe("/stats"));
    expect(second.state.historyAction).toBe("REPLACE");
    await waitFor(() => expect(localStorage.getItem("progress-section")).toBe("stats"));
    expect(getLastStripIndex()).toBe(2);
    // Pressing the selected segment stays put.
    const key = second.state.location.key;
    fireEvent.click(screen.getByRole("tab", { name: "Stats" }));
    await frame();
    expect(second.state.location.key).toBe(key);
  });

  it("draws neither strip nor swipe when only one section is left under the tab", () => {
    mount("/stats", ["tasks", "goals", "rewards", "habits", "progress"]);
    expect(document.querySelector("[data-section-page]")).toBeNull();
  });

  it("turns to the neighbour past the threshold, replacing the route, and settles back otherwise", async () => {
    const router = mount("/goals");
    await swipe(-50);
    await act(() => new Promise((r) => setTimeout(r, 400)));
    expect(router.state.location.pathname).toBe("/goals");

    await swipe(-80);
    await waitFor(() => expect(router.state.location.pathname).toBe("/rewards"));
    expect(router.state.historyAction).toBe("REPLACE");
    router.navigate(-1);
    await waitFor(() => expect(router.state.location.pathname).toBe("/today"));
  });

  it("follows at a quarter of the distance and stays where no neighbour is", async () => {
    const router = mount("/stats");
    const followed = await swipe(-80);
    expect(followed).toContain("translateX(-20px)");
    await act(() => new Promise((r) => setTimeout(r, 400)));
    expect(router.state.location.pathname).toBe("/stats");
  });
});
