/*
 * Checks the text code that carries a player's progress from one device to another. ProgressOf
 * collects the progress from a store, Encode makes the code, Decode checks it and gives either
 * progress or a reason, and Replace puts it into another store. Only keys listed by ProgressKeys
 * travel; settings that belong to the device stay where they are. Seal wraps any payload with a
 * matching checksum, which lets the tests reach the checks behind it.
 */
#include "core/save_code.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/money.hpp"
#include "core/save_code_keys.hpp"
#include "platform/store/memory_settings_store.hpp"

namespace kindling {
namespace {

// A good value of every progress key, so a round trip has each kind to carry.
SaveCode::Progress EveryKey() {
  SaveCode::Progress progress;
  int n = 0;
  // Builds the values from the key table, so a newly listed key joins the round trip by itself. A
  // family entry is only the start of a name and needs a suffix to become a key.
  for (const ProgressKey& key : ProgressKeys()) {
    std::string name(key.name);
    if (key.family) name += "BoosterTimer-3";
    ++n;
    switch (key.kind) {
      case ProgressValue::Int:
        // One above the lowest allowed value, unless the range holds a single value.
        progress.emplace_back(name, static_cast<int>(key.most > key.least ? key.least + 1 : key.least));
        break;
      case ProgressValue::Float:
        // n % 9 + 1 runs from 1 to 9, so the value lies 0.1 to 0.9 above the lowest allowed.
        progress.emplace_back(name, static_cast<float>(key.least + 0.1f * static_cast<float>(n % 9 + 1)));
        break;
      case ProgressValue::Amount:
        progress.emplace_back(name, Money(1.25 + n, MoneyPrefix::M).ToJson());
        break;
      case ProgressValue::Instant:
        progress.emplace_back(name, "2026-12-24T01:52:07.1234567+01:00");
        break;
      case ProgressValue::IntList:
        progress.emplace_back(name, "2,3,5");
        break;
    }
  }
  // The list is compared as a whole with what ProgressOf returns, so the order has to match as
  // well.
  std::sort(progress.begin(), progress.end());
  return progress;
}

TEST(SaveCode, ARoundTripRestoresEveryProgressKeyAndLeavesTheDevicesOwn) {
  MemorySettingsStore source;
  for (const auto& [key, value] : EveryKey()) {
    // The value's type selects the setter. The key is copied into a new name because C++17 lambdas
    // cannot capture a structured binding.
    std::visit([&, k = key](const auto& v) {
      using T = std::decay_t<decltype(v)>;
      if constexpr (std::is_same_v<T, int>) source.SetInt(k, v);
      else if constexpr (std::is_same_v<T, float>) source.SetFloat(k, v);
      else source.SetString(k, v);
    }, value);
  }
  source.SetInt("Sounds", 0);  // local: never travels
  const std::string code = SaveCode::Encode(SaveCode::ProgressOf(source));

  MemorySettingsStore target;
  target.SetInt("Sounds", 1);
  target.SetInt("interstitial_frequency", 77);
  // Replace has to remove progress that the code lacks, or the old and new states would mix.
  target.SetInt("TimedRewardsTimeBoosterTimer-9", 5);  // progress the code does not hold: goes
  const SaveCode::Read read = SaveCode::Decode(code);
  ASSERT_TRUE(read.Good()) << read.problem;
  ASSERT_TRUE(SaveCode::Replace(target, read.progress));

  EXPECT_EQ(SaveCode::ProgressOf(target), EveryKey());
  // The two extra entries are Sounds and interstitial_frequency, so the leftover timer is gone.
  EXPECT_EQ(target.SavedEntries().size(), EveryKey().size() + 2);
  EXPECT_EQ(target.GetInt("Sounds"), 1);
  EXPECT_EQ(target.GetInt("interstitial_frequency"), 77);
}

TEST(SaveCode, AStoredValueThatFailsItsCheckIsLeftOutOfTheCode) {
  MemorySettingsStore store;
  store.SetInt("CurrentLevel", 4);
  // This flag allows only 0 and 1, and the amount below is negative. Both are counted as left out,
  // while the good level still goes into the code.
  store.SetInt("IsCongratsCollected", 7);
  store.SetString("TotalMoney", "{\"value\":-5.0,\"moneyPrefix\":0}");
  std::size_t leftOut = 0;
  const SaveCode::Progress progress = SaveCode::ProgressOf(store, &leftOut);
  EXPECT_EQ(leftOut, 2u);
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_EQ(progress[0].first, "CurrentLevel");
}

// A code's payload with one value swapped in, its checksum made to match.
std::string Payload(const std::string& progress, int format = 1) {
  // Payload("\"CurrentLevel\":3") gives {"format":1,"progress":{"CurrentLevel":3}}.
  return "{\"format\":" + std::to_string(format) + ",\"progress\":{" + progress + "}}";
}

TEST(SaveCode, TruncatedAlteredAndHostileCodesAreRefusedWithAReason) {
  const std::string good = SaveCode::Encode(EveryKey());
  std::string altered = good;
  // Swaps in a letter that surely differs from the one there, since writing a fixed one could
  // leave the code unchanged.
  altered[good.size() / 2] = altered[good.size() / 2] == 'A' ? 'B' : 'A';
  std::string badSum = good;
  badSum.back() = badSum.back() == '0' ? '1' : '0';
  const std::string money = "\"TotalMoney\":";
  // The sealed rows have a correct checksum, so each is refused for its content. In "format
  // mismatch" position 10 of the payload is the format digit, so the payload says 3 while the code
  // around it says 1. 1099511627776 is 2 to the 40th, whose low 32 bits are zero, so plain
  // narrowing would read it as 0. 1e39 is beyond the range of a float. 1e300 at step 58 is 1e474,
  // beyond a double.
  const struct {
    const char* what;
    std::string code;
    const char* reason;
  } cases[] = {
      {"empty", "", "no save code"},
      {"not a code", "hello", "not a save code"},
      {"cut short", good.substr(0, good.size() / 2), "cut short"},
      {"end cut off", good.substr(0, good.size() - 3), "cut short"},
      {"one letter changed", altered, "checksum"},
      {"checksum changed", badSum, "checksum"},
      {"bad letters", "KINDLING1.ab$cd.00000000", "characters"},
      {"newer format", SaveCode::Seal(Payload("", 2), 2), "newer version"},
      {"format zero", SaveCode::Seal(Payload("", 0), 0), "not a save code"},
      {"format mismatch", SaveCode::Seal(Payload("", 1).replace(10, 1, "3")), "do not read"},
      {"not JSON", SaveCode::Seal("{\"format\":1,"), "do not read"},
      {"extra member", SaveCode::Seal("{\"format\":1,\"progress\":{},\"x\":1}"), "do not read"},
      {"unknown key", SaveCode::Seal(Payload("\"Cheats\":1")), "\"Cheats\""},
      {"local key", SaveCode::Seal(Payload("\"Sounds\":1")), "\"Sounds\""},
      {"family without suffix", SaveCode::Seal(Payload("\"TimedRewardsTime\":\"\"")), "unknown value"},
      {"int as text", SaveCode::Seal(Payload("\"CurrentLevel\":\"3\"")), "wrong type"},
      {"int as fraction", SaveCode::Seal(Payload("\"CurrentLevel\":3.5")), "wrong type"},
      {"huge int", SaveCode::Seal(Payload("\"TotalDiamonds_\":1099511627776")), "wrong type"},
      {"negative gems", SaveCode::Seal(Payload("\"TotalDiamonds_\":-1")), "whole number from 0"},
      {"flag out of range", SaveCode::Seal(Payload("\"IsCongratsCollected\":2")), "from 0 to 1"},
      {"float too large", SaveCode::Seal(Payload("\"EmployeeCurrentSpeed\":1e39")), "wrong type"},
      {"negative speed", SaveCode::Seal(Payload("\"EmployeeCurrentSpeed\":-2")), "number from 0"},
      {"amount as number", SaveCode::Seal(Payload(money + "5")), "wrong type"},
      {"NaN amount", SaveCode::Seal(Payload(money + "\"{\\\"value\\\":NaN,\\\"moneyPrefix\\\":0}\"")), "not negative"},
      {"null amount", SaveCode::Seal(Payload(money + "\"{\\\"value\\\":null,\\\"moneyPrefix\\\":0}\"")), "not negative"},
      {"negative amount", SaveCode::Seal(Payload(money + "\"{\\\"value\\\":-1.0,\\\"moneyPrefix\\\":2}\"")), "not negative"},
      {"negative suffix", SaveCode::Seal(Payload(money + "\"{\\\"value\\\":1.0,\\\"moneyPrefix\\\":-2}\"")), "not negative"},
      {"huge amount", SaveCode::Seal(Payload(money + "\"{\\\"value\\\":1e300,\\\"moneyPrefix\\\":58}\"")), "larger"},
      {"bad date", SaveCode::Seal(Payload("\"OfflineGetRewardString\":\"yesterday\"")), "date and time"},
      {"bad list", SaveCode::Seal(Payload("\"ActivatedBoosterSpeed\":\"2,x\"")), "list of whole numbers"},
      {"long text", SaveCode::Seal(Payload("\"OfflineGetRewardString\":\"" + std::string(300, '1') + "\"")), "longer"},
      {"10 MB", std::string(10 * 1024 * 1024, 'A'), "too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SaveCode::Read read = SaveCode::Decode(c.code);
    EXPECT_FALSE(read.Good());
    // A refused code hands back no progress at all, so a caller cannot apply half of it.
    EXPECT_TRUE(read.progress.empty());
    EXPECT_NE(read.problem.find(c.reason), std::string::npos) << read.problem;
    // The reason has to stay on one line, even when it quotes something out of the code.
    EXPECT_EQ(read.problem.find('\n'), std::string::npos);
  }
}

TEST(SaveCode, ACodeOfAnEarlierVersionWithoutLaterKeysImportsAndBlanksAroundItAreIgnored) {
  // As a code from before a key existed: the key it lacks goes, so it reads as its default.
  MemorySettingsStore store;
  store.SetInt("CurrentLevel", 9);
  store.SetFloat("LevelFillBarProgress", 0.5f);
  // Puts blanks before, after and inside the code, as copying from a message with wrapped lines
  // can do.
  const SaveCode::Read read =
      SaveCode::Decode("  " + SaveCode::Seal(Payload("\"CurrentLevel\":3")).insert(30, "\n  ") + "\r\n");
  ASSERT_TRUE(read.Good()) << read.problem;
  ASSERT_TRUE(SaveCode::Replace(store, read.progress));
  EXPECT_EQ(store.GetInt("CurrentLevel"), 3);
  // The key is removed and not left at 0.5, although the code never mentioned it.
  EXPECT_FALSE(store.HasKey("LevelFillBarProgress"));
}

}  // namespace
}  // namespace kindling
