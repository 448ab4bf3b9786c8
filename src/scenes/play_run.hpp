#pragma once
#include <cstdint>
#include <functional>

namespace kindling {

class App;
class ManualWallClock;

// Plays the real game headless, one 1/60 s frame at a time, moving the wall clock with the
// frames, and keeps the tallies of a run: sticks paid and figures completed. The play command
// and the whole-game benchmark share it.
class PlayRun {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  // `wall` may be null when the wall clock is the system's.
  PlayRun(App& app, ManualWallClock* wall);
  ~PlayRun();
  PlayRun(const PlayRun&) = delete;
  PlayRun& operator=(const PlayRun&) = delete;

  void Frame();

  std::uint64_t SticksLaid() const { return _sticks; }
  int LevelsCompleted() const { return _levelsCompleted; }
  std::uint64_t Frames() const { return _frames; }

  // Runs before every frame (a bot playing the screen).
  std::function<void()> beforeFrame;

 private:
  static void CountStick(void* self);
  void WatchCompletion();

  App& _app;
  ManualWallClock* _wall;
  double _wallDebtSeconds = 0;
  std::uint64_t _sticks = 0;
  std::uint64_t _frames = 0;
  int _levelsCompleted = 0;
  std::uint64_t _lastSceneFrames = 0;
  bool _countedThisScene = false;
};

}  // namespace kindling
