/*
 * Checks loaded numbers against inclusive limits and swaps a bad one for the caller's fallback,
 * logging the swap through Report. LargestAmount supplies the upper limit for money.
 */
#include "core/stored_range.hpp"

#include <cfloat>
#include <cmath>
#include <string>

#include "platform/log/log.hpp"

namespace kindling {
namespace {

template <class T>
void Report(std::string_view key, const std::string& value, T lo, T hi, const std::string& fallback) {
  Log::Warning("Saved " + std::string(key) + " = " + value + " is outside " + std::to_string(lo) + ".." +
               std::to_string(hi) + ", using " + fallback);
}

}  // namespace

int StoredInRange(std::string_view key, int value, int lo, int hi, int fallback) {
  if (value >= lo && value <= hi) return value;
  Report(key, std::to_string(value), lo, hi, std::to_string(fallback));
  return fallback;
}

float StoredInRange(std::string_view key, float value, float lo, float hi, float fallback) {
  // NaN would fail the comparisons anyway; the finite check also stops infinity when a limit is
  // itself infinite.
  if (std::isfinite(value) && value >= lo && value <= hi) return value;
  Report(key, std::to_string(value), lo, hi, std::to_string(fallback));
  return fallback;
}

Money StoredInRange(std::string_view key, Money value, double lo, double hi, Money fallback) {
  // The limits apply to the full value, not to the mantissa. One that overflows the double range
  // is not finite and gives the fallback.
  const double full = value.Purge();
  if (std::isfinite(full) && full >= lo && full <= hi) return value;
  Report(key, value.ToString(), lo, hi, fallback.ToString());
  return fallback;
}

Money LargestAmount() {
  // The static runs the search once, on the first call.
  static const Money largest = [] {
    Money m(DBL_MAX);
    // The mantissa times 1000 per step may round past the double range; step it down until not.
    while (!std::isfinite(m.Purge())) m.value = std::nextafter(m.value, 0.0);
    return m;
  }();
  return largest;
}

}  // namespace kindling
