#pragma once
#include <functional>

namespace benchmark {
class State;
}

namespace kindling {
class App;
}

namespace kindling::bench {

// The shipped game from its first scene on the app's store, with the tunables as they stand
// and the first start's consent question answered (as on a returning player's device), so
// game time runs.
void StartShippedGame(App& app);

// Runs `frame` until the game clock reaches `gameSeconds`. When it stops short (time stands
// still: a question nobody answers, a freeze that never ends) the benchmark is failed with where
// the game stood, and the answer is false.
bool PlayTo(benchmark::State& state, App& app, double gameSeconds, const std::function<void()>& frame);

}  // namespace kindling::bench
