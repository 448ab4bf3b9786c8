#pragma once
#include <string>
#include <string_view>

// UTF-8 checks for text from outside: files, stores and protocol lines.
namespace kindling::utf8 {

bool IsValid(std::string_view text);
// The text with every byte that is not part of valid UTF-8 written as \xHH.
std::string EscapeInvalid(std::string_view text);

}  // namespace kindling::utf8
