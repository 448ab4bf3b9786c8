#pragma once

namespace kindling {

class SceneManager;

// A scene with one of everything the renderer draws: ground, pieces, the box with its tray,
// workers walking, carrying, dropping and cheering, footprints, particles, a floating label,
// both lights, and a canvas with panels, filled images, texts and buttons in each look.
// For developing the renderer and for screenshots while the game's own scenes are built.
inline constexpr const char* kRenderShowcaseScene = "RenderShowcase";

void RegisterRenderShowcase(SceneManager& scenes);

}  // namespace kindling
