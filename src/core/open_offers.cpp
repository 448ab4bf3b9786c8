/*
 * Keeps the rewards awaiting an answer as one JSON text in the settings store and turns that text
 * back into offers at the next start. OpenOffers ties an OfferBook to the store: it loads the book
 * when created, then joins the progress saves, which take the book's text through WriteProgress.
 * Open and End change the book and mark its cached text stale, so the next StoredText call builds
 * it anew. Loading judges entries one by one, so a bad one does not cost the others.
 */
#include "core/open_offers.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/data_manager.hpp"
#include "core/stored_range.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/text/json_string.hpp"

namespace kindling {
namespace {

// Indexed by the enum's value, so the order must match OfferKind. The store holds these names too:
// after a rename, offers saved under the old name no longer load.
constexpr std::array kKindNames = {"welcomeBack", "levelEndGems", "levelUpBonus", "visitorGift", "timeWarp"};
constexpr std::array kOutcomeNames = {"paid", "refused", "replaced"};
// Longer than any id this class makes: not one of ours.
constexpr std::size_t kLongestId = 48;

// The place in the table is the enum's value: "levelUpBonus" is found at 2, which is
// OfferKind::LevelUpBonus. A missing key reaches here as null, which is not a string, and gives
// nothing.
template <class E, std::size_t N>
std::optional<E> Named(const std::array<const char*, N>& names, const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  const auto found = std::find(names.begin(), names.end(), value.get<std::string>());
  if (found == names.end()) return std::nullopt;
  return static_cast<E>(found - names.begin());
}

// The ids Open makes fit the limit easily: the longest kind name has 12 letters, and a dash and
// ten digits bring it to 23.
std::optional<std::string> Id(const nlohmann::json& entry) {
  const auto id = entry.find("id");
  if (id == entry.end() || !id->is_string()) return std::nullopt;
  std::string text = id->get<std::string>();
  if (text.empty() || text.size() > kLongestId) return std::nullopt;
  return text;
}

// An open offer as saved; nothing when any part of it is not what this class writes.
std::optional<OpenOffer> ReadOpen(const nlohmann::json& entry) {
  // Must come first, since value() below throws on anything but an object.
  if (!entry.is_object()) return std::nullopt;
  OpenOffer offer;
  const std::optional<std::string> id = Id(entry);
  const std::optional<OfferKind> kind = Named<OfferKind>(kKindNames, entry.value("kind", nlohmann::json()));
  const nlohmann::json money = entry.value("money", nlohmann::json());
  const nlohmann::json gems = entry.value("gems", nlohmann::json());
  if (!id || !kind || !money.is_string() || !gems.is_number_integer()) return std::nullopt;
  const std::optional<Money> amount = Money::FromJson(money.get<std::string>());
  // Not-a-number needs the finite check: both comparisons are false for it, so they alone would
  // let it through.
  if (!amount || !std::isfinite(amount->Purge()) || amount->Purge() < 0 || amount->Purge() > LargestAmount().Purge()) {
    return std::nullopt;
  }
  // Read wide and checked before the cast, which would otherwise change a count too big for int.
  const long long gemCount = gems.get<long long>();
  if (gemCount < 0 || gemCount > std::numeric_limits<int>::max()) return std::nullopt;
  offer.id = *id;
  offer.kind = *kind;
  offer.money = *amount;
  offer.gems = static_cast<int>(gemCount);
  return offer;
}

}  // namespace

std::string_view OpenOffers::KindName(OfferKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

void OpenOffers::OnCreated() {
  if (!ClaimInstance(*this)) return;
  const SettingsStore& store = App::Current().Store();
  if (store.HasKey(kStoreKey)) _book.Load(store.GetString(kStoreKey));
  // Joined only after the load, so a progress save cannot write a still empty book over the stored
  // offers.
  if (DataManager::Instance) ProgressSave::Join(*this);
}

void OpenOffers::OnDestroyed() {
  ProgressSave::Leave(*this);
  ReleaseInstance(*this);
}

void OfferBook::Load(const std::string& text) {
  *this = OfferBook{};
  // With exceptions off, broken text parses to a discarded value, which is not an object and so
  // ends in the warning below.
  const nlohmann::json saved = nlohmann::json::parse(std::string_view(text), nullptr, false);
  if (!saved.is_object()) {
    Log::Warning("Stored open offers unreadable, taken as none: " + text.substr(0, 200));
    return;
  }
  const nlohmann::json next = saved.value("next", nlohmann::json());
  // A missing or out-of-range serial leaves the counter at 1.
  if (next.is_number_integer() && next.get<long long>() >= 1 && next.get<long long>() < std::numeric_limits<int>::max()) {
    _nextSerial = next.get<int>();
  }
  for (const nlohmann::json& entry : saved.value("open", nlohmann::json::array())) {
    std::optional<OpenOffer> offer = ReadOpen(entry);
    // The first offer of a kind wins, which keeps the book to one open offer per kind even if the
    // text holds more.
    if (!offer || Find(offer->kind)) {
      Log::Warning("A stored open offer is unreadable or a second of its kind, left out: " + entry.dump());
      continue;
    }
    _open.push_back(std::move(*offer));
  }
  for (const nlohmann::json& entry : saved.value("ended", nlohmann::json::array())) {
    if (!entry.is_object()) continue;
    const std::optional<std::string> id = Id(entry);
    const auto kind = Named<OfferKind>(kKindNames, entry.value("kind", nlohmann::json()));
    const auto outcome = Named<OfferOutcome>(kOutcomeNames, entry.value("outcome", nlohmann::json()));
    // Entries beyond the 32nd, like unreadable ones, are dropped here without a log line.
    if (id && kind && outcome && _ended.size() < OfferBook::kEndedKept) _ended.push_back({*id, *kind, *outcome});
  }
}

void OpenOffers::WriteProgress(DataManager& /*data*/) { App::Current().Store().SetString(kStoreKey, _book.StoredText()); }

const std::string& OfferBook::StoredText() {
  // The hand-written text is used when every string in it could be written; otherwise the library
  // builds the whole text again, replacing what was half done.
  if (_storedTextStale) {
    if (!WriteStoredText(_storedText)) _storedText = Json(true).dump();
    _storedTextStale = false;
  }
  return _storedText;
}

// Must stay in step with Json(true): a key added there has to be added here at its sorted place. A
// new book gives {"ended":[],"next":1,"open":[]}.
bool OfferBook::WriteStoredText(std::string& out) const {
  const auto number = [&out](int value) {
    // The longest int, -2147483648, takes 11 characters, so the conversion cannot fail for lack of
    // room.
    std::array<char, 16> digits;
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), end);
  };
  // The keys in the library's (sorted) order.
  bool written = true;
  out.assign("{\"ended\":[");
  for (std::size_t i = 0; i < _ended.size(); ++i) {
    const Ended& e = _ended[i];
    out += i == 0 ? "{\"id\":" : ",{\"id\":";
    // The append stands before the && so that it still runs after an earlier failure.
    written = AppendJsonString(e.id, out) && written;
    out += ",\"kind\":\"";
    out += OpenOffers::KindName(e.kind);
    out += "\",\"outcome\":\"";
    out += kOutcomeNames[static_cast<std::size_t>(e.outcome)];
    out += "\"}";
  }
  out += "],\"next\":";
  number(_nextSerial);
  out += ",\"open\":[";
  for (std::size_t i = 0; i < _open.size(); ++i) {
    const OpenOffer& o = _open[i];
    out += i == 0 ? "{\"gems\":" : ",{\"gems\":";
    number(o.gems);
    out += ",\"id\":";
    written = AppendJsonString(o.id, out) && written;
    out += ",\"kind\":\"";
    out += OpenOffers::KindName(o.kind);
    out += "\",\"money\":";
    std::array<char, Money::kMaxJsonLength> money;
    written = AppendJsonString(o.money.JsonChars(money), out) && written;
    out += '}';
  }
  out += "]}";
  return written;
}

