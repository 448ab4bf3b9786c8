/*
 * Reports the names of the tutorial's scene objects and its counters as JSON, with null for an
 * object that is not set.
 */
#include "ui/tutorial_manager.hpp"

#include <nlohmann/json.hpp>

#include "platform/scene/scene_object.hpp"

namespace kindling {

void TutorialManager::Describe(nlohmann::json& out) const {
  auto name = [](const SceneObject* o) { return o ? nlohmann::json(o->name) : nlohmann::json(nullptr); };
  out["welcomeWindow"] = name(welcomeWindow);
  out["tapTapPanel"] = name(tapTapPanel);
  out["upgradeBucketPanel"] = name(upgradeBucketPanel);
  out["pnWorkerUpdate"] = name(pnWorkerUpdate);
  out["levelUpPanel"] = name(levelUpPanel);
  out["bottomBg"] = name(bottomBg);
  out["tapToSkip"] = name(tapToSkip);
  out["tutorialFinished"] = name(tutorialFinished);
  // Becomes a three-element array in the order step, taps, upgrades.
  out["counters"] = {_step, _tapCount, _upgradeCount};
}

}  // namespace kindling
