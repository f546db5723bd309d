// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { todayKey } from "@/lib/day";
import { useAppStore } from "@/store";
import type { Task } from "@/types/records";

import { makeTask } from "../../../tests/support/task";
import { checkPressAction } from "./check-press";
import { TaskCard } from "./TaskCard";

function task(fields: Partial<Task>): Task {
  return makeTask({
    title: "Write the report",
    xp: 20,
    createdAt: "2026-03-01T10:00:00.000Z",
    updatedAt: "2026-03-01T10:00:00.000Z",
    ...fields,
  });
}

describe("check press", () => {
  it.each<[string, Partial<Task>, boolean, boolean, string]>([
    ["a toggle handler takes every press", { status: "done", kind: "streak" }, true, true, "toggle"],
    ["done reopens", { status: "done", difficulty: "epic" }, false, true, "reopen"],
    ["a streak checks in, whatever its difficulty", { kind: "streak", difficulty: "hard" }, false, true, "checkIn"],
    ["medium asks with the prompt on", { difficulty: "medium" }, false, true, "askQuality"],
    ["epic asks with the prompt on", { difficulty: "epic" }, false, true, "askQuality"],
    ["easy completes at once", { difficulty: "easy" }, false, true, "complete"],
    ["hard completes at once with the prompt off", { difficulty: "hard" }, false, false, "complete"],
  ])("%s", (_name, fields, hasToggle, qualityPromptEnabled, action) => {
    expect(checkPressAction(task(fields), { hasToggle, qualityPromptEnabled })).toBe(action);
  });
});

describe("task card", () => {
  const completeTask = vi.fn((..._args: unknown[]) => null);
  const checkInStreak = vi.fn((..._args: unknown[]) => null);
  const reopenTask = vi.fn((..._args: unknown[]) => null);

  beforeEach(() => {
    completeTask.mockClear();
    checkInStreak.mockClear();
    reopenTask.mockClear();
    const s = useAppStore.getState();
    useAppStore.setState({
      locale: "en",
      settings: { ...s.settings, qualityPromptEnabled: true, dayStartHour: 0 },
      completeTask,
      checkInStreak,
      reopenTask,
    } as never);
  });
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  const show = (t: Task, onToggle?: (t: Task) => void) =>
    render(
      <MemoryRouter initialEntries={["/today"]}>
        <Routes>
          <Route path="/today" element={<TaskCard task={t} onToggle={onToggle} />} />
          <Route path="/tasks/:id" element={<p>detail</p>} />
        </Routes>
      </MemoryRouter>,
    );

  it("an easy task completes at once; a hard one asks first, and Skip completes without a quality", () => {
    show(task({ difficulty: "easy" }));
    fireEvent.click(screen.getByRole("checkbox", { name: "Write the report" }));
    expect(completeTask).toHaveBeenCalledExactlyOnceWith("t1");
    cleanup();

    completeTask.mockClear();
    show(task({ difficulty: "hard" }));
    fireEvent.click(screen.getByRole("checkbox"));
    expect(completeTask).not.toHaveBeenCalled();
    expect(screen.getByText("How did it go?")).toBeTruthy();
    // The card's own prompt cannot be dismissed.
    fireEvent.click(document.querySelector("[data-dialog-backdrop]")!);
    expect(screen.getByText("How did it go?")).toBeTruthy();
    fireEvent.click(screen.getByText("Great"));
    expect(completeTask).toHaveBeenCalledExactlyOnceWith("t1", "great");
    expect(screen.queryByText("How did it go?")).toBeNull();

    fireEvent.click(screen.getByRole("checkbox"));
    fireEvent.click(screen.getByText("Skip"));
    expect(completeTask).toHaveBeenLastCalledWith("t1", undefined);
  });

  it("a second check of a streak task on the same day shows the note for 2.5 s and completes nothing", () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    show(task({ kind: "streak", targetCount: 5, currentCount: 2, checkIns: [todayKey(0)] }));
    expect(screen.getByText("2 / 5")).toBeTruthy();
    fireEvent.click(screen.getByRole("checkbox"));
    expect(checkInStreak).toHaveBeenCalledExactlyOnceWith("t1");
    expect(completeTask).not.toHaveBeenCalled();
    expect(screen.getByText("Already checked in today, the next one counts tomorrow")).toBeTruthy();
    act(() => vi.advanceTimersByTime(2400));
    expect(screen.queryByText(/Already checked in/)).toBeTruthy();
    act(() => vi.advanceTimersByTime(200));
    expect(screen.queryByText(/Already checked in/)).toBeNull();
  });

  it("a toggle handler takes the press; the body opens the task; a done task reopens and is struck through", () => {
    const onToggle = vi.fn();
    const { unmount } = show(task({ difficulty: "epic" }), onToggle);
    fireEvent.click(screen.getByRole("checkbox"));
    expect(onToggle).toHaveBeenCalledOnce();
    expect(completeTask).not.toHaveBeenCalled();
    unmount();

    show(task({ status: "done" }));
    const title = screen.getByText("Write the report");
    expect(title.style.textDecoration).toBe("line-through");
    fireEvent.click(screen.getByRole("checkbox"));
    expect(reopenTask).toHaveBeenCalledExactlyOnceWith("t1");
    fireEvent.click(title);
    expect(screen.getByText("detail")).toBeTruthy();
  });

  it("flashes when the task turns done while shown, not when first shown done", () => {
    const view = (t: Task) => (
      <MemoryRouter>
        <TaskCard task={t} />
      </MemoryRouter>
    );
    const { container, rerender } = render(view(task({ status: "done" })));
    expect(container.querySelectorAll("[data-task-card] > span[aria-hidden]")).toHaveLength(0);
    rerender(view(task({ status: "open" })));
    rerender(view(task({ status: "done" })));
    expect(container.querySelectorAll("[data-task-card] > span[aria-hidden]")).toHaveLength(1);
  });
});
