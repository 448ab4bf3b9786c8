#pragma once
#include <string>
#include <string_view>

namespace kindling {

// Appends `text` as a JSON string the way the JSON library dumps well-formed UTF-8 (no escapes
// beyond the required ones, lower-case hex in \u00xx), so a line written by hand is the
// library's line. False, leaving `out` partly written, when the text is not well-formed UTF-8:
// the caller then lets the library write it (with its replacements).
bool AppendJsonString(std::string_view text, std::string& out);

}  // namespace kindling
