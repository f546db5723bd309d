// What an import may carry, checked before the store touches anything: the
// document's shape, and every record against its table mapping (required
// fields and their kinds, value sets, ranges, the shapes of JSON columns),
// because a value the tables cannot hold would fail the rewrite halfway and
// one they can hold but the rules cannot read would corrupt the planner.
import { getTableColumns } from "drizzle-orm";
import type { SQLiteColumn } from "drizzle-orm/sqlite-core";

import * as T from "@/db/schema";
import { parseDayKey } from "@/lib/day";
import { DEFAULT_SETTINGS } from "@/lib/domain";
import { isLocale, type Locale } from "@/lib/languages";
import { LONG_TEXT_MAX, SPHERE_DESCRIPTION_MAX, SPHERE_NAME_MAX, TASK_NOTES_MAX, TITLE_MAX, inYearRange } from "@/rules/limits";
import type {
  BlockType,
  DifficultyLevel,
  GoalStatus,
  HabitPolarity,
  LedgerSourceType,
  LedgerStatus,
  PlanStatus,
  ProgressMode,
  QuestKind,
  QuestScope,
  QuestStatus,
  RewardCategory,
  StageGating,
  StageStatus,
  StreakMode,
  TaskKind,
  TaskPriority,
  TaskQuality,
  TaskStatus,
  ThemeId,
} from "@/types/records";

/**
 * The largest import text, and the largest file read for one. The export
 * is a single text, and no engine the page runs in holds a text much longer
 * than 2^29 characters (Chromium's limit; WebKit's is larger): a planner the
 * program can export at all fits under this, and so imports back. A file is
 * refused by its size in bytes before it is read; UTF-8 takes at least one
 * byte per character, so a file within the byte limit is a text within the
 * character limit.
 */
export const IMPORT_MAX_CHARS = 500_000_000;
export const IMPORT_MAX_BYTES = IMPORT_MAX_CHARS;
/** Rows per table; a planner of years of daily use stays far below it. */
export const IMPORT_MAX_ROWS = 1_000_000;
/** Ids the sync server can hold: 1 to 200 characters (code points). */
export const ID_MAX_CHARS = 200;

export const IMPORT_TABLE_KEYS = [
  "spheres",
  "calendars",
  "goals",
  "plans",
  "stages",
  "tasks",
  "habits",
  "quests",
  "rewards",
  "redemptions",
  "blocks",
  "routines",
  "ledger",
] as const;

export type ImportTableKey = (typeof IMPORT_TABLE_KEYS)[number];

export const IMPORT_TABLES = {
  spheres: T.spheres,
  calendars: T.calendars,
  goals: T.goals,
  plans: T.plans,
  stages: T.stages,
  tasks: T.tasks,
  habits: T.habits,
  quests: T.quests,
  rewards: T.rewards,
  redemptions: T.redemptions,
  blocks: T.blocks,
  routines: T.routines,
  ledger: T.ledger,
} as const satisfies Record<ImportTableKey, T.SyncedTable>;

type PlainRecord = Record<string, unknown>;

export function isSyncableId(id: unknown): id is string {
  if (typeof id !== "string" || id.length === 0) return false;
  if (id.length <= ID_MAX_CHARS) return true;
  // Past 200 UTF-16 units only a text of surrogate pairs may still fit.
  if (id.length > 2 * ID_MAX_CHARS) return false;
  let points = 0;
  for (const _ of id) if (++points > ID_MAX_CHARS) return false;
  return true;
}

/** Why an import was refused before anything changed. */
export type ImportRefusal = "invalid" | "too-large" | "newer-version" | "broken-links";

export interface ImportData {
  tables: Partial<Record<ImportTableKey, PlainRecord[]>>;
  profile?: { name: string; createdAt: string };
  settings?: PlainRecord;
  locale?: Locale;
}

// Value sets, each checked at compile time to list exactly its type's values.
const set = <V extends string>(values: Record<V, true>): ReadonlySet<string> => new Set(Object.keys(values));
const DIFFICULTY = set<DifficultyLevel>({ trivial: true, easy: true, medium: true, hard: true, epic: true });
const REWARD_CATEGORY = set<RewardCategory>({ bonus: true, recovery: true });
const THEMES = set<ThemeId>({ system: true, light: true, dark: true, morvanith: true, amber: true, cool: true, violet: true });

