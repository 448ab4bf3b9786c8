#include "server/rate_limiter.hpp"

#include <cmath>

namespace kindling {

int RateLimiter::Take(const std::string& key, const Rule& rule, const DateTime& now) {
  std::lock_guard lock(_mutex);
  if (_windows.size() >= kKeysBeforeSweep && now.UtcTicks() >= _nextSweep.UtcTicks()) {
    std::erase_if(_windows, [&](const auto& entry) { return entry.second.ends.UtcTicks() <= now.UtcTicks(); });
    _nextSweep = now.AddSeconds(1);
  }
  Window& window = _windows[key];
  if (window.calls == 0 || window.ends.UtcTicks() <= now.UtcTicks()) window = {now.AddSeconds(rule.windowSeconds), 0};
  ++window.calls;
  if (window.calls <= rule.calls) return 0;
  return std::max(1, static_cast<int>(std::ceil(window.ends.SecondsSince(now))));
}

}  // namespace kindling
