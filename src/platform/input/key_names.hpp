#pragma once
#include <string_view>

// The names drivers give keys. Letters and digits are their own character ("Q", "7");
// names compare without regard to case.
namespace kindling::keys {

inline constexpr std::string_view kLeftArrow = "LeftArrow";
inline constexpr std::string_view kRightArrow = "RightArrow";
inline constexpr std::string_view kUpArrow = "UpArrow";
inline constexpr std::string_view kDownArrow = "DownArrow";
inline constexpr std::string_view kSpace = "Space";
inline constexpr std::string_view kEscape = "Escape";
inline constexpr std::string_view kReturn = "Return";
inline constexpr std::string_view kBackspace = "Backspace";

}  // namespace kindling::keys