const VALUE_SETS: Partial<Record<ImportTableKey, Record<string, ReadonlySet<string>>>> = {
  goals: {
    difficulty: DIFFICULTY,
    status: set<GoalStatus>({ active: true, completed: true, archived: true, abandoned: true }),
    progressMode: set<ProgressMode>({ auto: true, manual: true }),
  },
  plans: { status: set<PlanStatus>({ active: true, completed: true, archived: true }) },
  stages: {
    status: set<StageStatus>({ pending: true, active: true, completed: true }),
    gating: set<StageGating>({ parallel: true, sequential: true }),
  },
  tasks: {
    kind: set<TaskKind>({ single: true, recurring: true, streak: true }),
    difficulty: DIFFICULTY,
    priority: set<TaskPriority>({ low: true, normal: true, high: true }),
    status: set<TaskStatus>({ open: true, done: true, skipped: true, archived: true }),
    quality: set<TaskQuality>({ rough: true, ok: true, great: true }),
    streakMode: set<StreakMode>({ consecutive: true, cumulative: true }),
  },
  habits: { polarity: set<HabitPolarity>({ positive: true, negative: true }) },
  quests: {
    scope: set<QuestScope>({ daily: true, weekly: true }),
    kind: set<QuestKind>({ closeTasks: true, earnXp: true, checkAllHabits: true, noOverdueWeek: true, custom: true }),
    status: set<QuestStatus>({ active: true, expired: true }),
  },
  rewards: { category: REWARD_CATEGORY },
  redemptions: { category: REWARD_CATEGORY },
  blocks: { type: set<BlockType>({ task: true, habit: true, rest: true, free: true }) },
  ledger: {
    sourceType: set<LedgerSourceType>({
      task: true,
      goal: true,
      plan: true,
      stage: true,
      habit: true,
      quest: true,
      reward: true,
      rest: true,
      penalty: true,
      reversal: true,
      escrow_release: true,
    }),
    status: set<LedgerStatus>({ paid: true, held: true }),
  },
};

/** Text fields that hold instants: a value that does not parse would break ordering, merges and day keys. */
const INSTANT_FIELDS = new Set(["createdAt", "updatedAt", "occurredAt", "completedAt", "start", "end", "syncedAt"]);

/** Text fields that hold a day the user plans for: a day key or an instant, within the planner's years. */
const PLANNED_DAY_FIELDS = new Set(["deadline", "scheduledStart"]);

/** The longest text a field takes, as the forms and the agent's tools allow it; by field, then per table. */
const TEXT_LIMITS: Record<string, number> = { title: TITLE_MAX, description: LONG_TEXT_MAX, notes: TASK_NOTES_MAX, note: LONG_TEXT_MAX };
const TABLE_TEXT_LIMITS: Partial<Record<ImportTableKey, Record<string, number>>> = {
  spheres: { name: SPHERE_NAME_MAX, description: SPHERE_DESCRIPTION_MAX },
};

/**
 * Whole-number fields that count or pay something: a negative one would take
 * XP or coins where the rules give them (a task worth -500 XP). Ledger
 * amounts are signed and stay out.
 */
const COUNTS: Partial<Record<ImportTableKey, ReadonlySet<string>>> = {
  goals: new Set(["bonusXp"]),
  plans: new Set(["bonusXp"]),
  stages: new Set(["bonusXp"]),
  tasks: new Set(["xp", "estimatedMinutes", "actualMinutes", "targetCount", "currentCount"]),
  habits: new Set(["xpPerCheckIn", "coinPenalty", "currentStreak", "bestStreak", "freezesLeft"]),
  quests: new Set(["target", "bonusXp", "bonusCoins"]),
  rewards: new Set(["cost", "timesRedeemed"]),
  redemptions: new Set(["coinsSpent", "xpEarned"]),
};

/** Whether a text has at most `max` characters (code points, as the forms count them). */
function withinChars(text: string, max: number): boolean {
  if (text.length <= max) return true;
  if (text.length > 2 * max) return false;
  let points = 0;
  for (const _ of text) if (++points > max) return false;
  return true;
}

/**
 * Fields the rewrite fills when a record lacks them: quests and redemptions
 * made since the last load carry no `updatedAt`, a ledger entry falls back to
 * its `occurredAt`, and tasks of old versions have no `subtasks`.
 */
const FILLED: Partial<Record<ImportTableKey, ReadonlySet<string>>> = {
  quests: new Set(["updatedAt"]),
  redemptions: new Set(["updatedAt"]),
  ledger: new Set(["updatedAt"]),
  tasks: new Set(["subtasks"]),
};

