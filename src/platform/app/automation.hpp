#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kindling {

class App;
class ManualWallClock;

// The automation protocol: one command a line, answers as JSON. The headless driver, tests
// and the browser page all speak it. Frames are 1/60 s of real time.
class Automation {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  static constexpr double kDefaultWaitSeconds = 60.0;
  static constexpr std::size_t kLogLines = 50;

  // `wall` may be null when the wall clock is the system's; then `clock` commands fail.
  Automation(App& app, ManualWallClock* wall);

  // Runs one line; returns what to print (empty when the command prints nothing).
  std::string Execute(std::string_view line);
  bool HadError() const { return _hadError; }
  bool QuitRequested() const { return _quit; }

  // The whole state dump, or only {"CLASS": ...} when a class is named.
  nlohmann::json State(std::string_view className = {}) const;
  // Every button a touch can reach now, [{name, x, y, width, height}] in top-left screen
  // pixels times `scale` (the page gives CSS pixels).
  static nlohmann::json Buttons(App& app, double scale = 1.0);

 private:
  std::string Error(const std::string& message);
  void Advance(double seconds);
  void Frame();
  std::string WaitScene(const std::vector<std::string>& words);
  std::string DriveAd(const std::vector<std::string>& words);
  std::string Until(const std::vector<std::string>& words);
  std::string Store(const std::vector<std::string>& words, std::string_view line);
  std::string Screen(const std::vector<std::string>& words);
  std::string MoveClock(const std::vector<std::string>& words);
  std::string Press(const std::string& name);
  std::string Tap(const std::vector<std::string>& words);
  std::string Key(const std::vector<std::string>& words);

  App& _app;
  ManualWallClock* _wall;
  double _wallDebtSeconds = 0;
  bool _suspended = false;
  bool _hadError = false;
  bool _quit = false;
};

}  // namespace kindling
