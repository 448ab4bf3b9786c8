#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// How the automation protocol reads the words of a line and writes its answers.
namespace kindling::automation {

// Space, tab and the other blanks a line may separate its words with.
bool IsBlank(char c);

// A decimal number as a person writes it ("12", "-0.5", "1e3"), within [lo, hi]; nothing for
// anything else, hex and "inf" included.
std::optional<double> ReadNumber(std::string_view text, double lo, double hi);

// The answer as one line of JSON. Texts that are not UTF-8 (a stored value, a log line, a
// word of the command) have their bad bytes escaped instead of failing the answer.
std::string Dump(const nlohmann::json& answer);

}  // namespace kindling::automation
