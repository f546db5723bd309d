// The schema migrations of the browser build. The desktop shell migrates its
// own database natively; in a browser the page does it here, and must end up
// with the same tables, columns and column order, so that one table mapping
// reads both. Differences from the native runner, all on purpose: no
// transaction (the engine's worker runs one statement at a time and a
// half-applied step is repaired by the column pass below), INSERT OR IGNORE
// with an ISO time as the record, "IF NOT EXISTS" on every table, and column
// steps that look before they add and run again on every open, so that a
// column lost under a recorded migration comes back.

/** What the runner needs of an open database. */
export interface MigrationDb {
  /** Runs one or more statements without parameters. */
  exec(sql: string): Promise<void>;
  /** Runs one statement and returns its rows as arrays of cells. */
  query(sql: string, params?: readonly (string | number | null)[]): Promise<unknown[][]>;
}

export const MIGRATION_0001_INITIAL = `CREATE TABLE IF NOT EXISTS \`blocks\` (
	\`id\` text PRIMARY KEY NOT NULL,
	\`start\` text NOT NULL,
	\`end\` text NOT NULL,
	\`type\` text NOT NULL,
	\`task_id\` text,
	\`habit_id\` text,
	\`title\` text,
	\`is_recurring\` integer NOT NULL,
	\`recurrence_rule\` text,
	\`xp_awarded_for\` text,
	\`created_at\` text NOT NULL,
	\`updated_at\` text NOT NULL,
	\`deleted_at\` text,
	\`synced_at\` text,
	\`dirty\` integer DEFAULT true NOT NULL,
	\`user_id\` text
);
--> statement-breakpoint
CREATE TABLE IF NOT EXISTS \`goals\` (
	\`id\` text PRIMARY KEY NOT NULL,
	\`title\` text NOT NULL,
	\`description\` text,
	\`primary_sphere_id\` text NOT NULL,
	\`secondary_sphere_ids\` text NOT NULL,
	\`difficulty\` text NOT NULL,
	\`bonus_xp\` integer NOT NULL,
	\`deadline\` text,
	\`status\` text NOT NULL,
	\`progress_mode\` text NOT NULL,
	\`manual_progress\` integer,
	\`completed_at\` text,
	\`created_at\` text NOT NULL,
	\`updated_at\` text NOT NULL,
	\`deleted_at\` text,
	\`synced_at\` text,
	\`dirty\` integer DEFAULT true NOT NULL,
	\`user_id\` text
);
--> statement-breakpoint
CREATE TABLE IF NOT EXISTS \`habits\` (
	\`id\` text PRIMARY KEY NOT NULL,
	\`title\` text NOT NULL,
	\`sphere_id\` text NOT NULL,
	\`goal_id\` text,
	\`polarity\` text NOT NULL,
	\`cadence\` text NOT NULL,
	\`xp_per_check_in\` integer NOT NULL,
	\`coin_penalty\` integer NOT NULL,
	\`current_streak\` integer NOT NULL,
	\`best_streak\` integer NOT NULL,
	\`freezes_left\` integer NOT NULL,
	\`check_ins\` text NOT NULL,
	\`is_archived\` integer NOT NULL,
	\`created_at\` text NOT NULL,
	\`updated_at\` text NOT NULL,
	\`deleted_at\` text,
	\`synced_at\` text,
	\`dirty\` integer DEFAULT true NOT NULL,
	\`user_id\` text
);
--> statement-breakpoint
CREATE TABLE IF NOT EXISTS \`ledger\` (
	\`id\` text PRIMARY KEY NOT NULL,
	\`occurred_at\` text NOT NULL,
	\`source_type\` text NOT NULL,
	\`source_id\` text NOT NULL,
	\`xp_delta\` integer NOT NULL,
	\`coin_delta\` integer NOT NULL,
	\`status\` text NOT NULL,
	\`release_of\` text,
	\`sphere_id\` text,
	\`goal_id\` text,
	\`note\` text,
	\`updated_at\` text NOT NULL,
	\`deleted_at\` text,
	\`synced_at\` text,
	\`dirty\` integer DEFAULT true NOT NULL,
	\`user_id\` text
);
--> statement-breakpoint
CREATE TABLE IF NOT EXISTS \`plans\` (
	\`id\` text PRIMARY KEY NOT NULL,
	\`title\` text NOT NULL,
	\`description\` text,
	\`goal_id\` text NOT NULL,
	\`deadline\` text,
	\`bonus_xp\` integer NOT NULL,
	\`status\` text NOT NULL,
	\`created_at\` text NOT NULL,
	\`updated_at\` text NOT NULL,
	\`deleted_at\` text,
	\`synced_at\` text,
	\`dirty\` integer DEFAULT true NOT NULL,
	\`user_id\` text
);
--> statement-breakpoint
CREATE TABLE IF NOT EXISTS \`profile\` (
	\`id\` text PRIMARY KEY NOT NULL,
	\`name\` text NOT NULL,
	\`created_at\` text NOT NULL,
	\`updated_at\` text NOT NULL,
	\`deleted_at\` text,
	\`synced_at\` text,
	\`dirty\` integer DEFAULT true NOT NULL,
	\`user_id\` text
);
--> statement-breakpoint
CREATE TABLE IF NOT EXISTS \`quests\` (
	\`id\` text PRIMARY KEY NOT NULL,
	\`scope\` text NOT NULL,
	\`title\` text NOT NULL,
	\`kind\` text NOT NULL,
	\`target\` integer NOT NULL,
	\`bonus_xp\` integer NOT NULL,
	\`bonus_coins\` integer NOT NULL,
	\`status\` text NOT NULL,
	\`period_start\` text NOT NULL,
	\`period_end\` text NOT NULL,
	\`reward_claimed\` integer NOT NULL,
	\`created_at\` text NOT NULL,
	\`updated_at\` text NOT NULL,
	\`deleted_at\` text,
	\`synced_at\` text,
	\`dirty\` integer DEFAULT true NOT NULL,
	\`user_id\` text
);
--> statement-breakpoint
CREATE TABLE IF NOT EXISTS \`redemptions\` (
	\`id\` text PRIMARY KEY NOT NULL,
	\`reward_id\` text NOT NULL,
	\`reward_title\` text NOT NULL,
	\`category\` text NOT NULL,
	\`coins_spent\` integer NOT NULL,
	\`xp_earned\` integer NOT NULL,
	\`occurred_at\` text NOT NULL,
	\`updated_at\` text NOT NULL,
	\`deleted_at\` text,
	\`synced_at\` text,
	\`dirty\` integer DEFAULT true NOT NULL,
	\`user_id\` text
);
--> statement-breakpoint
CREATE TABLE IF NOT EXISTS \`rewards\` (
	\`id\` text PRIMARY KEY NOT NULL,
	\`title\` text NOT NULL,
	\`category\` text NOT NULL,
	\`cost\` integer NOT NULL,
	\`icon\` text NOT NULL,
	\`is_repeatable\` integer NOT NULL,
	\`times_redeemed\` integer NOT NULL,
	\`created_at\` text NOT NULL,
	\`updated_at\` text NOT NULL,
	\`deleted_at\` text,
	\`synced_at\` text,
	\`dirty\` integer DEFAULT true NOT NULL,
	\`user_id\` text
);
--> statement-breakpoint
CREATE TABLE IF NOT EXISTS \`routines\` (
	\`id\` text PRIMARY KEY NOT NULL,
	\`title\` text NOT NULL,
	\`blocks\` text NOT NULL,
	\`created_at\` text NOT NULL,
	\`updated_at\` text NOT NULL,
	\`deleted_at\` text,
	\`synced_at\` text,
	\`dirty\` integer DEFAULT true NOT NULL,
	\`user_id\` text
);
--> statement-breakpoint
CREATE TABLE IF NOT EXISTS \`settings\` (
	\`id\` text PRIMARY KEY NOT NULL,
	\`theme\` text NOT NULL,
	\`penalties_enabled\` integer NOT NULL,
	\`penalty_daily_cap\` integer NOT NULL,
	\`hardcore_balance\` integer NOT NULL,
	\`escrow\` text NOT NULL,
	\`quality_prompt_enabled\` integer NOT NULL,
	\`pause_mode\` integer NOT NULL,
	\`day_start_hour\` integer NOT NULL,
	\`daily_norm_weight\` integer NOT NULL,
	\`quest_count\` text NOT NULL,
	\`updated_at\` text NOT NULL,
	\`deleted_at\` text,
	\`synced_at\` text,
	\`dirty\` integer DEFAULT true NOT NULL,
	\`user_id\` text
);
--> statement-breakpoint
CREATE TABLE IF NOT EXISTS \`spheres\` (
	\`id\` text PRIMARY KEY NOT NULL,
	\`name\` text NOT NULL,
	\`color_key\` text NOT NULL,
	\`icon\` text NOT NULL,
	\`description\` text,
	\`is_archived\` integer NOT NULL,
	\`sort_order\` integer NOT NULL,
	\`created_at\` text NOT NULL,
	\`updated_at\` text NOT NULL,
	\`deleted_at\` text,
	\`synced_at\` text,
	\`dirty\` integer DEFAULT true NOT NULL,
	\`user_id\` text
);
--> statement-breakpoint
CREATE TABLE IF NOT EXISTS \`stages\` (
	\`id\` text PRIMARY KEY NOT NULL,
	\`title\` text NOT NULL,
	\`plan_id\` text NOT NULL,
	\`sort_order\` integer NOT NULL,
	\`deadline\` text,
	\`bonus_xp\` integer NOT NULL,
	\`status\` text NOT NULL,
	\`gating\` text NOT NULL,
	\`created_at\` text NOT NULL,
	\`updated_at\` text NOT NULL,
	\`deleted_at\` text,
	\`synced_at\` text,
	\`dirty\` integer DEFAULT true NOT NULL,
	\`user_id\` text
);
--> statement-breakpoint
CREATE TABLE IF NOT EXISTS \`tasks\` (
	\`id\` text PRIMARY KEY NOT NULL,
	\`title\` text NOT NULL,
	\`notes\` text,
	\`kind\` text NOT NULL,
	\`stage_id\` text,
	\`goal_id\` text,
	\`sphere_id\` text,
	\`difficulty\` text NOT NULL,
	\`xp\` integer NOT NULL,
	\`deadline\` text,
	\`scheduled_start\` text,
	\`estimated_minutes\` integer,
	\`priority\` text,
	\`status\` text NOT NULL,
	\`completed_at\` text,
	\`actual_minutes\` integer,
	\`quality\` text,
	\`subtasks\` text NOT NULL,
	\`recurrence_rule\` text,
	\`last_occurrence_at\` text,
	\`target_count\` integer,
	\`window_start\` text,
	\`window_end\` text,
	\`streak_mode\` text,
	\`current_count\` integer NOT NULL,
	\`check_ins\` text NOT NULL,
	\`created_at\` text NOT NULL,
	\`updated_at\` text NOT NULL,
	\`deleted_at\` text,
	\`synced_at\` text,
	\`dirty\` integer DEFAULT true NOT NULL,
	\`user_id\` text
);`;

