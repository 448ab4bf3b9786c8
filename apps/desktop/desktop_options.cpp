/*
 * Turns the desktop program's command line into a DesktopOptions, starting from the defaults of
 * that type. Flags may come in any order, and wrong input throws a runtime_error whose message
 * names the flag or argument.
 */
#include "desktop_options.hpp"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace kindling::desktop {
namespace {
// The whole text must be used: 60fps stops after 2 of 5 characters and is refused, and an overflow
// resets used to 0. Empty text passes that comparison with value 0, so it is the range that
// refuses it; low must therefore stay above 0.
int ParseInt(const std::string& flag, const std::string& text, int low, int high) {
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || value < low || value > high) {
    throw std::runtime_error(flag + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                             ", not " + text);
  }
  return value;
}
}  // namespace

const char* DesktopUsage() {
  return "usage: kindling [--scene NAME] [--store FILE] [--services URL] [--size WIDTHxHEIGHT] [--fps N]\n"
         "                [--screenshot PNG [--playable-scene NAME] [--timeout SECONDS] [--do LINE]... [--print LINE]...]\n";
}

// A repeated flag replaces its earlier value, except --do and --print, which collect their lines
// in the order given.
DesktopOptions ParseDesktopOptions(std::span<char*> args) {
  DesktopOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string flag = args[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw std::runtime_error(flag + " needs a value");
      return args[++i];
    };
    if (flag == "--scene") {
      o.startScene = value();
    } else if (flag == "--store") {
      o.storePath = value();
    } else if (flag == "--services") {
      o.services = value();
    } else if (flag == "--screenshot") {
      o.screenshot = value();
    } else if (flag == "--print") {
      o.printLines.push_back(value());
    } else if (flag == "--do") {
      o.doLines.push_back(value());
    } else if (flag == "--playable-scene") {
      o.playableScene = value();
    } else if (flag == "--timeout") {
      o.timeoutSeconds = ParseInt(flag, value(), 1, 3600);
    } else if (flag == "--fps") {
      o.fps = ParseInt(flag, value(), 1, 240);
    } else if (flag == "--size") {
      const std::string text = value();
      const std::size_t x = text.find('x');
      if (x == std::string::npos) throw std::runtime_error("--size needs WIDTHxHEIGHT, not " + text);
      // Split at the first x: 1280x720 gives 1280 and 720, while 1280x720x2 leaves 720x2 for the
      // height, which ParseInt refuses.
      o.width = ParseInt(flag, text.substr(0, x), 64, 8192);
      o.height = ParseInt(flag, text.substr(x + 1), 64, 8192);
    } else {
      throw std::runtime_error("unknown argument " + flag);
    }
  }
  return o;
}

}  // namespace kindling::desktop