// The pointer leads into _open, so it holds only until the book is next changed or loaded.
const OpenOffer* OfferBook::Find(OfferKind kind) const {
  const auto found = std::find_if(_open.begin(), _open.end(), [kind](const OpenOffer& o) { return o.kind == kind; });
  return found == _open.end() ? nullptr : &*found;
}

// The serial is shared by all kinds: in a new book the first welcome back is "welcomeBack-1", and
// opening another moves that one to the ended list and returns "welcomeBack-2".
std::string OfferBook::Open(OfferKind kind, Money money, int gems) {
  End(kind, OfferOutcome::Replaced);
  OpenOffer offer{std::string(OpenOffers::KindName(kind)) + "-" + std::to_string(_nextSerial), kind, money, gems};
  // Stops at the largest int, as counting past it would overflow.
  if (_nextSerial < std::numeric_limits<int>::max()) ++_nextSerial;
  _open.push_back(offer);
  _storedTextStale = true;
  return offer.id;
}

// A second call for the same kind finds nothing and leaves the book as it was, so a caller that
// pays only on a returned offer pays once.
std::optional<OpenOffer> OfferBook::End(OfferKind kind, OfferOutcome outcome) {
  const auto found = std::find_if(_open.begin(), _open.end(), [kind](const OpenOffer& o) { return o.kind == kind; });
  if (found == _open.end()) return std::nullopt;
  OpenOffer ended = std::move(*found);
  _open.erase(found);
  // The id is copied, not moved, because the offer is still to be returned whole.
  _ended.push_back({ended.id, kind, outcome});
  if (_ended.size() > OfferBook::kEndedKept) _ended.pop_front();
  _storedTextStale = true;
  return ended;
}

// Each End removes the front offer, the only one of its kind, so the loop finishes.
void OfferBook::EndAll(OfferOutcome outcome) {
  while (!_open.empty()) End(_open.front().kind, outcome);
}

// Works on the stored text through a book of its own; the book of a live OpenOffers is not
// touched. The serial is written back with the rest, so later ids carry on from it.
void OpenOffers::Forget(SettingsStore& store) {
  if (!store.HasKey(kStoreKey)) return;
  OfferBook book;
  book.Load(store.GetString(kStoreKey));
  book.EndAll(OfferOutcome::Replaced);
  store.SetString(kStoreKey, book.StoredText());
}

// The serial goes only into the stored form, where Load needs it.
nlohmann::json OfferBook::Json(bool stored) const {
  nlohmann::json out = {{"open", nlohmann::json::array()}, {"ended", nlohmann::json::array()}};
  for (const OpenOffer& o : _open) {
    const nlohmann::json money = stored ? nlohmann::json(o.money.ToJson()) : nlohmann::json(o.money.Purge());
    out["open"].push_back({{"id", o.id}, {"kind", OpenOffers::KindName(o.kind)}, {"money", money}, {"gems", o.gems}});
  }
  for (const Ended& e : _ended) {
    out["ended"].push_back(
        {{"id", e.id}, {"kind", OpenOffers::KindName(e.kind)}, {"outcome", kOutcomeNames[static_cast<std::size_t>(e.outcome)]}});
  }
  if (stored) out["next"] = _nextSerial;
  return out;
}

void OpenOffers::Describe(nlohmann::json& out) const { out = _book.Json(false); }

}  // namespace kindling