export const MIGRATION_0003_SYNC_STATE = `CREATE TABLE IF NOT EXISTS \`sync_state\` (
	\`key\` text PRIMARY KEY NOT NULL,
	\`value\` text NOT NULL
);`;

export const MIGRATION_0004_AGENT = `CREATE TABLE IF NOT EXISTS \`agent_state\` (
	\`key\` text PRIMARY KEY NOT NULL,
	\`value\` text NOT NULL
);
CREATE TABLE IF NOT EXISTS \`agent_conversations\` (
	\`id\` text PRIMARY KEY NOT NULL,
	\`title\` text NOT NULL,
	\`created_at\` text NOT NULL,
	\`updated_at\` text NOT NULL
);
CREATE TABLE IF NOT EXISTS \`agent_messages\` (
	\`id\` text PRIMARY KEY NOT NULL,
	\`conversation_id\` text NOT NULL,
	\`role\` text NOT NULL,
	\`content\` text,
	\`tool_calls\` text,
	\`tool_call_id\` text,
	\`created_at\` text NOT NULL
);
CREATE INDEX IF NOT EXISTS \`agent_messages_conversation_idx\` ON \`agent_messages\` (\`conversation_id\`,\`created_at\`);`;

export const MIGRATION_0006_GOOGLE_CALENDAR = `CREATE TABLE IF NOT EXISTS \`google_calendar_state\` (
	\`key\` text PRIMARY KEY NOT NULL,
	\`value\` text NOT NULL
);`;

