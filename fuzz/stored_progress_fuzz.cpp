// The whole stored-value table: random types and values written to random progress keys of a
// game well under way, then two starts; the progress (or, while the store counts as damaged,
// the backup it offers) never shrinks. Input: records of [key][kind][payload].
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "../tests/scenes/stored_start.hpp"
#include "core/save_code_keys.hpp"
#include "fuzz_check.hpp"
#include "fuzz_folder.hpp"

namespace {

// A cursor over the fuzzer's input, which it does not own. Reading past the end yields zeros
// instead of failing, so a record cut short still decodes to something.
struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  bool Empty() const { return size == 0; }
  std::uint8_t Byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  // The first byte read ends up highest. With a single byte 1 left, the seven missing ones count
  // as zero and the word is 1 << 56.
  std::uint64_t Word() {
    std::uint64_t word = 0;
    for (int i = 0; i < 8; ++i) word = word << 8 | Byte();
    return word;
  }
  // The result is shorter than asked when the input runs out, and it may hold zero bytes or
  // invalid UTF-8.
  std::string Text(std::size_t length) {
    std::string text;
    while (text.size() < length && size > 0) text += static_cast<char>(Byte());
    return text;
  }
};

// Numbers at the edges of what each type can say.
constexpr std::int64_t kEdgeInts[] = {0, 1, -1, 2, 1000, 1001, std::numeric_limits<int>::max(),
                                      std::numeric_limits<int>::min(), 1LL << 31, -(1LL << 31) - 1,
                                      std::numeric_limits<std::int64_t>::max()};
// 3.5e38 is beyond the largest float and 1e-40 is below the smallest normal one, though a double
// holds both.
constexpr double kEdgeReals[] = {0.0, 1.0, 0.5, -1.0, 1e30, -1e30, 3.5e38, 1e-40,
                                 std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()};

// Writes one record's value under its key straight into the file, as a hand edit would.
void Write(sqlite3* db, Bytes& in) {
  const auto keys = kindling::ProgressKeys();
  const kindling::ProgressKey& entry = keys[in.Byte() % keys.size()];
  std::string key(entry.name);
  if (entry.family) key += "Speed";
  // Kinds 0 to 6 pick the type of value to store; 7 deletes the row, so its statement has no
  // second parameter to bind.
  const int kind = in.Byte() % 8;
  sqlite3_stmt* statement = nullptr;
  const char* sql = kind == 7 ? "DELETE FROM settings WHERE key = ?1"
                              : "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)";
  FUZZ_CHECK(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK);
  sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  switch (kind) {
    case 0: sqlite3_bind_null(statement, 2); break;
    case 1: sqlite3_bind_int64(statement, 2, static_cast<sqlite3_int64>(in.Word())); break;
    case 2: sqlite3_bind_int64(statement, 2, kEdgeInts[in.Byte() % std::size(kEdgeInts)]); break;
    case 3: {
      const std::uint64_t bits = in.Word();
      double value;
      // Copying the raw bits reaches any double, including infinities and subnormals. SQLite binds
      // a NaN as NULL.
      std::memcpy(&value, &bits, sizeof value);
      sqlite3_bind_double(statement, 2, value);
      break;
    }
    case 4: sqlite3_bind_double(statement, 2, kEdgeReals[in.Byte() % std::size(kEdgeReals)]); break;
    case 5: {
      const std::string text = in.Text(in.Byte() % 24);
      // The length is passed explicitly so embedded zero bytes survive. SQLITE_TRANSIENT makes
      // SQLite copy the bytes, which it needs because the string is gone before the statement is
      // stepped.
      sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      break;
    }
    case 6: {
      const std::string blob = in.Text(in.Byte() % 9);
      sqlite3_bind_blob(statement, 2, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
      break;
    }
    default: break;
  }
  // Deleting a key that has no row also ends in SQLITE_DONE, so kind 7 passes here whether or not
  // the key was stored.
  FUZZ_CHECK(sqlite3_step(statement) == SQLITE_DONE);
  sqlite3_finalize(statement);
}

// Seeding happens once per process, on the first call. Inputs must change only a copy of this
// file, since later ones start from it and measure against it.
const std::string& Seeded() {
  static const std::string path = [] {
    const std::string seeded = (FuzzFolder() / "seeded.sqlite").string();
    FUZZ_CHECK(kindling::testing::SeedWellIntoTheGame(seeded, 30));
    return seeded;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The yardstick comes from the untouched seed, before any hostile record is written to the copy.
  const kindling::ProgressMeasure before = kindling::testing::ReadKept(Seeded()).store;
  const std::string path = (FuzzFolder() / "hostile.sqlite").string();
  std::filesystem::copy_file(Seeded(), path, std::filesystem::copy_options::overwrite_existing);
  {
    sqlite3* db = nullptr;
    FUZZ_CHECK(sqlite3_open(path.c_str(), &db) == SQLITE_OK);
    Bytes in{data, size};
    // At most eight records are applied, in order; when two name the same key, the later one wins.
    for (int records = 0; records < 8 && !in.Empty(); ++records) Write(db, in);
    // The connection is closed before the game opens the same file, so the starts see the finished
    // edits and meet no handle left open here.
    sqlite3_close(db);
  }
  // Both starts use the same file, so the second one runs on whatever the first left behind.
  // Progress is compared with the seed after each, not just at the end.
  for (int start = 0; start < 2; ++start) {
    const kindling::testing::StoredStart seen = kindling::testing::StartOnce(path, 0.25);
    FUZZ_CHECK(seen.playing);
    const kindling::testing::KeptProgress kept = kindling::testing::ReadKept(path);
    // The measures are printed first, because the check below repeats a condition already known to
    // be false.
    if (!kept.Holds(before, seen.damageOffered)) {
      std::fprintf(stderr, "start %d: before %s, kept %s, %s\n", start + 1, before.Text().c_str(),
                   kept.store.Text().c_str(), seen.damageOffered ? "backup offered" : "nothing offered");
      FUZZ_CHECK(kept.Holds(before, seen.damageOffered));
    }
  }
  return 0;
}
