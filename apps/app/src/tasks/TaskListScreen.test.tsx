// @vitest-environment jsdom
// The Done list is worked out only for the views that draw it: switching to
// them shows it whole and in its order, also after a completion made while
// only open tasks were shown.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { afterEach, beforeEach, expect, it } from "vitest";

import { useAppStore } from "@/store";
import type { Task } from "@/types/records";

import { taskAt } from "../../bench/store-data";
import TaskListScreen from "./TaskListScreen";

const DAY = 86_400_000;
const task = (t: Partial<Task>): Task => ({ ...taskAt(0), stageId: null, goalId: null, sphereId: null, status: "open", completedAt: null, deadline: null, ...t });

const rows = () => [...document.querySelectorAll("[data-task-row]")].map((r) => r.getAttribute("data-task-row"));

beforeEach(() => {
  window.matchMedia ??= ((query: string) => ({ matches: false, media: query, addEventListener() {}, removeEventListener() {}, addListener() {}, removeListener() {} })) as never;
  const soon = new Date(Date.now() + 3 * DAY).toISOString();
  useAppStore.setState({
    ready: true,
    locale: "en",
    tasks: [
      task({ id: "open-1", title: "Open one", deadline: soon }),
      task({ id: "done-early", title: "Done early", status: "done", completedAt: new Date(Date.now() - 2 * DAY).toISOString() }),
      task({ id: "open-2", title: "Open two", deadline: soon }),
      task({ id: "done-late", title: "Done late", status: "done", completedAt: new Date(Date.now() - DAY).toISOString() }),
    ],
  });
});

afterEach(() => cleanup());

it("shows the Done list whole and newest first when its view is chosen, including a task completed in the open view", () => {
  render(
    <MemoryRouter initialEntries={["/tasks"]}>
      <Routes>
        <Route path="/tasks" element={<TaskListScreen />} />
      </Routes>
    </MemoryRouter>,
  );
  expect(rows()).toEqual(["open-1", "open-2"]);

  act(() => {
    useAppStore.setState((s) => ({ tasks: s.tasks.map((t) => (t.id === "open-2" ? { ...t, status: "done", completedAt: new Date().toISOString() } : t)) }));
  });
  fireEvent.click(screen.getByText("Done"));
  expect(rows()).toEqual(["open-2", "done-late", "done-early"]);
  fireEvent.click(screen.getByText("All"));
  expect(rows()).toEqual(["open-1", "open-2", "done-late", "done-early"]);
});
