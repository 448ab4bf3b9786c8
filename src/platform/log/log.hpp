#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kindling {

enum class LogLevel { Info, Warning, Error };

// Diagnostic lines only: never shown to the player. The last lines are kept for the
// automation state dump and for tests; an optional sink mirrors them (stderr in the apps).
class Log {
 public:
  static constexpr std::size_t kKept = 200;

  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // The newest `count` lines, oldest first, as "level: text".
  static std::vector<std::string> Last(std::size_t count);
  static bool Contains(std::string_view fragment);
  static void Clear();
  static void SetSink(std::function<void(LogLevel, std::string_view)> sink);

 private:
  static Log& Get();
  std::array<std::string, kKept> _lines;
  std::size_t _next = 0;
  std::size_t _count = 0;
  std::function<void(LogLevel, std::string_view)> _sink;
};

}  // namespace kindling
