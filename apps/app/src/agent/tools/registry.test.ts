import { expect, it } from "vitest";

import { isWritingTool } from "../loop";
import { ALL_TOOLS, CONFIRM_WRITE_TOOLS, READ_TOOLS, SAFE_WRITE_TOOLS } from "./index";

it("offers the model every tool once, reads first, then safe writes, confirm writes, navigate and ask_user", () => {
  const names = ALL_TOOLS.map((t) => t.name);
  expect(names.slice(READ_TOOLS.length)).toEqual([
    ...["create_task", "update_task", "complete_task", "reopen_task", "check_in_streak", "create_goal", "update_goal", "complete_goal"],
    ...["archive_goal", "create_plan", "update_plan", "complete_plan", "archive_plan", "create_stage", "update_stage", "complete_stage"],
    ...["create_habit", "update_habit", "check_in_habit", "uncheck_habit", "create_block", "update_block", "schedule_task", "unschedule_task"],
    ...["schedule_tasks", "create_routine", "apply_routine_to_day", "create_reward", "update_reward", "create_sphere", "update_sphere", "claim_quest"],
    ...["delete_task", "delete_stage", "delete_goal", "delete_plan", "delete_habit", "delete_reward", "delete_routine", "delete_block"],
    ...["abandon_goal", "restore_goal", "redeem_reward", "slip_habit", "apply_manual_penalty", "update_settings"],
    "navigate",
    "ask_user",
  ]);
  expect(names).toHaveLength(63);
  expect(new Set(names).size).toBe(63);
  expect(SAFE_WRITE_TOOLS.every((t) => t.risk === "safe" && isWritingTool(t))).toBe(true);
  expect(CONFIRM_WRITE_TOOLS.every((t) => t.risk === "confirm" && isWritingTool(t) && t.summarize)).toBe(true);
});
