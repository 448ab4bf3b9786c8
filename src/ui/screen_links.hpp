#pragma once
#include <string_view>

namespace kindling {

// What the gameplay screen asks of parts that come with their own scene code: the fire
// finale, the field's camera moves, the world camera, the boosters and analytics. The scene
// builder hands one to the screen; every call does nothing until the part behind it exists.
class ScreenLinks {
 public:
  virtual ~ScreenLinks() = default;

  // Fire finale: whether there is one to start (the fire button works only then), the fire
  // animation's StartFunc() and the fire character's SpawnObject().
  virtual bool HasFireFinale() const { return false; }
  virtual void StartFireAnimation() {}
  virtual void SpawnFireCharacter() {}
  // The field: the closing camera move of a nail or jigsaw level, the next-button preview.
  virtual void CameraTransformation() {}
  virtual void PreviewNextBtn() {}
  // The world camera reacts to swipes only while no level-end controls are up.
  virtual void SetWorldCameraEnabled(bool /*enabled*/) {}
  // The shop shows time warps worth the current earning.
  virtual void UpdateTimeWrapsValues() {}
  // The hire effect of the game manager's particle spawner.
  virtual void PlayHireParticle() {}

  // Analytics.
  virtual void LogUpgradePressed(std::string_view /*placement*/) {}
  virtual void LogLevelEndState(std::string_view /*placement*/) {}
  virtual void LogShopOpen() {}
  virtual void LogLevelAchieved(int /*level*/) {}
  // The hire hint was shown (sent once an installation), the level tutorial finished.
  virtual void LogTutorialStarted() {}
  virtual void LogTutorialCompleted() {}
};

}  // namespace kindling
