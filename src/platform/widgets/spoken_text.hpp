#pragma once
#include <string>

namespace kindling {

class SceneObject;

// What a screen reader says for an object: its shown labels in tree order, joined by spaces.
// With `skipButtons` the labels of buttons under it are left out (they are read as buttons).
std::string SpokenText(const SceneObject& object, bool skipButtons);

// A button's spoken name: its labels, or for an icon alone its object's name in words
// ("settingButton" -> "setting", "levelUpPanelCloseButton" -> "close").
std::string SpokenButtonName(const SceneObject& button);

}  // namespace kindling
