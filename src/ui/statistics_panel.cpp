/*
 * Fills the panel's labels from the Statistics singleton, at once when the panel is switched on
 * and again whenever _sinceShown reaches one second. Show formats all the values before it touches
 * a label, and Describe reads back what the labels hold, not the statistics. kNames, the array in
 * Show and values are joined by index alone, so a new row must take the same position in all
 * three.
 */
#include "ui/statistics_panel.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/statistics.hpp"
#include "platform/app/app.hpp"
#include "platform/widgets/text.hpp"

namespace kindling {

const std::array<const char*, StatisticsPanel::kRows> StatisticsPanel::kNames = {
    "Sticks laid",     "Money earned",    "Best stick",      "Upgrades bought",
    "Play time",       "Since first start", "Stick pictures", "Rocket pictures",
    "Nail pictures",   "Candle pictures", "Jigsaw pictures",
};

void StatisticsPanel::OnSwitchedOn() { Show(); }

void StatisticsPanel::OnFrame() {
  _sinceShown += App::Current().clock.RealDeltaTime();
  if (_sinceShown >= 1.0f) Show();
}

std::string StatisticsPanel::Duration(double seconds) {
  // NaN and infinity have no defined conversion to an integer, so they become 0, as negatives do.
  const auto whole = static_cast<long long>(std::isfinite(seconds) && seconds > 0 ? seconds : 0);
  // For 97200 seconds, days is 1 and hours is 27 % 24 = 3, which gives "1d 3h".
  const long long days = whole / 86400, hours = whole / 3600 % 24, minutes = whole / 60 % 60, rest = whole % 60;
  auto pair = [](long long big, const char* bigUnit, long long small, const char* smallUnit) {
    return std::to_string(big) + bigUnit + " " + std::to_string(small) + smallUnit;
  };
  if (days > 0) return pair(days, "d", hours, "h");
  if (hours > 0) return pair(hours, "h", minutes, "m");
  if (minutes > 0) return pair(minutes, "m", rest, "s");
  return std::to_string(rest) + "s";
}

void StatisticsPanel::Show() {
  // Reset before the null check, so without statistics the next try is a second away, not a frame.
  _sinceShown = 0;
  const Statistics* stats = Statistics::Instance;
  if (!stats) return;
  const std::array<std::string, kRows> shown = {
      std::to_string(stats->SticksLaid()),
      stats->MoneyEarnedInTotal().ToString(),
      stats->BestStickEarning().ToString(),
      std::to_string(stats->UpgradesBought()),
      Duration(stats->PlaySeconds()),
      Duration(stats->SecondsSinceFirstStart()),
      std::to_string(stats->PicturesCompleted(CurrentLevelState::MatchSticksState)),
      std::to_string(stats->PicturesCompleted(CurrentLevelState::RocketState)),
      std::to_string(stats->PicturesCompleted(CurrentLevelState::NailState)),
      std::to_string(stats->PicturesCompleted(CurrentLevelState::Candle)),
      std::to_string(stats->PicturesCompleted(CurrentLevelState::Jigsaw)),
  };
  for (int i = 0; i < kRows; ++i) {
    if (values[i] && values[i]->text != shown[i]) values[i]->text = shown[i];
  }
}

void StatisticsPanel::Describe(nlohmann::json& out) const {
  nlohmann::json lines = nlohmann::json::object();
  for (int i = 0; i < kRows; ++i) lines[kNames[i]] = values[i] ? nlohmann::json(values[i]->text) : nlohmann::json(nullptr);
  out["lines"] = std::move(lines);
}

}  // namespace kindling
