#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

// What the random player checks after each step, read from the game's `state` (and a store's
// keys). Each check gives an empty text when all is well, else what broke.
namespace kindling::cli::explore {

// The progress keys of a store's dump (key -> value): the level position, pictures completed,
// player level, workers, upgrade levels, money, gems and the ledger's totals.
nlohmann::json SavedProgress(const nlohmann::json& store);
// "KEY: saved -> found" for every key of `expected` that differs (amounts within the ledger's
// rounding); a key `expected` lacks asks for nothing.
std::string ProgressDifference(const nlohmann::json& expected, const nlohmann::json& found);
// What of `before` is further on than `after`: a save that lost progress. Money and gems are
// the ledger's to check.
std::string ProgressLost(const nlohmann::json& before, const nlohmann::json& after);

// Money and gems add up to the ledger's start plus credits minus debits.
std::string LedgerProblem(const nlohmann::json& state);

// An offer once open ends paid, refused or replaced, or stays open; one that ends paid with a
// reward has a ledger credit under its id (when the ledger's ring still holds that step's
// entries). Reads `OpenOffers`; does nothing while the game has none.
class OfferWatch {
 public:
  std::string Check(const nlohmann::json& state);
  // A kill loses what happened since the last save, offers shown meanwhile too.
  void Forget() { _open.clear(); }

 private:
  struct Seen {
    std::string kind;
    bool rewards = false;  // money or gems on offer
  };
  std::map<std::string, Seen> _open;
  int _opening = -1;         // the ledger's, at the last check
  std::uint64_t _entries = 0;
};

// An offer's reward is credited once, over the whole run, restores and restarts included.
class PaidOnce {
 public:
  std::string Check(const nlohmann::json& state);
  // A new process counts its ledger's entries from one again.
  void NewProcess() { _opening = -1; }
  // Offers' ids count on from the last save: after a kill, or once another progress took this
  // one's place (a restore, an import), an id may name a new offer.
  void Forget() { _paid.clear(); }

 private:
  int _opening = -1;
  std::uint64_t _seen = 0;  // entry numbers of that opening already read
  std::set<std::string> _paid;
};

// With nothing over the game screen, every upgrade the money buys (and not at its maximum) is
// among the buttons a touch can reach: a button left grey while affordable is a dead tap.
std::string IdleUpgradeProblem(const nlohmann::json& state, const nlohmann::json& buttons);

// Whatever moves while the player waits: the scene, sticks laid, the fire's progress, workers'
// places, an advertisement's countdown, the loading screen. Equal texts: nothing went on.
std::string WorkSignature(const nlohmann::json& state);

}  // namespace kindling::cli::explore
