#pragma once
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;

enum class TabState { farmer = 0, well = 1 };

// A tab's badge: changing the tab hides it and moves it over the other tab.
class BadgeNotifier : public Component {
 public:
  static constexpr float kMoveSeconds = 0.1f;

  void ChangeTabState(int stateValue);
  void UpdateBadgeNotification(std::string_view /*tabName*/, bool /*flag*/) {}

  const char* DescribedName() const override { return "BadgeNotifier"; }
  void Describe(nlohmann::json& out) const override;

  TabState myTabState = TabState::well;
  SceneObject* imgNotifier = nullptr;
  SceneObject* farmerTabPos = nullptr;
  SceneObject* wellTabPos = nullptr;
};

}  // namespace kindling
