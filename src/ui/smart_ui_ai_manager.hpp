#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class Button;
class HudScript;
class PanelOpenManager;
class SceneObject;
class Text;

// The idle hints: when the player has left an affordable upgrade (or the full level bar)
// alone for a while, a bubble points at it; a shown bubble stops all idle counting until it
// is closed, and each hint rests for its cool-down before it may show again. Entry i of each
// list belongs to hint i.
class SmartUIAIManager : public Component {
 public:
  static inline SmartUIAIManager* instance = nullptr;
  static constexpr float kLevelHintArmSeconds = 3.0f;

  void OnCreated() override;
  void OnDestroyed() override;
  void OnFirstFrame() override;
  void OnLateFrame() override;

  void ActivateAllTimers();
  void DeActivateAllTimers();
  void DeactivateAllPanels();

  const char* DescribedName() const override { return "SmartUIAIManager"; }
  void Describe(nlohmann::json& out) const override;

  std::vector<PanelOpenManager*> panelOpenManagers;
  std::vector<SceneObject*> Panels;
  std::vector<SceneObject*> dialogue;
  std::vector<Text*> panelText;
  std::vector<std::string> stringToShow;
  HudScript* hudScript = nullptr;
  std::vector<Button*> farmingBtns;
  std::vector<Button*> wellBtns;
  Button* prestigeBtn = nullptr;
  bool isAbTest = false;

 private:
  void Due(std::size_t i, PanelOpenManager& hint);
  void ShowBubble(std::size_t i, PanelOpenManager& hint, bool show);
  bool AnyBubbleVisible() const;
  bool LevelButtonShown() const;
  static bool Pressable(const Button* button);
  // Entry i of a list that may be shorter than the hints: logged once, then treated as absent.
  template <class T>
  T* Entry(const std::vector<T*>& list, std::size_t i, const char* name) const;

  mutable bool _shortListReported = false;
};

}  // namespace kindling
