#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kindling {

// Whole-file reads and writes; on failure `error` says why. Plain C files, not streams: the
// streams and their locales would cost the browser's download tens of kilobytes.
std::optional<std::string> ReadTextFile(const std::string& path, std::string& error);
bool WriteTextFile(const std::string& path, const std::string& text, std::string& error);

// The lines of a text as getline would give them: split at '\n', a last line without one kept.
std::vector<std::string> SplitLines(std::string_view text);
// The words of a line, separated by any run of blanks (space, tab, CR, LF, VT, FF).
std::vector<std::string> SplitWords(std::string_view line);

}  // namespace kindling
