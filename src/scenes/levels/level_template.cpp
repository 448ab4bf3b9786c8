/*
 * Translates piece and box kinds to and from the names used in level files, and decides which
 * pieces suit which kind of level. Both directions share one name table per enum, indexed by the
 * enumerator's value, so a table's order must follow its enum's declaration.
 */
#include "scenes/levels/level_template.hpp"

#include <array>

namespace kindling {

namespace {
constexpr std::array<std::string_view, 6> kPieceNames = {"stick", "square", "jigsaw", "nail", "candle", "rocket"};
constexpr std::array<std::string_view, 3> kBoxNames = {"MatchBox", "NailBox", "RocketBox"};

// The match is exact and case-sensitive: "stick" is index 0 and yields PieceKind::Stick, "Stick"
// yields nullopt.
template <typename E, std::size_t N>
std::optional<E> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<E>(i);
  }
  return std::nullopt;
}
}  // namespace

// at() throws std::out_of_range for a value beyond the table.
std::string_view PieceKindName(PieceKind kind) { return kPieceNames.at(static_cast<std::size_t>(kind)); }
std::optional<PieceKind> PieceKindFromName(std::string_view name) { return FromName<PieceKind>(kPieceNames, name); }
std::string_view BoxKindName(BoxKind kind) { return kBoxNames.at(static_cast<std::size_t>(kind)); }
std::optional<BoxKind> BoxKindFromName(std::string_view name) { return FromName<BoxKind>(kBoxNames, name); }

bool PieceFitsLevel(PieceKind piece, CurrentLevelState state) {
  switch (state) {
    case CurrentLevelState::MatchSticksState: return piece == PieceKind::Stick || piece == PieceKind::Square;
    case CurrentLevelState::RocketState: return piece == PieceKind::Rocket;
    case CurrentLevelState::NailState: return piece == PieceKind::Nail;
    case CurrentLevelState::Candle: return piece == PieceKind::Candle;
    case CurrentLevelState::Jigsaw: return piece == PieceKind::Jigsaw;
  }
  return false;
}

}  // namespace kindling
