#pragma once
#include <optional>
#include <string>

namespace kindling {

// Whole-file reads and writes for the level tools; on failure `error` says why.
std::optional<std::string> ReadTextFile(const std::string& path, std::string& error);
bool WriteTextFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace kindling
