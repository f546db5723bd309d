// Subtasks of older versions lived as a list of {title, done} items on their
// parent; they are tasks of their own now. Loading turns each item into a
// child task.
import { uid } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import type { Task } from "@/types/records";

import { asRecord } from "./context";

/** The tasks whose legacy list is not empty. */
export function legacyParents(tasks: readonly Task[]): Task[] {
  return tasks.filter((t) => Array.isArray(t.subtasks) && t.subtasks.length > 0);
}

/** The title of an item that has none of its own. */
export const LEGACY_SUBTASK_TITLE: Readonly<Record<Locale, string>> = {
  en: "Subtask",
  ru: "Подзадача",
  uk: "Підзадача",
  ro: "Subsarcină",
  de: "Unteraufgabe",
  fr: "Sous-tâche",
  es: "Subtarea",
};

/**
 * An item as older versions or a hand-edited file left it: {title, done}, a
 * plain string, or something with no usable title. Every one becomes a child
 * with a title, since one refused row would keep the whole insert from the disk.
 */
export function legacyItem(item: unknown, locale: Locale): { title: string; done: boolean } {
  const fallback = LEGACY_SUBTASK_TITLE[locale] ?? LEGACY_SUBTASK_TITLE.en;
  if (typeof item === "string") return { title: item.trim() ? item : fallback, done: false };
  if (!item || typeof item !== "object") return { title: fallback, done: false };
  const { title, done } = item as { title?: unknown; done?: unknown };
  return { title: typeof title === "string" && title.trim() ? title : fallback, done: done === true };
}

/** One child task per legacy item, parent by parent and item by item. */
export function legacyChildren(parents: readonly Task[], now: string, locale: Locale): Task[] {
  const children: Task[] = [];
  for (const parent of parents) {
    for (const raw of parent.subtasks as unknown[]) {
      const item = legacyItem(raw, locale);
      children.push(
        asRecord<Task>({
          id: uid(),
          title: item.title,
          notes: null,
          kind: "single",
          stageId: parent.stageId ?? null,
          goalId: parent.goalId ?? null,
          sphereId: parent.sphereId ?? null,
          parentTaskId: parent.id,
          difficulty: "trivial",
          xp: 0,
          deadline: null,
          scheduledStart: null,
          estimatedMinutes: null,
          priority: null,
          status: item.done ? "done" : "open",
          completedAt: null,
          actualMinutes: null,
          quality: null,
          subtasks: [],
          recurrenceRule: null,
          lastOccurrenceAt: null,
          targetCount: null,
          windowStart: null,
          windowEnd: null,
          streakMode: null,
          currentCount: 0,
          checkIns: [],
          createdAt: now,
          updatedAt: now,
        }),
      );
    }
  }
  return children;
}
