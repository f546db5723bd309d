// Schedule actions: connected calendars, time blocks with their recurring
// series and per-occurrence edits, and day templates (routines). A change to
// a block of a connected calendar is sent to Google Calendar after it is
// stored; the push runs in the background and never reaches the caller.
import { editablePatch, nullCleared } from "@/db/persist";
import * as T from "@/db/schema";
import { dateFromKey, nowIso, uid } from "@/lib/day";
import {
  planCalendarRemoval,
  planOccurrenceDelete,
  planOccurrenceEdit,
  type BlockPatch,
  type BlockPlan,
  type OccurrencePatch,
  type OccurrenceRef,
  type OccurrenceScope,
} from "@/schedule";
import { deviceZone } from "@/schedule/wall-time";
import type { Block, Calendar, Routine, RoutineBlockTemplate } from "@/types/records";

import { write, type Write } from "./commit";
import { asRecord, type StoreContext } from "./context";
import { pushToGoogle, withEventId } from "./google-push";
import { pushBlockRemoval } from "./seams";
import type { AddBlockInput, AddCalendarInput, AddRoutineInput } from "./types";

export interface BlockActions {
  addCalendar(input: AddCalendarInput): Calendar;
  deleteCalendar(id: string): void;
  addBlock(input: AddBlockInput): Block;
  updateBlock(id: string, patch: BlockPatch): void;
  deleteBlock(id: string): void;
  editOccurrence(occurrence: OccurrenceRef, scope: OccurrenceScope, patch: OccurrencePatch): void;
  deleteOccurrence(occurrence: OccurrenceRef, scope: OccurrenceScope): void;
  addRoutine(input: AddRoutineInput): Routine;
  deleteRoutine(id: string): void;
  applyRoutineToDay(routineId: string, dayKey: string): Block[];
}

type BlockFields = Pick<Block, "start" | "end" | "type"> & Partial<Omit<Block, "id" | "createdAt" | "updatedAt">>;

/** A new block with every optional field present (null), as a reload reads it back. */
function newBlock(fields: BlockFields, at: string): Block {
  return asRecord<Block>({
    id: uid(),
    taskId: null,
    habitId: null,
    title: null,
    isRecurring: false,
    recurrenceRule: null,
    xpAwardedFor: null,
    googleEventId: null,
    googleUpdatedAt: null,
    calendarId: null,
    timeZone: null,
    allDay: null,
    seriesId: null,
    originalStart: null,
    importedFromGoogle: null,
    ...fields,
    createdAt: at,
    updatedAt: at,
  });
}

/** The instant of a wall-clock minute of the day key's date (local time; minutes past 1440 run into later dates). */
function wallMinute(dayKey: string, minute: number, dayOffset = 0): string {
  const noon = dateFromKey(dayKey);
  return new Date(noon.getFullYear(), noon.getMonth(), noon.getDate() + dayOffset, 0, minute).toISOString();
}

