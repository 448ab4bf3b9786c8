#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "commands.hpp"
#include "platform/net/event_sink.hpp"

namespace kindling::cli {

// kindling-cli events report --events ADDRESS --day YYYY-MM-DD
int RunEventsCommand(std::span<char*> args) {
  constexpr const char* kUsage =
      "usage: kindling-cli events report --events ADDRESS --day YYYY-MM-DD\n"
      "  ADDRESS is sqlite:PATH (a server's DIR/events.sqlite) or clickhouse://HOST:PORT/DATABASE.TABLE\n";
  if (args.empty() || std::string_view(args[0]) != "report") {
    std::cerr << kUsage;
    return 2;
  }
  std::string address, day;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string_view word = args[i];
    if ((word == "--events" || word == "--day") && i + 1 < args.size()) {
      (word == "--events" ? address : day) = args[++i];
    } else {
      std::cerr << "events: unknown option " << word << "\n" << kUsage;
      return 2;
    }
  }
  if (address.empty() || !IsReportDay(day)) {
    std::cerr << kUsage;
    return 2;
  }
  if (address.starts_with("sqlite:") && !std::filesystem::exists(address.substr(7))) {
    std::cerr << "events: no such file " << address.substr(7) << '\n';
    return 1;
  }
  try {
    // An address that names no store of its own never falls back to a default folder.
    std::cout << FormatDayReport(day, OpenEventSink(address, {})->Report(day));
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "events: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace kindling::cli
