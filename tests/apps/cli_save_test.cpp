/*
 * Drives the command line's save commands (export, import, backups, restore) through a shell and
 * checks the store files by opening them in this process. Commands go through Save, which feeds
 * standard input from a file and gathers the exit status and both output streams. One test carries
 * progress from a played store into another and then restores what it replaced; the other feeds in
 * bad codes and expects the store to stay as it was.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "../platform/temp_dir.hpp"
#include "core/money.hpp"
#include "core/save_code.hpp"
#include "platform/store/open_settings_store.hpp"
#include "platform/store/sqlite_store.hpp"

namespace kindling {
namespace {

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// `kindling-cli save ...` with `input` on its standard input.
CliRun Save(const testing::TempDir& dir, const std::string& arguments, const std::string& input = "") {
  const std::string in = dir.File("stdin"), err = dir.File("stderr");
  // The unnamed stream ends with this statement, which flushes and closes the file before the
  // shell opens it.
  std::ofstream(in, std::ios::binary | std::ios::trunc) << input;
  // The arguments reach the shell as written, so a caller quotes whatever the shell would split or
  // expand.
  const std::string command = std::string(KINDLING_CLI_PATH) + " save " + arguments + " <" + in + " 2>" + err;
  FILE* pipe = ::popen(command.c_str(), "r");
  CliRun run;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) run.out += buffer.data();
  const int status = ::pclose(pipe);
  // -1 marks an end without an exit code, so it can't pass for the 0 or 1 the tests expect.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream errors(err);
  std::ostringstream text;
  text << errors.rdbuf();
  run.err = text.str();
  return run;
}

SaveCode::Progress ProgressIn(const std::string& path) { return SaveCode::ProgressOf(*OpenSettingsStore(path)); }

// An import or a restore sets the departure to its own moment.
SaveCode::Progress ProgressButDeparture(const std::string& path) {
  SaveCode::Progress progress = ProgressIn(path);
  std::erase_if(progress, [](const auto& entry) { return entry.first == "OfflineGetRewardString"; });
  return progress;
}

void MakeStore(const std::string& path, int level) {
  SqliteStore store(path);
  store.SetInt("IsFirstTimeStart", 1);
  store.SetInt("CurrentLevel", level);
  // Two million per level: level 5 stores 10 M, which the backup list shows as "10.0M".
  store.SetString("TotalMoney", Money(2.0 * level, MoneyPrefix::M).ToJson());
  store.SetInt("Sounds", 0);
  ASSERT_TRUE(store.Save());
}

TEST(CliSave, ExportImportBackupsAndRestoreFromTheShell) {
  testing::TempDir dir;
  const std::string played = dir.File("played.sqlite"), other = dir.File("other.sqlite");
  std::system((std::string(KINDLING_CLI_PATH) + " play --minutes 1 --seed 3 --store " + played + " >/dev/null 2>&1").c_str());
  const CliRun exported = Save(dir, "export --store " + played);
  ASSERT_EQ(exported.status, 0) << exported.err;
  const std::string code = exported.out.substr(0, exported.out.find('\n'));
  // Shows that the play run left real progress, so the comparison after the import is not between
  // two nearly empty stores.
  EXPECT_GT(ProgressIn(played).size(), 20u);

  MakeStore(other, 5);
  const CliRun imported = Save(dir, "import --store " + other + " -", code + "\n");
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(ProgressButDeparture(other), ProgressButDeparture(played));
  EXPECT_EQ(OpenSettingsStore(other)->GetInt("Sounds", -1), 0) << "this machine's own switch stays";

  const CliRun listed = Save(dir, "backups --store " + other);
  EXPECT_EQ(listed.status, 0);
  EXPECT_NE(listed.out.find("1  "), std::string::npos);
  EXPECT_NE(listed.out.find("LVL. 5  10.0M"), std::string::npos) << listed.out;

  const CliRun restored = Save(dir, "restore 1 --store " + other);
  ASSERT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(OpenSettingsStore(other)->GetInt("CurrentLevel"), 5);
  // The imported progress was backed up first, before the level-5 one it replaced.
  const std::string after = Save(dir, "backups --store " + other).out;
  const std::string second = after.substr(after.find('\n') + 1);
  EXPECT_EQ(second.find("2  "), 0u) << after;
  EXPECT_NE(second.find("LVL. 5  10.0M"), std::string::npos) << after;
  // The first "LVL. 5" of the whole list must be the one in row 2, so row 1 holds other progress.
  // With the first newline at 30 and the match at 20 within the second row, both sides are 51.
  EXPECT_EQ(after.find("LVL. 5"), after.find('\n') + 1 + second.find("LVL. 5")) << after;

  const CliRun missing = Save(dir, "restore 7 --store " + other);
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no backup 7"), std::string::npos);
}

TEST(CliSave, ARefusedCodeChangesNothingAndSaysWhyInOneLine) {
  testing::TempDir dir;
  const std::string path = dir.File("store.sqlite");
  MakeStore(path, 4);
  const SaveCode::Progress before = ProgressIn(path);
  const std::string good = SaveCode::Encode(before);
  // `argument` goes on the command line and `input` to standard input, which is named by the
  // argument "-".
  const struct {
    const char* what;
    std::string argument;
    std::string input;
  } codes[] = {
      {"truncated", good.substr(0, good.size() - 10), ""},
      {"hostile", SaveCode::Seal(R"({"format":1,"progress":{"TotalDiamonds_":-5}})"), ""},
      {"10 MB on standard input", "-", std::string(10 * 1024 * 1024, 'K')},
  };
  for (const auto& c : codes) {
    SCOPED_TRACE(c.what);
    const CliRun run = Save(dir, "import --store " + path + " '" + c.argument + "'", c.input);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(run.err.find("save import: "), 0u) << run.err;
    // The only newline is the last character. For an empty text both sides would be npos and
    // agree; the prefix check above rules that out.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(ProgressIn(path), before);
    EXPECT_EQ(Save(dir, "backups --store " + path).out, "no backups\n");
  }
  // Exporting from a store that isn't there has to fail without creating the file.
  EXPECT_EQ(Save(dir, "export --store " + dir.File("none.sqlite")).status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir.File("none.sqlite")));
}

}  // namespace
}  // namespace kindling
