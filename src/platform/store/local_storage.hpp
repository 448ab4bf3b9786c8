#pragma once
#include <optional>
#include <string>
#include <string_view>

// The browser's local storage, item by item (web build only).
namespace kindling::local_storage {

// False where the page has none (node, blocked cookies).
bool Available();
// The item's text; empty when there is none, nullopt when local storage refused to read it.
std::optional<std::string> Read(const std::string& key);
// False when local storage refused the item (full or blocked).
bool Write(const std::string& key, std::string_view text);

}  // namespace kindling::local_storage
