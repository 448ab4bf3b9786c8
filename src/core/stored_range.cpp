/*
 * Checks values from the store against a range and puts a fallback in place of those that fail; a
 * bad value is replaced, never clamped to the nearest limit. Raw stored values go through one
 * check of type and range, with variants that stay silent, log, or take their limits from the
 * table of progress keys. Values the caller has already read go through StoredInRange, which
 * checks the range alone and logs a refusal.
 */
#include "core/stored_range.hpp"

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "core/save_code_keys.hpp"
#include "platform/log/log.hpp"

namespace kindling {
namespace {

// Value and fallback arrive as text because Money formats itself, while the limits are plain
// numbers of one type.
template <class T>
void Report(std::string_view key, const std::string& value, T lo, T hi, const std::string& fallback) {
  Log::Warning("Saved " + std::string(key) + " = " + value + " is outside " + std::to_string(lo) + ".." +
               std::to_string(hi) + ", using " + fallback);
}

// What the store held, for the log line: "the float 1.5", "the text \"x\"".
std::string Described(const StoredValue& value) {
  if (const int* i = std::get_if<int>(&value)) return "the whole number " + std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) return "the float " + std::to_string(*f);
  // Text is what remains once int and float are ruled out; a further type in StoredValue would
  // make this get throw.
  const std::string& text = std::get<std::string>(value);
  // Long text is cut to keep the log line short: 41 bytes show as the first 40 and "...".
  return "the text \"" + (text.size() > 40 ? text.substr(0, 40) + "..." : text) + "\"";
}

// The stored type must match exactly: a whole number 1 read as a float is Unreadable, not
// converted. Both limits are allowed values, so with 0 to 1 a stored 1 is good and a stored 2
// gives the fallback. Missing is kept apart from Unreadable so that callers can tell a new key
// from a damaged one.
template <class T>
StoredRead<T> Check(const std::optional<StoredValue>& stored, T lo, T hi, T fallback) {
  if (!stored) return {fallback, StoredState::Missing};
  const T* value = std::get_if<T>(&*stored);
  // NaN fails both comparisons; infinities fail the range.
  if (value && *value >= lo && *value <= hi) return {*value, StoredState::Good};
  return {fallback, StoredState::Unreadable};
}

template <class T>
StoredRead<T> ReadLogged(std::string_view key, const std::optional<StoredValue>& stored, T lo, T hi, T fallback,
                         const char* kind) {
  const StoredRead<T> read = Check(stored, lo, hi, fallback);
  // A missing value is normal and stays out of the log. Unreadable is returned only when something
  // was stored, so reading through the optional below is valid.
  if (read.Unreadable()) {
    Log::Warning("Saved " + std::string(key) + " holds " + Described(*stored) + ", not " + kind + " from " +
                 std::to_string(lo) + " to " + std::to_string(hi) + ": using " + std::to_string(fallback));
  }
  return read;
}

}  // namespace

StoredRead<int> CheckStoredInt(const std::optional<StoredValue>& stored, int lo, int hi, int fallback) {
  return Check(stored, lo, hi, fallback);
}
StoredRead<float> CheckStoredFloat(const std::optional<StoredValue>& stored, float lo, float hi, float fallback) {
  return Check(stored, lo, hi, fallback);
}
StoredRead<int> ReadStoredInt(std::string_view key, const std::optional<StoredValue>& stored, int lo, int hi,
                              int fallback) {
  return ReadLogged(key, stored, lo, hi, fallback, "a whole number");
}
StoredRead<float> ReadStoredFloat(std::string_view key, const std::optional<StoredValue>& stored, float lo, float hi,
                                  float fallback) {
  return ReadLogged(key, stored, lo, hi, fallback, "a number");
}

StoredRead<int> ReadProgressInt(const SettingsStore& store, std::string_view key, int fallback) {
  const ProgressKey* entry = FindProgressKey(key);
  // A key outside the progress table gets the whole int range, leaving only the type to check. A
  // listed key's limits must fit an int, because converting a larger double is undefined.
  const int lo = entry ? static_cast<int>(entry->least) : std::numeric_limits<int>::min();
  const int hi = entry ? static_cast<int>(entry->most) : std::numeric_limits<int>::max();
  return ReadStoredInt(key, store.Value(key), lo, hi, fallback);
}

StoredRead<float> ReadProgressFloat(const SettingsStore& store, std::string_view key, float fallback) {
  const ProgressKey* entry = FindProgressKey(key);
  // The limits are narrowed to float to compare in the stored value's own precision: 0.1 as a
  // float is slightly above 0.1 as a double and would fail a double limit of 0.1. The widest range
  // starts at -FLT_MAX because numeric_limits<float>::min() is the smallest positive normal value.
  const float lo = entry ? static_cast<float>(entry->least) : -FLT_MAX;
  const float hi = entry ? static_cast<float>(entry->most) : FLT_MAX;
  return ReadStoredFloat(key, store.Value(key), lo, hi, fallback);
}

int StoredInRange(std::string_view key, int value, int lo, int hi, int fallback) {
  if (value >= lo && value <= hi) return value;
  Report(key, std::to_string(value), lo, hi, std::to_string(fallback));
  return fallback;
}

float StoredInRange(std::string_view key, float value, float lo, float hi, float fallback) {
  // The finite test matters when a limit is itself infinite; NaN would fail the comparisons
  // anyway.
  if (std::isfinite(value) && value >= lo && value <= hi) return value;
  Report(key, std::to_string(value), lo, hi, std::to_string(fallback));
  return fallback;
}

Money StoredInRange(std::string_view key, Money value, double lo, double hi, Money fallback) {
  // The range applies to the full amount, not to the mantissa alone. A good value is returned as
  // it came, without a round trip through the double.
  const double full = value.Purge();
  if (std::isfinite(full) && full >= lo && full <= hi) return value;
  Report(key, value.ToString(), lo, hi, fallback.ToString());
  return fallback;
}

Money LargestAmount() {
  static const Money largest = [] {
    Money m(DBL_MAX);
    // The mantissa times 1000 per step may round past the double range; step it down until not.
    while (!std::isfinite(m.Purge())) m.value = std::nextafter(m.value, 0.0);
    return m;
  }();
  return largest;
}

}  // namespace kindling
