/*
 * Builds spoken text by a depth-first walk over an object's subtree, joining its enabled,
 * non-empty labels. An object that is off silences everything below it. A button that yields no
 * text falls back to its object's name, split into words at the capitals.
 */
#include "platform/widgets/spoken_text.hpp"

#include <cctype>

#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/text.hpp"

namespace kindling {
namespace {

void Collect(const SceneObject& object, bool skipButtons, bool top, std::string& out) {
  if (!object.IsOn()) return;
  // The top object is exempt, so asking for a button itself still gives its own labels.
  if (skipButtons && !top && object.GetComponent<Button>()) return;
  for (const auto& component : object.Components()) {
    const auto* text = dynamic_cast<const Text*>(component.get());
    if (!text || !text->IsEnabled() || text->text.empty()) continue;
    if (!out.empty()) out += ' ';
    // Labels break lines to fit; spoken, a line break is a space.
    for (char c : text->text) out += c == '\n' ? ' ' : c;
  }
  for (const SceneObject* child : object.Children()) Collect(*child, skipButtons, false, out);
}

}  // namespace

std::string SpokenText(const SceneObject& object, bool skipButtons) {
  std::string out;
  Collect(object, skipButtons, true, out);
  return out;
}

std::string SpokenButtonName(const SceneObject& button) {
  std::string spoken = SpokenText(button, false);
  if (!spoken.empty()) return spoken;
  std::string name = button.name;
  // A name that is just "Button" is kept whole, or nothing would be left to speak.
  if (name.size() > 6 && name.ends_with("Button")) name.resize(name.size() - 6);
  for (char c : name) {
    // A capital at the start adds no space: "PlayButton" becomes "play".
    if (std::isupper(static_cast<unsigned char>(c)) && !spoken.empty()) spoken += ' ';
    spoken += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // Every panel's corner X is its own object ("levelUpPanelCloseButton"): it says what it does.
  if (spoken.ends_with(" close")) return "close";
  return spoken;
}

}  // namespace kindling
