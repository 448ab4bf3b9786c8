#include "effects/fade_image_when_shown.hpp"

#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/image.hpp"

namespace kindling {

void FadeImageWhenShown::OnCreated() {
  _image = Object().GetComponent<Image>();
  if (_image) _shownAlpha = _image->color.a;
}

void FadeImageWhenShown::OnSwitchedOn() {
  if (!_image) return;
  // Every showing flashes from the opacity it was made with, not from what the last fade left.
  Tweens& tweens = App::Current().tweens;
  tweens.KillTweensOf(*_image);
  _image->color.a = _shownAlpha;
  tweens.FadeTo(*_image, 0.0f, kFadeSeconds);
}

void FadeImageWhenShown::Describe(nlohmann::json& out) const { out["alpha"] = _image ? _image->color.a : 0.0f; }

}  // namespace kindling
