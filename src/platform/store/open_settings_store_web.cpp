/*
 * Builds the local storage store for the web build and gives the caller ownership.
 */
#include "platform/store/open_settings_store.hpp"
#include "platform/store/web_local_storage_store.hpp"

namespace kindling {

std::unique_ptr<SettingsStore> OpenSettingsStore(const std::string& path) {
  return std::make_unique<WebLocalStorageStore>(path);
}

}  // namespace kindling
