// @vitest-environment jsdom
// The screen's own state in jsdom: the view it opens in by window width and
// route, what it stores, the range it shows, and the anchor following the
// clock past the day start.
import { act, cleanup, render } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { useAppStore } from "@/store";
import ScheduleScreen from "./ScheduleScreen";
import { forgetAnchor, VIEW_MODE_KEY } from "./state";

function setWidth(width: number) {
  Object.defineProperty(window, "innerWidth", { value: width, configurable: true });
  window.dispatchEvent(new Event("resize"));
}

function open(url = "/schedule") {
  return render(
    <MemoryRouter initialEntries={[url]}>
      <ScheduleScreen />
    </MemoryRouter>,
  );
}

const screen = () => document.querySelector<HTMLElement>("[data-schedule-screen]")!;
const columns = () => [...document.querySelectorAll<HTMLElement>("[data-day-col]")].map((c) => c.dataset.dayCol);
const cells = () => [...document.querySelectorAll<HTMLElement>("[data-month-cell]")].map((c) => c.dataset.monthCell);

beforeEach(() => {
  localStorage.clear();
  forgetAnchor();
  useAppStore.setState((s) => ({ settings: { ...s.settings, dayStartHour: 4 } }));
  window.matchMedia ??= ((query: string) => ({ matches: false, media: query, addEventListener() {}, removeEventListener() {}, addListener() {}, removeListener() {} })) as never;
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("initial view", () => {
  it.each([
    [767, "day"],
    [768, "week"],
  ])("a %i px window with nothing stored opens in %s", (width, view) => {
    setWidth(width);
    open();
    expect(screen().dataset.view).toBe(view);
    expect(localStorage.getItem(VIEW_MODE_KEY)).toBeNull();
  });

  it("the stored view wins over the default and loses to the route, which is not stored", () => {
    setWidth(1200);
    localStorage.setItem(VIEW_MODE_KEY, "3day");
    open();
    expect(screen().dataset.view).toBe("3day");
    cleanup();
    open("/schedule?view=month&day=2026-02-10");
    expect(screen().dataset.view).toBe("month");
    expect(localStorage.getItem(VIEW_MODE_KEY)).toBe("3day");
  });

  it("?view=month&day=2026-02-10 shows 42 days from Monday 26 January", () => {
    setWidth(1200);
    open("/schedule?view=month&day=2026-02-10");
    const keys = cells();
    expect(keys).toHaveLength(42);
    expect(keys[0]).toBe("2026-01-26");
    expect(keys[41]).toBe("2026-03-08");
  });

  it("a view parameter that is not a view is ignored", () => {
    setWidth(1200);
    open("/schedule?view=fortnight&day=2026-02-11");
    expect(screen().dataset.view).toBe("week");
    expect(columns()[0]).toBe("2026-02-09");
  });
});

describe("day start", () => {
  it("at 04:00 an anchor on the old today moves to the new today; another anchor stays", () => {
    vi.useFakeTimers({ toFake: ["Date", "setInterval", "clearInterval", "setTimeout", "clearTimeout"] });
    vi.setSystemTime(new Date(2026, 2, 11, 3, 59, 30));
    setWidth(1200);
    open("/schedule?view=day");
    expect(screen().dataset.anchor).toBe("2026-03-10");
    act(() => {
      vi.advanceTimersByTime(60_000);
    });
    expect(screen().dataset.anchor).toBe("2026-03-11");
    cleanup();
    forgetAnchor();
    vi.setSystemTime(new Date(2026, 2, 12, 3, 59, 30));
    open("/schedule?view=day&day=2026-03-05");
    act(() => {
      vi.advanceTimersByTime(60_000);
    });
    expect(screen().dataset.anchor).toBe("2026-03-05");
  });
});
