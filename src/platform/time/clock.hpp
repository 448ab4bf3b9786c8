#pragma once
#include <algorithm>
#include <cstdint>

namespace kindling {

// Game time (scaled, stands still at time scale 0), real time, the fixed physics step and
// the frame count. Advanced once per frame by the frame loop.
class Clock {
 public:
  static constexpr double kFixedStep = 0.02;
  // A long stall (a debugger, a slow device) is not allowed to jump the game.
  static constexpr double kMaxFrameStep = 1.0 / 3.0;

  double Time() const { return _time; }
  float DeltaTime() const { return _inFixedStep ? static_cast<float>(kFixedStep) : _deltaTime; }
  double RealTime() const { return _realTime; }
  float RealDeltaTime() const { return _realDeltaTime; }
  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = std::max(0.0f, scale); }
  std::uint64_t FrameCount() const { return _frame; }
  double FixedTime() const { return _fixedTime; }

  // Starts a frame that took `realSeconds`; returns how many fixed steps are due.
  int BeginFrame(double realSeconds) {
    realSeconds = std::clamp(realSeconds, 0.0, kMaxFrameStep);
    ++_frame;
    _realDeltaTime = static_cast<float>(realSeconds);
    _realTime += realSeconds;
    const double scaled = realSeconds * _timeScale;
    _deltaTime = static_cast<float>(scaled);
    _time += scaled;
    _fixedDebt += scaled;
    int steps = 0;
    // Tolerance: 1/60 s frames at time scale 1 must give exactly 5 steps per 6 frames.
    while (_fixedDebt >= kFixedStep - 1e-9) {
      _fixedDebt -= kFixedStep;
      ++steps;
    }
    return steps;
  }
  void BeginFixedStep() {
    _inFixedStep = true;
    _fixedTime += kFixedStep;
  }
  void EndFixedStep() { _inFixedStep = false; }

 private:
  double _time = 0;
  double _realTime = 0;
  double _fixedTime = 0;
  double _fixedDebt = 0;
  float _deltaTime = 0;
  float _realDeltaTime = 0;
  float _timeScale = 1;
  std::uint64_t _frame = 0;
  bool _inFixedStep = false;
};

}  // namespace kindling
