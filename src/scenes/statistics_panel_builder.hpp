#pragma once
#include <functional>
#include <string>

namespace kindling {

class SceneObject;
class Text;

// Makes a label at the screen layout's node `name` (else the shared node `kind`), in the look
// of the screen that calls.
using LayoutLabel = std::function<Text&(SceneObject& parent, std::string name, std::string text, const std::string& kind)>;

// Fills the statistics panel's window (the panel made like every other of the stack): a name
// and a value a line, the lines stacked down from the layout's first one.
void BuildStatisticsPanel(SceneObject& panel, const LayoutLabel& label);

}  // namespace kindling
