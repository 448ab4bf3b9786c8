#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "../platform/temp_dir.hpp"
#include "stored_start.hpp"

namespace kindling {
namespace {

using testing::KeptProgress;
using testing::StoredStart;
using testing::TempDir;

// Puts `literal` (SQL, so any type SQLite has) under `key` in the file, as a hand edit would.
void StoreRaw(const std::string& path, const std::string& key, const std::string& literal) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  const std::string sql = "INSERT OR REPLACE INTO settings (key, value) VALUES ('" + key + "', " + literal + ")";
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Every type SQLite can hold, and numbers no run of the game writes.
constexpr const char* kHostile[] = {
    "NULL",         "X'0102'",     "X'0000C07F'" /* a float that is not a number */, "1.0",  "0.5",
    "'1'",          "'text'",      "1e30",       "9e999" /* inf */,       "-9e999", "4294967296",
    "-4294967296",  "-5",          "0",           "2147483647", "'{\"value\":-5.0,\"moneyPrefix\":0}'",
};
constexpr const char* kProgressKeys[] = {
    "IsFirstTimeStart",         "CurrentProgressLevel",       "CurrentStickIndex",        "TotalEmployeeUnlocked",
    "CurrentLevel",             "MultiplyFactorSpeedIndex",   "MultiplyFactorCountIndex", "MultiplyFactorEarningIndex",
    "StatisticsPicturesSticks", "IsCongratsCollected",        "TotalMoney",
};

// 60 sticks of the sixth picture's 76 would complete the first (43): a damaged position must
// not carry them over.
constexpr int kSticks = 60;

// In memory where there is such a folder: some hundred starts each wait for their saves.
std::filesystem::path Quick() {
  std::error_code error;
  return std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
}

TEST(HostileProgress, NoStoredValueMakesProgressShrinkOverTwoStartsOrPaysALevelEnd) {
  TempDir dir(Quick());
  const std::string seeded = dir.File("seeded.sqlite");
  ASSERT_TRUE(testing::SeedWellIntoTheGame(seeded, kSticks));
  const ProgressMeasure before = testing::ReadKept(seeded).store;
  ASSERT_EQ(before.Text(), "position 5, pictures 5, level 34, workers 9, upgrades 4/9/7");
  for (const char* key : kProgressKeys) {
    for (const char* value : kHostile) {
      SCOPED_TRACE(std::string(key) + " = " + value);
      const std::string path = dir.File("hostile.sqlite");
      std::filesystem::copy_file(seeded, path, std::filesystem::copy_options::overwrite_existing);
      StoreRaw(path, key, value);
      for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        const StoredStart seen = testing::StartOnce(path);
        ASSERT_TRUE(seen.playing);
        // A count past the figure's end reads as the figure done: the figure's own rule.
        const bool countPastTheEnd = std::string_view(key) == "CurrentStickIndex" && std::string_view(value) == "2147483647";
        EXPECT_EQ(seen.pictureComplete, countPastTheEnd) << "the level end came up at the start";
        EXPECT_LE(seen.gems, testing::kSeedGems);
        // Money is no progress, but a total that went is damage the backup can mend.
        EXPECT_TRUE(seen.money >= testing::kSeedMoney || seen.damageOffered) << seen.money;
        const KeptProgress kept = testing::ReadKept(path);
        EXPECT_TRUE(kept.Holds(before, seen.damageOffered))
            << "kept " << kept.store.Text() << (seen.damageOffered ? ", offered " : ", nothing offered")
            << (kept.backup ? kept.backup->Text() : "");
      }
    }
  }
}

}  // namespace
}  // namespace kindling
