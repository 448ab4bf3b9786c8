#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace kindling {

// A piece's colour tag. The value is the index of the burnable template the finale picks for it,
// so the numbering follows that table and must never change.
enum class ColorTag : std::uint8_t {
  Red = 0, White, Black, Yellow, Orange, SkyBlue, SquareBlack, SquareRed, SquarePink, SquareYellow,
  SquareOrange, SquareBlue, SquareSkyBlue, SquareGreen, SquareParrot, Blue, MidBlue, MidOrange, Parrot,
  Purple, SquarePurple, SquareBrown, Green, DarkRed, Blue2, BrownDark, DarkBluePurple, BluePurple, Pink,
  SquareWhite, DarkBrown, SkinColor,
};

inline constexpr int kColorTagCount = 32;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  constexpr bool operator==(const Rgb&) const = default;
};

std::string_view ColorTagName(ColorTag tag);
std::optional<ColorTag> ColorTagFromName(std::string_view name);
// The "Square..." tags are the flat tiles of pixel pictures; the rest are stick colours.
bool IsSquareColorTag(ColorTag tag);
// How previews paint the tag; only a rough match of the in-game material.
Rgb ColorTagPreviewRgb(ColorTag tag);

}  // namespace kindling
