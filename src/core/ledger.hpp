#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/money.hpp"
#include "core/progress_save.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/shared_instance.hpp"

namespace kindling {

// Why money or gems changed, and for an offer's payment the offer's id. The reason is a text
// that lives as long as the program (a literal), so recording one copies nothing.
struct LedgerNote {
  const char* reason = "reward";
  std::string_view offerId{};
};

// Every change of the player's money and gems, counted once: the amounts the progress began
// with, the credits and debits since, and a ring of the last entries. Money always equals the
// start plus credits minus debits (within the rounding of the amounts), and so do gems; a change
// that went past the game manager's pay and spend functions shows as an unbalanced ledger. The
// totals are saved with the progress; a start whose saved money does not add up with the saved
// totals (a restored, imported or older store) opens the ledger afresh from what it loaded.
// Lives on the game manager's object; recording allocates nothing.
class Ledger : public Component, public ProgressWriter, public SharedInstance<Ledger> {
 public:
  static constexpr std::size_t kRecentEntries = 32;
  static constexpr std::size_t kOfferIdLength = 40;
  // Money's arithmetic is in doubles: totals agree with the money to this part of their size.
  static constexpr double kRelativeRounding = 1e-9;

  static constexpr const char* kStartMoneyKey = "LedgerStartMoney";
  static constexpr const char* kCreditsKey = "LedgerCredits";
  static constexpr const char* kDebitsKey = "LedgerDebits";
  static constexpr const char* kStartGemsKey = "LedgerStartGems";
  static constexpr const char* kGemCreditsKey = "LedgerGemCredits";
  static constexpr const char* kGemDebitsKey = "LedgerGemDebits";

  struct Entry {
    std::uint64_t number = 0;  // counts every entry this ledger has recorded since it opened
    const char* reason = "";
    double money = 0;  // credited when positive, debited when negative
    int gems = 0;
    double gameTime = 0;
    std::array<char, kOfferIdLength> offerId{};  // empty when no offer paid
  };

  void OnCreated() override;
  void OnDestroyed() override;
  void WriteProgress(DataManager& data) override;

  // Once the game manager has loaded (or begun) the progress: the saved totals when they add up
  // to the loaded amounts, else a fresh start from them. Joins the progress saves.
  void Open(const Money& money, int gems);
  bool IsOpen() const { return _open; }

  // Positive amounts are credits, negative ones debits.
  void RecordMoney(double amount, LedgerNote note) { Record(amount, 0, note); }
  void RecordGems(int amount, LedgerNote note) { Record(0, amount, note); }

  double StartMoney() const { return _startMoney; }
  double Credits() const { return _credits; }
  double Debits() const { return _debits; }
  std::int64_t StartGems() const { return _startGems; }
  std::int64_t GemCredits() const { return _gemCredits; }
  std::int64_t GemDebits() const { return _gemDebits; }
  double ExpectedMoney() const { return _startMoney + _credits - _debits; }
  std::int64_t ExpectedGems() const { return _startGems + _gemCredits - _gemDebits; }
  // Whether the amounts given agree with the totals.
  bool Balances(const Money& money, int gems) const;
  std::uint64_t EntriesRecorded() const { return _recorded; }
  // The i-th most recent entry, 0 the newest; i < min(EntriesRecorded(), kRecentEntries).
  const Entry& Recent(std::size_t i) const;

  const char* DescribedName() const override { return "Ledger"; }
  void Describe(nlohmann::json& out) const override;

 private:
  void Record(double money, int gems, LedgerNote note);
  void Load(const Money& money, int gems);

  static inline int _openings = 0;  // ledgers opened in this process, so a reader sees a reopening
  int _opening = 0;
  bool _open = false;
  const char* _opened = "";  // how the totals began: "saved", "new" or "replaced"
  double _startMoney = 0;
  double _credits = 0;
  double _debits = 0;
  std::int64_t _startGems = 0;
  std::int64_t _gemCredits = 0;
  std::int64_t _gemDebits = 0;
  std::uint64_t _recorded = 0;
  std::array<Entry, kRecentEntries> _recent{};
};

}  // namespace kindling
