/*
 * Keeps the newest kKept lines in one ring shared by the whole program and hands each new line to
 * the sink, if set. _next is the slot to write and _count the number of slots in use.
 */
#include "platform/log/log.hpp"

namespace kindling {
namespace {
const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}
}  // namespace

Log& Log::Get() {
  static Log log;
  return log;
}

void Log::Write(LogLevel level, std::string_view text) {
  Log& log = Get();
  // Once the ring is full, this is the oldest line.
  std::string& line = log._lines[log._next];
  line.assign(LevelName(level));
  line.append(": ");
  line.append(text);
  log._next = (log._next + 1) % kKept;
  if (log._count < kKept) ++log._count;
  if (log._sink) log._sink(level, text);
}

std::vector<std::string> Log::Last(std::size_t count) {
  Log& log = Get();
  if (count > log._count) count = log._count;
  std::vector<std::string> out;
  out.reserve(count);
  // With _next 3 and count 5 this reads slots 198, 199, 0, 1, 2.
  for (std::size_t i = count; i > 0; --i) out.push_back(log._lines[(log._next + kKept - i) % kKept]);
  return out;
}

bool Log::Contains(std::string_view fragment) {
  for (const std::string& line : Last(kKept)) {
    if (line.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void Log::Clear() {
  Log& log = Get();
  log._next = 0;
  log._count = 0;
}

void Log::SetSink(std::function<void(LogLevel, std::string_view)> sink) { Get()._sink = std::move(sink); }

}  // namespace kindling
