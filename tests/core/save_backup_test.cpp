/*
 * Runs the progress backups against a store in memory, a store in an SQLite file and a store whose
 * path cannot be written. Play puts a level and matching money into a store, Keep or KeepIfDue
 * backs that up at a time made by At, and Levels reads the backups back as bare level numbers. The
 * steps inside a test build on one another, because a new backup is judged against those already
 * held. The restore test also edits the closed database file itself, using ReadFile and RootPage
 * to find and destroy one page.
 */
#include "core/save_backup.hpp"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../platform/temp_dir.hpp"
#include "platform/store/backup_shelf.hpp"
#include "platform/store/memory_settings_store.hpp"
#include "platform/store/sqlite_store.hpp"
#include "platform/time/round_trip_text.hpp"

namespace kindling {
namespace {

using testing::TempDir;

// Minutes count from 01:00 at offset +01:00, so At(6) is the moment listed as "2026-12-24 01:06".
DateTime At(double minutes) {
  return ParseRoundTrip("2026-12-24T01:00:00.0000000+01:00")->AddSeconds(minutes * 60.0);
}

// The money follows from the level, so a backup's amount also tells which game it holds: level 3
// has 4.5K and level 8 has 12.0K.
void Play(SettingsStore& store, int level) {
  store.SetInt("CurrentLevel", level);
  store.SetString("TotalMoney", Money(1.5 * level, MoneyPrefix::K).ToJson());
  store.Save();
}

// Keeps the order of List, newest backup first, so {4, 1} means level 4 was kept after level 1.
std::vector<int> Levels(SettingsStore& store) {
  std::vector<int> levels;
  for (const SaveBackups::Listed& backup : SaveBackups::List(store)) levels.push_back(backup.level);
  return levels;
}

TEST(SaveBackups, AreKeptAtMostEveryTenMinutesAndRollAtThree) {
  MemorySettingsStore store;
  SaveBackups::KeepIfDue(store, At(0));
  EXPECT_TRUE(Levels(store).empty()) << "nothing played, nothing kept";
  const struct {
    double minute;
    int level;
    std::vector<int> kept;
  } saves[] = {
      {0, 1, {1}},           // the first save of a run
      {0.1, 2, {1}},         // every 5 s: not again
      {9.9, 3, {1}},
      {10, 4, {4, 1}},
      {25, 5, {5, 4, 1}},
      {40, 6, {6, 5, 4}},    // the oldest goes
      {1, 7, {7, 6, 5}},     // the clock was set back past the newest: kept, and spaced from here
      {5, 8, {7, 6, 5}},
  };
  // All rows share one store, so their order matters. Level 3 at 9.9 is too close to the backup at
  // 0, while level 4 at exactly 10 is due. After the clock goes back to 1, level 8 at 5 is only
  // four minutes past the newest and must wait.
  for (const auto& save : saves) {
    SCOPED_TRACE(save.minute);
    Play(store, save.level);
    SaveBackups::KeepIfDue(store, At(save.minute));
    EXPECT_EQ(Levels(store), save.kept);
  }
  // Kept on demand (before a replacement), but never twice the same progress in a row.
  EXPECT_TRUE(SaveBackups::Keep(store, At(6)));
  // Keep ignores the ten-minute spacing, so level 8 goes in at minute 6 and level 5 drops off the
  // end.
  EXPECT_EQ(Levels(store), (std::vector<int>{8, 7, 6}));
  EXPECT_TRUE(SaveBackups::Keep(store, At(7)));
  // The second Keep still returns true although it adds nothing: the newest backup already holds
  // this progress. Its time therefore stays 01:06 below, not 01:07.
  EXPECT_EQ(Levels(store), (std::vector<int>{8, 7, 6}));
  EXPECT_EQ(SaveBackups::List(store)[0].when, "2026-12-24 01:06");
  EXPECT_EQ(SaveBackups::List(store)[0].money.ToString(), "12.0K");
}

TEST(SaveBackups, AreNeverOfLessProgressThanTheNewestUnlessThePlayerChoseIt) {
  MemorySettingsStore store;
  Play(store, 5);
  ASSERT_TRUE(SaveBackups::Keep(store, At(0)));
  // At minute 20 a backup is due by time, so only the lower level can be what holds it back.
  Play(store, 3);  // a damaged level, saved over the good one
  SaveBackups::KeepIfDue(store, At(20));
  EXPECT_EQ(Levels(store), (std::vector<int>{5}));
  // The player's own restore of an older game keeps the one it replaces, and from then on
  // backs up the game chosen, less as it is.
  MemorySettingsStore older;
  Play(older, 2);
  std::string problem;
  ASSERT_TRUE(SaveBackups::BackUpAndReplace(store, SaveCode::ProgressOf(older), At(30), problem)) << problem;
  // The replaced game is kept first, although its level 3 is below the 5 already held.
  EXPECT_EQ(Levels(store), (std::vector<int>{3, 5}));
  SaveBackups::KeepIfDue(store, At(45));
  // Level 2 is lower than the newest backup's 3 but goes in because the player chose it. That
  // backup uses up the exception, so level 1 is turned away at minute 60 even though it is due.
  EXPECT_EQ(Levels(store), (std::vector<int>{2, 3, 5}));
  EXPECT_FALSE(SaveBackups::IsChosen(store)) << "only until the next backup";
  Play(store, 1);
  SaveBackups::KeepIfDue(store, At(60));
  EXPECT_EQ(Levels(store), (std::vector<int>{2, 3, 5}));
}

// Binary mode keeps every byte as stored, so offsets into the text match offsets in the database
// file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Asks SQLite over a connection of its own where the table's tree begins. Gives -1 when there is
// no such table, which the caller must check before working out an offset.
int RootPage(const std::string& path, const char* table) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* query = nullptr;
  const std::string sql = std::string("SELECT rootpage FROM sqlite_master WHERE name = '") + table + "'";
  sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr);
  const int page = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : -1;
  sqlite3_finalize(query);
  sqlite3_close(db);
  return page;
}

