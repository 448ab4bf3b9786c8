#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace kindling {

// The last N things recorded, with a count of all of them: a recorder that runs for hours of
// headless play keeps a fixed amount of memory.
template <class T, std::size_t N>
class RecentLog {
 public:
  void Add(T item) { Push() = std::move(item); }
  // The slot of the newest item, holding the oldest one's value while the log is full: a
  // caller that writes its fields in place reuses what they hold.
  T& Push() {
    T& slot = _items[_next];
    _next = (_next + 1) % N;
    if (_size < N) ++_size;
    ++_total;
    return slot;
  }
  // Oldest first.
  std::vector<T> Items() const {
    std::vector<T> out;
    out.reserve(_size);
    for (std::size_t i = 0; i < _size; ++i) out.push_back(_items[(_next + N - _size + i) % N]);
    return out;
  }
  std::size_t Size() const { return _size; }
  std::uint64_t Total() const { return _total; }
  void Clear() {
    _items = {};
    _next = _size = 0;
    _total = 0;
  }

 private:
  std::array<T, N> _items{};
  std::size_t _next = 0;
  std::size_t _size = 0;
  std::uint64_t _total = 0;
};

}  // namespace kindling
