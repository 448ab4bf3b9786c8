// Protocol lines: every answer is one line of valid JSON, whatever the bytes. The game stays
// paused, so no line can run frames for ever; the numbers and words are still read.
#include <cstdint>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz_check.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "platform/time/manual_wall_clock.hpp"

namespace {

struct Driver {
  Driver() {
    auto clock = std::make_unique<kindling::ManualWallClock>();
    wall = clock.get();
    app.SetWallClock(std::move(clock));
  }
  kindling::App app;
  kindling::ManualWallClock* wall = nullptr;
};

void CheckAnswer(const std::string& answer) {
  if (answer.empty()) return;
  FUZZ_CHECK(answer.find('\n') == std::string::npos);
  FUZZ_CHECK(nlohmann::json::accept(answer));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Driver driver;
  driver.app.Store().DeleteAll();
  kindling::Automation automation(driver.app, driver.wall);
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (int lines = 0; !input.empty() && lines < 16; ++lines) {
    const std::size_t end = input.find('\n');
    automation.Execute("pause");
    CheckAnswer(automation.Execute(input.substr(0, end)));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  }
  CheckAnswer(automation.Execute("state"));
  return 0;
}
