#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/input/input.hpp"
#include "platform/net/server_clock.hpp"
#include "platform/physics/physics.hpp"
#include "platform/random/random.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/services/text_transfer.hpp"
#include "platform/sequence/scheduler.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/time/clock.hpp"
#include "platform/time/wall_clock.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/app/widget_pointer.hpp"

namespace kindling {

// Strips along the screen's edges that a notch, rounded corners or a home bar cover, in pixels.
struct ScreenInsets {
  float top = 0, right = 0, bottom = 0, left = 0;
};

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

  // Frame order: finished HTTP requests -> loads -> input (and taps on buttons) -> physics steps -> OnFrame -> sequences -> tweens ->
  // OnLateFrame -> deferred destruction.
  void Frame(double realSeconds);

  // Application notices reach every active component.
  void Pause(bool paused);
  void Focus(bool focused);
  void Quit();
  void LowMemory();
  bool IsPaused() const { return _paused; }
  bool HasQuit() const { return _quit; }

  SettingsStore& Store() { return *_store; }
  void SetStore(std::unique_ptr<SettingsStore> store);
  WallClock& Wall() { return *_wallClock; }
  void SetWallClock(std::unique_ptr<WallClock> wallClock);
  // The server's clock against the wall clock, from the Date of the answers the game gets.
  const ServerClock& Server() const { return _serverClock; }
  // The clipboard and files; the driver sets the device's, the default keeps its own.
  TextTransfer& Transfer() { return *_transfer; }
  void SetTransfer(std::unique_ptr<TextTransfer> transfer);

  // Frames that take no real time (headless) first wait for the HTTP requests on their way,
  // natively on any thread, so their answers arrive by the next frame.
  bool waitForNetwork = false;
  // Less movement on screen (no pulsing, fewer particles): the player's setting when made, else
  // what the device asks for (the browser's reduced-motion preference, set by its driver).
  static constexpr const char* kReducedMotionKey = "ReducedMotion";  // int 1 on, 0 off
  bool deviceReducesMotion = false;
  bool MotionReduced();
  // The languages the device's user reads, most wanted first ("es-ES", "pt_BR.UTF-8"), set by
  // the driver; the headless one leaves it empty, so its texts stay English.
  std::vector<std::string> deviceLanguages;

  // The screen in pixels; the window and the browser keep it current.
  Vec2 screenSize{1080, 1920};
  // What of the screen the interface keeps clear of (SafeArea widgets read it).
  ScreenInsets safeInsets;

  // Declared in the order they must outlive each other: scenes go first.
  Clock clock;
  Random random;
  // The store and the wall clock are set by the driver; they default to memory and the system.
  Scheduler scheduler;
  Tweens tweens;
  Input input;
  Physics physics;
  WidgetPointer pointer;
  SceneManager scenes;

 private:
  template <class F>
  void Notify(F&& notice);

  std::unique_ptr<SettingsStore> _store;
  std::unique_ptr<WallClock> _wallClock;
  ServerClock _serverClock;
  std::unique_ptr<TextTransfer> _transfer = std::make_unique<TextTransfer>();
  App* _previous = nullptr;
  bool _paused = false;
  bool _quit = false;
};

}  // namespace kindling
