/*
 * Keeps a running account of money and gems and tests it against the amounts the game holds.
 * Opening either resumes the stored totals, if they reproduce the loaded amounts, or restarts from
 * those amounts, then joins the progress saves so the totals are stored too. Each recorded change
 * moves the totals and fills one slot of a ring. The same balance test serves both the opening and
 * the state dump.
 */
#include "core/ledger.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/data_manager.hpp"
#include "core/game_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"

namespace kindling {
namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();

std::optional<double> StoredTotal(const SettingsStore& store, const char* key) {
  if (!store.HasKey(key)) return std::nullopt;
  const std::optional<Money> stored = Money::FromJson(store.GetString(key));
  // The full value is tested because a finite mantissa can still overflow: mantissa 1 at step 103
  // is 1e309, which a double holds as infinity.
  if (!stored || !std::isfinite(stored->Purge()) || stored->Purge() < 0) return std::nullopt;
  return stored->Purge();
}

std::optional<int> StoredCount(const SettingsStore& store, const char* key) {
  if (!store.HasKey(key)) return std::nullopt;
  // The fallback of -1 lies in the rejected range, so it can't pass for a real count.
  const int value = store.GetInt(key, -1);
  if (value < 0) return std::nullopt;
  return value;
}

int SavedCount(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, kMaxInt)); }

}  // namespace

void Ledger::OnCreated() { ClaimInstance(*this); }

void Ledger::OnDestroyed() {
  ProgressSave::Leave(*this);
  ReleaseInstance(*this);
}

void Ledger::Open(const Money& money, int gems) {
  Load(money, gems);
  _open = true;
  _opening = ++_openings;
  // Resetting the count is enough to empty the ring: old entries stay in the array, but Describe
  // shows no more than _recorded of them.
  _recorded = 0;
  if (DataManager::Instance) ProgressSave::Join(*this);
}

void Ledger::Load(const Money& money, int gems) {
  const SettingsStore& store = App::Current().Store();
  const std::optional<double> start = StoredTotal(store, kStartMoneyKey);
  const std::optional<double> credits = StoredTotal(store, kCreditsKey);
  const std::optional<double> debits = StoredTotal(store, kDebitsKey);
  const std::optional<int> startGems = StoredCount(store, kStartGemsKey);
  const std::optional<int> gemCredits = StoredCount(store, kGemCreditsKey);
  const std::optional<int> gemDebits = StoredCount(store, kGemDebitsKey);
  // All six totals or none: with one missing or rejected, the ledger starts as "new".
  if (start && credits && debits && startGems && gemCredits && gemDebits) {
    _startMoney = *start;
    _credits = *credits;
    _debits = *debits;
    _startGems = *startGems;
    _gemCredits = *gemCredits;
    _gemDebits = *gemDebits;
    // Balances reads the members, so they are assigned before the test; on failure all six are
    // overwritten below.
    if (Balances(money, gems)) {
      _opened = "saved";
      return;
    }
    // The progress was replaced beside the ledger (a restore, an import, an older version).
    Log::Warning("Ledger: the saved totals do not add up to the saved money and gems, counting afresh");
    _opened = "replaced";
  } else {
    _opened = "new";
  }
  _startMoney = money.Purge();
  _startGems = gems;
  _credits = _debits = 0;
  _gemCredits = _gemDebits = 0;
}

void Ledger::WriteProgress(DataManager& data) {
  SettingsStore& store = App::Current().Store();
  data.SetAmount(kStartMoneyKey, Money(_startMoney));
  data.SetAmount(kCreditsKey, Money(_credits));
  data.SetAmount(kDebitsKey, Money(_debits));
  store.SetInt(kStartGemsKey, SavedCount(_startGems));
  store.SetInt(kGemCreditsKey, SavedCount(_gemCredits));
  store.SetInt(kGemDebitsKey, SavedCount(_gemDebits));
}

bool Ledger::Balances(const Money& money, int gems) const {
  const double have = money.Purge();
  // The tolerance follows the largest amount involved, not just the balance. With credits of 1e12
  // and 5 left, it is 1000; scaled by the balance alone it would be 5e-9, finer than the rounding
  // of the totals.
  const double size = std::max({std::fabs(have), _startMoney, _credits, _debits});
  const bool moneyAddsUp = std::fabs(have - ExpectedMoney()) <= kRelativeRounding * size;
  return moneyAddsUp && gems == ExpectedGems();
}

void Ledger::Record(double money, int gems, LedgerNote note) {
  if (money > 0) _credits += money;
  // Debits are kept positive: a change of -30 raises them by 30. A zero change moves no total but
  // still takes an entry.
  if (money < 0) _debits -= money;
  if (gems > 0) _gemCredits += gems;
  if (gems < 0) _gemDebits -= gems;
  // The slot is chosen before the count rises, so entry 33 goes to slot 0 and replaces entry 1.
  Entry& entry = _recent[_recorded % kRecentEntries];
  entry.number = ++_recorded;
  entry.reason = note.reason ? note.reason : "";
  entry.money = money;
  entry.gems = gems;
  const App* app = App::CurrentOrNull();
  entry.gameTime = app ? app->clock.Time() : 0.0;
  // Longer ids are cut to 39 characters, leaving room for the terminator that Describe relies on.
  const std::size_t length = std::min(note.offerId.size(), kOfferIdLength - 1);
  std::copy_n(note.offerId.data(), length, entry.offerId.data());
  entry.offerId[length] = '\0';
}

const Ledger::Entry& Ledger::Recent(std::size_t i) const {
  // After 33 entries, i = 0 gives slot 0 (entry 33) and i = 31 gives slot 1 (entry 2). The
  // subtraction is unsigned, so i must stay below _recorded.
  return _recent[(_recorded - 1 - i) % kRecentEntries];
}

void Ledger::Describe(nlohmann::json& out) const {
  out["open"] = _open;
  out["opened"] = _opened;
  out["opening"] = _opening;
  out["startMoney"] = _startMoney;
  out["credits"] = _credits;
  out["debits"] = _debits;
  out["expectedMoney"] = ExpectedMoney();
  out["startGems"] = _startGems;
  out["gemCredits"] = _gemCredits;
  out["gemDebits"] = _gemDebits;
  out["expectedGems"] = ExpectedGems();
  out["entriesRecorded"] = _recorded;
  // What the game holds now, with rewards still counting up, against the totals.
  if (const GameManager* gm = GameManager::Instance) {
    out["money"] = gm->MoneyWithOwed().Purge();
    out["gems"] = gm->GemsWithOwed();
    out["balanced"] = Balances(gm->MoneyWithOwed(), gm->GemsWithOwed());
  }
  nlohmann::json last = nlohmann::json::array();
  const std::size_t shown = static_cast<std::size_t>(std::min<std::uint64_t>(_recorded, kRecentEntries));
  for (std::size_t i = 0; i < shown; ++i) {
    const Entry& e = Recent(i);
    nlohmann::json entry = {{"number", e.number}, {"reason", e.reason}, {"money", e.money},
                            {"gems", e.gems}, {"gameTime", e.gameTime}};
    if (e.offerId[0] != '\0') entry["offerId"] = e.offerId.data();
    last.push_back(std::move(entry));
  }
  out["last"] = std::move(last);
}

}  // namespace kindling
