#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace kindling {

// Reads JSON text into the game's JSON type: exactly one value with only white space around it.
// Anything else (bad syntax, invalid UTF-8, a number past the double range, text after the
// value) gives a discarded value and, when `error` is given, the JSON library's reason. Every
// read in the game goes through here, so the browser's module holds one parser.
nlohmann::json ReadJson(std::string_view text, std::string* error = nullptr);

}  // namespace kindling
