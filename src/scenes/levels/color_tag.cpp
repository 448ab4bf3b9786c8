/*
 * Keeps one table of names and preview colours, indexed by the tag's numeric value, and answers
 * lookups both ways from it. Values outside the table get a fallback instead of a read past its
 * end.
 */
#include "scenes/levels/color_tag.hpp"

#include <array>

namespace kindling {

namespace {
struct TagInfo {
  std::string_view name;
  Rgb rgb;
};

// Row order must equal the enum's order: SquareRed is 7, so it is the eighth row. An extra row
// fails to compile, but a lacking one would leave an empty name and black at the end.
constexpr std::array<TagInfo, kColorTagCount> kTags = {{
    {"Red", {220, 40, 40}},          {"White", {245, 245, 240}},      {"Black", {30, 30, 30}},
    {"Yellow", {250, 215, 40}},      {"Orange", {245, 140, 30}},      {"SkyBlue", {110, 195, 245}},
    {"SquareBlack", {25, 25, 28}},   {"SquareRed", {210, 35, 35}},    {"SquarePink", {245, 140, 180}},
    {"SquareYellow", {250, 220, 50}}, {"SquareOrange", {245, 135, 25}}, {"SquareBlue", {40, 90, 210}},
    {"SquareSkyBlue", {120, 200, 245}}, {"SquareGreen", {40, 150, 60}}, {"SquareParrot", {130, 210, 50}},
    {"Blue", {40, 80, 200}},         {"MidBlue", {70, 130, 220}},     {"MidOrange", {250, 170, 70}},
    {"Parrot", {120, 205, 45}},      {"Purple", {140, 60, 180}},      {"SquarePurple", {135, 60, 185}},
    {"SquareBrown", {130, 80, 40}},  {"Green", {40, 145, 55}},        {"DarkRed", {140, 20, 25}},
    {"Blue2", {30, 60, 150}},        {"BrownDark", {95, 60, 30}},     {"DarkBluePurple", {60, 40, 120}},
    {"BluePurple", {100, 90, 200}},  {"Pink", {245, 150, 190}},       {"SquareWhite", {248, 248, 245}},
    {"DarkBrown", {75, 45, 20}},     {"SkinColor", {240, 195, 160}},
}};
}  // namespace

// The view points at a string literal, so it stays valid for the whole run.
std::string_view ColorTagName(ColorTag tag) {
  auto i = static_cast<std::size_t>(tag);
  return i < kTags.size() ? kTags[i].name : std::string_view{};
}

// The match is exact and case-sensitive: "SquareRed" gives 7, "squarered" gives nothing.
std::optional<ColorTag> ColorTagFromName(std::string_view name) {
  for (std::size_t i = 0; i < kTags.size(); ++i) {
    if (kTags[i].name == name) return static_cast<ColorTag>(i);
  }
  return std::nullopt;
}

// Decided by the name's prefix, so renaming a row can change the answer. A tag outside the table
// has an empty name and counts as not square.
bool IsSquareColorTag(ColorTag tag) { return ColorTagName(tag).starts_with("Square"); }

// Falls back to magenta, which no row uses.
Rgb ColorTagPreviewRgb(ColorTag tag) {
  auto i = static_cast<std::size_t>(tag);
  return i < kTags.size() ? kTags[i].rgb : Rgb{255, 0, 255};
}

}  // namespace kindling
