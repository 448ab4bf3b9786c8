/*
 * Converts level kinds to and from their names through a table whose order must follow the enum's
 * values.
 */
#include "scenes/levels/current_level_state.hpp"

#include <array>

namespace kindling {

namespace {
constexpr std::array<std::string_view, 5> kNames = {"MatchSticksState", "RocketState", "NailState", "Candle",
                                                    "Jigsaw"};
}

// A negative value becomes a huge index in the cast, so the one check catches it too.
std::string_view CurrentLevelStateName(CurrentLevelState state) {
  auto i = static_cast<std::size_t>(state);
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

// Needs the exact name: "Candle" gives 3, "CandleState" gives nothing.
std::optional<CurrentLevelState> CurrentLevelStateFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<CurrentLevelState>(i);
  }
  return std::nullopt;
}

}  // namespace kindling
