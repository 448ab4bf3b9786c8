#include "explore_checks.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "core/ledger.hpp"
#include "core/money.hpp"

namespace kindling::cli::explore {
namespace {

using nlohmann::json;

// Counts that only grow in play; only the player's restore or import sets them back.
constexpr const char* kCounts[] = {
    "CurrentProgressLevel",        "CurrentLevel",           "TotalEmployeeUnlocked",     "MultiplyFactorSpeedIndex",
    "MultiplyFactorCountIndex",    "MultiplyFactorEarningIndex", "StatisticsPicturesSticks", "StatisticsPicturesRockets",
    "StatisticsPicturesNails",     "StatisticsPicturesCandles", "StatisticsPicturesJigsaws"};
constexpr const char* kAmounts[] = {"TotalMoney", Ledger::kStartMoneyKey, Ledger::kCreditsKey, Ledger::kDebitsKey};
constexpr const char* kOthers[] = {"CurrentStickIndex", "TotalDiamonds_", "IsFirstTimeStart", Ledger::kStartGemsKey,
                                   Ledger::kGemCreditsKey, Ledger::kGemDebitsKey};

std::optional<double> Amount(const json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::optional<Money> money = Money::FromJson(value.get<std::string>());
  if (!money) return std::nullopt;
  return money->Purge();
}

bool IsAmountKey(const std::string& key) {
  return std::find(std::begin(kAmounts), std::end(kAmounts), key) != std::end(kAmounts);
}

bool SameValue(const std::string& key, const json& a, const json& b) {
  if (IsAmountKey(key)) {
    const std::optional<double> x = Amount(a);
    const std::optional<double> y = Amount(b);
    if (x && y) return std::fabs(*x - *y) <= Ledger::kRelativeRounding * std::max(std::fabs(*x), std::fabs(*y));
  }
  return a == b;
}

int Count(const json& progress, const char* key) {
  const json& v = progress.contains(key) ? progress[key] : json();
  return v.is_number_integer() ? v.get<int>() : 0;
}

const json& Field(const json& state, const char* className) {
  static const json none = json::object();
  if (!state.contains(className)) return none;
  const json& v = state[className];
  const json& first = v.is_array() && !v.empty() ? v[0] : v;
  return first.is_object() ? first : none;
}

}  // namespace

json SavedProgress(const json& store) {
  json progress = json::object();
  auto take = [&](const char* key) { progress[key] = store.contains(key) ? store[key] : json(); };
  for (const char* key : kCounts) take(key);
  for (const char* key : kAmounts) take(key);
  for (const char* key : kOthers) take(key);
  return progress;
}

std::string ProgressDifference(const json& expected, const json& found) {
  std::ostringstream out;
  for (const auto& [key, value] : expected.items()) {
    if (value.is_null()) continue;  // not saved, so nothing to find
    const json other = found.contains(key) ? found[key] : json();
    if (!SameValue(key, value, other)) out << (out.tellp() > 0 ? ", " : "") << key << ": " << value.dump() << " -> " << other.dump();
  }
  return out.str();
}

std::string ProgressLost(const json& before, const json& after) {
  std::ostringstream out;
  for (const char* key : kCounts) {
    if (Count(after, key) < Count(before, key)) {
      out << (out.tellp() > 0 ? ", " : "") << key << ": " << Count(before, key) << " -> " << Count(after, key);
    }
  }
  const char* level = "CurrentProgressLevel";
  const char* stick = "CurrentStickIndex";
  if (Count(after, level) == Count(before, level) && Count(after, stick) < Count(before, stick)) {
    out << (out.tellp() > 0 ? ", " : "") << stick << ": " << Count(before, stick) << " -> " << Count(after, stick);
  }
  return out.str();
}

std::string LedgerProblem(const json& state) {
  const json& ledger = Field(state, "Ledger");
  if (!ledger.is_object() || !ledger.value("open", false) || !ledger.contains("balanced")) return {};
  if (ledger["balanced"].get<bool>()) return {};
  std::ostringstream out;
  out << "the ledger does not add up: money " << ledger["money"].dump() << " against " << ledger["expectedMoney"].dump()
      << " (start " << ledger["startMoney"].dump() << " + credits " << ledger["credits"].dump() << " - debits "
      << ledger["debits"].dump() << "), gems " << ledger["gems"].dump() << " against " << ledger["expectedGems"].dump()
      << "; last entries " << ledger["last"].dump();
  return out.str();
}

std::string OfferWatch::Check(const json& state) {
  const json& offers = Field(state, "OpenOffers");
  const json& ledger = Field(state, "Ledger");
  const int opening = ledger.value("opening", 0);
  const std::uint64_t entries = ledger.value("entriesRecorded", std::uint64_t{0});
  // Whether every entry since the last check is still in the ledger's ring.
  const bool ledgerCovers = ledger.value("open", false) && opening == _opening && entries >= _entries &&
                            entries - _entries <= Ledger::kRecentEntries;
  _opening = opening;
  _entries = entries;
  if (!offers.is_object()) return {};
  std::map<std::string, Seen> open;
  for (const json& offer : offers.value("open", json::array())) {
    const bool rewards = offer.value("money", 0.0) > 0 || offer.value("gems", 0) > 0;
    open[offer.value("id", "")] = {offer.value("kind", ""), rewards};
  }
  std::map<std::string, std::string> ended;
  for (const json& offer : offers.value("ended", json::array())) ended[offer.value("id", "")] = offer.value("outcome", "");
  const auto credited = [&](const std::string& id) {
    for (const json& entry : ledger.value("last", json::array())) {
      if (entry.value("offerId", "") == id && (entry.value("money", 0.0) > 0 || entry.value("gems", 0) > 0)) return true;
    }
    return false;
  };
  std::ostringstream out;
  for (const auto& [id, seen] : _open) {
    if (open.contains(id)) continue;
    const auto end = ended.find(id);
    if (end == ended.end()) {
      out << (out.tellp() > 0 ? "; " : "") << "offer " << id << " (" << seen.kind << ") vanished: neither open nor ended";
    } else if (end->second == "paid" && seen.rewards && ledgerCovers && !credited(id)) {
      out << (out.tellp() > 0 ? "; " : "") << "offer " << id << " (" << seen.kind << ") ended paid but nothing was credited for it";
    }
  }
  _open = std::move(open);
  return out.str();
}

std::string PaidOnce::Check(const json& state) {
  const json& ledger = Field(state, "Ledger");
  if (!ledger.is_object() || !ledger.value("open", false)) return {};
  const int opening = ledger.value("opening", 0);
  if (opening != _opening) {
    _opening = opening;
    _seen = 0;
  }
  std::ostringstream out;
  std::uint64_t newest = _seen;
  for (const json& entry : ledger.value("last", json::array())) {
    const std::uint64_t number = entry.value("number", std::uint64_t{0});
    if (number <= _seen || !entry.contains("offerId")) continue;
    newest = std::max(newest, number);
    const bool money = entry.value("money", 0.0) > 0;
    const bool gems = entry.value("gems", 0) > 0;
    if (!money && !gems) continue;
    const std::string paid = entry["offerId"].get<std::string>() + (money ? " money" : " gems");
    if (!_paid.insert(paid).second) {
      out << (out.tellp() > 0 ? "; " : "") << "offer " << paid << " paid again (" << entry.value("reason", "") << ")";
    }
  }
  _seen = std::max(newest, ledger.value("entriesRecorded", std::uint64_t{0}));
  return out.str();
}

std::string IdleUpgradeProblem(const json& state, const json& buttons) {
  const json& game = Field(state, "GameManager");
  const json& panels = Field(state, "ModalPanels");
  const json& loading = Field(state, "LoadScene");
  if (state.value("scene", "") != "GamePlay" || !game.value("dataLoaded", false) ||
      game.value("IsLevelIsCompleted", false) || loading.value("active", false) || loading.value("loading", false)) {
    return {};
  }
  // Only a screen with nothing over it: no panel shown or waiting, no advertisement.
  if (!panels.is_object() || panels.value("advertisement", true) || !panels.value("shows", json()).is_null() ||
      !panels.value("stack", json::array()).empty() || !panels.value("waiting", json::array()).empty()) {
    return {};
  }
  auto full = [](const json& amount) { return amount.is_object() ? amount.value("full", 0.0) : 0.0; };
  const double money = full(game.value("totalMoney", json()));
  struct Track {
    const char* button;
    const char* price;
    const char* atMax;
  };
  constexpr Track tracks[] = {{"farmerCountButton", "currentEmployeeCountPrice", "isEmployeeCountMax"},
                              {"farmerSpeedButton", "currentSpeedUpgradePrice", "isSpeedMax"},
                              {"farmerEarningButton", "currentEarningUpgradePrice", nullptr}};
  for (const Track& t : tracks) {
    const double price = full(game.value(t.price, json()));
    // Amounts this close are Money's rounding to settle, not this check's.
    if ((t.atMax && game.value(t.atMax, false)) || money < price * (1 + 1e-9)) continue;
    const bool reachable = std::any_of(buttons.begin(), buttons.end(), [&](const json& b) {
      return b.is_object() && b.value("name", "") == t.button;
    });
    if (!reachable) {
      std::ostringstream out;
      out << t.button << " cannot be pressed with money " << money << " against its price " << price
          << " and nothing over the screen";
      return out.str();
    }
  }
  return {};
}

std::string WorkSignature(const json& state) {
  json signature = json::object();
  signature["scene"] = state.value("scene", "");
  signature["sticks"] = Field(state, "Statistics").value("sticksLaid", 0);
  signature["entries"] = Field(state, "Ledger").value("entriesRecorded", 0);
  signature["figure"] = Field(state, "FieldCropsScript").value("readyMatchIndex", 0);
  signature["fire"] = Field(state, "BurningManager").value("index", 0);
  const json& ads = Field(state, "HouseAds");
  signature["ad"] = ads.is_object() ? ads.value("secondsShown", 0.0) : 0.0;
  json places = json::array();
  if (state.contains("EmployeeScript")) {
    const json& workers = state["EmployeeScript"];
    for (const json& w : workers.is_array() ? workers : json::array({workers})) {
      if (!w.contains("position")) continue;
      for (const json& c : w["position"]) places.push_back(std::lround(c.get<double>() * 100));
    }
  }
  signature["workers"] = std::move(places);
  return signature.dump();
}

}  // namespace kindling::cli::explore
