/*
 * Holds the settings stores to one set of rules, then checks saving in the memory store and the
 * JSON snapshot format. The typed suite runs each rule on a memory store and again on a SQLite
 * file, both through the SettingsStore interface, so the back ends must answer alike. The
 * memory-only tests set live values, call Save, and compare Entries() with SavedEntries(), which
 * moves on only when a save succeeds. The snapshot tests encode and decode lists of entries
 * without any store.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/log/log.hpp"
#include "platform/store/memory_settings_store.hpp"
#include "platform/store/settings_snapshot.hpp"
#include "platform/store/sqlite_store.hpp"
#include "awkward_values.hpp"
#include "temp_dir.hpp"

namespace kindling {
namespace {

using Entries = std::vector<std::pair<std::string, StoredValue>>;

// The type rules live in the shared map; run them through each back end that builds natively.
struct MemoryBackEnd {
  std::unique_ptr<SettingsStore> Open() { return std::make_unique<MemorySettingsStore>(); }
};
struct SqliteBackEnd {
  testing::TempDir dir;
  std::unique_ptr<SettingsStore> Open() { return std::make_unique<SqliteStore>(dir.File("settings.db")); }
};

template <typename BackEnd>
class SettingsStoreRules : public ::testing::Test {
 protected:
  // Must stay above store: Open() uses the back end's folder, and members are destroyed in
  // reverse, so the store goes before its folder is removed.
  BackEnd backEnd;
  std::unique_ptr<SettingsStore> store = backEnd.Open();
};
using BackEnds = ::testing::Types<MemoryBackEnd, SqliteBackEnd>;
TYPED_TEST_SUITE(SettingsStoreRules, BackEnds);

TYPED_TEST(SettingsStoreRules, MissingKeysAndOtherTypesReadAsTheDefault) {
  // The this-> is required: in a typed test the fixture is a dependent base, where a bare name is
  // not looked up.
  SettingsStore& s = *this->store;
  s.SetInt("count", 7);
  s.SetFloat("speed", 1.5f);
  s.SetString("name", "seven");

  EXPECT_EQ(s.GetInt("missing", 3), 3);
  EXPECT_EQ(s.GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(s.GetString("missing", "none"), "none");
  EXPECT_EQ(s.GetInt("missing"), 0);
  EXPECT_EQ(s.GetString("missing"), "");

  // No conversions between types: "7" is not 7 and 1.5 is not 1.
  EXPECT_EQ(s.GetFloat("count", -1.0f), -1.0f);
  EXPECT_EQ(s.GetString("count", "d"), "d");
  EXPECT_EQ(s.GetInt("speed", -1), -1);
  EXPECT_EQ(s.GetString("speed", "d"), "d");
  EXPECT_EQ(s.GetInt("name", -1), -1);
  EXPECT_EQ(s.GetFloat("name", -1.0f), -1.0f);

  // The mismatched reads above must not have converted or dropped the held values.
  EXPECT_EQ(s.GetInt("count", 3), 7);
  EXPECT_EQ(s.GetFloat("speed"), 1.5f);
  EXPECT_EQ(s.GetString("name"), "seven");
  // Keys are exact: no case folding, no trimming.
  EXPECT_FALSE(s.HasKey("Count"));
  EXPECT_FALSE(s.HasKey("count "));
}

TYPED_TEST(SettingsStoreRules, ASetOfAnotherTypeReplacesTheKey) {
  SettingsStore& s = *this->store;
  s.SetInt("key", 1);
  s.SetString("key", "text");
  EXPECT_EQ(s.GetInt("key", -1), -1);
  EXPECT_EQ(s.GetString("key"), "text");
  s.SetFloat("key", 0.25f);
  EXPECT_EQ(s.GetString("key", "gone"), "gone");
  EXPECT_EQ(s.GetFloat("key"), 0.25f);
  // One entry is left after three sets: a key has a single type at a time, that of the last set.
  EXPECT_EQ(s.Entries(), (Entries{{"key", 0.25f}}));
}

TYPED_TEST(SettingsStoreRules, DeletesAndListsSortedByKey) {
  SettingsStore& s = *this->store;
  s.SetInt("b", 2);
  s.SetInt("a", 1);
  s.SetString("c", "3");
  // The empty text is a valid key and sorts before all others.
  s.SetInt("", 0);
  EXPECT_EQ(s.Entries(), (Entries{{"", 0}, {"a", 1}, {"b", 2}, {"c", std::string("3")}}));

  s.DeleteKey("b");
  s.DeleteKey("never there");
  EXPECT_FALSE(s.HasKey("b"));
  EXPECT_EQ(s.GetInt("b", 9), 9);
  EXPECT_TRUE(s.HasKey("a"));

  s.DeleteAll();
  EXPECT_TRUE(s.Entries().empty());
  s.SetInt("a", 5);
  EXPECT_TRUE(s.Save());
  EXPECT_EQ(s.Entries(), (Entries{{"a", 5}}));
}

TEST(MemorySettingsStore, SavedStateIsWhatTheLastSuccessfulSaveLeft) {
  MemorySettingsStore store;
  store.SetInt("kept", 1);
  store.SetInt("dropped", 2);
  ASSERT_TRUE(store.Save());
  store.SetInt("kept", 10);
  store.DeleteKey("dropped");
  store.SetString("new", "n");
  // Saved values stay as they were until the next Save: kept is still 1 here though it reads 10
  // live, and dropped is still listed.
  EXPECT_EQ(store.SavedEntries(), (Entries{{"dropped", 2}, {"kept", 1}}));

  // A failed save loses nothing: the next one writes the changes of both.
  Log::Clear();
  store.SetFailSaves(true);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(Log::Contains("Settings not saved"));
  store.SetFloat("later", 0.5f);
  store.SetFailSaves(false);
  // This save must write the changes left over from the failed one (kept, dropped, new) together
  // with later, which was set after it.
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(store.SavedEntries(), store.Entries());
  EXPECT_EQ(store.SavedEntries(), (Entries{{"kept", 10}, {"later", 0.5f}, {"new", std::string("n")}}));

  store.DeleteAll();
  store.SetInt("after", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(store.SavedEntries(), (Entries{{"after", 1}}));
  // Save was called four times; the one that failed is not counted.
  EXPECT_EQ(store.SaveCount(), 3u);
}

// A set of the value already held is skipped; the saved state must still follow every change.
TEST(MemorySettingsStore, ASetOfTheHeldValueChangesNothingButEveryChangeIsSaved) {
  MemorySettingsStore store;
  store.SetFloat("zero", 0.0f);
  store.SetString("text", "a");
  store.SetInt("back", 1);
  ASSERT_TRUE(store.Save());
  store.SetFloat("zero", -0.0f);       // equal as floats, another stored value
  store.SetString("text", "a");        // the same
  store.SetInt("back", 2);             // changed and changed back before the save
  store.SetInt("back", 1);
  store.SetString("zero2", "");        // a new key holding the default
  ASSERT_TRUE(store.Save());
  const Entries saved = store.SavedEntries();
  ASSERT_EQ(saved.size(), 4u);
  // Sorted by key the entries are back, text, zero, zero2, so index 2 is zero. The sign is checked
  // by itself because -0.0f == 0.0f, and comparing entries would not notice a skipped set.
  EXPECT_TRUE(std::signbit(std::get<float>(saved[2].second)));
  EXPECT_EQ(saved, store.Entries());
  EXPECT_EQ(store.Value("back"), StoredValue{1});

  // The next changes of the same keys, of another type or deleted, are saved as they are.
  store.SetInt("text", 3);
  store.DeleteKey("zero2");
  store.SetString("back", "a longer text than a short string holds");
  ASSERT_TRUE(store.Save());
  // The deletion of zero2 has been saved by now, so this set has to bring the key back into the
  // saved state.
  store.SetString("zero2", "again");
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(store.SavedEntries(), store.Entries());
  EXPECT_EQ(store.SavedEntries().size(), 4u);
  EXPECT_EQ(store.Value("text"), StoredValue{3});
}

using testing::kAwkwardFloats;
using testing::SameBits;

TEST(SettingsSnapshot, RoundTripsEveryValueBitExact) {
  // The length 17 is given because the text holds a NUL; built from the literal alone, the string
  // would end there.
  Entries entries = {{"int max", INT_MAX}, {"int min", INT_MIN}, {"text", std::string("quote \" nul \0 end", 17)},
                     {"utf-8 ключ", std::string("ünïcödé ✓")}, {"", std::string()}};
  for (std::size_t i = 0; i < std::size(kAwkwardFloats); ++i) {
    entries.emplace_back("float " + std::to_string(i), kAwkwardFloats[i]);
  }
  std::optional<SettingsSnapshot::Decoded> decoded = SettingsSnapshot::Decode(SettingsSnapshot::Encode(entries));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->skipped, 0u);
  std::map<std::string, StoredValue> expected(entries.begin(), entries.end());
  ASSERT_EQ(decoded->entries.size(), expected.size());
  for (const auto& [key, value] : decoded->entries) {
    SCOPED_TRACE(key);
    const StoredValue& want = expected.at(key);
    // The type is compared first, so a value that came back as another type fails here and
    // std::get below cannot throw.
    ASSERT_EQ(value.index(), want.index());
    if (std::holds_alternative<float>(want)) {
      // Compared by bits, since == takes 0 and -0 as equal and a NaN as unequal to itself.
      EXPECT_TRUE(SameBits(std::get<float>(value), std::get<float>(want)));
    } else {
      EXPECT_EQ(value, want);
    }
  }
}

TEST(SettingsSnapshot, RejectsWhatIsNoSnapshotAndSkipsBadEntries) {
  // In order: empty, not JSON, not an object, no format, another format, values that are no
  // object, and a missing last brace.
  for (const char* text : {"", "not json", "[]", "{\"values\":{}}", "{\"format\":2,\"values\":{}}",
                           "{\"format\":1,\"values\":[]}", "{\"format\":1,\"values\":{}"}) {
    EXPECT_FALSE(SettingsSnapshot::Decode(text)) << text;
  }
  // Of eight entries six are skipped: big does not fit an int, two names two types, wrong has a
  // number as its text, bits is negative, huge is past the float range, and bare is not an object.
  // A bad entry does not cost the good ones.
  auto decoded = SettingsSnapshot::Decode(
      R"({"format":1,"values":{"ok":{"int":3},"big":{"int":4294967296},"two":{"int":1,"text":"x"},)"
      R"("wrong":{"text":5},"bits":{"floatBits":-1},"huge":{"float":1e300},"bare":7,"f":{"float":2}}})");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->entries, (Entries{{"f", 2.0f}, {"ok", 3}}));
  EXPECT_EQ(decoded->skipped, 6u);
}

}  // namespace
}  // namespace kindling
