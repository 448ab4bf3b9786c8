/*
 * The in-memory store, which trims from the front so that the newest lines stay.
 */
#include "platform/services/line_store.hpp"

namespace kindling {

void MemoryLineStore::Append(std::string_view line) {
  _lines.emplace_back(line);
  while (_lines.size() > MaxLines()) _lines.pop_front();
}

void MemoryLineStore::Replace(const std::vector<std::string>& lines) {
  // With a limit of 3 and 5 lines, skip is 2.
  const std::size_t skip = lines.size() > MaxLines() ? lines.size() - MaxLines() : 0;
  _lines.assign(lines.begin() + static_cast<std::ptrdiff_t>(skip), lines.end());
}

}  // namespace kindling
