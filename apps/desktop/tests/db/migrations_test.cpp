// The migration list over time: names that rise by one, released texts that
// never change, and an upgrade from every older schema that ends where a
// fresh database starts.
#include "db/migrations.h"
#include "db/open.h"
#include "support.h"

namespace morvanith::db::testing {
namespace {

// One key serves the whole file, so a folder filled by one open_and_migrate call can be opened
// again by the next.
const std::string kKey(64, 'c');

// Everything a schema is made of: the catalogue's statements, and each
// table's columns as the engine reports them.
json schema_of(sqlite3* db) {
  // The ORDER BY lets two schemas be compared with a plain ==, whatever order their objects were
  // created in.
  json schema = rows_of(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name");
  for (auto& t : rows_of(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
    std::string name = t[0];
    // Adds a pair of table name and column rows. The name is pasted between single quotes, which
    // works only while no table name contains a quote.
    schema.push_back({name, rows_of(db, "SELECT * FROM pragma_table_info('" + name + "')")});
  }
  return schema;
}

class MigrationsTest : public DbTest {};

TEST_F(MigrationsTest, EveryOlderSchemaUpgradesToWhatAFreshDatabaseHas) {
  const auto& all = migrations();
  json fresh;
  {
    auto db = open_and_migrate(tmp / "fresh", kKey);
    ASSERT_TRUE(db) << db.error();
    fresh = schema_of(db.value().get());
  }
  // version is the number of migrations the old database already has. It stops one short of the
  // full list, because a database with all of them has nothing left to upgrade.
  for (size_t version = 0; version < all.size(); ++version) {
    SCOPED_TRACE("upgrading from schema version " + std::to_string(version));
    const std::string folder = tmp / ("v" + std::to_string(version));
    {
      // An older release is imitated by a prefix of today's list: version 3 keeps 0001 to 0003,
      // version 0 keeps none.
      std::vector<Migration> older(all.begin(), all.begin() + static_cast<long>(version));
      auto db = open_and_migrate(folder, kKey, older);
      ASSERT_TRUE(db) << db.error();
      // Rows written under the old schema must survive the upgrade.
      if (version >= 1) {
        // The column list leaves out pause_ranges, which 0009 adds, so the same statement fits
        // every schema from version 1 on.
        ASSERT_TRUE(exec_batch(db.value().get(),
                               "INSERT INTO settings (id, theme, penalties_enabled, penalty_daily_cap, "
                               "hardcore_balance, escrow, quality_prompt_enabled, pause_mode, day_start_hour, "
                               "daily_norm_weight, quest_count, updated_at) VALUES ('singleton', 'dark', 0, 0, 0, "
                               "'{}', 0, 0, 4, 1, '{}', '1')"));
      }
      // sync_state arrives with 0003, so earlier schemas have no table to write to.
      if (version >= 3) {
        ASSERT_TRUE(exec_batch(db.value().get(), "INSERT INTO sync_state (key, value) VALUES ('old', 'kept')"));
      }
    }
    // The older connection went out of scope with its block, so this call opens the file anew and
    // has to add the rest of the list itself.
    auto db = open_and_migrate(folder, kKey);
    ASSERT_TRUE(db) << db.error();
    EXPECT_EQ(schema_of(db.value().get()), fresh);
    json names = rows_of(db.value().get(), "SELECT name FROM __morvanith_migrations ORDER BY rowid");
    // Checked with ASSERT because the loop below indexes names by the positions of the full list.
    ASSERT_EQ(names.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(names[i][0], all[i].name);
    if (version >= 3) {
      EXPECT_EQ(rows_of(db.value().get(), "SELECT value FROM sync_state WHERE key = 'old'"),
                json::parse(R"([["kept"]])"));
    }
    // The settings row of an old schema gets the new column's default.
    if (version >= 1) {
      // Expecting exactly one row also shows that the upgrade neither lost nor doubled it.
      EXPECT_EQ(rows_of(db.value().get(), "SELECT theme, pause_ranges FROM settings"),
                json::parse(R"([["dark", "[]"]])"));
    }
  }
}

TEST_F(MigrationsTest, BuiltInListIsExactlyTheReleasedOne) {
  const auto& list = migrations();
  const auto& released = released_migrations();
  // A shortened list opens without complaint in the upgrade test, so the length needs its own
  // check here.
  ASSERT_EQ(list.size(), released.size()) << "a new migration needs its released hash recorded";
  EXPECT_TRUE(check_migrations(list, released));
}

TEST_F(MigrationsTest, ChangedReleasedMigrationRefusesToOpenAndTouchesNothing) {
  std::vector<Migration> changed = migrations();
  // A named local, because the pointer from c_str() below is valid only while this string lives
  // and must last through the call.
  const std::string edited = std::string(changed[2].sql) + "\nALTER TABLE `sync_state` ADD `extra` text;";
  changed[2].sql = edited.c_str();
  auto r = open_and_migrate(tmp / "d", kKey, changed);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(),
            "migration 0003_sync_state is not the text that was released (its SHA-256 differs); refusing to open the "
            "database. A released migration never changes: put the change into a new migration");
  // Not even the folder was created, so the list is checked before the disk is touched.
  EXPECT_FALSE(std::filesystem::exists(tmp / "d"));
}

TEST_F(MigrationsTest, NamesMustRiseByOne) {
  const auto& all = migrations();
  struct Case {
    std::vector<Migration> list;
    const char* error;
  };
  // Places count from 1, so the second entry is place 2 and must carry 0002. The cases are a gap,
  // a repeat, a number without leading zeros, and a capital letter behind a correct number.
  const Case cases[] = {
      {{all[0], all[2]},
       "migration list is out of order: \"0003_sync_state\" stands at place 2; names must rise by one from 0001"},
      {{all[0], all[0]},
       "migration list is out of order: \"0001_initial\" stands at place 2; names must rise by one from 0001"},
      {{{"1_initial", all[0].sql}},
       "migration list is out of order: \"1_initial\" stands at place 1; names must rise by one from 0001"},
      {{{"0001_Initial", all[0].sql}},
       "migration list is out of order: \"0001_Initial\" stands at place 1; names must rise by one from 0001"},
  };
  for (const auto& c : cases) {
    auto checked = check_migrations(c.list, released_migrations());
    ASSERT_FALSE(checked) << c.error;
    EXPECT_EQ(checked.error(), c.error);
  }
  // A renamed released migration at its place is refused too.
  std::vector<Migration> renamed(all.begin(), all.begin() + 2);
  // 0002_notes is well formed and in sequence, and its SQL is unchanged, so only the comparison
  // with the released names can catch it.
  renamed[1].name = "0002_notes";
  auto checked = check_migrations(renamed, released_migrations());
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error(),
            "migration 0002_descriptions was released under that name, but place 2 now holds 0002_notes; a released "
            "migration never changes");
}

}  // namespace
}  // namespace morvanith::db::testing
