/*
 * Builds the SQLite store for the native build and gives the caller ownership.
 */
#include "platform/store/open_settings_store.hpp"
#include "platform/store/sqlite_store.hpp"

namespace kindling {

std::unique_ptr<SettingsStore> OpenSettingsStore(const std::string& path) {
  return std::make_unique<SqliteStore>(path);
}

}  // namespace kindling
