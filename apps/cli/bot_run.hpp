#pragma once
#include <functional>

namespace kindling {
class App;
class PlayRun;
}  // namespace kindling

namespace kindling::cli {

// Plays frames until `minutes` of game time have passed (or the game quits), calling
// `onMinute(m)` once the game clock reaches each whole minute m. Throws std::runtime_error when
// the game stops moving (an advertisement that never closes), so a run cannot hang.
void PlayMinutes(App& app, PlayRun& run, double minutes, const std::function<void(int minute)>& onMinute);

}  // namespace kindling::cli
