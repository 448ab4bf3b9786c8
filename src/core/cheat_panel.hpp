#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class Canvas;
class SceneObject;

// The ad service's own debugging screen, for testers; the advertising layer implements it
// and registers itself in Current while it lives.
class MediationDebugScreen {
 public:
  static inline MediationDebugScreen* Current = nullptr;
  virtual void ShowMediationDebugger() = 0;

 protected:
  ~MediationDebugScreen() = default;
};

// A small panel for testers: money and gems at once, the interface hidden for screenshots,
// the ad service's debugging screen. It is in the gameplay scene of every build but shows only
// in a debug build or when the services configuration asks for it ("cheats": {"enabled": true}).
class CheatPanel : public Component {
 public:
  static constexpr int kGems = 9999;

  // Whether the panel shows in this build with the installed configuration.
  static bool Allowed();
  static bool Allowed(bool debugBuild, const nlohmann::json& cheatsSection);

  void OnFirstFrame() override;

  void btnOpenCheatPanel();
  void btnCloseCheatPanel();
  // 100B money at once.
  void btnFreeCurenccy();
  // 9999 gems with the gem count-up.
  void btnGemsCurenccy();
  void btnHideUI();
  void btnShowUI();
  void CheckMediation();

  const char* DescribedName() const override { return "CheatPanel"; }
  void Describe(nlohmann::json& out) const override;

  // The panel body; the first child of this object when not set.
  SceneObject* pnCheat = nullptr;
  Canvas* mainCanvas = nullptr;
  Canvas* myCanvas = nullptr;
};

}  // namespace kindling