export function isPlainObject(value: unknown): value is PlainRecord {
  if (value === null || typeof value !== "object" || Array.isArray(value)) return false;
  const proto = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === null;
}

const isText = (v: unknown): v is string => typeof v === "string";
const isInt = (v: unknown): v is number => typeof v === "number" && Number.isSafeInteger(v);
const isIntIn = (v: unknown, min: number, max: number) => isInt(v) && v >= min && v <= max;
const isInstant = (v: unknown) => isText(v) && Number.isFinite(Date.parse(v));
const isDayKey = (v: unknown) => parseDayKey(v) !== null;
const isTextList = (v: unknown) => Array.isArray(v) && v.every(isText);
const isDayKeyList = (v: unknown) => Array.isArray(v) && v.every(isDayKey);

function isCadence(v: unknown): boolean {
  if (!isPlainObject(v)) return false;
  switch (v.type) {
    case "daily":
    case "weekdays":
      return true;
    case "xPerWeek":
      return isIntIn(v.n, 1, 7);
    case "custom":
      return Array.isArray(v.days) && v.days.every((d) => isIntIn(d, 0, 6));
    default:
      return false;
  }
}

function isRoutineTemplate(v: unknown): boolean {
  return isPlainObject(v) && isText(v.id) && isText(v.title) && (v.type === "rest" || v.type === "free") && isIntIn(v.startMinute, 0, 1440) && isIntIn(v.endMinute, 0, 1440);
}

const isLegacySubtask = (v: unknown) => isPlainObject(v) && isText(v.title) && typeof v.done === "boolean";

/** Shape of each JSON column's value, by record field. */
const JSON_SHAPES: Record<string, (v: unknown) => boolean> = {
  secondarySphereIds: isTextList,
  subtasks: (v) => Array.isArray(v) && v.every(isLegacySubtask),
  checkIns: isDayKeyList,
  cadence: isCadence,
  blocks: (v) => Array.isArray(v) && v.every(isRoutineTemplate),
};

/** One field's check: whether `value` (neither undefined nor null) may stand in it. */
type FieldCheck = (value: unknown) => boolean;

interface FieldRule {
  field: string;
  /** A record must carry a value here (the rewrite fills none in). */
  required: boolean;
  /** The column takes no null. */
  notNull: boolean;
  check: FieldCheck;
}

const never: FieldCheck = () => false;

function fieldCheck(key: ImportTableKey, field: string, column: SQLiteColumn): FieldCheck {
  switch (column.columnType) {
    case "SQLiteText": {
      const values = VALUE_SETS[key]?.[field];
      if (values) return (v) => isText(v) && values.has(v);
      if (INSTANT_FIELDS.has(field)) return isInstant;
      if (PLANNED_DAY_FIELDS.has(field)) return (v) => isText(v) && (isDayKey(v) || isInstant(v)) && inYearRange(v);
      const max = TABLE_TEXT_LIMITS[key]?.[field] ?? TEXT_LIMITS[field];
      if (max !== undefined) return (v) => isText(v) && withinChars(v, max);
      return isText;
    }
    case "SQLiteInteger":
      if (COUNTS[key]?.has(field)) return (v) => isInt(v) && v >= 0;
      return isInt;
    case "SQLiteBoolean":
      return (v) => typeof v === "boolean";
    case "SQLiteTextJson":
      return JSON_SHAPES[field] ?? never;
    default:
      return never;
  }
}

// Built once per table: a large import checks each rule tens of thousands of times.
const rules = new Map<ImportTableKey, FieldRule[]>();
function rulesOf(key: ImportTableKey): FieldRule[] {
  let list = rules.get(key);
  if (!list) {
    const filled = FILLED[key];
    list = Object.entries(getTableColumns(IMPORT_TABLES[key]) as Record<string, SQLiteColumn>).map(([field, column]) => ({
      field,
      required: column.notNull && !column.hasDefault && !filled?.has(field),
      notNull: column.notNull,
      check: fieldCheck(key, field, column),
    }));
    rules.set(key, list);
  }
  return list;
}

// The record fields of each table: one per column, nothing else.
const fieldsOf = new Map<ImportTableKey, string[]>();
function recordFields(key: ImportTableKey): string[] {
  let fields = fieldsOf.get(key);
  if (!fields) {
    fields = Object.keys(getTableColumns(IMPORT_TABLES[key]));
    fieldsOf.set(key, fields);
  }
  return fields;
}

