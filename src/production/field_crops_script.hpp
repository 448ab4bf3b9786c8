#pragma once
#include <cstddef>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/progress_save.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class FieldsScript;
class SceneObject;

// The figure: its slots in laying order, how many have been handed out and how many of those
// laid, the completion check and what completion switches, and its place in every progress
// save. Slots below readyMatchIndex are handed out (carried, flying or laid); the rest are free
// and switched off. The count never goes down while the figure lives. A save writes the sticks
// laid and paid, not those still carried or flying: a restart hands those slots out again, so
// none is lost and none paid twice. A completed figure saves as complete (a stick still carried
// at completion is taken from its carrier and never laid).
class FieldCropsScript : public Component, public ProgressWriter {
 public:
  static constexpr double kPreviewSeconds = 4.0;
  static constexpr float kFireBoxDelay = 0.1f;
  static constexpr float kCameraMoveSeconds = 1.5f;

  // Resumes the saved count at once, so a save in the level's first frame keeps it.
  void OnCreated() override;
  void OnDestroyed() override;
  // Shows what was laid and checks completion.
  void OnFirstFrame() override;

  // The next free slot, now handed out; null when every slot is.
  SceneObject* GetTargetStone();
  bool IsStickAvailable() const { return readyMatchIndex < SlotCount(); }
  // A handed-out slot's stick has landed; its carrier pays for it next.
  void StickLaid();
  // What a save writes as the place in the picture now.
  int SavedStickIndex() const { return isCompleted ? readyMatchIndex : _laid; }
  // Not latched: every call that finds the count at the end runs the end steps again.
  void CheckLevelCompleted(bool isStart);
  void IncreaseCounter() { CheckLevelCompleted(false); }
  void SetLevelEndState(bool isStart);
  // The fire button's sequence; runs on this figure.
  void PreviewNextBtn();
  void BoxOpen();
  void DisableFireBox();
  void CameraTransformation();
  // Writes the count, unless the next level is on its way: its zero count must stay.
  void WriteProgress(DataManager& data) override;
  void GetData();

  int SlotCount() const { return static_cast<int>(singleCrops.size()); }

  const char* DescribedName() const override { return "FieldCropsScript"; }
  void Describe(nlohmann::json& out) const override;

  std::vector<SceneObject*> singleCrops;
  int readyMatchIndex = 0;
  bool isCompleted = false;
  bool isNextPressed = false;
  SceneObject* centerPoint = nullptr;
  std::vector<SceneObject*> finalDestinationPoints;
  SceneObject* mainObject = nullptr;
  SceneObject* burnAbleObject = nullptr;
  SceneObject* currentBurnStickPosition = nullptr;
  SceneObject* fireBox = nullptr;
  SceneObject* matchBox = nullptr;
  SceneObject* cameraEndingPosition = nullptr;

 private:
  Sequence PreviewNextSequence();

  FieldsScript* _field = nullptr;  // the field on the same level root
  int _laid = 0;                    // handed-out slots whose stick has landed
};

}  // namespace kindling
