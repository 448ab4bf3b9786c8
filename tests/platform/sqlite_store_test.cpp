/*
 * Runs the SQLite settings store against real files: exact round trips, failed saves, damaged
 * files, a full disk and a process killed in the middle of a save. Most tests write through one
 * store, then open a second on the same path, so that what they compare comes from the file and
 * not from the first store's memory. Raw SQL and byte edits from outside bring about the faults.
 * The full-disk and kill tests fork a child that does the saving and reports back through a pipe.
 */
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <fstream>
#include <sstream>

#include "awkward_values.hpp"
#include "platform/log/log.hpp"
#include "platform/random/random.hpp"
#include "platform/store/open_settings_store.hpp"
#include "platform/store/sqlite_store.hpp"
#include "temp_dir.hpp"

namespace kindling {
namespace {

using Entries = std::vector<std::pair<std::string, StoredValue>>;
using testing::kAwkwardFloats;
using testing::SameBits;
using testing::TempDir;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream closes at the end of the statement, so the bytes have left its buffer
// before a store opens the file.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A second connection, as another tool would open the file.
void RunSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // The message is allocated by SQLite and must go back through its own free, which accepts null.
  sqlite3_free(error);
  sqlite3_close(db);
}

TEST(SqliteStore, EveryValueAndKeyReadsBackExactlyAfterReopening) {
  TempDir dir;
  const std::string path = dir.File("nested/folder/settings.db");
  // The strings with a nul inside need explicit lengths, as a plain literal would end at the nul:
  // 3 + 1 + 3 = 7 bytes for the key and 3 + 1 + 5 = 9 for the value. The key with the quote would
  // break any statement it was pasted into as text.
  const Entries texts = {{"", std::string("empty key")},
                         {"'; DROP TABLE settings; --", std::string("it's \"quoted\"")},
                         {std::string("nul\0key", 7), std::string("nul\0value", 9)},
                         {"ключ", std::string("ünïcödé ✓")},
                         {"not utf-8", std::string("\xff\xfe\x80")},
                         {"long", std::string(100000, 'x')},
                         {"empty", std::string()}};
  {
    std::unique_ptr<SettingsStore> store = OpenSettingsStore(path);
    for (const auto& [key, value] : texts) store->SetString(key, std::get<std::string>(value));
    store->SetInt("int max", INT_MAX);
    store->SetInt("int min", INT_MIN);
    for (std::size_t i = 0; i < std::size(kAwkwardFloats); ++i) {
      store->SetFloat("float " + std::to_string(i), kAwkwardFloats[i]);
    }
    ASSERT_TRUE(store->Save());
    // Written but never saved: gone after a restart.
    store->SetInt("unsaved", 1);
  }
  SqliteStore reopened(path);
  ASSERT_TRUE(reopened.IsOpen());
  EXPECT_FALSE(reopened.HasKey("unsaved"));
  for (const auto& [key, value] : texts) EXPECT_EQ(reopened.GetString(key, "missing"), std::get<std::string>(value)) << key;
  EXPECT_EQ(reopened.GetInt("int max"), INT_MAX);
  EXPECT_EQ(reopened.GetInt("int min"), INT_MIN);
  for (std::size_t i = 0; i < std::size(kAwkwardFloats); ++i) {
    const std::string key = "float " + std::to_string(i);
    ASSERT_TRUE(reopened.HasKey(key));
    // Bits are compared because == would call -0 and 0 equal and a NaN unequal to itself. The
    // default of 7 keeps a failed read from passing as a plain zero.
    EXPECT_TRUE(SameBits(reopened.GetFloat(key, 7.0f), kAwkwardFloats[i])) << key;
  }
}

TEST(SqliteStore, TypeChangesDeletionsAndDeleteAllSurviveReopening) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  {
    SqliteStore store(path);
    store.SetInt("changes type", 1);
    store.SetInt("deleted", 2);
    store.SetInt("stays", 3);
    ASSERT_TRUE(store.Save());
    store.SetString("changes type", "one");
    store.DeleteKey("deleted");
    ASSERT_TRUE(store.Save());
  }
  {
    SqliteStore store(path);
    EXPECT_EQ(store.Entries(), (Entries{{"changes type", std::string("one")}, {"stays", 3}}));
    // The delete and the new value go out in one save, so the old rows must go without taking the
    // fresh one along.
    store.DeleteAll();
    store.SetFloat("fresh", 2.0f);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(SqliteStore(path).Entries(), (Entries{{"fresh", 2.0f}}));
}

TEST(SqliteStore, AFailedSaveWritesNothingAndTheNextSaveWritesItAll) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  {
    SqliteStore store(path);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    ASSERT_TRUE(store.Save());

    // Another program makes every insert fail, as a full disk would half way through a save.
    RunSql(path, "CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'refused'); END");
    store.DeleteKey("a");  // written first, so the rollback has something to undo
    store.SetInt("b", 20);
    store.SetInt("c", 3);
    // Empties the log so that the messages found below can only come from this save.
    Log::Clear();
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(Log::Contains("Settings not saved"));
    EXPECT_TRUE(Log::Contains("refused"));
    // A second store reads the file itself: the delete of "a" was undone with the rest, while the
    // first store still holds the new values in memory.
    EXPECT_EQ(SqliteStore(path).Entries(), (Entries{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(store.GetInt("b"), 20);

    RunSql(path, "DROP TRIGGER refuse");
    // No value is set again after the failure, so this save must still know of the delete and both
    // changes.
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(SqliteStore(path).Entries(), (Entries{{"b", 20}, {"c", 3}}));
}

TEST(SqliteStore, ACorruptFileIsMovedAsideWholeAndANewOneStarted) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  // A file that is no database at all, and a real one with a page overwritten.
  std::string garbage;
  // 200 times 20 characters make 4000 bytes of plain text.
  for (int i = 0; i < 200; ++i) garbage += "not a settings file ";
  {
    SqliteStore store(path);
    for (int i = 0; i < 3000; ++i) store.SetString("key " + std::to_string(i), "value " + std::to_string(i));
    ASSERT_TRUE(store.Save());
  }
  std::string damaged = ReadFile(path);
  // More than five pages of 4096 bytes, so the fourth page, overwritten next, lies well inside the
  // file.
  ASSERT_GT(damaged.size(), 5u * 4096);
  // Bytes 12288 to 16383 change. The first page with the file header stays intact, so the file
  // still looks like a database at its start.
  std::fill(damaged.begin() + 3 * 4096, damaged.begin() + 4 * 4096, '\x55');

  int expectedAside = 1;
  for (const std::string& bytes : {garbage, damaged}) {
    WriteFile(path, bytes);
    Log::Clear();
    {
      SqliteStore store(path);
      // The first copy is named ".corrupt"; as that name is taken in the second round, the next
      // becomes ".corrupt.2".
      const std::string aside = path + (expectedAside == 1 ? ".corrupt" : ".corrupt." + std::to_string(expectedAside));
      EXPECT_TRUE(Log::Contains("was corrupt"));
      EXPECT_EQ(store.MovedAsidePath(), aside);
      EXPECT_TRUE(ReadFile(aside) == bytes);
      ASSERT_TRUE(store.IsOpen());
      EXPECT_TRUE(store.Entries().empty());
      store.SetInt("after", expectedAside);
      ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(SqliteStore(path).Entries(), (Entries{{"after", expectedAside}}));
    ++expectedAside;
  }
  // The first copy set aside was not written over by the second.
  EXPECT_TRUE(ReadFile(path + ".corrupt") == garbage);
}

// Gives the first column of the first row, or -1 if there is no row. A statement that could not be
// prepared stays null, and stepping it is an error, so that gives -1 as well.
int QueryInt(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  const int value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return value;
}

// A store whose table reads whole but whose key index is broken on one leaf page: either its
// keys are changed (the index no longer matches the rows) or the page is wiped.
TEST(SqliteStore, AStoreWithADamagedIndexIsRepairedWithEveryValue) {
  enum class Damage { IndexKeys, IndexPage };
  for (Damage damage : {Damage::IndexKeys, Damage::IndexPage}) {
    SCOPED_TRACE(damage == Damage::IndexKeys ? "index keys" : "index page");
    TempDir dir;
    const std::string path = dir.File("settings.db");
    {
      SqliteStore store(path);
      for (int i = 0; i < 3000; ++i) store.SetString("key " + std::to_string(i), "value " + std::to_string(i));
      ASSERT_TRUE(store.Save());
    }
    const int pageSize = QueryInt(path, "PRAGMA page_size");
    const int root = QueryInt(path, "SELECT rootpage FROM sqlite_master WHERE type = 'index'");
    std::string bytes = ReadFile(path);
    // SQLite numbers its pages from 1, so page 1 starts at byte 0 and page 3 at twice the page
    // size. The lambda refers to bytes, so it sees later edits.
    const auto page = [&](int number) { return bytes.begin() + static_cast<std::ptrdiff_t>(number - 1) * pageSize; };
    // The index root is an interior page; its right-most child pointer names a leaf.
    ASSERT_EQ(page(root)[0], '\x02');
    // The pointer is four bytes, highest first, at offset 8 of the page: 00 00 01 02 would name
    // page 258. They are read as unsigned so that a byte above 127 does not turn negative.
    const auto* child = reinterpret_cast<const unsigned char*>(&*page(root) + 8);
    const int leaf = (child[0] << 24) | (child[1] << 16) | (child[2] << 8) | child[3];
    if (damage == Damage::IndexKeys) {
      // Cells fill a page from its end, so the second half holds keys. Each byte from '0' to '8'
      // becomes '9', turning "key 2345" into "key 9999". No length changes, so the page can still
      // be read but no longer agrees with the table.
      std::replace_if(page(leaf) + pageSize / 2, page(leaf + 1), [](char c) { return c >= '0' && c < '9'; }, '9');
    } else {
      std::fill(page(leaf), page(leaf + 1), '\x55');
    }
    WriteFile(path, bytes);
    // A sound file gives exactly one row reading "ok". Zero such rows, or -1 when the check itself
    // fails, proves that the edit did damage.
    ASSERT_NE(QueryInt(path, "SELECT count(*) FROM pragma_integrity_check WHERE integrity_check = 'ok'"), 1);

    Log::Clear();
    {
      SqliteStore store(path);
      ASSERT_TRUE(store.IsOpen());
      EXPECT_TRUE(store.Health().canSave);
      ASSERT_EQ(store.Health().notes.size(), 1u);
      const std::string& note = store.Health().notes[0];
      // Wrong keys are mended in place, so nothing is set aside. With a wiped page the values move
      // to a fresh file, and the damaged one is kept byte for byte.
      if (damage == Damage::IndexKeys) {
        EXPECT_NE(note.find("rebuilt its index"), std::string::npos) << note;
        EXPECT_TRUE(store.MovedAsidePath().empty());
      } else {
        EXPECT_NE(note.find("copied its 3000 readable values into a fresh file"), std::string::npos) << note;
        EXPECT_TRUE(ReadFile(store.MovedAsidePath()) == bytes);
      }
    }
    SqliteStore reopened(path);
    // The repair must last: opening again finds nothing left to note.
    EXPECT_TRUE(reopened.Health().notes.empty());
    ASSERT_EQ(reopened.Entries().size(), 3000u);
    for (int i = 0; i < 3000; i += 7) {
      EXPECT_EQ(reopened.GetString("key " + std::to_string(i)), "value " + std::to_string(i));
    }
  }
}

// Sent through the pipe as raw bytes, so it may hold only plain values, no strings or pointers.
struct ChildReport {
  bool open, readOnly, canSave, saved, lastSaveFailed;
  int value;
};

// Opens the store in a child process where the disk refuses to grow any file, as a full one does.
ChildReport OpenOnAFullDisk(const std::string& path) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    // By default this signal kills a process that writes past its file size limit; when it is
    // ignored, the write fails with an error instead.
    signal(SIGXFSZ, SIG_IGN);
    rlimit none{0, 0};
    // A limit of 0 bytes stops regular files from growing but does not apply to pipes, so the
    // report still gets through.
    setrlimit(RLIMIT_FSIZE, &none);
    SqliteStore store(path);
    ChildReport report{store.IsOpen(), store.IsReadOnly(), store.Health().canSave, false, false, store.GetInt("value")};
    store.SetInt("value", 2);
    report.saved = store.Save();
    report.lastSaveFailed = store.Health().lastSaveFailed;
    // Leaves without running destructors or exit handlers, which belong to the test process this
    // child was copied from. Code 1 marks a report that was not written whole.
    _exit(write(fds[1], &report, sizeof report) == sizeof report ? 0 : 1);
  }
  // The parent must give up its own write end, or the read below would wait forever if the child
  // died without reporting.
  close(fds[1]);
  ChildReport report{};
  const bool got = read(fds[0], &report, sizeof report) == sizeof report;
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(got && WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return report;
}

TEST(SqliteStore, AReadableStoreOnAFullDiskIsLoadedAndItsSavesFail) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  {
    // Closed: its log files are gone and a reader would have to make new ones.
    SqliteStore store(path);
    store.SetInt("value", 1);
    ASSERT_TRUE(store.Save());
  }
  ChildReport closed = OpenOnAFullDisk(path);
  EXPECT_TRUE(closed.open);
  EXPECT_TRUE(closed.readOnly);
  EXPECT_FALSE(closed.canSave);
  EXPECT_EQ(closed.value, 1);
  EXPECT_FALSE(closed.saved);
  EXPECT_TRUE(closed.lastSaveFailed);

  // Still open elsewhere, its last save only in the write-ahead log beside it.
  SqliteStore writer(path);
  writer.SetInt("value", 5);
  ASSERT_TRUE(writer.Save());
  // A log with content shows that the last save has not been moved into the main file and the log
  // cleared, so the child has to read the log to find 5.
  ASSERT_GT(std::filesystem::file_size(path + "-wal"), 0u);
  ChildReport live = OpenOnAFullDisk(path);
  EXPECT_TRUE(live.open);
  EXPECT_EQ(live.value, 5);
  EXPECT_FALSE(live.saved);
  EXPECT_TRUE(live.lastSaveFailed);
  // The child tried to save 2; its failed save must leave 5 in place.
  EXPECT_EQ(SqliteStore(path).GetInt("value"), 5);
}

TEST(SqliteStore, AFileItCannotUseIsLeftAloneAndSavesFail) {
  TempDir dir;
  const std::string folder = dir.File("a folder");
  std::filesystem::create_directory(folder);
  const std::string foreign = dir.File("foreign.db");
  // A sound database with a table of the same name but other columns: not damaged, just not a
  // settings store.
  RunSql(foreign, "CREATE TABLE settings (id INTEGER, name TEXT, payload BLOB); INSERT INTO settings VALUES (1, 'x', 'y')");
  const std::string foreignBytes = ReadFile(foreign);

  for (const std::string& path : {folder, foreign}) {
    SCOPED_TRACE(path);
    Log::Clear();
    SqliteStore store(path);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(Log::Contains("running without a file"));
    EXPECT_TRUE(store.MovedAsidePath().empty());
    // Without a file the store still works from memory; only saving fails.
    store.SetInt("still", 1);
    EXPECT_EQ(store.GetInt("still"), 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(Log::Contains("Settings not saved"));
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(ReadFile(foreign) == foreignBytes);
  EXPECT_FALSE(std::filesystem::exists(foreign + ".corrupt"));
}

// Every save gives all keys one generation number; a kill at any moment must leave one whole
// generation, and one that a save had reached.
[[noreturn]] void SaveGenerationsUntilKilled(const std::string& path, int reportFd) {
  SqliteStore store(path);
  // Goes on from the generation the last round left, or from 0 in a new file, so the numbers rise
  // over all rounds.
  int generation = store.GetInt("generation");
  // Ends the loop after 20 seconds even if no kill comes.
  auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < stop) {
    ++generation;
    for (int k = 0; k < 300; ++k) store.SetInt("key " + std::to_string(k), generation);
    store.SetFloat("float", static_cast<float>(generation));
    store.SetString("text", std::to_string(generation));
    store.SetInt("generation", generation);
    if (!store.Save()) _exit(3);
    // Reported only after Save succeeded, so a number in the pipe stands for a finished save. The
    // exit codes 3 and 4 tell a failed save from a failed report in the parent's message.
    if (write(reportFd, &generation, sizeof generation) != sizeof generation) _exit(4);
  }
  _exit(0);
}

TEST(SqliteStore, AKillWhileSavingLeavesTheLastSavedStateWhole) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  // The fixed seed repeats the same series of delays on each run.
  Random random(20240501);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      SaveGenerationsUntilKilled(path, fds[1]);
    }
    close(fds[1]);
    int saved = 0;
    // Waits for the first report, so at least one save of this round is complete before the kill.
    ASSERT_EQ(read(fds[0], &saved, sizeof saved), static_cast<ssize_t>(sizeof saved));  // it is saving
    usleep(static_cast<useconds_t>(random.Range(0, 30000)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself with " << WEXITSTATUS(status);
    // Reads on to the last report sent. The loop ends because the child's death closed the last
    // write end, the parent having closed its own above.
    for (int reported; read(fds[0], &reported, sizeof reported) == sizeof reported;) saved = reported;
    close(fds[0]);

    SqliteStore reopened(path);
    ASSERT_TRUE(reopened.IsOpen());
    // If the last report was 41, the file must hold 41, or 42 when the kill fell between the
    // commit and the report.
    const int generation = reopened.GetInt("generation");
    // The save in flight may have committed before its report went out.
    EXPECT_TRUE(generation == saved || generation == saved + 1) << generation << " after " << saved;
    int disagreeing = 0;
    // Each comparison adds 0 or 1. The default of -1 is no generation, so a missing key counts as
    // disagreeing too.
    for (int k = 0; k < 300; ++k) disagreeing += reopened.GetInt("key " + std::to_string(k), -1) != generation;
    EXPECT_EQ(disagreeing, 0);
    EXPECT_EQ(reopened.GetFloat("float"), static_cast<float>(generation));
    EXPECT_EQ(reopened.GetString("text"), std::to_string(generation));
  }
}

}  // namespace
}  // namespace kindling
