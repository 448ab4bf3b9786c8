/*
 * Keeps the newest lines in one text buffer, with a ring of lengths marking where each line ends.
 */
#include "platform/services/line_store.hpp"

namespace kindling {

MemoryLineStore::MemoryLineStore(std::size_t maxLines) : LineStore(maxLines), _lengths(MaxLines()) {
  _text.reserve(MaxLines() * kUsualLineLength);
}

void MemoryLineStore::Append(std::string_view line) {
  if (_count == MaxLines()) {
    _start += _lengths[_oldest];
    _oldest = (_oldest + 1) % MaxLines();
    --_count;
  }
  // Room before _start is reclaimed only here, so most appends move no text; if the line still
  // does not fit, the string grows.
  if (_text.size() + line.size() > _text.capacity()) {
    _text.erase(0, _start);
    _start = 0;
  }
  _text.append(line);
  // With room for 3 lines, a fourth moves _oldest to 1 and _count to 2, so its length takes slot
  // (1 + 2) % 3 = 0, the one just freed.
  _lengths[(_oldest + _count) % MaxLines()] = line.size();
  ++_count;
}

std::vector<std::string> MemoryLineStore::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(_count);
  std::size_t at = _start;
  for (std::size_t i = 0; i < _count; ++i) {
    const std::size_t length = _lengths[(_oldest + i) % MaxLines()];
    lines.emplace_back(_text, at, length);
    at += length;
  }
  return lines;
}

void MemoryLineStore::Replace(const std::vector<std::string>& lines) {
  _text.clear();
  _start = _oldest = _count = 0;
  const std::size_t skip = lines.size() > MaxLines() ? lines.size() - MaxLines() : 0;
  for (std::size_t i = skip; i < lines.size(); ++i) Append(lines[i]);
}

}  // namespace kindling
