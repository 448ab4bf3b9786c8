/*
 * Steps an image through a list of sprites in an endless timed sequence, started at each
 * switch-on.
 */
#include "effects/crab_movement_loading.hpp"

#include <nlohmann/json.hpp>

#include "platform/widgets/image.hpp"

namespace kindling {

// Only while the loading screen shows: a hidden book costs nothing.
void CrabMovementLoading::OnSwitchedOn() { StartSequence(Turn()); }

Sequence CrabMovementLoading::Turn() {
  for (;;) {
    ShowNext();
    co_await WaitFor(kFrameSeconds);
  }
}

void CrabMovementLoading::ShowNext() {
  if (!crabImage || crabSprite.empty()) return;
  // The counter is public, so it is brought back into range before indexing. With three sprites it
  // runs 0, 1, 2, 0.
  if (counter < 0 || static_cast<std::size_t>(counter) >= crabSprite.size()) counter = 0;
  crabImage->sprite = crabSprite[static_cast<std::size_t>(counter)];
  counter = (counter + 1) % static_cast<int>(crabSprite.size());
}

void CrabMovementLoading::Describe(nlohmann::json& out) const {
  out["counter"] = counter;
  out["sprite"] = crabImage ? crabImage->sprite : "";
}

}  // namespace kindling
