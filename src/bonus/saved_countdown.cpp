/*
 * Keeps a countdown's full and remaining seconds in memory and can carry them across runs through
 * three entries in the settings store. SetKeys comes first, because restoring, saving, deleting
 * and SetFullLength use the key names it builds. Tick and SetLeft change memory alone, so their
 * effect lasts past a restart only once Save has run.
 */
#include "bonus/saved_countdown.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/forward_clock.hpp"
#include "platform/log/log.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/time/date_time.hpp"
#include "platform/time/round_trip_text.hpp"

namespace kindling {
namespace {

constexpr const char* kSavedAtSuffix = "SavedAt";

std::optional<DateTime> ReadInstant(const SettingsStore& store, const std::string& key) {
  const std::string text = store.GetString(key);
  if (text.empty()) return std::nullopt;
  return ParseRoundTrip(text);
}

}  // namespace

void SavedCountdown::SetKeys(std::string instantKey, std::string lengthKey) {
  // Built before instantKey is moved from, as its content can't be relied on afterwards.
  _savedAtKey = instantKey + kSavedAtSuffix;
  _instantKey = std::move(instantKey);
  _lengthKey = std::move(lengthKey);
}

void SavedCountdown::StartFull(double fullSeconds) {
  // NaN, infinity, zero and negative lengths all become 0, a countdown that has already run out.
  _full = std::isfinite(fullSeconds) && fullSeconds > 0.0 ? fullSeconds : 0.0;
  _left = _full;
}

bool SavedCountdown::Restore(const SettingsStore& store) {
  if (store.HasKey(_lengthKey)) {
    const float length = store.GetFloat(_lengthKey, -1.0f);
    // The -1 default fails this test as a bad stored value would, and _full stays as it was. A
    // stored 0 is accepted.
    if (std::isfinite(length) && length >= 0.0f) {
      _full = length;
    } else {
      Log::Warning("Stored countdown length unreadable, keeping " + std::to_string(_full) + " s: " + _lengthKey);
    }
  }
  const std::string text = store.GetString(_instantKey);
  if (text.empty()) {
    _left = _full;
    return false;
  }
  const std::optional<DateTime> instant = ParseRoundTrip(text);
  if (!instant) {
    Log::Warning("Stored countdown start unreadable, time left kept: " + _instantKey);
    return false;
  }
  // The time left at the save, less the time since as the forward clock counts it: moving the
  // clock neither brings time back nor burns it.
  double left = _full;
  double since = 0.0;
  if (const std::optional<DateTime> savedAt = ReadInstant(store, _savedAtKey)) {
    // With a 600 s length saved at 200 s left, the start lies 400 s before the save, so left is
    // 200. Reopened 50 s later, since is 50 and 150 s remain.
    left = _full - std::max(0.0, savedAt->SecondsSince(*instant));
    since = ForwardClock::SecondsSince(*savedAt);
  } else {
    // Without a save stamp the whole time since the start counts in one piece: 600 - 450 gives the
    // same 150.
    since = ForwardClock::SecondsSince(*instant);
  }
  // A long absence ends at 0 rather than below it. The clamp needs _full to be at least 0, which
  // StartFull and the length check above ensure.
  _left = std::clamp(left - since, 0.0, _full);
  return true;
}

void SavedCountdown::Save(SettingsStore& store) const {
  // One reading serves both instants, so their difference is exactly the time used up, which
  // Restore relies on.
  const DateTime now = ForwardClock::Now();
  std::array<char, kRoundTripLength> text;
  store.SetString(_instantKey, RoundTripChars(now.AddSeconds(_left - _full), text));
  store.SetFloat(_lengthKey, static_cast<float>(_full));
  store.SetString(_savedAtKey, RoundTripChars(now, text));
}

void SavedCountdown::DeleteKeys(SettingsStore& store) const {
  store.DeleteKey(_instantKey);
  store.DeleteKey(_lengthKey);
  store.DeleteKey(_savedAtKey);
}

// Refills the time left in memory too, while the stored instants stay as they are until the next
// Save.
void SavedCountdown::SetFullLength(SettingsStore& store, double fullSeconds) {
  StartFull(fullSeconds);
  store.SetFloat(_lengthKey, static_cast<float>(_full));
}

void SavedCountdown::Tick(double seconds) { _left = std::max(0.0, _left - seconds); }

void SavedCountdown::SetLeft(double seconds) { _left = std::clamp(seconds, 0.0, _full); }

int FormatCountdown(double secondsLeft, char* out, int size) {
  // Fractions are dropped: 307.9 gives "05m 07s", and 3907 gives "1h 05m" with its 7 seconds left
  // out.
  const long total = static_cast<long>(std::max(0.0, secondsLeft));
  const long hours = total / 3600;
  const long minutes = total / 60 % 60;
  const long seconds = total % 60;
  const int n = hours > 0 ? std::snprintf(out, static_cast<std::size_t>(size), "%ldh %02ldm", hours, minutes)
                          : std::snprintf(out, static_cast<std::size_t>(size), "%02ldm %02lds", minutes, seconds);
  // snprintf returns the length it wanted, or a negative number on failure; the clamp turns that
  // into a length that fits the buffer. size must be at least 1.
  return std::clamp(n, 0, size - 1);
}

int FormatClock(double secondsLeft, char* out, int size) {
  const long total = static_cast<long>(std::max(0.0, secondsLeft));
  // Minutes wrap at the hour, so 3660 s reads "01:00".
  const int n = std::snprintf(out, static_cast<std::size_t>(size), "%02ld:%02ld", total / 60 % 60, total % 60);
  return std::clamp(n, 0, size - 1);
}

}  // namespace kindling
