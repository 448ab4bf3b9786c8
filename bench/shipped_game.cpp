#include "shipped_game.hpp"

#include <benchmark/benchmark.h>

#include <string>

#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "scenes/game_scenes.hpp"

namespace kindling::bench {
namespace {
// Frames a run may take past those its game time needs: an advertisement freezes the game for
// a few thousand frames, a stuck game for ever.
constexpr double kSpareFrames = 60.0 * 60.0 * 10.0;
}  // namespace

void StartShippedGame(App& app) {
  Preferences::Instance().gdpr_accepted = 1;
  RegisterGameScenes(app.scenes);
  app.scenes.LoadNow(kStartSceneName);
}

bool PlayTo(benchmark::State& state, App& app, double gameSeconds, const std::function<void()>& frame) {
  const double budget = (gameSeconds - app.clock.Time()) * 60.0 * 2.0 + kSpareFrames;
  for (double frames = 0; app.clock.Time() < gameSeconds; ++frames) {
    if (frames > budget) {
      const std::string where = "game time stood at " + std::to_string(app.clock.Time()) + " s in scene " +
                                app.scenes.ActiveName() + " after " + std::to_string(static_cast<long long>(frames)) +
                                " frames";
      state.SkipWithError(where.c_str());
      return false;
    }
    frame();
  }
  return true;
}

}  // namespace kindling::bench
