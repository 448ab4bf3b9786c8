/*
 * Runs the box's moves as tweens, with each following step started from the completion callback of
 * the one before. The entrance waits, drops the box to its end marker and opens the tray. A refill
 * is requested by setting isRefill, which OnFrame picks up.
 */
#include "production/match_box_animation.hpp"

#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/field_manager.hpp"
#include "production/fields_script.hpp"
#include "production/reload_box_base.hpp"

namespace kindling {

void MatchBoxAnimation::OnFirstFrame() {
  if (startingPosition) GetTransform().SetLocalPosition(startingPosition->transform.Position());
  CallLater("PlayMatchBoxAnimation", kEntranceWait, [this] { PlayMatchBoxAnimation(); });
}

void MatchBoxAnimation::OnFrame() {
  if (!isRefill) return;
  // Cleared first, so one request starts one refill and not another on every frame.
  isRefill = false;
  RefillMatchSticks();
}

void MatchBoxAnimation::RefillMatchSticks() {
  if (!matchBoxInner) return;
  Tweens& tweens = App::Current().tweens;
  tweens.MoveLocalAxisTo(matchBoxInner->transform, Axis::Z, 0, reFillDelay)
      .SetEase(Ease::Linear)
      .OnComplete([this] {
        // The tray is shut at this point, so the box's stick is refreshed out of view of the open
        // tray. A missing field skips that step, but the tray still opens. With reFillDelay at 0.3
        // the whole refill takes 0.6 seconds.
        FieldManager* field = FieldManager::Instance;
        if (field && field->fieldsScript && field->fieldsScript->reloadBoxBase) field->fieldsScript->reloadBoxBase->ShowStick();
        App::Current().tweens.MoveLocalAxisTo(matchBoxInner->transform, Axis::Z, kTrayOpenZ, reFillDelay).SetEase(Ease::Linear);
      });
}

void MatchBoxAnimation::PlayMatchBoxAnimation() {
  if (!endingPosition) return;
  App::Current()
      .tweens.MoveLocalTo(GetTransform(), endingPosition->transform.Position(), delay)
      .SetEase(Ease::OutBounce)
      .OnComplete([this] { OpenInnerPart(); });
}

void MatchBoxAnimation::OpenInnerPart() {
  if (!matchBoxInner) return;
  App::Current().tweens.MoveLocalAxisTo(matchBoxInner->transform, Axis::Z, kTrayOpenZ, reFillDelay).SetEase(Ease::Linear);
}

}  // namespace kindling