export const MIGRATION_0008_CALENDARS = `CREATE TABLE IF NOT EXISTS \`calendars\` (
	\`id\` text PRIMARY KEY NOT NULL,
	\`name\` text NOT NULL,
	\`color_key\` text NOT NULL,
	\`google_calendar_id\` text NOT NULL,
	\`created_at\` text NOT NULL,
	\`updated_at\` text NOT NULL,
	\`deleted_at\` text,
	\`synced_at\` text,
	\`dirty\` integer DEFAULT true NOT NULL,
	\`user_id\` text
);`;

export const MIGRATION_0012_GOOGLE_LINKS = `CREATE TABLE IF NOT EXISTS \`google_links\` (
	\`id\` text PRIMARY KEY NOT NULL,
	\`google_email\` text NOT NULL,
	\`client\` text NOT NULL,
	\`refresh_token\` text NOT NULL,
	\`created_at\` text NOT NULL,
	\`updated_at\` text NOT NULL,
	\`deleted_at\` text,
	\`synced_at\` text,
	\`dirty\` integer DEFAULT true NOT NULL,
	\`user_id\` text
);`;

type ColumnStep = { table: string; column: string; type: string }[];

const col = (table: string, column: string, type = "text") => ({ table, column, type });

const COLUMNS_0002: ColumnStep = [col("habits", "description"), col("stages", "description")];
const COLUMNS_0005: ColumnStep = [col("tasks", "parent_task_id")];
const COLUMNS_0007: ColumnStep = [col("blocks", "google_event_id"), col("blocks", "google_updated_at")];
const COLUMNS_0008: ColumnStep = [col("blocks", "calendar_id")];
const COLUMNS_0009: ColumnStep = [col("settings", "pause_ranges", "text DEFAULT '[]' NOT NULL")];
const COLUMNS_0010: ColumnStep = [col("blocks", "time_zone"), col("blocks", "all_day", "integer"), col("blocks", "series_id"), col("blocks", "original_start")];
const COLUMNS_0011: ColumnStep = [col("blocks", "imported_from_google", "integer")];

