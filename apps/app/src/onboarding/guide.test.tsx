// @vitest-environment jsdom
// The guide page: its table columns, which sections lead into the tour, and
// what "Show me" does to a run already in progress.
import { act, cleanup, fireEvent, render } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, beforeEach, describe, expect, it } from "vitest";

import { LOCALES } from "@/lib/languages";
import { useAppStore } from "@/store";

import GuideScreen from "./GuideScreen";
import { guideColumnWidths, showMeSection } from "./guide-layout";
import { GUIDE } from "./help-texts";
import { selectSteps, tourSections } from "./tour/engine";
import { useTourStore } from "./tour/store";

const text = (n: number) => "x".repeat(n);

describe("guide table columns", () => {
  it.each([
    [8, 90],
    [12, 90],
    [13, 91],
    [20, 140],
    [35, 245],
    [36, 250],
    [200, 250],
  ])("a column whose longest text is %i characters is %i wide", (length, width) => {
    expect(guideColumnWidths({ head: ["h"], rows: [[text(length)]] })).toEqual([width]);
  });

  it("counts the head, a missing cell as nothing and a line break as one character", () => {
    expect(guideColumnWidths({ head: [text(20), "b"], rows: [["a"], ["c", `${text(10)}\n${text(9)}`]] })).toEqual([140, 140]);
  });

  it("gives the English tables their widths", () => {
    const tables = GUIDE.en.sections.filter((s) => s.table).map((s) => guideColumnWidths(s.table!));
    expect(tables).toEqual([
      [90, 90, 90],
      [90, 250],
      [98, 250, 250],
    ]);
  });
});

describe("the Show me rule", () => {
  it("links every guide section to a tour section that has steps, and none to a section without", () => {
    for (const s of GUIDE.en.sections) expect(showMeSection(s.id, tourSections())).not.toBeNull();
    expect(showMeSection("repeats", ["goals", "tasks"])).toBeNull();
    expect(showMeSection("repeats", ["habits"])).toBe("habits");
  });
});

describe("the guide screen", () => {
  const open = () =>
    render(
      <MemoryRouter initialEntries={["/guide"]}>
        <GuideScreen />
      </MemoryRouter>,
    );

  beforeEach(() => {
    localStorage.clear();
    useTourStore.getState().end();
    Object.defineProperty(window, "innerWidth", { value: 1280, configurable: true });
    window.matchMedia ??= ((query: string) => ({ matches: false, media: query, addEventListener() {}, removeEventListener() {}, addListener() {}, removeListener() {} })) as never;
  });
  afterEach(() => {
    cleanup();
    act(() => useAppStore.setState({ locale: "en" }));
  });

  it("replaces a paused run with a new one at the habits section", () => {
    const all = [...tourSections(), "finish"];
    useTourStore.getState().start(all, { tasks: {}, goals: {}, habits: {}, blocks: {}, rewards: {}, stages: {} }, "desktop", "goals");
    useTourStore.getState().pause();
    open();
    fireEvent.click(document.querySelector('[data-show-me="repeats"]')!);
    const run = useTourStore.getState().run!;
    expect(run.status).toBe("running");
    expect(run.sections).toEqual(all);
    expect(selectSteps(run.sections).find((s) => s.id === run.stepId)?.section).toBe("habits");
  });

  it("shows the whole guide and its links in the language of the moment", () => {
    open();
    for (const locale of LOCALES) {
      act(() => useAppStore.setState({ locale }));
      const screen = document.querySelector("[data-guide-screen]")!;
      expect(screen.textContent).toContain(GUIDE[locale].title);
      expect(screen.textContent).toContain(GUIDE[locale].sections[5].title);
      expect(document.querySelectorAll("[data-show-me]")).toHaveLength(6);
      expect(document.querySelectorAll("[data-difficulty-badge]")).toHaveLength(6);
    }
  });
});