/**
 * The record with only the fields its table has a column for: a key the
 * tables cannot hold would otherwise stay in memory, unlike on disk, and go
 * out again with the next export.
 */
function columnsOnly(key: ImportTableKey, record: PlainRecord): PlainRecord {
  const fields = recordFields(key);
  // A record that holds column fields only, in the columns' order (as every
  // export writes them), is taken as it is: the copy would be the same, and
  // a large import would hold its records twice.
  if (inFieldOrder(Object.keys(record), fields)) return record;
  const out: PlainRecord = {};
  for (const field of fields) if (Object.hasOwn(record, field)) out[field] = record[field];
  return out;
}

function inFieldOrder(keys: readonly string[], fields: readonly string[]): boolean {
  let f = 0;
  for (const key of keys) {
    while (f < fields.length && fields[f] !== key) f++;
    if (f === fields.length) return false;
    f++;
  }
  return true;
}

/** Whether one record can be written to its table and read by the rules. */
function validRecord(key: ImportTableKey, record: PlainRecord): boolean {
  if (record.deletedAt !== undefined && record.deletedAt !== null) return false;
  for (const rule of rulesOf(key)) {
    const value = record[rule.field];
    if (value === undefined) {
      if (rule.required) return false;
    } else if (value === null) {
      if (rule.notNull) return false;
    } else if (!rule.check(value)) {
      return false;
    }
  }
  return true;
}

function validPauseRanges(v: unknown): boolean {
  return Array.isArray(v) && v.every((r) => isPlainObject(r) && isDayKey(r.from) && (r.to === null || (isDayKey(r.to) && (r.to as string) > (r.from as string))));
}

/** Range and set checks of settings values that already have their default's kind. */
const SETTING_CHECKS: Record<string, (v: unknown) => boolean> = {
  theme: (v) => isText(v) && THEMES.has(v),
  penaltyDailyCap: (v) => isInt(v) && v >= 0,
  escrow: (v) => isPlainObject(v) && typeof v.enabled === "boolean" && typeof v.payoutPercent === "number" && v.payoutPercent >= 0 && v.payoutPercent <= 100,
  pauseRanges: validPauseRanges,
  dayStartHour: (v) => isIntIn(v, 0, 23),
  dailyNormWeight: (v) => isInt(v) && v >= 1,
  questCount: (v) => isPlainObject(v) && isInt(v.daily) && v.daily >= 0 && isInt(v.weekly) && v.weekly >= 0,
  uiScale: (v) => typeof v === "number" && v >= 0.85 && v <= 1.4,
};

function sameKind(value: unknown, model: unknown): boolean {
  if (Array.isArray(model)) return Array.isArray(value);
  if (isPlainObject(model)) return isPlainObject(value);
  return typeof value === typeof model && !isPlainObject(value) && !Array.isArray(value);
}

/**
 * The parts of a parsed import the store may take over, or null when the
 * import must be refused as a whole. A settings value of another kind than
 * its default is dropped; one of the right kind that is out of range refuses.
 */
export function pickImportData(parsed: unknown): ImportData | null {
  if (!isPlainObject(parsed) || !Object.hasOwn(parsed, "ledger")) return null;
  const out: ImportData = { tables: {} };

  for (const key of IMPORT_TABLE_KEYS) {
    if (!Object.hasOwn(parsed, key)) continue;
    const list = parsed[key];
    if (!Array.isArray(list) || list.length > IMPORT_MAX_ROWS) return null;
    // The planner always needs a sphere to put things in.
    if (key === "spheres" && list.length === 0) return null;
    const ids = new Set<string>();
    const records: PlainRecord[] = new Array(list.length);
    for (let i = 0; i < list.length; i++) {
      const item: unknown = list[i];
      if (!isPlainObject(item) || !isSyncableId(item.id) || ids.has(item.id)) return null;
      ids.add(item.id);
      if (!validRecord(key, item)) return null;
      const record = columnsOnly(key, item);
      if (key === "tasks" && record.subtasks == null) record.subtasks = [];
      records[i] = record;
    }
    out.tables[key] = records;
  }

  if (Object.hasOwn(parsed, "profile")) {
    const profile = parsed.profile;
    if (!isPlainObject(profile) || !isText(profile.name) || !isInstant(profile.createdAt)) return null;
    out.profile = { name: profile.name, createdAt: profile.createdAt as string };
  }

  if (Object.hasOwn(parsed, "settings")) {
    const settings = parsed.settings;
    if (!isPlainObject(settings)) return null;
    const taken: PlainRecord = {};
    for (const [key, model] of Object.entries(DEFAULT_SETTINGS)) {
      if (!Object.hasOwn(settings, key) || !sameKind(settings[key], model)) continue;
      const check = SETTING_CHECKS[key];
      if (check && !check(settings[key])) return null;
      taken[key] = settings[key];
    }
    out.settings = taken;
  }

  if (isLocale(parsed.locale)) out.locale = parsed.locale;
  return out;
}

