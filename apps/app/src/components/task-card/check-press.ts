// What a task card's check circle does, first rule that applies.
import type { DifficultyLevel, Task } from "@/types/records";

export type CheckPress = "toggle" | "reopen" | "checkIn" | "askQuality" | "complete";

const ASKS_QUALITY: ReadonlySet<DifficultyLevel> = new Set(["medium", "hard", "epic"]);

/** Whether completing this task first asks how it went. */
export function asksQuality(task: Pick<Task, "difficulty">, qualityPromptEnabled: boolean): boolean {
  return qualityPromptEnabled && ASKS_QUALITY.has(task.difficulty);
}

export function checkPressAction(task: Pick<Task, "status" | "kind" | "difficulty">, opts: { hasToggle: boolean; qualityPromptEnabled: boolean }): CheckPress {
  if (opts.hasToggle) return "toggle";
  if (task.status === "done") return "reopen";
  if (task.kind === "streak") return "checkIn";
  if (asksQuality(task, opts.qualityPromptEnabled)) return "askQuality";
  return "complete";
}

/** A refused check-in earns the note only when today was already checked in. */
export function showsAlreadyCheckedIn(task: Pick<Task, "checkIns">, today: string, checkedIn: boolean): boolean {
  return !checkedIn && (task.checkIns ?? []).includes(today);
}
