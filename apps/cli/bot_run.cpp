#include "bot_run.hpp"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include <string_view>

#include "platform/app/app.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"
#include "scenes/play_run.hpp"

namespace kindling::cli {
namespace {

// Presses the first shown button of that name, as `press` would, through the scenes' button
// lists: an advertisement holds the game still for thousands of frames, each one asking.
void PressIfShown(App& app, std::string_view name) {
  Button* found = nullptr;
  app.scenes.ForEachScene([&](Scene& scene) {
    scene.ForEachActiveOf<Button>([&](Button& button) {
      if (!found && button.Object().name == name && !button.Object().IsDestroyed()) found = &button;
    });
  });
  if (found) found->Click();
}

}  // namespace

void PlayMinutes(App& app, PlayRun& run, double minutes, const std::function<void(int minute)>& onMinute) {
  const double endSeconds = minutes * 60.0;
  // A game frozen for good must not run for ever.
  const std::uint64_t frameLimit =
      run.Frames() + static_cast<std::uint64_t>(std::ceil(endSeconds / PlayRun::kFrameSeconds)) * 10 + 600;
  int minute = 0;
  while (app.clock.Time() < endSeconds - 1e-9 && !app.HasQuit()) {
    if (run.Frames() >= frameLimit) throw std::runtime_error("the game stopped moving: its time stands still");
    // The game stands still only for the consent question or an advertisement: answered the
    // way a player does, agreeing, and closing the advertisement once its close button shows.
    if (app.clock.TimeScale() == 0.0f) {
      for (const char* name : {"agreeButton", "houseAdCloseButton"}) PressIfShown(app, name);
    }
    run.Frame();
    while (minute + 1 <= static_cast<int>(std::floor(app.clock.Time() / 60.0 + 1e-9)) &&
           (minute + 1) * 60.0 <= endSeconds + 1e-9) {
      onMinute(++minute);
    }
  }
}

}  // namespace kindling::cli
