#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/time/date_time.hpp"

namespace kindling {

// An HTTP date, "Sun, 06 Nov 1994 08:49:37 GMT" (the one form servers send now); empty when
// the text is anything else.
std::optional<DateTime> ParseHttpDate(std::string_view text);
std::string FormatHttpDate(const DateTime& utc);

// The server's clock as its answers tell it: the Date of an answer against the device's clock
// when the answer arrived. A device whose clock was set wrong still measures time away, boosters
// and backups by the server's once the game has heard from it.
class ServerClock {
 public:
  // A Date is whole seconds and an answer takes a moment to arrive: a smaller difference is
  // the same clock.
  static constexpr double kAgreeingSeconds = 2.0;

  // An answer's Date header (ignored when it is no HTTP date) and the device's UTC clock then.
  void Observe(std::string_view date, const DateTime& deviceUtc);
  // Seconds to add to the device's clock to read the server's; none before a dated answer.
  std::optional<double> OffsetSeconds() const { return _offset; }

 private:
  std::optional<double> _offset;
};

}  // namespace kindling
