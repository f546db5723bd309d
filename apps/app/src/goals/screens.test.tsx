// @vitest-environment jsdom
// The stage screen's not-found rule: a stage is found only under its own goal.
import { cleanup, render } from "@testing-library/react";
import { createElement } from "react";
import { createMemoryRouter, RouterProvider } from "react-router";
import { afterEach, describe, expect, it } from "vitest";

import { useAppStore } from "@/store";

import { goalAt, planAt, stageAt } from "../../bench/store-data";
import StageScreen from "./StageScreen";

function open(path: string) {
  const router = createMemoryRouter([{ path: "/goals/:id/stages/:stageId", Component: StageScreen }], { initialEntries: [path] });
  return render(createElement(RouterProvider, { router }));
}

describe("stage screen", () => {
  afterEach(cleanup);

  it.each([
    { name: "its own goal", path: "/goals/g1/stages/s1", found: true },
    { name: "another goal", path: "/goals/g2/stages/s1", found: false },
    { name: "a goal that does not exist", path: "/goals/gone/stages/s1", found: false },
  ])("under $name", ({ path, found }) => {
    const goals = [
      { ...goalAt(0), id: "g1", status: "active" as const },
      { ...goalAt(1), id: "g2", status: "active" as const },
    ];
    const plans = [
      { ...planAt(0), id: "p1", goalId: "g1" },
      { ...planAt(1), id: "p2", goalId: "g2" },
    ];
    const stages = [{ ...stageAt(0), id: "s1", planId: "p1", title: "Base" }];
    useAppStore.setState({ goals, plans, stages, tasks: [], ready: true, locale: "en" });
    const view = open(path);
    expect(view.queryByText("Stage not found") !== null).toBe(!found);
    expect(view.queryByRole("heading", { name: "Base" }) !== null).toBe(found);
  });
});
