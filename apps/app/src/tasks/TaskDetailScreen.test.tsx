// @vitest-environment jsdom
// A key typed in the task's title changes the task list, and with a title
// thousands of characters long every re-render it causes counts: the key
// re-renders the title field (and the row that shows the last change), not
// the rest of the screen, its subtasks, nor the sidebar beside it. What the
// field writes is the rule of the title: one line, never empty.
import { act, cleanup, fireEvent, render } from "@testing-library/react";
import { Profiler } from "react";
import { MemoryRouter, Route, Routes } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { Sidebar } from "@/chrome/Sidebar";
import { nowIso } from "@/lib/day";
import { useAppStore } from "@/store";
import type { Task } from "@/types/records";

import { taskAt } from "../../bench/store-data";
import TaskDetailScreen from "./TaskDetailScreen";

const renders = vi.hoisted(() => ({ dateFields: 0, taskCards: 0 }));

// Stand-ins that count how often the parts beside the title render.
vi.mock("@/components/date-entry", async (original) => ({
  ...(await original<typeof import("@/components/date-entry")>()),
  DateField: () => {
    renders.dateFields++;
    return null;
  },
}));
vi.mock("@/components/task-card", async (original) => ({
  ...(await original<typeof import("@/components/task-card")>()),
  TaskCard: () => {
    renders.taskCards++;
    return null;
  },
}));

const task = (t: Partial<Task>): Task => ({ ...taskAt(0), stageId: null, status: "open", completedAt: null, deadline: nowIso(), ...t });

// The store's own update, in memory only: this test is about rendering.
function updateTask(id: string, patch: Partial<Task>) {
  useAppStore.setState((s) => ({ tasks: s.tasks.map((t) => (t.id === id ? { ...t, ...patch, updatedAt: nowIso() } : t)) }));
}

const field = () => document.querySelector<HTMLTextAreaElement>("[data-title-field]")!;
const stored = () => useAppStore.getState().tasks.find((t) => t.id === "t1")!.title;

beforeEach(() => {
  renders.dateFields = 0;
  renders.taskCards = 0;
  window.matchMedia ??= ((query: string) => ({ matches: false, media: query, addEventListener() {}, removeEventListener() {}, addListener() {}, removeListener() {} })) as never;
  useAppStore.setState({
    ready: true,
    locale: "en",
    updateTask: vi.fn(updateTask),
    tasks: [task({ id: "t1", title: "Plan the week" }), task({ id: "t2", title: "Book the boiler check", parentTaskId: "t1" }), task({ id: "t3", title: "Other" })],
  });
});

afterEach(() => cleanup());

describe("typing in the task's title", () => {
  it("re-renders the title field, not the screen around it, its subtasks or the sidebar", () => {
    let sidebarCommits = 0;
    render(
      <MemoryRouter initialEntries={["/tasks/t1"]}>
        <Profiler id="sidebar" onRender={() => sidebarCommits++}>
          <Sidebar />
        </Profiler>
        <Routes>
          <Route path="/tasks/:id" element={<TaskDetailScreen />} />
        </Routes>
      </MemoryRouter>,
    );
    const before = { ...renders, sidebarCommits };
    expect(before.dateFields).toBeGreaterThan(0);
    expect(before.taskCards).toBeGreaterThan(0);

    for (const text of ["Plan the week!", "Plan the week!!", "Plan the week"]) fireEvent.change(field(), { target: { value: text } });

    expect(stored()).toBe("Plan the week");
    expect(field().value).toBe("Plan the week");
    expect({ ...renders, sidebarCommits }).toEqual(before);

    // What the rest of the screen shows still follows the task.
    act(() => updateTask("t1", { deadline: null }));
    expect(renders.dateFields).toBeGreaterThan(before.dateFields);
  });

  it.each([
    { name: "two pasted lines become one", typed: "Call the plumber\n  about the sink", kept: "Call the plumber about the sink" },
    { name: "an emptied field keeps the stored title", typed: "", kept: "Plan the week" },
    { name: "only white space keeps the stored title", typed: " \n ", kept: "Plan the week" },
  ])("$name", ({ typed, kept }) => {
    render(
      <MemoryRouter initialEntries={["/tasks/t1"]}>
        <Routes>
          <Route path="/tasks/:id" element={<TaskDetailScreen />} />
        </Routes>
      </MemoryRouter>,
    );
    fireEvent.change(field(), { target: { value: typed } });
    expect(stored()).toBe(kept);
    expect(field().value).toBe(kept);
  });
});
