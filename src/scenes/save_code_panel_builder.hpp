#pragma once
#include <functional>
#include <string>

namespace kindling {

class Button;
class Scene;
class SceneObject;
class Text;

// The screen's builders, in the look of the screen that calls: a modal panel of its stack, a
// label, a button and a plain node at the layout's node `name` (else the shared node `kind`).
struct SavePanelParts {
  std::function<SceneObject&(std::string name, std::string title, std::function<void()> onClose)> panel;
  std::function<Text&(SceneObject& parent, std::string name, std::string text, const std::string& kind)> label;
  std::function<Button&(SceneObject& parent, std::string name, std::string caption, const std::string& kind,
                        std::function<void()> onClick)>
      button;
  std::function<SceneObject&(SceneObject* parent, std::string name, const std::string& kind)> node;
};

// The "SAVES" panel (export, import, the backups) opened by a button in the settings window,
// and the offer of the newest backup when the store was found damaged at start. Their scripts
// sit on objects under `root`, which is always on.
void BuildSavePanels(Scene& scene, SceneObject& root, SceneObject& settingsWindow, const SavePanelParts& parts);

}  // namespace kindling
