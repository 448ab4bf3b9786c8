#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class Image;

// Each time its object is switched on, its image fades out over 1 s (a flash).
class FadeImageWhenShown : public Component {
 public:
  static constexpr float kFadeSeconds = 1.0f;

  void OnCreated() override;
  void OnSwitchedOn() override;

  const char* DescribedName() const override { return "FadeImageWhenShown"; }
  void Describe(nlohmann::json& out) const override;

 private:
  Image* _image = nullptr;
  float _shownAlpha = 1.0f;
};

}  // namespace kindling
