#pragma once
#include <cstddef>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class FieldsScript;
class SceneObject;

// The figure: its slots in laying order, how many have been handed out, the completion check
// and what completion switches, and saving the count within a level. Slots below
// readyMatchIndex are handed out (carried, flying or laid); the rest are free and switched off.
// The count never goes down while the figure lives.
class FieldCropsScript : public Component {
 public:
  static constexpr double kPreviewSeconds = 4.0;
  static constexpr float kFireBoxDelay = 0.1f;
  static constexpr float kCameraMoveSeconds = 1.5f;

  void OnCreated() override;
  // The figure's start: resume the saved count, show what was laid, check completion.
  void OnFirstFrame() override;
  void OnAppPause(bool paused) override;
  void OnAppFocus(bool focused) override;
  void OnAppQuit() override;

  // The next free slot, now handed out; null when every slot is.
  SceneObject* GetTargetStone();
  bool IsStickAvailable() const { return readyMatchIndex < SlotCount(); }
  // Not latched: every call that finds the count at the end runs the end steps again.
  void CheckLevelCompleted(bool isStart);
  void IncreaseCounter() { CheckLevelCompleted(false); }
  void SetLevelEndState(bool isStart);
  // The fire button's sequence; runs on this figure.
  void PreviewNextBtn();
  void BoxOpen();
  void DisableFireBox();
  void CameraTransformation();
  void SaveData();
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
};

}  // namespace kindling
