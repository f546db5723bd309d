// What a move or resize on the grid changes in the store: a block gets its new
// start and end; a task placed without a block gets its new start, and a new
// estimate only when the chip was resized.
import type { ScheduleItem } from "@/schedule/day-items";

export type MoveWrite = { kind: "block"; id: string; patch: { start: string; end: string } } | { kind: "task"; id: string; patch: { scheduledStart: string; estimatedMinutes?: number } };

const minutesBetween = (a: string, b: string) => Math.round((Date.parse(b) - Date.parse(a)) / 60_000);

export function moveWrite(item: Pick<ScheduleItem, "blockId" | "taskId" | "startIso" | "endIso">, start: string, end: string): MoveWrite | null {
  if (item.blockId) return { kind: "block", id: item.blockId, patch: { start, end } };
  if (!item.taskId) return null;
  const minutes = minutesBetween(start, end);
  return minutes === minutesBetween(item.startIso, item.endIso) ? { kind: "task", id: item.taskId, patch: { scheduledStart: start } } : { kind: "task", id: item.taskId, patch: { scheduledStart: start, estimatedMinutes: minutes } };
}
