#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class Image;

// The loading screen's flip-book: while it is shown, `crabImage` shows the next sprite of
// `crabSprite` every 0.2 s, after the last the first again (`counter` is the next one).
class CrabMovementLoading : public Component {
 public:
  static constexpr float kFrameSeconds = 0.2f;

  void OnSwitchedOn() override;

  const char* DescribedName() const override { return "CrabMovementLoading"; }
  void Describe(nlohmann::json& out) const override;

  Image* crabImage = nullptr;
  std::vector<std::string> crabSprite;
  int counter = 0;

 private:
  void ShowNext();
  Sequence Turn();
};

}  // namespace kindling
