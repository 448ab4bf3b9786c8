/*
 * Shows an earnings amount that rises and fades until a timer switches it off. ShowText sets the
 * colour and text, then toggles the object so that OnSwitchedOn turns it with the camera, restarts
 * the fade and starts the timer; OnLateFrame supplies the rise.
 */
#include "production/text_movement.hpp"

#include <array>
#include <span>

#include "core/economy_boosters.hpp"
#include "core/game_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/text.hpp"

namespace kindling {
namespace {
constexpr Color kGolden{1.0f, 0.9215686f, 0.01568628f, 1.0f};
constexpr Color kPlain{1.0f, 1.0f, 1.0f, 1.0f};
constexpr int kGoldenFactor = 4;
}  // namespace

void TextMovement::OnCreated() { _mainCam = Camera::Main(App::Current().scenes); }

void TextMovement::ShowText() {
  const bool golden = EconomyBoosters::Current && EconomyBoosters::Current->IsGoldenWaterBoosterActive();
  _goldenWaterFactor = golden ? kGoldenFactor : 1;
  if (earningText) {
    earningText->color = golden ? kGolden : kPlain;
    if (GameManager* gm = GameManager::Instance) {
      // An earning of 5 with the golden booster on and a permanent factor of 2 gives 5 * 4 * 2 =
      // 40.
      const Money shown = gm->currentEarningAmount * static_cast<float>(_goldenWaterFactor) *
                          static_cast<float>(gm->permanentEarningFactor);
      // The plus sign takes index 0 and the amount starts at 1, hence the extra byte here and the
      // size() + 1 below.
      std::array<char, Money::kMaxTextLength + 1> buffer{};
      buffer[0] = '+';
      const std::string_view amount = shown.ToChars(std::span<char>(buffer).subspan(1));
      earningText->text.assign(buffer.data(), amount.size() + 1);
    }
  }
  // A text still up from its last turn starts over: new fade, new timer.
  Object().SwitchOff();
  Object().SwitchOn();
}

void TextMovement::OnSwitchedOn() {
  Transform& t = GetTransform();
  if (_mainCam) {
    const Transform& cam = _mainCam->GetTransform();
    // Looks along the camera's forward and not at the camera, which keeps the text parallel to the
    // view plane.
    t.LookAt(t.Position() + cam.Forward(), cam.Up());
  }
  if (earningText) {
    // The fade takes 2 s but the text is up for 0.9 s, so a fade from the last turn may be
    // unfinished and would compete with the new one.
    App::Current().tweens.KillTweensOf(*earningText);
    App::Current().tweens.FadeTo(*earningText, kFadeTo, kFadeSeconds);
  }
  // The object is passed as a parameter because a capture would die with the temporary lambda
  // before the wait ends.
  StartSequence([](TextMovement& self) -> Sequence {
    co_await WaitFor(kShowSeconds);
    self.Object().SwitchOff();
  }(*this));
}

void TextMovement::OnLateFrame() {
  Transform& t = GetTransform();
  t.Translate(t.Up() * (kRiseSpeed * App::Current().clock.DeltaTime()));
}

}  // namespace kindling
