#pragma once
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/time/date_time.hpp"

namespace kindling {

// Counts calls per key in fixed windows (in this process's memory, so each server counts its
// own). Safe to call from several threads.
class RateLimiter {
 public:
  struct Rule {
    int calls = 0;  // allowed in each window
    double windowSeconds = 60;
  };

  // Counts one call of `key` at `now`: 0 when the rule allows it, else the whole seconds until
  // its window ends (what Retry-After says). A refused call counts too.
  int Take(const std::string& key, const Rule& rule, const DateTime& now);

 private:
  struct Window {
    DateTime ends;
    int calls = 0;
  };
  // Past this many keys, the ones whose windows ended are dropped (an attacker's many
  // addresses or made-up accounts must not grow it without end), at most once a second so a
  // flood of new keys does not make every call walk them all.
  static constexpr std::size_t kKeysBeforeSweep = 10'000;

  std::mutex _mutex;
  std::unordered_map<std::string, Window> _windows;
  DateTime _nextSweep;
};

}  // namespace kindling
