#pragma once
#include <nlohmann/json_fwd.hpp>

#include "core/progress_save.hpp"
#include "platform/scene/component.hpp"
#include "platform/tween/tween_handle.hpp"

namespace kindling {

class Image;
class SceneObject;
class Text;

// The player-level bar: fills over a fixed time, then gives way to the level-up button. The
// fill goes with every progress save, so after a restart (or a kill) the bar resumes where it
// was at the last save.
class HudScript : public Component, public ProgressWriter {
 public:
  static constexpr const char* kLevelFillBarProgressKey = "LevelFillBarProgress";
  static constexpr const char* kLevelUpTutorialKey = "levelUpTutorial";

  SceneObject* levelFillBarParent = nullptr;
  SceneObject* levelButton = nullptr;
  Image* levelFillBar = nullptr;
  Text* levelText = nullptr;

  // The time a bar resuming from `progress` takes: a fresh bar (up to 0.1, judged in double
  // precision on the stored float) runs 60 s, or 30 s once the tutorial is done; a bar further
  // along runs 30 s less 3 s per tenth already filled.
  static float FillSeconds(float progress, bool tutorialDone);

  static float LevelFillBarProgress();
  static void SetLevelFillBarProgress(float progress);

  void OnFirstFrame() override;
  void OnSwitchedOff() override;
  void OnDestroyed() override;
  void WriteProgress(DataManager& data) override;

  void StartLevelFillBar(float timeToComplete);
  // The level-up panel paid out: one player level more and a 30 s bar.
  void OnLevelUp();

  const char* DescribedName() const override { return "HudScript"; }
  void Describe(nlohmann::json& out) const override;

 private:
  void BarFull();

  TweenHandle _fill;
  bool _started = false;
};

}  // namespace kindling
