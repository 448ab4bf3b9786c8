#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/settings_store.hpp"

namespace kindling {

// The whole store as one JSON text, for back ends that keep a single blob (browser local storage):
// {"format":1,"values":{"key":{"int":5},"speed":{"float":1.5},"name":{"text":"x"}}}.
// A float that is no finite number keeps its bit pattern as {"floatBits":N}, since JSON has none.
class SettingsSnapshot {
 public:
  struct Decoded {
    std::vector<std::pair<std::string, StoredValue>> entries;
    std::size_t skipped = 0;  // entries of a shape no version writes
  };

  static std::string Encode(const std::vector<std::pair<std::string, StoredValue>>& entries);
  // Empty when the text is not a snapshot at all; single bad entries are skipped and counted.
  static std::optional<Decoded> Decode(std::string_view text);
};

}  // namespace kindling
