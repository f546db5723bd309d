// @vitest-environment jsdom
// The Done list is worked out only for the views that draw it: switching to
// them shows it whole and in its order, also after a completion made while
// only open tasks were shown. A completion's toast does not wait for the
// list's passes: the list follows a frame later.
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { afterEach, beforeEach, expect, it, onTestFinished, vi } from "vitest";

import { useToast } from "@/chrome";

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

afterEach(() => {
  cleanup();
  useToast.getState().hideToast();
  vi.useRealTimers();
});

function renderList() {
  render(
    <MemoryRouter initialEntries={["/tasks"]}>
      <Routes>
        <Route path="/tasks" element={<TaskListScreen />} />
      </Routes>
    </MemoryRouter>,
  );
}

it("shows the Done list whole and newest first when its view is chosen, including a task completed in the open view", async () => {
  renderList();
  expect(rows()).toEqual(["open-1", "open-2"]);

  act(() => {
    useAppStore.setState((s) => ({ tasks: s.tasks.map((t) => (t.id === "open-2" ? { ...t, status: "done", completedAt: new Date().toISOString() } : t)) }));
  });
  fireEvent.click(screen.getByText("Done"));
  await waitFor(() => expect(rows()).toEqual(["open-2", "done-late", "done-early"]));
  fireEvent.click(screen.getByText("All"));
  expect(rows()).toEqual(["open-1", "open-2", "done-late", "done-early"]);
});

it("shows a completion's toast before the list redraws, and the row done right after that frame", () => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame", "performance"] });
  // The store's own action, without the disk: memory changes at the press.
  const completeTask = (id: string) => {
    useAppStore.setState((s) => ({ tasks: s.tasks.map((t) => (t.id === id ? { ...t, status: "done" as const, completedAt: new Date().toISOString() } : t)) }));
    return { xpPaid: 10, xpHeld: 0, coinsPaid: 2, levelBefore: 1, levelAfter: 1, leveledUp: false, streakJustCompleted: false };
  };
  const actual = useAppStore.getState().completeTask;
  useAppStore.setState((s) => ({ tasks: s.tasks.map((t) => ({ ...t, difficulty: "easy" as const })), completeTask }));
  onTestFinished(() => useAppStore.setState({ completeTask: actual }));
  renderList();
  const check = () => document.querySelector('[data-task-row="open-1"] [role="checkbox"]')!;
  expect(check().getAttribute("aria-checked")).toBe("false");

  fireEvent.click(check());
  expect(useAppStore.getState().tasks.find((t) => t.id === "open-1")?.status).toBe("done");
  expect(useToast.getState().toast?.onUndo).toBeTypeOf("function");
  expect(check().getAttribute("aria-checked")).toBe("false");

  act(() => void vi.advanceTimersToNextFrame());
  act(() => void vi.advanceTimersByTime(1));
  // Completed in the open view, it stays in the list, at its end, until the screen is left.
  expect(rows()).toEqual(["open-2", "open-1"]);
  expect(check().getAttribute("aria-checked")).toBe("true");
});
