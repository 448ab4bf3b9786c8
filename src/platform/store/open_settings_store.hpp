#pragma once
#include <memory>
#include <string>

#include "platform/store/settings_store.hpp"

namespace kindling {

// The store this build keeps settings in: a SQLite file at `path` natively, the IndexedDB item
// `path` on the web. Never fails; see each back end for what it does
// with a file it cannot read.
std::unique_ptr<SettingsStore> OpenSettingsStore(const std::string& path);

}  // namespace kindling
