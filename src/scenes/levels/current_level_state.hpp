#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace kindling {

// The kind of a level; the values are part of the saved and tuned data, so never renumber.
enum class CurrentLevelState : std::int32_t {
  MatchSticksState = 0,
  RocketState = 1,
  NailState = 2,
  Candle = 3,
  Jigsaw = 4,
};

std::string_view CurrentLevelStateName(CurrentLevelState state);
std::optional<CurrentLevelState> CurrentLevelStateFromName(std::string_view name);

}  // namespace kindling
