// @vitest-environment jsdom
import { act, cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { MemoryRouter, useLocation, useNavigate, type NavigateFunction } from "react-router";

import { ROOT_HOST, type CoachRect, type CoachTargetEntry, type RevealMode } from "@/components/coach";
import { useAppStore } from "@/store";

import { CoachLayer } from "./CoachLayer";
import { EMPTY_SNAPSHOT, type TourRun } from "./engine";
import { useTourStore } from "./store";
import { MEASURE_MS, MISSING_DELAY_MS, ROUTE_DELAY_MS, TourDriver } from "./TourDriver";

let path = "";
let go: NavigateFunction = () => {};
function Where() {
  path = useLocation().pathname;
  go = useNavigate();
  return null;
}

const run = (stepId: string, sections = ["tasks", "finish"]): TourRun => ({ status: "running", sections, stepId, ctx: {}, baseline: EMPTY_SNAPSHOT });
const missing = vi.fn();
const complete = vi.fn();
const original = useTourStore.getState();

function mount(at: string, stepId: string) {
  useTourStore.setState({ run: run(stepId), targets: {}, shown: null, missing, complete });
  return render(
    <MemoryRouter initialEntries={[at]}>
      <TourDriver />
      <Where />
    </MemoryRouter>,
  );
}

function target(rect: CoachRect | null) {
  return { hostId: ROOT_HOST, measure: vi.fn<() => CoachRect | null>(() => rect), reveal: vi.fn<(mode: RevealMode) => void>() } satisfies CoachTargetEntry;
}

const wait = (ms: number) => act(() => vi.advanceTimersByTime(ms));
let width = 0;

beforeEach(() => {
  vi.useFakeTimers();
  missing.mockClear();
  complete.mockClear();
  width = window.innerWidth;
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  Object.defineProperty(window, "innerWidth", { configurable: true, value: width });
  useTourStore.setState({ ...original, run: null, targets: {}, shown: null });
});

describe("tour driver", () => {
  it("opens the step's screen 450 ms after the step starts, then gives the control 2.5 s to appear", async () => {
    mount("/today", "tasks.new");
    await wait(ROUTE_DELAY_MS - 1);
    expect(path).toBe("/today");
    await wait(1);
    expect(path).toBe("/tasks");
    await wait(MISSING_DELAY_MS - 1);
    expect(missing).not.toHaveBeenCalled();
    await wait(1);
    expect(missing).toHaveBeenCalledWith("tasks.new", expect.anything(), "desktop");
  });

  it("gives up at once on a control that was there and went away, and never on one that stays", async () => {
    mount("/tasks", "tasks.new");
    const entry = target({ x: 10, y: 10, width: 40, height: 20 });
    act(() => useTourStore.setState({ targets: { "tasks.new": entry } }));
    await wait(MISSING_DELAY_MS * 2);
    expect(missing).not.toHaveBeenCalled();
    act(() => useTourStore.setState({ targets: {} }));
    expect(missing).toHaveBeenCalledTimes(1);
  });

  it("calls a step without a screen on the phone shell missing at once", () => {
    Object.defineProperty(window, "innerWidth", { configurable: true, value: 500 });
    mount("/tasks", "tasks.new");
    expect(missing).toHaveBeenCalledWith("tasks.new", expect.anything(), "mobile");
  });

  it("pauses when the user leaves the tour's way, not when the next step's screen opens", async () => {
    mount("/tasks", "tasks.new");
    await act(() => go("/tasks/new"));
    expect(useTourStore.getState().run?.status).toBe("running");
    await act(() => go("/habits"));
    expect(useTourStore.getState().run?.status).toBe("paused");
  });

  it("centres a control partly out of the window first, publishes it one interval later and follows it", async () => {
    mount("/tasks", "tasks.new");
    const entry = target({ x: 10, y: window.innerHeight - 10, width: 40, height: 20 });
    act(() => useTourStore.setState({ targets: { "tasks.new": entry } }));
    expect(entry.reveal).toHaveBeenCalledWith("center");
    expect(useTourStore.getState().shown).toBeNull();
    entry.measure.mockReturnValue({ x: 10, y: 200, width: 40, height: 20 });
    await wait(MEASURE_MS);
    expect(useTourStore.getState().shown).toEqual({ stepId: "tasks.new", rect: { x: 10, y: 200, width: 40, height: 20 }, hostId: ROOT_HOST });
    expect(entry.reveal).toHaveBeenCalledTimes(1);

    // A new step sets measuring up anew: the old control is measured no more.
    const calls = entry.measure.mock.calls.length;
    act(() => useTourStore.setState({ run: run("tasks.form.title") }));
    await wait(MEASURE_MS * 3);
    expect(entry.measure.mock.calls.length).toBe(calls);
    expect(useTourStore.getState().shown).toBeNull();
  });

  it("completes a step whose control appears, capturing nothing", () => {
    mount("/tasks", "tasks.new");
    act(() => useTourStore.setState({ targets: { "taskForm.title": target(null) } }));
    expect(complete).toHaveBeenCalledWith("tasks.new", expect.anything(), "desktop", {});
  });
});

describe("coach layer", () => {
  it("shows the finish step on one dim pane with a centred bubble and a single Finish button", () => {
    vi.useRealTimers();
    useTourStore.setState({ run: run("finish.done", ["finish"]), shown: null });
    const view = render(<CoachLayer hostId={ROOT_HOST} scaled />);
    expect(document.querySelector("[data-coach-backdrop]")).not.toBeNull();
    const buttons = [...view.container.querySelectorAll("[data-coach-bubble] button")].map((b) => b.textContent);
    expect(buttons).toEqual(["Finish"]);
    fireEvent.click(view.getByText("Finish"));
    expect(useTourStore.getState().run).toBeNull();
  });

  it("frames a measured control inside the zoomed root view, and a scope's layer stays empty", () => {
    vi.useRealTimers();
    useAppStore.setState((s) => ({ settings: { ...s.settings, uiScale: 1.25 } }));
    useTourStore.setState({ run: run("tasks.form.title"), shown: { stepId: "tasks.form.title", rect: { x: 250, y: 100, width: 100, height: 40 }, hostId: ROOT_HOST } });
    render(
      <>
        <CoachLayer hostId={ROOT_HOST} scaled />
        <CoachLayer hostId="scope-x" />
      </>,
    );
    const ring = document.querySelector<HTMLElement>("[data-coach-ring]")!;
    expect([ring.style.left, ring.style.top]).toEqual(["194px", "74px"]);
    expect(document.querySelector('[data-coach-layer="scope-x"]')).toBeNull();
    // A form field step: the whole form stays usable under the dimming.
    expect([...document.querySelectorAll<HTMLElement>("[data-coach-pane]")].every((p) => p.style.pointerEvents === "none")).toBe(true);
  });
});
