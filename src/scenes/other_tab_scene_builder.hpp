#pragma once

namespace kindling {

class Scene;

// The scene of a browser tab that waits while the game plays in another tab.
inline constexpr const char* kOtherTabSceneName = "OtherTab";

void BuildOtherTabScene(Scene& scene);

}  // namespace kindling
