/*
 * Runs the game frame by frame in a fixed order of stages, holds its replaceable services and
 * passes application notices to components. A new App becomes the current one and gives the place
 * back when destroyed, so nested ones must go in reverse order. Network answers, loads and input
 * come in ahead of OnFrame; sequences and tweens follow it, and objects marked for destruction go
 * at the end.
 */
#include "platform/app/app.hpp"

#include <cstdlib>

#include "platform/log/log.hpp"
#include "platform/net/http_activity.hpp"
#include "platform/net/http_client.hpp"
#include "platform/store/memory_settings_store.hpp"
#include "platform/time/system_wall_clock.hpp"

namespace kindling {
namespace {
App* g_current = nullptr;
}

App::App()
    : _store(std::make_unique<MemorySettingsStore>()),
      _wallClock(std::make_unique<SystemWallClock>()),
      _previous(g_current) {
  g_current = this;
}

void App::SetStore(std::unique_ptr<SettingsStore> store) {
  // Null is ignored, so there is always a store behind Store(); the other two setters keep the
  // same rule.
  if (store) _store = std::move(store);
}

void App::SetWallClock(std::unique_ptr<WallClock> wallClock) {
  if (wallClock) _wallClock = std::move(wallClock);
}

void App::SetTransfer(std::unique_ptr<TextTransfer> transfer) {
  if (transfer) _transfer = std::move(transfer);
}

App::~App() {
  // This App is still current here, so components torn down with their scenes can still reach it
  // and its tweens and scheduler.
  scenes.UnloadAll();
  tweens.KillAll();
  scheduler.Clear();
  g_current = _previous;
}

App& App::Current() {
  if (!g_current) {
    Log::Error("no running app");
    std::abort();
  }
  return *g_current;
}

App* App::CurrentOrNull() { return g_current; }

void App::Frame(double realSeconds) {
  const int fixedSteps = clock.BeginFrame(realSeconds);
  // Answers of outside services reach the game here, on the main thread, before anything runs.
  if (waitForNetwork) WaitForRequestsInFlight();
  if (HttpClient* http = HttpClient::Current) {
    http->Poll();
    if (const std::string date = http->TakeNewestDate(); !date.empty()) _serverClock.Observe(date, Wall().UtcNow());
  }
  scenes.ProcessLoads(clock.RealDeltaTime());
  scenes.ForEachScene([](Scene& s) { s.AwakenPending(); });
  input.BeginFrame();
  pointer.Dispatch(input, scenes, screenSize);
  for (int i = 0; i < fixedSteps; ++i) {
    clock.BeginFixedStep();
    scenes.ForEachScene([](Scene& s) { s.RunPhysicsStep(); });
    physics.Step(scenes);
    clock.EndFixedStep();
  }
  scenes.ForEachScene([](Scene& s) { s.RunFrame(); });
  scheduler.Resume(clock);
  tweens.Step(clock);
  scenes.ForEachScene([](Scene& s) { s.RunLateFrame(); });
  scenes.ForEachScene([](Scene& s) { s.FlushDestroyed(); });
  input.EndFrame();
  scenes.FrameFinished();
}

template <class F>
void App::Notify(F&& notice) {
  scenes.ForEachScene([&](Scene& s) { s.ForEachActive(notice); });
}

void App::Pause(bool paused) {
  // Frame does not read this flag: whoever drives the frames has to stop calling it.
  _paused = paused;
  Notify([paused](Component& c) { c.OnAppPause(paused); });
}

void App::Focus(bool focused) {
  if (!focused) input.QueueReleaseAll();  // nothing stays held down while we are away
  Notify([focused](Component& c) { c.OnAppFocus(focused); });
}

bool App::MotionReduced() {
  // -1 stands for no choice made; a stored value other than 0 or 1 also falls through to the
  // device's wish.
  const int chosen = Store().GetInt(kReducedMotionKey, -1);
  if (chosen == 0 || chosen == 1) return chosen == 1;
  return deviceReducesMotion;
}

void App::Quit() {
  _quit = true;
  Notify([](Component& c) { c.OnAppQuit(); });
}

void App::LowMemory() {
  Notify([](Component& c) { c.OnLowMemory(); });
}

}  // namespace kindling
