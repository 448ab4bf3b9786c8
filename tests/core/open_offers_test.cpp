#include "core/open_offers.hpp"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

namespace kindling {
namespace {

// The text a save writes is kept between saves; every change to the book must make it again.
TEST(OfferBook, TheStoredTextFollowsEveryChange) {
  OfferBook book;
  const auto same = [&] { EXPECT_EQ(book.StoredText(), book.Json(true).dump()); };
  same();
  book.Open(OfferKind::WelcomeBack, Money(6.0, MoneyPrefix::K), 0);
  same();
  book.Open(OfferKind::WelcomeBack, Money(7.0, MoneyPrefix::K), 0);  // replaces the first
  same();
  book.End(OfferKind::WelcomeBack, OfferOutcome::Paid);
  same();
  book.Open(OfferKind::TimeWarp, Money(1.0), 2);
  book.EndAll(OfferOutcome::Replaced);
  same();
  book.Load(R"({"open":[],"ended":[],"next":9})");
  same();
  // Ids from a stored book with characters that need escapes, and several entries of each list.
  book.Load(R"({"open":[{"id":"w\"\\\u00e9\u0001\t-1","kind":"welcomeBack","money":"{\"value\":5.0,\"moneyPrefix\":0}","gems":3},)"
            R"({"id":"g-2","kind":"levelEndGems","money":"{\"value\":1.5,\"moneyPrefix\":2}","gems":12}],)"
            R"("ended":[{"id":"x\u00e9","kind":"timeWarp","outcome":"paid"},{"id":"y","kind":"visitorGift","outcome":"refused"}],)"
            R"("next":-7})");
  ASSERT_NE(book.Find(OfferKind::WelcomeBack), nullptr);
  same();
}

// A stored book the game wrote, then damaged or hand-edited: whatever cannot be read is left
// out, every readable offer stays, and nothing crashes.
TEST(OfferBook, ReadsBackWhatItWroteAndLeavesOutWhatItCouldNeverHaveWritten) {
  OfferBook written;
  const std::string welcome = written.Open(OfferKind::WelcomeBack, Money(6.0, MoneyPrefix::K), 0);
  written.Open(OfferKind::LevelEndGems, Money{}, 10);
  written.Open(OfferKind::WelcomeBack, Money(7.0, MoneyPrefix::K), 0);  // replaces the first
  written.End(OfferKind::LevelEndGems, OfferOutcome::Paid);
  const nlohmann::json stored = written.Json(true);

  OfferBook read;
  read.Load(stored.dump());
  EXPECT_EQ(read.Json(true), stored);
  ASSERT_NE(read.Find(OfferKind::WelcomeBack), nullptr);
  EXPECT_EQ(read.Find(OfferKind::WelcomeBack)->money.Purge(), 7000.0);
  EXPECT_EQ(read.Json(false)["ended"][0], nlohmann::json({{"id", welcome}, {"kind", "welcomeBack"}, {"outcome", "replaced"}}));
  // Ids go on from the saved serial: never one already used.
  EXPECT_EQ(read.Open(OfferKind::VisitorGift, Money(1.0), 0), "visitorGift-4");

  const std::string good = R"({"id":"levelUpBonus-1","kind":"levelUpBonus","money":"{\"value\":5.0,\"moneyPrefix\":0}","gems":0})";
  const struct {
    const char* name;
    std::string open;  // the "open" list's entries besides the good one
  } damaged[] = {
      {"an unknown kind", R"({"id":"x-1","kind":"jackpot","money":"{\"value\":5.0,\"moneyPrefix\":0}","gems":0})"},
      {"a negative amount", R"({"id":"x-1","kind":"visitorGift","money":"{\"value\":-5.0,\"moneyPrefix\":0}","gems":0})"},
      {"an amount that is no amount", R"({"id":"x-1","kind":"visitorGift","money":"lots","gems":0})"},
      {"negative gems", R"({"id":"x-1","kind":"levelEndGems","money":"{\"value\":0.0,\"moneyPrefix\":0}","gems":-3})"},
      {"gems past the int range", R"({"id":"x-1","kind":"levelEndGems","money":"{\"value\":0.0,\"moneyPrefix\":0}","gems":1e12})"},
      {"no id", R"({"kind":"visitorGift","money":"{\"value\":5.0,\"moneyPrefix\":0}","gems":0})"},
      {"a second of its kind", good},
      {"not an object", "7"},
  };
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.name);
    OfferBook book;
    book.Load(R"({"next":2,"open":[)" + good + "," + c.open + R"(],"ended":[]})");
    EXPECT_EQ(book.Json(false)["open"].size(), 1u) << book.Json(false);
    ASSERT_NE(book.Find(OfferKind::LevelUpBonus), nullptr);
    EXPECT_EQ(book.Find(OfferKind::LevelUpBonus)->money.Purge(), 5.0);
  }
  for (const char* text : {"", "{", "[]", R"({"open":7,"ended":"x","next":-4})"}) {
    SCOPED_TRACE(text);
    OfferBook book;
    book.Load(text);
    EXPECT_TRUE(book.Json(false)["open"].empty());
    EXPECT_EQ(book.Open(OfferKind::WelcomeBack, Money(1.0), 0), "welcomeBack-1");
  }
}

}  // namespace
}  // namespace kindling
