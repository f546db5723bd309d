// @vitest-environment jsdom
import { act, cleanup, render } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { createStore } from "zustand";

import { CoachScope, CoachView, installCoachRegistry, useTourStepId, type CoachRegistryState, type CoachTargetEntry } from "./coach";

function registry() {
  const store = createStore<CoachRegistryState & { targets: Record<string, CoachTargetEntry> }>()((set) => ({
    run: null,
    targets: {},
    register: (id, t) => set((s) => ({ targets: { ...s.targets, [id]: t } })),
    unregister: (id, t) =>
      set((s) => {
        if (s.targets[id] !== t) return s;
        const { [id]: _gone, ...rest } = s.targets;
        return { targets: rest };
      }),
  }));
  installCoachRegistry(store);
  return store;
}

afterEach(() => {
  cleanup();
  installCoachRegistry(null);
});

describe("coach targets", () => {
  it("register while mounted and enabled, under the host of the nearest scope", () => {
    const store = registry();
    let toggle: (on: boolean) => void = () => {};
    function Screen() {
      const [on, setOn] = useState(true);
      toggle = setOn;
      return (
        <>
          <CoachView target="tasks.new" enabled={on}>
            New
          </CoachView>
          <CoachScope>
            <CoachView target="taskForm.title">Title</CoachView>
          </CoachScope>
        </>
      );
    }
    const view = render(<Screen />);
    const targets = () => store.getState().targets;
    expect(Object.keys(targets()).sort()).toEqual(["taskForm.title", "tasks.new"]);
    expect(targets()["tasks.new"].hostId).toBe("root");
    expect(targets()["taskForm.title"].hostId).not.toBe("root");
    act(() => toggle(false));
    expect(Object.keys(targets())).toEqual(["taskForm.title"]);
    act(() => toggle(true));
    expect(Object.keys(targets()).sort()).toEqual(["taskForm.title", "tasks.new"]);
    view.unmount();
    expect(targets()).toEqual({});
  });

  it("measure nothing for a view without area", () => {
    const store = registry();
    render(<CoachView target="today.level">Level</CoachView>);
    // jsdom lays nothing out, so every rectangle is empty.
    expect(store.getState().targets["today.level"].measure()).toBeNull();
  });

  it("tell the running step only while the run is running", () => {
    const store = registry();
    const seen: (string | null)[] = [];
    function Probe() {
      seen.push(useTourStepId());
      return null;
    }
    render(<Probe />);
    act(() => store.setState({ run: { status: "running", stepId: "schedule.slot", ctx: {} } }));
    act(() => store.setState({ run: { status: "paused", stepId: "schedule.slot", ctx: {} } }));
    expect(seen).toEqual([null, "schedule.slot", null]);
  });
});
