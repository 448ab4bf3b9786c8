/*
 * Loads the settings from browser local storage once at construction, then writes the full set of
 * entries back on a save that has changes. The constructor settles whether the store may write at
 * all, and Persist refuses when it may not. The nested shelf does the same for backups under its
 * own item and with its own flag, turning the inherited _backups list into a JSON array and back.
 */
#include <nlohmann/json.hpp>

#include "platform/log/log.hpp"
#include "platform/store/local_storage.hpp"
#include "platform/store/settings_snapshot.hpp"
#include "platform/store/web_local_storage_store.hpp"

namespace kindling {

WebLocalStorageStore::WebLocalStorageStore(std::string storageKey) : _storageKey(std::move(storageKey)) {
  if (!local_storage::Available()) {
    Log::Warning("Settings store: no local storage here; settings stay in memory");
    return;
  }
  std::optional<std::string> text = local_storage::Read(_storageKey);
  if (!text) {
    Log::Error("Settings store: local storage refused to read \"" + _storageKey + "\"; settings stay in memory");
    return;
  }
  // Set only after a read has worked: a save replaces the whole item, so writing after a failed
  // read could wipe settings that were never loaded.
  _persistent = true;
  // Comes before the snapshot is examined, so the returns below for empty or damaged text still
  // leave the backups loaded.
  _backups.Load(_storageKey + ".backups", true);
  if (text->empty()) return;

  std::optional<SettingsSnapshot::Decoded> decoded = SettingsSnapshot::Decode(*text);
  if (!decoded) {
    // Keep the player's unreadable snapshot beside ours instead of writing over it.
    const std::string aside = _storageKey + ".corrupt";
    MutableHealth().damagedOnOpen = true;
    if (local_storage::Write(aside, *text)) {
      Log::Error("Settings store: \"" + _storageKey + "\" was unreadable; kept it as \"" + aside +
                 "\" and started with empty settings");
    } else {
      // With no copy kept aside, the next save would destroy the only one. The shelf has its own
      // flag and can still write.
      _persistent = false;
      Log::Error("Settings store: \"" + _storageKey + "\" was unreadable and could not be kept aside; "
                 "settings stay in memory");
    }
    return;
  }
  if (decoded->skipped > 0) {
    Log::Warning("Settings store: skipped " + std::to_string(decoded->skipped) + " unreadable values in \"" +
                 _storageKey + "\"");
  }
  for (auto& [key, value] : decoded->entries) LoadValue(std::move(key), std::move(value));
}

bool WebLocalStorageStore::Persist(const PendingChanges& changes) {
  if (!_persistent) {
    Log::Error("Settings not saved: no local storage for \"" + _storageKey + "\"");
    return false;
  }
  // Tested after the persistence check, so a store that cannot write reports failure even when
  // nothing changed.
  if (changes.Empty()) return true;
  if (!local_storage::Write(_storageKey, SettingsSnapshot::Encode(Entries()))) {
    Log::Error("Settings not saved: local storage refused \"" + _storageKey + "\" (full or blocked)");
    return false;
  }
  return true;
}

void WebLocalStorageStore::Shelf::Load(std::string itemKey, bool persistent) {
  _itemKey = std::move(itemKey);
  _persistent = persistent;
  std::optional<std::string> text = local_storage::Read(_itemKey);
  if (!text || text->empty()) return;
  // The false turns exceptions off: bad JSON yields a discarded value, which fails the array test
  // below.
  const nlohmann::json list = nlohmann::json::parse(*text, nullptr, false);
  if (!list.is_array()) {
    Log::Warning("Settings store: the backups in \"" + _itemKey + "\" are unreadable");
    return;
  }
  for (const nlohmann::json& entry : list) {
    if (_backups.size() == kKept) break;
    const auto at = entry.find("takenAt");
    const auto code = entry.find("code");
    // On an entry that is not an object, find() just gives end(), so the lookups above need no
    // guard. Bad entries are skipped and do not count towards kKept.
    if (!entry.is_object() || at == entry.end() || code == entry.end() || !at->is_string() || !code->is_string()) continue;
    _backups.push_back({at->get<std::string>(), code->get<std::string>()});
  }
}

bool WebLocalStorageStore::Shelf::Persist() {
  if (!_persistent) {
    Log::Error("Backup not kept: no local storage");
    return false;
  }
  nlohmann::json list = nlohmann::json::array();
  for (const StoredBackup& backup : _backups) list.push_back({{"takenAt", backup.takenAt}, {"code", backup.code}});
  // The replace handler writes U+FFFD for invalid UTF-8, where the default handler would throw.
  if (!local_storage::Write(_itemKey, list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))) {
    Log::Error("Backup not kept: local storage refused \"" + _itemKey + "\" (full or blocked)");
    return false;
  }
  return true;
}

}  // namespace kindling
