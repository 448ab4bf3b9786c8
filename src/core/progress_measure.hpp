#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/save_code.hpp"
#include "platform/store/settings_store.hpp"

namespace kindling {

// How far a game has come, for the checks that progress never shrinks: the level position,
// the pictures completed, the player level, the workers unlocked and the three upgrade levels.
// Money and gems are left out (spending lowers them). Read from the store or from a backup's
// progress with the same checked reader, so the two compare alike.
struct ProgressMeasure {
  int levelPosition = 0;
  int picturesCompleted = 0;
  int playerLevel = 0;
  int workersUnlocked = 1;
  std::array<int, 3> upgradeLevels{};  // speed, count, earning
  // The first key of these that holds a value the game cannot use; empty when none does.
  std::string unreadable;

  static ProgressMeasure Of(const SettingsStore& store);
  static ProgressMeasure Of(const SaveCode::Progress& progress);

  // Less in any part. The level position starts again after the last picture, so a lower
  // position counts as less only when no more pictures were completed.
  bool IsBelow(const ProgressMeasure& other) const;
  bool PositionBelow(const ProgressMeasure& other) const;
  // What a game that was never played holds.
  bool IsFresh() const;
  // "position 3, pictures 3, level 7, workers 4, upgrades 2/5/9", for log lines.
  std::string Text() const;

 private:
  static ProgressMeasure Read(const std::function<std::optional<StoredValue>(std::string_view)>& find);
};

}  // namespace kindling
