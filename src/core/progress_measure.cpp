/*
 * Reduces saved progress to a few integers that can be compared, whether they come from the live
 * store or from a decoded backup. The two Of overloads only supply a lookup by key; Read does the
 * rest, so the same bounds and fallbacks apply to both sources. The comparisons then work on the
 * finished numbers alone and touch no storage.
 */
#include "core/progress_measure.hpp"

#include <algorithm>
#include <limits>

#include "core/saturating.hpp"
#include "core/statistics.hpp"
#include "core/stored_range.hpp"

namespace kindling {
namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();
constexpr const char* kUpgradeKeys[] = {"MultiplyFactorSpeedIndex", "MultiplyFactorCountIndex",
                                        "MultiplyFactorEarningIndex"};

}  // namespace

ProgressMeasure ProgressMeasure::Read(const std::function<std::optional<StoredValue>(std::string_view)>& find) {
  ProgressMeasure measure;
  // Remembers the first unreadable key and leaves it alone after that, so the order of the calls
  // below decides which key gets named.
  const auto count = [&](std::string_view key, int least, int fallback) {
    const StoredRead<int> read = CheckStoredInt(find(key), least, kMaxInt, fallback);
    if (read.Unreadable() && measure.unreadable.empty()) measure.unreadable = key;
    return read.value;
  };
  measure.levelPosition = count("CurrentProgressLevel", 0, 0);
  for (const char* key : Statistics::kPicturesKeys) {
    // A plain sum of several huge counters could overflow to a negative total, which would then
    // compare as lost progress.
    measure.picturesCompleted = SaturatingAdd(measure.picturesCompleted, count(key, 0, 0));
  }
  measure.playerLevel = count("CurrentLevel", 0, 0);
  measure.workersUnlocked = count("TotalEmployeeUnlocked", 1, 1);
  for (std::size_t i = 0; i < measure.upgradeLevels.size(); ++i) measure.upgradeLevels[i] = count(kUpgradeKeys[i], 0, 0);
  return measure;
}

ProgressMeasure ProgressMeasure::Of(const SettingsStore& store) {
  return Read([&](std::string_view key) { return store.Value(key); });
}

ProgressMeasure ProgressMeasure::Of(const SaveCode::Progress& progress) {
  return Read([&](std::string_view key) -> std::optional<StoredValue> {
    for (const auto& [k, v] : progress) {
      if (k == key) return v;
    }
    return std::nullopt;
  });
}

bool ProgressMeasure::IsBelow(const ProgressMeasure& other) const {
  // One lower part is enough, whatever the others hold: upgrades 2/5/9 are below 3/1/1 because 2 <
  // 3. The reverse holds too (1 < 5), so two measures can each be below the other.
  for (std::size_t i = 0; i < upgradeLevels.size(); ++i) {
    if (upgradeLevels[i] < other.upgradeLevels[i]) return true;
  }
  return picturesCompleted < other.picturesCompleted || playerLevel < other.playerLevel ||
         workersUnlocked < other.workersUnlocked || PositionBelow(other);
}

bool ProgressMeasure::PositionBelow(const ProgressMeasure& other) const {
  // Position 0 with 6 pictures is not below position 5 with 5 pictures, but with 5 pictures on
  // both sides it is.
  return levelPosition < other.levelPosition && picturesCompleted <= other.picturesCompleted;
}

bool ProgressMeasure::IsFresh() const {
  // Upgrade levels of 0 and 1 both pass as unplayed.
  return levelPosition == 0 && picturesCompleted == 0 && playerLevel == 0 && workersUnlocked <= 1 &&
         std::all_of(upgradeLevels.begin(), upgradeLevels.end(), [](int level) { return level <= 1; });
}

std::string ProgressMeasure::Text() const {
  return "position " + std::to_string(levelPosition) + ", pictures " + std::to_string(picturesCompleted) + ", level " +
         std::to_string(playerLevel) + ", workers " + std::to_string(workersUnlocked) + ", upgrades " +
         std::to_string(upgradeLevels[0]) + "/" + std::to_string(upgradeLevels[1]) + "/" +
         std::to_string(upgradeLevels[2]);
}

}  // namespace kindling
