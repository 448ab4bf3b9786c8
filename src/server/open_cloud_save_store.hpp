#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "server/cloud_save_store.hpp"

namespace kindling {

// The store `serve --saves ADDRESS` names: empty for DIR/saves.sqlite in the data folder,
// sqlite:PATH, or postgresql://... (postgres://... too). Throws std::invalid_argument for any other form.
std::unique_ptr<CloudSaveStore> OpenCloudSaveStore(std::string_view address, const std::filesystem::path& dataDir);

// Where that store keeps the saves, fit for a log (no password).
std::string CloudSavePlace(std::string_view address, const std::filesystem::path& dataDir);

}  // namespace kindling
