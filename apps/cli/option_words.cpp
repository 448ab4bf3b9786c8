/*
 * Walks a list of words as options, each followed by a value if the caller asks for one; Next()
 * must have returned true before Option(), Is() or Value() is used.
 */
#include "option_words.hpp"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace kindling::cli {

bool OptionWords::Next() {
  if (_next >= _words.size()) return false;
  _at = _next++;
  return true;
}

const std::string& OptionWords::Value() {
  if (_next >= _words.size()) throw std::runtime_error(Option() + " needs a value");
  return _words[_next++];
}

double OptionWords::Minutes(double least, double most, std::string_view range) {
  const std::string& text = Value();
  double minutes = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), minutes);
  // from_chars also reads "inf" and "nan", which are refused here, as is leftover text like the
  // "m" in "5m".
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(minutes) || !(minutes >= least && minutes <= most)) {
    throw std::runtime_error("--minutes needs " + std::string(range) + ", not " + text);
  }
  return minutes;
}

}  // namespace kindling::cli
