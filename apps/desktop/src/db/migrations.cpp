// The twelve schema migrations, in the order they are applied. The texts
// are fixed: a database records each name once it is applied, so a text
// must never change after release; new schema goes into a new migration.
// Two checks hold that: the names must rise by one (checked while
// compiling), and every released text must still have its released SHA-256
// (checked before any database is opened).
#include "db/migrations.h"

#include <openssl/evp.h>

#include <cstdio>

namespace morvanith::db {
namespace {

// Array position is the order of application, and each text is hashed as it stands, so changing
// even a tab or an SQL comment inside a raw string alters its SHA-256. A table's shape can be the
// sum of several entries: `blocks` starts in 0001 and gains columns in 0007, 0008, 0010 and 0011.
// SQLite has no IF NOT EXISTS for added columns, and a second run would fail on the duplicate, so
// those entries rely on being applied once. A NOT NULL column added to an existing table needs a
// default, hence '[]' in 0009.
constexpr Migration kMigrations[] = {
    {"0001_initial", R"sql(CREATE TABLE `blocks` (
	`id` text PRIMARY KEY NOT NULL,
	`start` text NOT NULL,
	`end` text NOT NULL,
	`type` text NOT NULL,
	`task_id` text,
	`habit_id` text,
	`title` text,
	`is_recurring` integer NOT NULL,
	`recurrence_rule` text,
	`xp_awarded_for` text,
	`created_at` text NOT NULL,
	`updated_at` text NOT NULL,
	`deleted_at` text,
	`synced_at` text,
	`dirty` integer DEFAULT true NOT NULL,
	`user_id` text
);
--> statement-breakpoint
CREATE TABLE `goals` (
	`id` text PRIMARY KEY NOT NULL,
	`title` text NOT NULL,
	`description` text,
	`primary_sphere_id` text NOT NULL,
	`secondary_sphere_ids` text NOT NULL,
	`difficulty` text NOT NULL,
	`bonus_xp` integer NOT NULL,
	`deadline` text,
	`status` text NOT NULL,
	`progress_mode` text NOT NULL,
	`manual_progress` integer,
	`completed_at` text,
	`created_at` text NOT NULL,
	`updated_at` text NOT NULL,
	`deleted_at` text,
	`synced_at` text,
	`dirty` integer DEFAULT true NOT NULL,
	`user_id` text
);
--> statement-breakpoint
CREATE TABLE `habits` (
	`id` text PRIMARY KEY NOT NULL,
	`title` text NOT NULL,
	`sphere_id` text NOT NULL,
	`goal_id` text,
	`polarity` text NOT NULL,
	`cadence` text NOT NULL,
	`xp_per_check_in` integer NOT NULL,
	`coin_penalty` integer NOT NULL,
	`current_streak` integer NOT NULL,
	`best_streak` integer NOT NULL,
	`freezes_left` integer NOT NULL,
	`check_ins` text NOT NULL,
	`is_archived` integer NOT NULL,
	`created_at` text NOT NULL,
	`updated_at` text NOT NULL,
	`deleted_at` text,
	`synced_at` text,
	`dirty` integer DEFAULT true NOT NULL,
	`user_id` text
);
--> statement-breakpoint
CREATE TABLE `ledger` (
	`id` text PRIMARY KEY NOT NULL,
	`occurred_at` text NOT NULL,
	`source_type` text NOT NULL,
	`source_id` text NOT NULL,
	`xp_delta` integer NOT NULL,
	`coin_delta` integer NOT NULL,
	`status` text NOT NULL,
	`release_of` text,
	`sphere_id` text,
	`goal_id` text,
	`note` text,
	`updated_at` text NOT NULL,
	`deleted_at` text,
	`synced_at` text,
	`dirty` integer DEFAULT true NOT NULL,
	`user_id` text
);
--> statement-breakpoint
CREATE TABLE `plans` (
	`id` text PRIMARY KEY NOT NULL,
	`title` text NOT NULL,
	`description` text,
	`goal_id` text NOT NULL,
	`deadline` text,
	`bonus_xp` integer NOT NULL,
	`status` text NOT NULL,
	`created_at` text NOT NULL,
	`updated_at` text NOT NULL,
	`deleted_at` text,
	`synced_at` text,
	`dirty` integer DEFAULT true NOT NULL,
	`user_id` text
);
--> statement-breakpoint
CREATE TABLE `profile` (
	`id` text PRIMARY KEY NOT NULL,
	`name` text NOT NULL,
	`created_at` text NOT NULL,
	`updated_at` text NOT NULL,
	`deleted_at` text,
	`synced_at` text,
	`dirty` integer DEFAULT true NOT NULL,
	`user_id` text
);
--> statement-breakpoint
CREATE TABLE `quests` (
	`id` text PRIMARY KEY NOT NULL,
	`scope` text NOT NULL,
	`title` text NOT NULL,
	`kind` text NOT NULL,
	`target` integer NOT NULL,
	`bonus_xp` integer NOT NULL,
	`bonus_coins` integer NOT NULL,
	`status` text NOT NULL,
	`period_start` text NOT NULL,
	`period_end` text NOT NULL,
	`reward_claimed` integer NOT NULL,
	`created_at` text NOT NULL,
	`updated_at` text NOT NULL,
	`deleted_at` text,
	`synced_at` text,
	`dirty` integer DEFAULT true NOT NULL,
	`user_id` text
);
--> statement-breakpoint
CREATE TABLE `redemptions` (
	`id` text PRIMARY KEY NOT NULL,
	`reward_id` text NOT NULL,
	`reward_title` text NOT NULL,
	`category` text NOT NULL,
	`coins_spent` integer NOT NULL,
	`xp_earned` integer NOT NULL,
	`occurred_at` text NOT NULL,
	`updated_at` text NOT NULL,
	`deleted_at` text,
	`synced_at` text,
	`dirty` integer DEFAULT true NOT NULL,
	`user_id` text
);
--> statement-breakpoint
CREATE TABLE `rewards` (
	`id` text PRIMARY KEY NOT NULL,
	`title` text NOT NULL,
	`category` text NOT NULL,
	`cost` integer NOT NULL,
	`icon` text NOT NULL,
	`is_repeatable` integer NOT NULL,
	`times_redeemed` integer NOT NULL,
	`created_at` text NOT NULL,
	`updated_at` text NOT NULL,
	`deleted_at` text,
	`synced_at` text,
	`dirty` integer DEFAULT true NOT NULL,
	`user_id` text
);
--> statement-breakpoint
CREATE TABLE `routines` (
	`id` text PRIMARY KEY NOT NULL,
	`title` text NOT NULL,
	`blocks` text NOT NULL,
	`created_at` text NOT NULL,
	`updated_at` text NOT NULL,
	`deleted_at` text,
	`synced_at` text,
	`dirty` integer DEFAULT true NOT NULL,
	`user_id` text
);
--> statement-breakpoint
CREATE TABLE `settings` (
	`id` text PRIMARY KEY NOT NULL,
	`theme` text NOT NULL,
	`penalties_enabled` integer NOT NULL,
	`penalty_daily_cap` integer NOT NULL,
	`hardcore_balance` integer NOT NULL,
	`escrow` text NOT NULL,
	`quality_prompt_enabled` integer NOT NULL,
	`pause_mode` integer NOT NULL,
	`day_start_hour` integer NOT NULL,
	`daily_norm_weight` integer NOT NULL,
	`quest_count` text NOT NULL,
	`updated_at` text NOT NULL,
	`deleted_at` text,
	`synced_at` text,
	`dirty` integer DEFAULT true NOT NULL,
	`user_id` text
);
--> statement-breakpoint
CREATE TABLE `spheres` (
	`id` text PRIMARY KEY NOT NULL,
	`name` text NOT NULL,
	`color_key` text NOT NULL,
	`icon` text NOT NULL,
	`description` text,
	`is_archived` integer NOT NULL,
	`sort_order` integer NOT NULL,
	`created_at` text NOT NULL,
	`updated_at` text NOT NULL,
	`deleted_at` text,
	`synced_at` text,
	`dirty` integer DEFAULT true NOT NULL,
	`user_id` text
);
--> statement-breakpoint
CREATE TABLE `stages` (
	`id` text PRIMARY KEY NOT NULL,
	`title` text NOT NULL,
	`plan_id` text NOT NULL,
	`sort_order` integer NOT NULL,
	`deadline` text,
	`bonus_xp` integer NOT NULL,
	`status` text NOT NULL,
	`gating` text NOT NULL,
	`created_at` text NOT NULL,
	`updated_at` text NOT NULL,
	`deleted_at` text,
	`synced_at` text,
	`dirty` integer DEFAULT true NOT NULL,
	`user_id` text
);
--> statement-breakpoint
CREATE TABLE `tasks` (
	`id` text PRIMARY KEY NOT NULL,
	`title` text NOT NULL,
	`notes` text,
	`kind` text NOT NULL,
	`stage_id` text,
	`goal_id` text,
	`sphere_id` text,
	`difficulty` text NOT NULL,
	`xp` integer NOT NULL,
	`deadline` text,
	`scheduled_start` text,
	`estimated_minutes` integer,
	`priority` text,
	`status` text NOT NULL,
	`completed_at` text,
	`actual_minutes` integer,
	`quality` text,
	`subtasks` text NOT NULL,
	`recurrence_rule` text,
	`last_occurrence_at` text,
	`target_count` integer,
	`window_start` text,
	`window_end` text,
	`streak_mode` text,
	`current_count` integer NOT NULL,
	`check_ins` text NOT NULL,
	`created_at` text NOT NULL,
	`updated_at` text NOT NULL,
	`deleted_at` text,
	`synced_at` text,
	`dirty` integer DEFAULT true NOT NULL,
	`user_id` text
);)sql"},
    {"0002_descriptions", R"sql(-- Free-text descriptions for habits and stages.
ALTER TABLE `habits` ADD `description` text;
ALTER TABLE `stages` ADD `description` text;)sql"},
    {"0003_sync_state", R"sql(-- Local bookkeeping of the sync engine and once-keys; never synced.
CREATE TABLE IF NOT EXISTS `sync_state` (
	`key` text PRIMARY KEY NOT NULL,
	`value` text NOT NULL
);)sql"},
    {"0004_agent", R"sql(-- The chat agent's local state and conversations; never synced.
CREATE TABLE IF NOT EXISTS `agent_state` (
	`key` text PRIMARY KEY NOT NULL,
	`value` text NOT NULL
);
CREATE TABLE IF NOT EXISTS `agent_conversations` (
	`id` text PRIMARY KEY NOT NULL,
	`title` text NOT NULL,
	`created_at` text NOT NULL,
	`updated_at` text NOT NULL
);
CREATE TABLE IF NOT EXISTS `agent_messages` (
	`id` text PRIMARY KEY NOT NULL,
	`conversation_id` text NOT NULL,
	`role` text NOT NULL,
	`content` text,
	`tool_calls` text,
	`tool_call_id` text,
	`created_at` text NOT NULL
);
CREATE INDEX IF NOT EXISTS `agent_messages_conversation_idx` ON `agent_messages` (`conversation_id`,`created_at`);)sql"},
    {"0005_subtasks", R"sql(-- A subtask is a task whose parent_task_id points at another task;
-- nothing else distinguishes a subtask.
ALTER TABLE `tasks` ADD `parent_task_id` text;)sql"},
    {"0006_google_calendar", R"sql(-- Local state of the Google Calendar connection; never synced.
CREATE TABLE IF NOT EXISTS `google_calendar_state` (
	`key` text PRIMARY KEY NOT NULL,
	`value` text NOT NULL
);)sql"},
    {"0007_block_google_columns", R"sql(-- google_event_id ties a block to the Google Calendar event created for it;
-- google_updated_at is when this device last pushed the block, so that a
-- later push can skip a block unchanged since.
ALTER TABLE `blocks` ADD `google_event_id` text;
ALTER TABLE `blocks` ADD `google_updated_at` text;)sql"},
    {"0008_calendars", R"sql(-- The local mirror of a Google calendar the user connected or created from
-- the application. blocks.calendar_id routes a block to one; null means the
-- block is not synced to Google.
CREATE TABLE IF NOT EXISTS `calendars` (
	`id` text PRIMARY KEY NOT NULL,
	`name` text NOT NULL,
	`color_key` text NOT NULL,
	`google_calendar_id` text NOT NULL,
	`created_at` text NOT NULL,
	`updated_at` text NOT NULL,
	`deleted_at` text,
	`synced_at` text,
	`dirty` integer DEFAULT true NOT NULL,
	`user_id` text
);
ALTER TABLE `blocks` ADD `calendar_id` text;)sql"},
    {"0009_pause_ranges", R"sql(-- The days that pause mode covered, so that a streak can skip them long
-- after the pause is over (JSON list, empty by default).
ALTER TABLE `settings` ADD `pause_ranges` text DEFAULT '[]' NOT NULL;)sql"},
    {"0010_block_series", R"sql(-- A recurring series' time zone, the all-day flag, and an exception row's
-- link to the occurrence of its series that it replaces.
ALTER TABLE `blocks` ADD `time_zone` text;
ALTER TABLE `blocks` ADD `all_day` integer;
ALTER TABLE `blocks` ADD `series_id` text;
ALTER TABLE `blocks` ADD `original_start` text;)sql"},
    {"0011_block_google_import", R"sql(-- Marks a block that a pull from Google Calendar created, so that
-- disconnecting can drop the imported copies and keep the blocks made here.
ALTER TABLE `blocks` ADD `imported_from_google` integer;)sql"},
    {"0012_google_links", R"sql(-- The account's Google Calendar connection (one row, id 'google'), synced
-- end-to-end encrypted like every other synced table.
CREATE TABLE IF NOT EXISTS `google_links` (
	`id` text PRIMARY KEY NOT NULL,
	`google_email` text NOT NULL,
	`client` text NOT NULL,
	`refresh_token` text NOT NULL,
	`created_at` text NOT NULL,
	`updated_at` text NOT NULL,
	`deleted_at` text,
	`synced_at` text,
	`dirty` integer DEFAULT true NOT NULL,
	`user_id` text
);)sql"},
};

// "NNNN_name": four digits equal to the position counted from 1, an
// underscore, then lower-case letters, digits and underscores.
constexpr bool name_has_number(const char* name, int number) {
  // Builds the number digit by digit: for "0012_google_links" the value goes 0, 0, 1, 12. The
  // function is constexpr so that the static_assert below can use it, and check_migrations calls
  // it again at run time.
  int value = 0;
  for (int i = 0; i < 4; ++i) {
    // The terminating zero is not a digit either, so a short name returns here before anything
    // past its end is read: "00" stops at i = 2.
    if (name[i] < '0' || name[i] > '9') return false;
    value = value * 10 + (name[i] - '0');
  }
  // The tests run left to right, and that keeps the reads in bounds: name[5] is looked at only
  // once name[4] is known to be an underscore and not the end of the string. Both "0003" and
  // "0003_" fail, as something must follow the underscore. With four digits the scheme reaches
  // 9999 at most.
  if (value != number || name[4] != '_' || name[5] == '\0') return false;
  // Starts just after the underscore and runs to the terminating zero. "0007_Block" fails at the
  // capital B, and a hyphen or a space fails in the same way.
  for (const char* c = name + 5; *c; ++c) {
    if (!((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '_')) return false;
  }
  return true;
}

// Comparing each name with its own position rules out gaps, duplicates and swapped entries in one
// pass. A second "0005_..." in sixth place, for example, has value 5 where 6 is expected.
constexpr bool names_rise_by_one() {
  int number = 1;
  for (const auto& m : kMigrations) {
    // The postfix increment passes the current number and then advances it, so the first entry is
    // compared with 1 and the twelfth with 12.
    if (!name_has_number(m.name, number++)) return false;
  }
  return true;
}
// Covers the names in kMigrations only. The texts cannot be checked here, because the OpenSSL
// digest is not available while compiling; their hashes are compared in check_migrations.
static_assert(names_rise_by_one(), "migration names must be 0001_..., 0002_..., each one above the one before");

// The SHA-256 of every migration text as released. A released text never
// changes; a new migration is added here in the release that ships it.
constexpr ReleasedMigration kReleased[] = {
    {"0001_initial", "4601e7d7ec60a636638a98bd362a58933193ec76bfcfece9eff82ee3abfdac9e"},
    {"0002_descriptions", "06cb8855682d09770882ce990b54dc96def0833534883e47315974d3369e74c7"},
    {"0003_sync_state", "b55342356ab07af017a4eb002d3eb93726fbb3a5d40d959f47f6cb62055d935e"},
    {"0004_agent", "85d2dc32968d3598a031d9ac9305d6668ff04fdfd9233b7854e1325c37d21db1"},
    {"0005_subtasks", "7aef51b2f1985a6cb5b9dd3c24e8043df3b06a488977c10b006e9629724a113e"},
    {"0006_google_calendar", "a28b438ee3baac3a8954891fa83ae99216acb2ed10b79e5898741cc0bc41fe2e"},
    {"0007_block_google_columns", "60219b3013adc1b3c7576ab35d2da9ef061aefbdb0b2fc1030e5257a62e3a6bf"},
    {"0008_calendars", "8f8fb573610b03e70040ffbef6004ea1624d7721ad5347f1b25464de813098bd"},
    {"0009_pause_ranges", "273ad1afee66272cc7ba810952d75b5e209faf4c8e9217f28019ee7c23854555"},
    {"0010_block_series", "a941bfb88ae0a0ff3b76b533cd96601e5115662e41c00a2ae56d6fe3ee8d26c6"},
    {"0011_block_google_import", "3daa56111f1eeb083aa8a5bee951dbd7b28993d716ed62f0573c323730f467b1"},
    {"0012_google_links", "4c54aba933399ebceb3cd03ee3c284071a20f47286715dce9bfadb95cbf21560"},
};

}  // namespace

// Copies the table into a vector on the first call, in the same order. The static is initialised
// once, even with several threads calling, and the returned reference stays good until the
// program's statics are destroyed. The vector is the form check_migrations takes, so that function
// can be given this list or any other.
const std::vector<Migration>& migrations() {
  static const std::vector<Migration> list(std::begin(kMigrations), std::end(kMigrations));
  return list;
}

// Built in the same way as the list above. Its order matters just as much: check_migrations pairs
// the two lists by index and does not look names up, so a new hash belongs at the same position as
// its migration.
const std::vector<ReleasedMigration>& released_migrations() {
  static const std::vector<ReleasedMigration> list(std::begin(kReleased), std::end(kReleased));
  return list;
}

// Hashes exactly text.size() bytes, with no terminator and no change to line ends or blanks. The
// 32-byte digest comes back as 64 lower-case hex digits, the form in which kReleased holds its
// values; the two are compared as plain strings, so an upper-case entry there would not match.
std::string sha256_hex(const std::string& text) {
  // EVP_MAX_MD_SIZE has room for any digest OpenSSL offers. SHA-256 fills only the first 32 bytes,
  // and `len` tells the loop below how many to print.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), digest, &len, EVP_sha256(), nullptr);
  std::string hex;
  // Two hex digits and the terminating zero that snprintf writes.
  char buf[3];
  for (unsigned int i = 0; i < len; ++i) {
    // The padding in %02x keeps a leading zero: the byte 6 becomes "06", as at the start of the
    // hash for 0002_descriptions. Without it the text would come out shorter and would not match.
    std::snprintf(buf, sizeof buf, "%02x", digest[i]);
    hex += buf;
  }
  return hex;
}

// Checks the names first and the released texts second, and returns the first problem found as an
// error text naming the migration concerned. It only reads its two arguments and touches no
// database, so it can run before one is opened.
Status check_migrations(const std::vector<Migration>& list, const std::vector<ReleasedMigration>& released) {
  for (size_t i = 0; i < list.size(); ++i) {
    // Positions count from 0 and names from 1, hence i + 1: the entry at index 4 must be 0005. The
    // compile-time check covers only the built-in table, whereas this one covers whatever list was
    // passed in.
    if (!name_has_number(list[i].name, static_cast<int>(i + 1)))
      return Error{std::string("migration list is out of order: \"") + list[i].name + "\" stands at place " +
                   std::to_string(i + 1) + "; names must rise by one from 0001"};
  }
  // Stops at the end of the shorter list, so a migration that has no released hash yet gets the
  // name check alone. With thirteen migrations and twelve hashes, the thirteenth is not compared
  // with anything here.
  for (size_t i = 0; i < list.size() && i < released.size(); ++i) {
    // Catches a rename that keeps the number. If "0005_subtasks" became "0005_parents" it would
    // still pass the first loop, but it differs from the released name here. Making a std::string
    // compares the characters and not two pointers.
    if (std::string(list[i].name) != released[i].name)
      return Error{std::string("migration ") + released[i].name + " was released under that name, but place " +
                   std::to_string(i + 1) + " now holds " + list[i].name + "; a released migration never changes"};
    // Reached only when the names agree, so a mismatch means that the text itself differs from the
    // released one, be it by a single character in an SQL comment.
    if (sha256_hex(list[i].sql) != released[i].sha256)
      return Error{std::string("migration ") + list[i].name +
                   " is not the text that was released (its SHA-256 differs); refusing to open the database. A "
                   "released migration never changes: put the change into a new migration"};
  }
  // Every name fits its place, and each text that has a released hash matches it. An empty
  // migration list also ends here, as neither loop runs.
  return ok_status();
}

}  // namespace morvanith::db
