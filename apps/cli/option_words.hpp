#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kindling::cli {

// The words after a sub-command's name, read one option at a time:
//   for (OptionWords words(rest); words.Next();) { if (words.Is("--out")) out = words.Value(); ... }
class OptionWords {
 public:
  explicit OptionWords(const std::vector<std::string>& words) : _words(words) {}
  // Moves to the next option; false once all are read.
  bool Next();
  const std::string& Option() const { return _words[_at]; }
  bool Is(std::string_view option) const { return Option() == option; }
  // The word after the option, which it consumes; throws "OPTION needs a value" when there is none.
  const std::string& Value();
  // --minutes M: a whole text that is a number from `least` to `most`; `range` says which in the error.
  double Minutes(double least, double most, std::string_view range);

 private:
  const std::vector<std::string>& _words;
  std::size_t _next = 0;
  std::size_t _at = 0;
};

}  // namespace kindling::cli
