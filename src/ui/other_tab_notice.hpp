#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

// The whole screen of a tab that waits while the game plays in another: it says so, and its
// PLAY HERE button moves play to this tab.
class OtherTabNotice : public Component {
 public:
  static constexpr const char* kText = "Kindling is open in another tab";
  static constexpr const char* kHint = "Your progress is saved there. Play here instead?";

  void PlayHere();

  const char* DescribedName() const override { return "OtherTabNotice"; }
  void Describe(nlohmann::json& out) const override;

 private:
  bool _asked = false;
};

}  // namespace kindling