/** Statements of a migration text, split at its breakpoint lines. */
async function execText(db: MigrationDb, text: string): Promise<void> {
  for (const part of text.split("--> statement-breakpoint")) {
    if (part.trim()) await db.exec(part);
  }
}

async function hasColumn(db: MigrationDb, table: string, column: string): Promise<boolean> {
  // table_info's second cell is the column name; the table names here are our own constants.
  const rows = await db.query(`PRAGMA table_info(\`${table}\`);`);
  return rows.some((row) => row[1] === column);
}

async function addMissing(db: MigrationDb, step: ColumnStep): Promise<void> {
  for (const { table, column, type } of step) {
    if (!(await hasColumn(db, table, column))) await db.exec(`ALTER TABLE \`${table}\` ADD \`${column}\` ${type};`);
  }
}

type Migration = { name: string; run: (db: MigrationDb) => Promise<void> };

export const WEB_MIGRATIONS: readonly Migration[] = [
  { name: "0001_initial", run: (db) => execText(db, MIGRATION_0001_INITIAL) },
  { name: "0002_descriptions", run: (db) => addMissing(db, COLUMNS_0002) },
  { name: "0003_sync_state", run: (db) => execText(db, MIGRATION_0003_SYNC_STATE) },
  { name: "0004_agent", run: (db) => execText(db, MIGRATION_0004_AGENT) },
  { name: "0005_subtasks", run: (db) => addMissing(db, COLUMNS_0005) },
  { name: "0006_google_calendar", run: (db) => execText(db, MIGRATION_0006_GOOGLE_CALENDAR) },
  { name: "0007_block_google_columns", run: (db) => addMissing(db, COLUMNS_0007) },
  {
    name: "0008_calendars",
    run: async (db) => {
      await execText(db, MIGRATION_0008_CALENDARS);
      await addMissing(db, COLUMNS_0008);
    },
  },
  { name: "0009_pause_ranges", run: (db) => addMissing(db, COLUMNS_0009) },
  { name: "0010_block_series", run: (db) => addMissing(db, COLUMNS_0010) },
  { name: "0011_block_google_import", run: (db) => addMissing(db, COLUMNS_0011) },
  { name: "0012_google_links", run: (db) => execText(db, MIGRATION_0012_GOOGLE_LINKS) },
];

/** The column steps, run again on every open whatever the record says. */
const COLUMN_PASS: readonly ColumnStep[] = [COLUMNS_0002, COLUMNS_0005, COLUMNS_0007, COLUMNS_0008, COLUMNS_0009, COLUMNS_0010, COLUMNS_0011];

/**
 * Brings the browser database's schema up to date. A failing statement
 * stops the run with that error; its migration stays unrecorded.
 */
export async function runWebMigrations(db: MigrationDb, now: () => Date = () => new Date()): Promise<void> {
  await db.exec("CREATE TABLE IF NOT EXISTS __morvanith_migrations (name TEXT PRIMARY KEY, applied_at TEXT NOT NULL);");
  const applied = new Set((await db.query("SELECT name FROM __morvanith_migrations;")).map((row) => row[0]));
  for (const migration of WEB_MIGRATIONS) {
    if (applied.has(migration.name)) continue;
    await migration.run(db);
    await db.query("INSERT OR IGNORE INTO __morvanith_migrations (name, applied_at) VALUES (?, ?);", [migration.name, now().toISOString()]);
  }
  for (const step of COLUMN_PASS) await addMissing(db, step);
}
