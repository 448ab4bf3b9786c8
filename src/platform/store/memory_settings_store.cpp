/*
 * Stands in for a disk with a second map: Persist applies the pending changes to it, so it lags
 * behind the live values until a save succeeds.
 */
#include "platform/store/memory_settings_store.hpp"

#include "platform/log/log.hpp"

namespace kindling {

std::vector<std::pair<std::string, StoredValue>> MemorySettingsStore::SavedEntries() const {
  return {_saved.begin(), _saved.end()};
}

bool MemorySettingsStore::Persist(const PendingChanges& changes) {
  if (_failSaves) {
    Log::Error("Settings not saved: the memory store was told to fail");
    return false;
  }
  // The clear comes first, or it would also wipe the keys set after DeleteAll.
  if (changes.clearAll) _saved.clear();
  for (const auto& [key, value] : changes.keys) {
    if (value) {
      _saved.insert_or_assign(key, *value);
    } else {
      _saved.erase(key);
    }
  }
  ++_saveCount;
  return true;
}

}  // namespace kindling
