// The physical schema after all twelve migrations, table by table, read
// back with PRAGMA table_info: name, declared type, not-null, default and
// primary key, in stored order.
#include "support.h"

#include <map>
#include <set>
#include <vector>

namespace morvanith::db::testing {
namespace {

// "name type [pk] [nn] [default=X]"; "SYNC" stands for the five sync columns.
using ColumnLines = std::vector<std::string>;

// Turns the short column lines into rows of the shape the table_info query below selects, so both
// sides can be compared as plain JSON. For example, "dirty integer nn default=true" becomes
// ["dirty", "INTEGER", 1, "true", 0].
json expected_columns(const ColumnLines& column_lines) {
  json out = json::array();
  // Words are split at white space, so name and type must come first as one word each, and a
  // default written here cannot contain a blank.
  auto add = [&](const std::string& line) {
    std::istringstream in(line);
    std::string name, type, word;
    in >> name >> type;
    // A primary key line counts as not-null too: "id text pk" sets both flags. In an ordinary
    // SQLite table a text key is reported as not-null only when it is declared so, hence a key
    // without NOT NULL would fail the comparison.
    bool pk = false, nn = false;
    json dflt = nullptr;
    while (in >> word) {
      if (word == "pk")
        pk = nn = true;
      else if (word == "nn")
        nn = true;
      else if (word.rfind("default=", 0) == 0)
        dflt = word.substr(8);
    }
    // table_info: cid is left out; name, type, notnull, dflt_value, pk
    // The engine reports declared types in upper case.
    for (auto& ch : type) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // The flags are written as 1 and 0 because the engine returns integers, and a JSON boolean
    // does not compare equal to a number. The pk value is the column's place in the key, so 1 fits
    // single-column keys; the second column of a composite key would read 2.
    out.push_back(json::array({name, type, nn ? 1 : 0, dflt, pk ? 1 : 0}));
  };
  for (const auto& line : column_lines) {
    // The group is expanded where it stands, since position is part of the comparison. In settings
    // the five columns fall between quest_count and pause_ranges, so moving SYNC to the end of
    // that list would break the match.
    if (line == "SYNC") {
      for (const char* s :
           {"updated_at text nn", "deleted_at text", "synced_at text", "dirty integer nn default=true", "user_id text"})
        add(s);
    } else {
      add(line);
    }
  }
  return out;
}

// Built on the first call and then shared by reference. The map keeps one entry per table name, so
// a table listed twice would leave the size one short. A new table needs an entry here and higher
// totals in the two tests that count.
const std::map<std::string, ColumnLines>& schema() {
  static const std::map<std::string, ColumnLines> tables = {
      {"blocks",
       {"id text pk",           "start text nn",          "end text nn",         "type text nn",
        "task_id text",         "habit_id text",          "title text",          "is_recurring integer nn",
        "recurrence_rule text", "xp_awarded_for text",    "created_at text nn",  "SYNC",
        "google_event_id text", "google_updated_at text", "calendar_id text",    "time_zone text",
        "all_day integer",      "series_id text",         "original_start text", "imported_from_google integer"}},
      {"goals",
       {"id text pk", "title text nn", "description text", "primary_sphere_id text nn", "secondary_sphere_ids text nn",
        "difficulty text nn", "bonus_xp integer nn", "deadline text", "status text nn", "progress_mode text nn",
        "manual_progress integer", "completed_at text", "created_at text nn", "SYNC"}},
      {"habits",
       {"id text pk", "title text nn", "sphere_id text nn", "goal_id text", "polarity text nn", "cadence text nn",
        "xp_per_check_in integer nn", "coin_penalty integer nn", "current_streak integer nn", "best_streak integer nn",
        "freezes_left integer nn", "check_ins text nn", "is_archived integer nn", "created_at text nn", "SYNC",
        "description text"}},
      {"ledger",
       {"id text pk", "occurred_at text nn", "source_type text nn", "source_id text nn", "xp_delta integer nn",
        "coin_delta integer nn", "status text nn", "release_of text", "sphere_id text", "goal_id text", "note text",
        "SYNC"}},
      {"plans",
       {"id text pk", "title text nn", "description text", "goal_id text nn", "deadline text", "bonus_xp integer nn",
        "status text nn", "created_at text nn", "SYNC"}},
      {"profile", {"id text pk", "name text nn", "created_at text nn", "SYNC"}},
      {"quests",
       {"id text pk", "scope text nn", "title text nn", "kind text nn", "target integer nn", "bonus_xp integer nn",
        "bonus_coins integer nn", "status text nn", "period_start text nn", "period_end text nn",
        "reward_claimed integer nn", "created_at text nn", "SYNC"}},
      {"redemptions",
       {"id text pk", "reward_id text nn", "reward_title text nn", "category text nn", "coins_spent integer nn",
        "xp_earned integer nn", "occurred_at text nn", "SYNC"}},
      {"rewards",
       {"id text pk", "title text nn", "category text nn", "cost integer nn", "icon text nn",
        "is_repeatable integer nn", "times_redeemed integer nn", "created_at text nn", "SYNC"}},
      {"routines", {"id text pk", "title text nn", "blocks text nn", "created_at text nn", "SYNC"}},
      {"settings",
       {"id text pk", "theme text nn", "penalties_enabled integer nn", "penalty_daily_cap integer nn",
        "hardcore_balance integer nn", "escrow text nn", "quality_prompt_enabled integer nn", "pause_mode integer nn",
        "day_start_hour integer nn", "daily_norm_weight integer nn", "quest_count text nn", "SYNC",
        "pause_ranges text nn default='[]'"}},
      {"spheres",
       {"id text pk", "name text nn", "color_key text nn", "icon text nn", "description text", "is_archived integer nn",
        "sort_order integer nn", "created_at text nn", "SYNC"}},
      {"stages",
       {"id text pk", "title text nn", "plan_id text nn", "sort_order integer nn", "deadline text",
        "bonus_xp integer nn", "status text nn", "gating text nn", "created_at text nn", "SYNC", "description text"}},
      {"tasks",
       {"id text pk",
        "title text nn",
        "notes text",
        "kind text nn",
        "stage_id text",
        "goal_id text",
        "sphere_id text",
        "difficulty text nn",
        "xp integer nn",
        "deadline text",
        "scheduled_start text",
        "estimated_minutes integer",
        "priority text",
        "status text nn",
        "completed_at text",
        "actual_minutes integer",
        "quality text",
        "subtasks text nn",
        "recurrence_rule text",
        "last_occurrence_at text",
        "target_count integer",
        "window_start text",
        "window_end text",
        "streak_mode text",
        "current_count integer nn",
        "check_ins text nn",
        "created_at text nn",
        "SYNC",
        "parent_task_id text"}},
      {"sync_state", {"key text pk", "value text nn"}},
      {"agent_state", {"key text pk", "value text nn"}},
      {"agent_conversations", {"id text pk", "title text nn", "created_at text nn", "updated_at text nn"}},
      {"agent_messages",
       {"id text pk", "conversation_id text nn", "role text nn", "content text", "tool_calls text", "tool_call_id text",
        "created_at text nn"}},
      {"google_calendar_state", {"key text pk", "value text nn"}},
      {"calendars",
       {"id text pk", "name text nn", "color_key text nn", "google_calendar_id text nn", "created_at text nn", "SYNC"}},
      {"google_links",
       {"id text pk", "google_email text nn", "client text nn", "refresh_token text nn", "created_at text nn", "SYNC"}},
  };
  return tables;
}

class SchemaTest : public OpenDbTest {};

TEST_F(SchemaTest, EveryTableHasItsColumnsInStoredOrder) {
  // The loop visits only what is listed, so the fixed count is what notices an entry dropped from
  // the list.
  ASSERT_EQ(schema().size(), 21u);
  for (const auto& [table, column_lines] : schema()) {
    json got = json::array();
    for (auto& row :
         query("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)", json::array({table})))
      got.push_back(row);
    // Arrays compare by position, so an extra, missing or swapped column fails.
    EXPECT_EQ(got, expected_columns(column_lines)) << table;
  }
}

// The total and the lookups work together: 21 listed tables, the migrations table and one index
// make 23. An added table or index breaks the total, a renamed one breaks a lookup.
TEST_F(SchemaTest, CatalogueHoldsTheTablesTheRecordTableAndOneIndex) {
  // SQLite lists the implicit indexes behind text primary keys under names such as
  // sqlite_autoindex_blocks_1. They are left out so that only indexes created by name are counted.
  auto rows = query(
      "SELECT type, name FROM sqlite_master WHERE type IN ('table','index') AND name NOT LIKE 'sqlite_autoindex_%' "
      "ORDER BY name");
  EXPECT_EQ(rows.size(), 23u);
  std::set<std::string> names;
  for (auto& r : rows) names.insert(r[1].get<std::string>());
  for (const auto& [table, column_lines] : schema()) EXPECT_TRUE(names.count(table)) << table;
  EXPECT_TRUE(names.count("__morvanith_migrations"));
  // Column order matters in this index: with conversation_id first, the engine can find one
  // conversation and walk its messages by created_at. A missing index would give [] here.
  EXPECT_EQ(query("SELECT name FROM pragma_index_info('agent_messages_conversation_idx') ORDER BY seqno"),
            json::parse(R"([["conversation_id"],["created_at"]])"));
  // Triggers need their own query because the type filter above leaves them out.
  EXPECT_EQ(query("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'"), json::parse("[[0]]"));
}

TEST_F(SchemaTest, DefaultsFillPauseRangesAndDirty) {
  // pause_ranges and dirty are not-null, so this insert is accepted only through their defaults.
  // deleted_at, synced_at and user_id are omitted as well and may be null, while updated_at has no
  // default and must be given.
  execute(
      "INSERT INTO settings (id, theme, penalties_enabled, penalty_daily_cap, hardcore_balance, escrow, "
      "quality_prompt_enabled, pause_mode, day_start_hour, daily_norm_weight, quest_count, updated_at) "
      "VALUES ('singleton', 'system', 0, 0, 0, '{}', 1, 0, 4, 8, '{}', '2026-01-01T00:00:00.000Z')");
  // The stored text is [] without the SQL quotes, and the default true arrives as 1.
  EXPECT_EQ(query("SELECT pause_ranges, dirty FROM settings"), json::parse(R"([["[]", 1]])"));
  execute("INSERT INTO profile (id, name, created_at, updated_at) VALUES ('singleton', 'Ann', 'x', 'y')");
  // typeof() is needed because JSON equality would also accept 1.0 for 1.
  EXPECT_EQ(query("SELECT dirty, typeof(dirty) FROM profile"), json::parse(R"([[1, "integer"]])"));
}

}  // namespace
}  // namespace morvanith::db::testing
