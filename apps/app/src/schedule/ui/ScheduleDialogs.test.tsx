// @vitest-environment jsdom
// The side panel and the template editor on the screen in jsdom: template
// rows apply to the anchor day and delete with one press, the route opens the
// editor, and the editor's own rules. Chips need a laid-out grid, so the edit
// and scope dialogs are driven in the real program instead.
import { act, cleanup, fireEvent, render } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { isoAt } from "@/lib/day";
import { useAppStore } from "@/store";
import type { Routine, Task } from "@/types/records";
import { makeBlock } from "../../../tests/support/schedule";
import { RoutineModal } from "./RoutineModal";
import ScheduleScreen from "./ScheduleScreen";
import { forgetAnchor } from "./state";

const MON = "2026-03-09";
const at = (day: string, h: number) => isoAt(day, h, 0, 4);

function open(url: string) {
  return render(
    <MemoryRouter initialEntries={[url]}>
      <Routes>
        <Route path="/schedule" element={<ScheduleScreen />} />
        <Route path="/tasks/:id" element={<div data-task-screen />} />
      </Routes>
    </MemoryRouter>,
  );
}

const q = <T extends Element = HTMLElement>(sel: string) => document.querySelector<T>(sel);
const press = (sel: string) => act(() => void q(sel)!.click());

const actions = {
  editOccurrence: vi.fn(),
  deleteOccurrence: vi.fn(),
  updateTask: vi.fn(),
  updateBlock: vi.fn(),
  deleteBlock: vi.fn(),
  applyRoutineToDay: vi.fn(() => []),
  deleteRoutine: vi.fn(),
};

const task = (t: Partial<Task>) =>
  ({ id: "t1", title: "Write the brief", status: "open", kind: "single", xp: 20, difficulty: "medium", createdAt: "2026-01-01T00:00:00.000Z", ...t }) as Task;

beforeEach(() => {
  localStorage.clear();
  forgetAnchor();
  Object.defineProperty(window, "innerWidth", { value: 1280, configurable: true });
  window.matchMedia ??= ((query: string) => ({ matches: false, media: query, addEventListener() {}, removeEventListener() {}, addListener() {}, removeListener() {} })) as never;
  for (const f of Object.values(actions)) f.mockClear();
  useAppStore.setState((s) => ({
    ...actions,
    settings: { ...s.settings, dayStartHour: 4 },
    blocks: [makeBlock({ id: "weekly", start: at(MON, 9), end: at(MON, 10), title: "Standup", isRecurring: true, recurrenceRule: "RRULE:FREQ=WEEKLY;BYDAY=MO" })],
    tasks: [task({ scheduledStart: at("2026-03-10", 11) }), task({ id: "t2", title: "Unplaced" })],
    routines: [{ id: "r1", title: "Workday", blocks: [] } as unknown as Routine],
  }));
});

afterEach(() => cleanup());

describe("side panel on the screen", () => {
  it("the side panel applies a template to the anchor day and deletes one with a single press", () => {
    open(`/schedule?view=week&day=${MON}`);
    expect(q('[data-panel-task="t2"]')?.dataset.dragMinutes).toBe("60");
    press('[data-routine="Workday"] [data-routine-apply]');
    expect(actions.applyRoutineToDay).toHaveBeenCalledWith("r1", MON);
    press("[data-routine-delete]");
    expect(actions.deleteRoutine).toHaveBeenCalledWith("r1");
  });

  it("?add=template opens the template editor", () => {
    open(`/schedule?view=week&day=${MON}&add=template`);
    expect(q("[data-routine-modal]")).not.toBeNull();
  });
});

describe("template editor", () => {
  it("starts with one Work entry 09:00–18:00 without a remove button; Create waits for a name", () => {
    const onSave = vi.fn();
    render(<RoutineModal onClose={() => {}} onSave={onSave} />);
    const create = q<HTMLButtonElement>("[data-routine-create]")!;
    expect(create.disabled).toBe(true);
    expect(q<HTMLInputElement>("[data-routine-block-title]")!.value).toBe("Work");
    expect(q('[aria-label="Remove block"]')).toBeNull();
    act(() => void fireEvent.change(q("[data-routine-name]")!, { target: { value: " Workday " } }));
    press("[data-routine-add-block]");
    expect(document.querySelectorAll('[aria-label="Remove block"]')).toHaveLength(2);
    press("[data-routine-create]");
    expect(onSave).toHaveBeenCalledWith({ title: "Workday", blocks: [{ title: "Work", type: "free", startMinute: 540, endMinute: 1080 }] });
  });
});
