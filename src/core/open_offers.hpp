#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/money.hpp"
#include "core/progress_save.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/shared_instance.hpp"

namespace kindling {

class SettingsStore;

enum class OfferKind { WelcomeBack, LevelEndGems, LevelUpBonus, VisitorGift, TimeWarp };
enum class OfferOutcome { Paid, Refused, Replaced };

// A reward on screen waiting for the player's choice.
struct OpenOffer {
  std::string id;
  OfferKind kind = OfferKind::WelcomeBack;
  Money money;
  int gems = 0;
};

// The open offers and the last ended ones, as saved: at most one open offer of each kind, and
// opening another replaces it.
class OfferBook {
 public:
  // How many ended offers are kept, newest last.
  static constexpr std::size_t kEndedKept = 32;

  // What the store holds under OpenOffers::kStoreKey; what cannot be read is left out (logged).
  void Load(const std::string& text);
  // Saved, amounts are kept exact in their stored form; described, they are plain numbers.
  nlohmann::json Json(bool stored) const;
  // Json(true) as text, made again only after a change: a progress save writes it every time.
  const std::string& StoredText();

  const OpenOffer* Find(OfferKind kind) const;
  std::string Open(OfferKind kind, Money money, int gems);
  std::optional<OpenOffer> End(OfferKind kind, OfferOutcome outcome);
  void EndAll(OfferOutcome outcome);

 private:
  struct Ended {
    std::string id;
    OfferKind kind;
    OfferOutcome outcome;
  };

  std::vector<OpenOffer> _open;
  std::deque<Ended> _ended;
  int _nextSerial = 1;
  // Json(true).dump() written by hand over `out` (its buffer kept); false when a text in the
  // book is not UTF-8, which only the library writes as the stored text has always been.
  bool WriteStoredText(std::string& out) const;

  std::string _storedText;
  bool _storedTextStale = true;
};

// Every reward on screen is progress: it is written with each progress save (so with the
// departure it was measured from) and read back at the next start, until the player takes or
// refuses it. The panel that shows a kind asks here at its start whether one is still owed and
// shows it again. Backups and save codes never carry these: putting another progress in place
// ends them as replaced.
class OpenOffers : public Component, public SharedInstance<OpenOffers>, public ProgressWriter {
 public:
  static constexpr const char* kStoreKey = "OpenOffers";

  static std::string_view KindName(OfferKind kind);

  void OnCreated() override;
  void OnDestroyed() override;
  void WriteProgress(DataManager& data) override;

  // The open offer of that kind, if there is one.
  const OpenOffer* Find(OfferKind kind) const { return _book.Find(kind); }
  // Registers an offer as shown; an open one of its kind ends as replaced. Returns its id.
  std::string Open(OfferKind kind, Money money, int gems = 0) { return _book.Open(kind, money, gems); }
  // Ends the open offer of that kind; nothing when none was open (already paid or refused).
  std::optional<OpenOffer> End(OfferKind kind, OfferOutcome outcome) { return _book.End(kind, outcome); }

  // Another progress takes this one's place in `store`: its open offers end as replaced.
  static void Forget(SettingsStore& store);

  const char* DescribedName() const override { return "OpenOffers"; }
  void Describe(nlohmann::json& out) const override;

 private:
  OfferBook _book;
};

}  // namespace kindling
