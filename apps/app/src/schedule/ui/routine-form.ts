// The day-template editor's entries and what "Create template" saves of them.
import { parseHm } from "@/schedule/time-text";
import type { RoutineBlockTemplate } from "@/types/records";

export type RoutineEntry = { id: string; title: string; type: "free" | "rest"; start: string; end: string };

export type RoutineDraft = { title: string; blocks: Omit<RoutineBlockTemplate, "id">[] };

export function firstEntry(work: string): RoutineEntry {
  return { id: "b0", title: work, type: "free", start: "09:00", end: "18:00" };
}

export function addedEntry(count: number, nowMs: number): RoutineEntry {
  return { id: `b${count}-${nowMs}`, title: "", type: "rest", start: "19:00", end: "23:00" };
}

/** An entry with a title and two clock times; anything else is left out without a word. */
export function usableBlock(e: RoutineEntry): Omit<RoutineBlockTemplate, "id"> | null {
  const a = parseHm(e.start);
  const b = parseHm(e.end);
  const title = e.title.trim();
  if (!a || !b || !title) return null;
  return { title, type: e.type, startMinute: a.hour * 60 + a.minute, endMinute: b.hour * 60 + b.minute };
}

/** The template to save, or null while the name is empty or no entry is usable. */
export function routineDraft(name: string, entries: readonly RoutineEntry[]): RoutineDraft | null {
  const title = name.trim();
  const blocks = entries.map(usableBlock).filter((b): b is NonNullable<typeof b> => b !== null);
  return title && blocks.length > 0 ? { title, blocks } : null;
}
