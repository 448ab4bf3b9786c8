/*
 * Opens the web build's store, using `path` as the IndexedDB item key.
 */
#include "platform/store/indexed_db_store.hpp"
#include "platform/store/open_settings_store.hpp"

namespace kindling {

std::unique_ptr<SettingsStore> OpenSettingsStore(const std::string& path) {
  return std::make_unique<IndexedDbStore>(path);
}

}  // namespace kindling
