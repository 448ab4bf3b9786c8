#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/open_offers.hpp"

#include "../platform/temp_dir.hpp"
#include "play_and_kill.hpp"
#include "platform/random/random.hpp"
#include "platform/time/round_trip_text.hpp"

namespace kindling {
namespace {

using testing::PlayAndKill;
using testing::PlayedRun;
using testing::StoreContents;

constexpr const char* kBack = "2024-05-01T12:00:00.0000000+02:00";
// Two hours away pay the hour's cap: one average starting price (500) per 5 minutes.
constexpr double kReward = 12 * 500.0;

int Rounds() {
  const char* rounds = std::getenv("KINDLING_OFFER_KILL_ROUNDS");
  return rounds ? std::max(1, std::atoi(rounds)) : 20;
}

// Runs `script` on the store with the wall clock at `now`; the printed lines.
std::vector<nlohmann::json> Script(const std::string& store, const std::string& now, const std::string& script,
                                   const std::string& scriptPath) {
  std::ofstream(scriptPath) << script;
  const std::string command =
      std::string(KINDLING_CLI_PATH) + " script --store " + store + " --now " + now + " " + scriptPath + " 2>/dev/null";
  std::vector<nlohmann::json> lines;
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  char buffer[1 << 16];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  EXPECT_EQ(::pclose(pipe), 0) << out.substr(0, 2000);
  std::size_t begin = 0;
  for (std::size_t end; (end = out.find('\n', begin)) != std::string::npos; begin = end + 1) {
    nlohmann::json line = nlohmann::json::parse(out.substr(begin, end - begin), nullptr, false);
    if (line.is_object()) lines.push_back(std::move(line));
  }
  return lines;
}

// A stored amount's full value.
double Amount(const std::string& stored) {
  const nlohmann::json amount = nlohmann::json::parse(stored);
  return amount["value"].get<double>() * std::pow(1000.0, amount["moneyPrefix"].get<int>());
}

// The welcome-back offer as a store holds it: open with its amount, paid, or not yet made.
struct StoredOffer {
  std::optional<double> open;
  int paid = 0;
};

StoredOffer OfferIn(const nlohmann::json& store) {
  StoredOffer offer;
  if (!store.contains("OpenOffers")) return offer;
  const nlohmann::json offers = nlohmann::json::parse(store["OpenOffers"].get<std::string>());
  for (const nlohmann::json& o : offers["open"]) {
    if (o["kind"] == "welcomeBack") offer.open = Amount(o["money"].get<std::string>());
  }
  for (const nlohmann::json& e : offers["ended"]) offer.paid += e["kind"] == "welcomeBack" && e["outcome"] == "paid";
  // A run that played on long after collecting (the game runs fast headless) ends more offers
  // than the book keeps, and the welcome-back's end drops out: it came first, so it had ended.
  if (!offer.open && !offer.paid && offers["ended"].size() >= OfferBook::kEndedKept) offer.paid = 1;
  return offer;
}

// The later of two stored instants (the departure, the newest the clock saved), if any.
std::string Later(const nlohmann::json& store, const std::string& than) {
  DateTime latest = *ParseRoundTrip(than);
  for (const char* key : {"OfflineGetRewardString", "NewestSavedInstant"}) {
    if (!store.contains(key)) continue;
    const auto at = ParseRoundTrip(store[key].get<std::string>());
    if (at && at->SecondsSince(latest) > 0) latest = *at;
  }
  return FormatRoundTrip(latest);
}

// The game comes back after two hours away and the greedy player reads the welcome-back panel
// for a few seconds, then collects; it is killed at random moments all around that, saves
// included. Whatever each kill leaves, the reward is owed exactly once: a start on that store
// (at the moment it was left) either offers the whole reward again or, when the store has it
// paid, offers nothing, and never both. KINDLING_OFFER_KILL_ROUNDS sets the rounds
// (scripts/offer_kill_loop.sh runs 500).
TEST(CliOfferKill, AKillAroundTheWelcomeBackPanelLosesNothingAndPaysNothingTwice) {
  testing::TempDir dir;
  const std::string fresh = dir.File("fresh.db"), path = dir.File("settings.db");
  const std::string errorsPath = dir.File("errors.txt"), scriptPath = dir.File("run.script");
  const std::string left = FormatRoundTrip(ParseRoundTrip(kBack)->AddSeconds(-7200));
  Script(fresh, left,
         "store set-int gdpr_accepted 1\nstore set-int OfflineBonusPlayerPref 1\nwait-scene GamePlay\nadvance 1\nquit\n",
         scriptPath);
  Random random(20270104);
  int open = 0, paid = 0, notYet = 0;
  double firstSave = 0;
  for (int round = 0; round < Rounds(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // The killed run before left its write-ahead log beside the file; over the same fresh copy
    // it would be played back on opening, and this round would start from that run's end.
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(path + suffix);
    std::filesystem::copy_file(fresh, path, std::filesystem::copy_options::overwrite_existing);
    // By the number of saves begun, each in turn (the first few come before the offer, a timed
    // one while it shows, the collect's after it), or after a time within twice the first save's.
    const bool bySave = round % 2 == 0;
    const int onSave = 1 + (round / 2) % 6;
    const double window = round == 0 ? 60.0 : firstSave * 2 + 0.2;
    const PlayedRun run = PlayAndKill(path, errorsPath, round, bySave ? 60.0 : random.Range(0.0f, static_cast<float>(window)),
                                      bySave ? onSave : 0, kBack);
    if (round == 0) firstSave = std::max(run.firstSaveSeconds, 0.0);
    EXPECT_EQ(run.errors.find("store:"), std::string::npos) << run.errors;

    const nlohmann::json found = StoreContents(path);
    const StoredOffer stored = OfferIn(found);
    ASSERT_LE(stored.paid, 1);
    ASSERT_FALSE(stored.open && stored.paid) << found.dump();
    open += stored.open.has_value();
    paid += stored.paid;
    notYet += !stored.open && !stored.paid;
    if (stored.open) {
      EXPECT_NEAR(*stored.open, kReward, 1e-6);
    }
    if (stored.paid) {
      EXPECT_GE(Amount(found["StatisticsMoneyEarned"].get<std::string>()), kReward) << "paid in the save that ended it";
    }

    const std::vector<nlohmann::json> again =
        Script(path, Later(found, kBack), "wait-scene GamePlay\nadvance 2\nstate OfflineBonusManager\nquit\n", scriptPath);
    ASSERT_FALSE(again.empty());
    const nlohmann::json& offline = again.back()["OfflineBonusManager"];
    const double offered = offline["offering"].get<bool>() ? offline["offlineMoney"].get<double>() : 0.0;
    EXPECT_NEAR(offered + stored.paid * kReward, kReward, 1e-6) << found.dump();
  }
  // The kills fell before the offer and after its payment (a kill between a timed save with the
  // panel open and the collect's is a narrow moment: the long runs find it).
  RecordProperty("open", open);
  RecordProperty("paid", paid);
  RecordProperty("not_yet", notYet);
  std::printf("rounds %d: offer open %d, paid %d, not yet offered %d\n", Rounds(), open, paid, notYet);
  if (Rounds() >= 20) {
    EXPECT_GT(paid, 0);
    EXPECT_GT(notYet, 0);
  }
}

}  // namespace
}  // namespace kindling
