#pragma once
#include <array>
#include <string>

#include "platform/scene/component.hpp"

namespace kindling {

class Text;

// The statistics panel, opened from the settings panel: one line a statistic, written when it
// opens and every second while it is up (the times keep running). Shows what Statistics holds.
class StatisticsPanel : public Component {
 public:
  static constexpr int kRows = 11;
  // The names of the lines, in the order of `values`.
  static const std::array<const char*, kRows> kNames;

  std::array<Text*, kRows> values{};

  void OnSwitchedOn() override;
  void OnFrame() override;

  // "45s", "12m 5s", "3h 25m", "2d 4h".
  static std::string Duration(double seconds);

  const char* DescribedName() const override { return "StatisticsPanel"; }
  void Describe(nlohmann::json& out) const override;

 private:
  void Show();

  float _sinceShown = 0;
};

}  // namespace kindling