/** A field of one table that names a record of another (or the same) table. */
interface Link {
  from: ImportTableKey;
  field: string;
  to: ImportTableKey;
}

// The links the planner follows to find a record's place and pay for it. A
// ledger entry's task, goal or sphere is history and may be gone; a
// redemption's reward may be deleted; a block's task or habit is freed when
// they go. None of those is checked.
const LINKS: readonly Link[] = [
  { from: "goals", field: "primarySphereId", to: "spheres" },
  { from: "goals", field: "secondarySphereIds", to: "spheres" },
  { from: "plans", field: "goalId", to: "goals" },
  { from: "stages", field: "planId", to: "plans" },
  { from: "tasks", field: "stageId", to: "stages" },
  { from: "tasks", field: "goalId", to: "goals" },
  { from: "tasks", field: "sphereId", to: "spheres" },
  { from: "tasks", field: "parentTaskId", to: "tasks" },
  { from: "habits", field: "sphereId", to: "spheres" },
  { from: "habits", field: "goalId", to: "goals" },
];

const STAGE_NOTE = "stage:";

/**
 * Whether the planner an import leaves behind (the file's tables, and the
 * kept ones for tables the file does not carry) has every link resolved:
 * checked where either end comes from the file, so a file does not answer
 * for what the device already held. Held escrow must name a stage that can
 * still release it, and every release must name the one entry it pays for,
 * each entry paid once.
 */
export function linksResolve(tables: Readonly<Record<ImportTableKey, readonly PlainRecord[]>>, fromFile: ReadonlySet<ImportTableKey>): boolean {
  const ids = new Map<ImportTableKey, Set<string>>();
  const idsOf = (key: ImportTableKey) => {
    let set = ids.get(key);
    if (!set) {
      set = new Set(tables[key].map((r) => r.id as string));
      ids.set(key, set);
    }
    return set;
  };
  for (const link of LINKS) {
    if (!fromFile.has(link.from) && !fromFile.has(link.to)) continue;
    const targets = idsOf(link.to);
    for (const record of tables[link.from]) {
      const value = record[link.field];
      if (value === null || value === undefined) continue;
      const named = Array.isArray(value) ? value : [value];
      for (const id of named) if (typeof id !== "string" || !targets.has(id)) return false;
    }
  }
  const checkLedger = fromFile.has("ledger") || fromFile.has("stages") || fromFile.has("plans") || fromFile.has("goals");
  if (checkLedger) {
    const open = stagesThatCanRelease(tables);
    const released = new Set<string>();
    const held = new Set<string>();
    for (const e of tables.ledger) {
      if (e.status === "held") {
        const note = e.note;
        if (typeof note !== "string" || !note.startsWith(STAGE_NOTE) || !open.has(note.slice(STAGE_NOTE.length))) return false;
        held.add(e.id as string);
      }
      if (e.sourceType === "escrow_release") {
        const of = e.releaseOf;
        if (typeof of !== "string" || of === "" || released.has(of)) return false;
        released.add(of);
      }
    }
    // A release replaces its held entry: with both present, the stage's close
    // would pay the same XP a second time.
    for (const id of released) if (held.has(id)) return false;
  }
  return true;
}

/**
 * The stages whose close can still release what they hold: not completed
 * (its close has released already), in a plan and goal that are not
 * archived or abandoned (archiving releases their stages' escrow at once).
 */
function stagesThatCanRelease(tables: Readonly<Record<ImportTableKey, readonly PlainRecord[]>>): Set<string> {
  const closed = (status: unknown) => status === "archived" || status === "abandoned";
  const closedGoals = new Set(tables.goals.filter((g) => closed(g.status)).map((g) => g.id));
  const closedPlans = new Set(tables.plans.filter((p) => closed(p.status) || closedGoals.has(p.goalId)).map((p) => p.id));
  return new Set(tables.stages.filter((s) => s.status !== "completed" && !closedPlans.has(s.planId)).map((s) => s.id as string));
}
