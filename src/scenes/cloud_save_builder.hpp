#pragma once
#include "scenes/save_code_panel_builder.hpp"

namespace kindling {

// The settings' CLOUD SAVE row (switch, LINK DEVICE, JOIN and a status line) on `page`, and the
// conflict question, whose script sits under `root`, which is always on.
void BuildCloudSave(Scene& scene, SceneObject& root, SceneObject& page, const SavePanelParts& parts);

}  // namespace kindling
