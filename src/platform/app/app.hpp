#pragma once
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/sequence/scheduler.hpp"
#include "platform/time/clock.hpp"
#include "platform/tween/tweens.hpp"

namespace kindling {

// The running game: clock, scenes, sequences, tweens, input and physics, and the frame loop
// that drives them. One App is current at a time (tests make their own).
class App {
 public:
  App();
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  static App& Current();
  static App* CurrentOrNull();

  // Frame order: loads -> input -> physics steps -> OnFrame -> sequences -> tweens ->
  // OnLateFrame -> deferred destruction.
  void Frame(double realSeconds);

  // Application notices reach every active component.
  void Pause(bool paused);
  void Focus(bool focused);
  void Quit();
  void LowMemory();
  bool IsPaused() const { return _paused; }
  bool HasQuit() const { return _quit; }

  // Declared in the order they must outlive each other: scenes go first.
  Clock clock;
  Scheduler scheduler;
  Tweens tweens;
  Input input;
  Physics physics;
  SceneManager scenes;

 private:
  template <class F>
  void Notify(F&& notice);

  App* _previous = nullptr;
  bool _paused = false;
  bool _quit = false;
};

}  // namespace kindling
