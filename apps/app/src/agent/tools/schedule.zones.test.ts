// Placing tasks on the calendar in the device's zone: a time before the day
// start belongs to the next calendar date, and days on which the clocks
// change keep the wall-clock time asked for.
import { describe, expect, it, vi } from "vitest";

import type { Task } from "@/types/records";

import { executeToolCall } from "../loop";
import type { ToolResult } from "../types";
import type { WriteState } from "./shared";
import { makeSafeWriteTools } from "./write";

function planner(dayStartHour: number) {
  const tasks = ["a", "b"].map((id) => ({ id, status: "open", scheduledStart: null }) as unknown as Task);
  const updateTask = vi.fn((id: string, patch: Partial<Task>) =>
    Object.assign(
      tasks.find((t) => t.id === id)!,
      patch,
    ),
  );
  return { state: { tasks, settings: { dayStartHour }, updateTask } as unknown as WriteState, tasks };
}

async function run(state: WriteState, name: string, args: unknown): Promise<ToolResult> {
  const tools = makeSafeWriteTools(() => state);
  return (await executeToolCall(name, JSON.stringify(args), { applied: 0 }, { tools, confirm: async () => true })).result;
}

const wall = (iso: string) => {
  const d = new Date(iso);
  return [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes()];
};

describe("schedule_task and schedule_tasks", () => {
  // Days on which some of the test zones move their clocks, and ordinary days.
  it.each(["2026-03-08", "2026-03-29", "2026-10-25", "2026-11-01", "2026-06-15"])(
    "on %s: 01:30 lies on the next date with day start 4, 04:00 and 12:00 on the day itself",
    async (day) => {
      const [y, m, d] = day.split("-").map(Number);
      const next = new Date(y, m - 1, d + 1);
      const { state, tasks } = planner(4);
      expect(await run(state, "schedule_task", { taskId: "a", dayKey: day, startTime: "1:30" })).toMatchObject({ ok: true });
      expect(wall(tasks[0].scheduledStart!)).toEqual([next.getFullYear(), next.getMonth() + 1, next.getDate(), 1, 30]);
      expect(
        await run(state, "schedule_tasks", {
          items: [
            { taskId: "a", dayKey: day, startTime: "04:00" },
            { taskId: "b", dayKey: day, startTime: "12:00" },
          ],
        }),
      ).toEqual({ ok: true, data: { scheduled: ["a", "b"] } });
      expect(wall(tasks[0].scheduledStart!)).toEqual([y, m, d, 4, 0]);
      expect(wall(tasks[1].scheduledStart!)).toEqual([y, m, d, 12, 0]);
    },
  );

  it("with day start 0, 01:30 stays on the day itself", async () => {
    const { state, tasks } = planner(0);
    await run(state, "schedule_task", { taskId: "b", dayKey: "2026-03-29", startTime: "01:30" });
    expect(wall(tasks[1].scheduledStart!)).toEqual([2026, 3, 29, 1, 30]);
  });
});
