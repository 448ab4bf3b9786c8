/*
 * Keeps the settings as one JSON snapshot in a page item, with the rolling backups in a second
 * item whose key adds ".backups". The constructor fills the inherited map from the snapshot; from
 * then on reads and writes touch only that map, until Save() reaches Persist(), which encodes
 * every entry again rather than the changes alone. Put() only starts a write, so its outcome shows
 * up later in the page's status, which Health() merges with what the base class counted.
 */
#include <nlohmann/json.hpp>

#include "platform/log/log.hpp"
#include "platform/store/indexed_db_store.hpp"
#include "platform/store/page_store.hpp"
#include "platform/store/settings_snapshot.hpp"

namespace kindling {

IndexedDbStore::IndexedDbStore(std::string storageKey) : _storageKey(std::move(storageKey)) {
  if (!page_store::Read().available) Log::Warning("Settings store: no IndexedDB here; progress cannot be saved");
  // The backups load before the settings, because the returns below leave early when the snapshot
  // is missing or unreadable, and the backups must be there in both cases.
  _backups.Load(_storageKey + ".backups");
  std::optional<std::string> text = page_store::Item(_storageKey);
  if (!text || text->empty()) return;

  std::optional<SettingsSnapshot::Decoded> decoded = SettingsSnapshot::Decode(*text);
  if (!decoded) {
    // Keep the player's unreadable snapshot beside ours instead of writing over it.
    const std::string aside = _storageKey + ".corrupt";
    MutableHealth().damagedOnOpen = true;
    page_store::Put(aside, *text);
    Log::Error("Settings store: \"" + _storageKey + "\" was unreadable; kept it as \"" + aside +
               "\" and started with empty settings");
    return;
  }
  if (decoded->skipped > 0) {
    Log::Warning("Settings store: skipped " + std::to_string(decoded->skipped) + " unreadable values in \"" +
                 _storageKey + "\"");
  }
  // LoadValue() records no pending change, so a Save() straight after opening has nothing new to
  // write.
  for (auto& [key, value] : decoded->entries) LoadValue(std::move(key), std::move(value));
}

const StoreHealth& IndexedDbStore::Health() const {
  const StoreHealth& own = MapSettingsStore::Health();
  // Combines failures seen at Save() with those that came in after it had returned true: 1 failed
  // save here and 2 failed page writes give failedSaves 3. The result lives in a member that each
  // call refreshes, so a reference kept from an earlier call changes too.
  const page_store::Status status = page_store::Read();
  _health.canSave = own.canSave && status.available;
  _health.lastSaveFailed = own.lastSaveFailed || !status.lastOk;
  _health.failedSaves = own.failedSaves + status.failed;
  _health.damagedOnOpen = own.damagedOnOpen;
  // Notes are only ever appended, so equal sizes mean equal lists and the copy can be skipped.
  if (_health.notes.size() != own.notes.size()) _health.notes = own.notes;
  return _health;
}

bool IndexedDbStore::Persist(const PendingChanges& changes) {
  const page_store::Status status = page_store::Read();
  if (!status.available) {
    Log::Error("Settings not saved: no IndexedDB for \"" + _storageKey + "\"");
    return false;
  }
  // A write that failed (the quota) lost more than these changes: the whole snapshot goes again.
  if (changes.Empty() && status.lastOk) return true;
  // A transaction the browser would not even begin fails at once; one that begins settles later.
  return page_store::Put(_storageKey, SettingsSnapshot::Encode(Entries())) >= 0;
}

void IndexedDbStore::Describe(nlohmann::json& out) const {
  const page_store::Status status = page_store::Read();
  out["available"] = status.available;
  out["holding"] = status.holding;
  out["requested"] = status.requested;
  out["committed"] = status.committed;
  out["committedAt"] = page_store::CommittedAt();
  out["failed"] = status.failed;
  out["lastOk"] = status.lastOk;
  out["quotaFull"] = status.quotaFull;
  out["movedFromLocalStorage"] = status.moved;
}

void IndexedDbStore::Shelf::Load(std::string itemKey) {
  _itemKey = std::move(itemKey);
  std::optional<std::string> text = page_store::Item(_itemKey);
  if (!text || text->empty()) return;
  // With exceptions off, text that does not parse gives a discarded value, which is no array
  // either, so the one check below catches both cases.
  const nlohmann::json list = nlohmann::json::parse(std::string_view(*text), nullptr, false);
  if (!list.is_array()) {
    Log::Warning("Settings store: the backups in \"" + _itemKey + "\" are unreadable");
    return;
  }
  for (const nlohmann::json& entry : list) {
    if (_backups.size() == kKept) break;
    const auto at = entry.find("takenAt");
    const auto code = entry.find("code");
    // find() on a non-object gives end(), and the tests short-circuit before either iterator is
    // dereferenced.
    if (!entry.is_object() || at == entry.end() || code == entry.end() || !at->is_string() || !code->is_string()) continue;
    _backups.push_back({at->get<std::string>(), code->get<std::string>()});
  }
}

bool IndexedDbStore::Shelf::Persist() {
  if (!page_store::Read().available) {
    Log::Error("Backup not kept: no IndexedDB");
    return false;
  }
  nlohmann::json list = nlohmann::json::array();
  for (const StoredBackup& backup : _backups) list.push_back({{"takenAt", backup.takenAt}, {"code", backup.code}});
  // The replace handler swaps invalid UTF-8 for a replacement character, where the default one
  // would throw out of dump().
  return page_store::Put(_itemKey, list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) >= 0;
}

}  // namespace kindling