export function blockActions(ctx: StoreContext): BlockActions {
  function push(block: Block): void {
    pushToGoogle(ctx, block);
  }

  function applyBlockPlan(plan: BlockPlan): void {
    if (plan.insert.length === 0 && plan.update.length === 0 && plan.remove.length === 0) return;
    const state = ctx.get();
    const removed = new Set(plan.remove.map((b) => b.id));
    const patches = new Map(plan.update.map((u) => [u.id, u.patch]));
    const inserted = plan.insert.map(withEventId);
    const blocks = state.blocks
      .filter((b) => !removed.has(b.id))
      .map((b) => {
        const patch = patches.get(b.id);
        return patch ? { ...b, ...patch } : b;
      })
      .concat(inserted);
    ctx.commit({ blocks }, [
      write.insertMany(T.blocks, inserted),
      ...plan.update.map((u) => write.patch(T.blocks, u.id, nullCleared(T.blocks, u.patch))),
      write.deleteMany(
        T.blocks,
        plan.remove.map((b) => b.id),
      ),
    ]);

    const byId = new Map(blocks.map((b) => [b.id, b]));
    for (const u of plan.update) {
      const block = byId.get(u.id);
      if (block) push(block);
    }
    for (const b of inserted) push(b);
    // Deleting a series' event takes its stored occurrences with it.
    for (const b of plan.remove) if (!(b.seriesId && removed.has(b.seriesId))) pushBlockRemoval(b);
  }

  return {
    addCalendar(input: AddCalendarInput): Calendar {
      const at = nowIso();
      const calendar = asRecord<Calendar>({
        id: uid(),
        name: input.name,
        colorKey: input.colorKey,
        googleCalendarId: input.googleCalendarId,
        createdAt: at,
        updatedAt: at,
      });
      ctx.commit({ calendars: [...ctx.get().calendars, calendar] }, [write.insert(T.calendars, calendar)]);
      return calendar;
    },

    deleteCalendar(id: string): void {
      const state = ctx.get();
      const plan = planCalendarRemoval(state.blocks, id, nowIso());
      const dropped = new Set(plan.drop);
      const patches = new Map(plan.keep.map((k) => [k.id, k.patch]));
      const writes: Write[] = [
        write.delete(T.calendars, id),
        write.deleteMany(T.blocks, plan.drop),
        ...plan.keep.map((k) => write.patch(T.blocks, k.id, nullCleared(T.blocks, k.patch))),
      ];
      ctx.commit(
        {
          calendars: state.calendars.filter((c) => c.id !== id),
          blocks: state.blocks
            .filter((b) => !dropped.has(b.id))
            .map((b) => {
              const patch = patches.get(b.id);
              return patch ? { ...b, ...patch } : b;
            }),
        },
        writes,
      );
    },

    addBlock(input: AddBlockInput): Block {
      const at = nowIso();
      const rule = input.recurrenceRule || null;
      const block = withEventId(
        newBlock(
          {
            start: input.start,
            end: input.end,
            type: input.type,
            taskId: input.taskId ?? null,
            habitId: input.habitId ?? null,
            calendarId: input.calendarId ?? null,
            title: input.title ?? null,
            isRecurring: rule ? true : (input.isRecurring ?? false),
            recurrenceRule: rule,
            timeZone: rule ? deviceZone() || null : null,
          },
          at,
        ),
      );
      ctx.commit({ blocks: [...ctx.get().blocks, block] }, [write.insert(T.blocks, block)]);
      push(block);
      return block;
    },

    updateBlock(id: string, patch: BlockPatch): void {
      const state = ctx.get();
      const before = state.blocks.find((b) => b.id === id);
      const at = nowIso();
      // A field named without a value is left as stored (memory too, so the
      // two agree), except the calendar, which is how a block leaves one.
      const defined: BlockPatch = Object.fromEntries(Object.entries(patch).filter(([, v]) => v !== undefined));
      if ("calendarId" in patch && patch.calendarId == null) defined.calendarId = null;
      // What the row cannot hold (null in a required field, a field it has no column for) never reaches memory either.
      const change = editablePatch(T.blocks, defined as never) as BlockPatch;
      change.updatedAt = at;
      // Moving to another calendar: the old calendar's event goes (a debt of
      // its own), and the push below inserts a new one, under a new id, in
      // the new calendar.
      const moves = !!before && "calendarId" in patch && (patch.calendarId ?? null) !== (before.calendarId ?? null);
      if (moves) {
        if (before.calendarId && before.googleEventId) pushBlockRemoval(before);
        change.googleEventId = null;
        change.googleUpdatedAt = null;
      }
      if (before) {
        // A block that joins a calendar is named for its insert there before anything is sent.
        const merged = { ...before, ...change };
        const named = withEventId(merged);
        if (named !== merged) {
          change.googleEventId = named.googleEventId;
          change.googleUpdatedAt = null;
        }
      }
      const blocks = state.blocks.map((b) => (b.id === id ? { ...b, ...change } : b));
      ctx.commit({ blocks }, [write.patch(T.blocks, id, change)]);
      const updated = blocks.find((b) => b.id === id);
      if (updated) push(updated);
    },

    deleteBlock(id: string): void {
      const state = ctx.get();
      const block = state.blocks.find((b) => b.id === id);
      // A series goes with its edited occurrences, which would otherwise live on as plain blocks.
      if (block?.isRecurring) return applyBlockPlan({ insert: [], update: [], remove: [block, ...state.blocks.filter((b) => b.seriesId === id)] });
      ctx.commit({ blocks: state.blocks.filter((b) => b.id !== id) }, [write.delete(T.blocks, id)]);
      if (block) pushBlockRemoval(block);
    },

    editOccurrence(occurrence: OccurrenceRef, scope: OccurrenceScope, patch: OccurrencePatch): void {
      applyBlockPlan(planOccurrenceEdit(ctx.get().blocks, occurrence, scope, patch, nowIso(), uid));
    },

    deleteOccurrence(occurrence: OccurrenceRef, scope: OccurrenceScope): void {
      applyBlockPlan(planOccurrenceDelete(ctx.get().blocks, occurrence, scope, nowIso()));
    },

    addRoutine(input: AddRoutineInput): Routine {
      const at = nowIso();
      const routine = asRecord<Routine>({
        id: uid(),
        title: input.title,
        blocks: input.blocks.map((b) => ({ ...b, id: uid() })),
        createdAt: at,
        updatedAt: at,
      });
      ctx.commit({ routines: [...ctx.get().routines, routine] }, [write.insert(T.routines, routine)]);
      return routine;
    },

    deleteRoutine(id: string): void {
      ctx.commit({ routines: ctx.get().routines.filter((r) => r.id !== id) }, [write.delete(T.routines, id)]);
    },

    applyRoutineToDay(routineId: string, dayKey: string): Block[] {
      const state = ctx.get();
      const routine = state.routines.find((r) => r.id === routineId);
      if (!routine) return [];
      const at = nowIso();
      const made = (routine.blocks ?? []).map((t: RoutineBlockTemplate) =>
        newBlock(
          {
            start: wallMinute(dayKey, t.startMinute),
            end: wallMinute(dayKey, t.endMinute, t.endMinute <= t.startMinute ? 1 : 0),
            type: t.type,
            title: t.title,
          },
          at,
        ),
      );
      if (made.length === 0) return [];
      ctx.commit({ blocks: [...state.blocks, ...made] }, [write.insertMany(T.blocks, made)]);
      return made;
    },
  };
}