TEST(SaveBackups, ABackupIsRestoredAfterTheStoreFailsItsCheck) {
  TempDir dir;
  const std::string path = dir.File("settings.sqlite");
  {
    SqliteStore store(path);
    // Backups twenty minutes apart are all due, so levels 1 to 3 are each kept.
    for (int level = 1; level <= 3; ++level) {
      Play(store, level);
      SaveBackups::KeepIfDue(store, At(20.0 * level));
    }
    store.SetInt("Sounds", 1);
    // Level 4 is saved but not backed up, so the restore further down must come back to 3.
    Play(store, 4);
  }
  {
    SqliteStore reopened(path);
    EXPECT_EQ(Levels(reopened), (std::vector<int>{3, 2, 1})) << "backups live in the file";
    EXPECT_FALSE(reopened.Health().damagedOnOpen);
  }
  // The settings table's page is destroyed; the backups' pages are not.
  std::string bytes = ReadFile(path);
  // SQLite numbers its pages from 1, so page n starts at byte (n - 1) * 4096; page 3, for
  // instance, at 8192. The sum holds only while the store's page size is 4096.
  const std::size_t pageSize = 4096;
  const int page = RootPage(path, "settings");
  ASSERT_GT(page, 0);
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>((page - 1) * pageSize), pageSize, '\x55');
  // The unnamed stream closes at the end of this statement, so the damaged bytes are written out
  // before the store opens the file again.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

  SqliteStore damaged(path);
  ASSERT_TRUE(damaged.IsOpen());
  EXPECT_TRUE(damaged.Health().damagedOnOpen);
  EXPECT_EQ(damaged.GetInt("CurrentLevel", -1), -1) << "the progress is gone";
  const std::optional<std::size_t> newest = SaveBackups::NewestGood(damaged);
  // Index 0 is the newest in the list, here level 3.
  ASSERT_EQ(newest, 0u);
  std::string problem;
  ASSERT_TRUE(SaveBackups::BackUpAndReplace(damaged, SaveBackups::List(damaged)[*newest].read.progress, At(90), problem))
      << problem;

  // A second store on the same path reads what reached the file, not what the first one holds in
  // memory.
  SqliteStore restored(path);
  EXPECT_FALSE(restored.Health().damagedOnOpen);
  EXPECT_EQ(restored.GetInt("CurrentLevel"), 3);
  EXPECT_EQ(Money::FromJson(restored.GetString("TotalMoney"))->ToString(), "4.5K");
  EXPECT_EQ(Levels(restored), (std::vector<int>{3, 2, 1})) << "the damaged store had no progress to back up";
}

TEST(SaveBackups, AStoreThatCannotSaveReplacesNothingAndSaysSo) {
  TempDir dir;
  // A plain file stands where the path needs a folder, so the database cannot be created.
  std::ofstream(dir.File("file")) << "a file where the store's folder would be";
  SqliteStore store(dir.File("file") + "/settings.sqlite");
  ASSERT_FALSE(store.Health().canSave);
  Play(store, 2);
  MemorySettingsStore other;
  Play(other, 7);
  std::string problem;
  EXPECT_FALSE(SaveBackups::BackUpAndReplace(store, SaveCode::ProgressOf(other), At(0), problem));
  EXPECT_EQ(problem, "Progress cannot be saved here, so nothing was changed.");
  // The store still answers with the value set by Play, which shows the refused replacement left
  // it alone.
  EXPECT_EQ(store.GetInt("CurrentLevel"), 2);
}

TEST(SaveBackups, ADamagedBackupIsListedWithWhyAndNeverRestored) {
  MemorySettingsStore store;
  Play(store, 2);
  ASSERT_TRUE(SaveBackups::Keep(store, At(0)));
  std::string code = store.Backups()->List()[0].code;
  // Cutting four characters off a real code leaves a text that starts properly but is incomplete.
  code.resize(code.size() - 4);
  ASSERT_TRUE(store.Backups()->Add({FormatRoundTrip(At(30)), code}));
  const std::vector<SaveBackups::Listed> listed = SaveBackups::List(store);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_NE(listed[0].read.problem.find("cut short"), std::string::npos);
  // The damaged backup is the newer one and sits at index 0, so the search has to pass over it to
  // the good one at index 1.
  EXPECT_EQ(SaveBackups::NewestGood(store), 1u);
}

}  // namespace
}  // namespace kindling
