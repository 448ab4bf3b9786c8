#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/store/settings_store.hpp"

namespace kindling {

// What one value of saved progress is.
enum class ProgressValue {
  Int,      // a whole number in [least, most]
  Float,    // a finite number in [least, most]
  Amount,   // an amount's stored text: finite, not negative, at most the largest amount
  Instant,  // a round-trip date-time text, or empty for none
  IntList,  // comma-separated whole numbers, each in [least, most]
};

// One key of the player's progress, or a family of them: `name` followed by a suffix of
// letters, digits and '-' (one key per booster timer).
struct ProgressKey {
  std::string_view name;
  bool family = false;
  ProgressValue kind = ProgressValue::Int;
  double least = 0;
  double most = 0;
};

// Every key of the player's progress: what a save code carries and a backup keeps. The other
// keys the game stores (this device's switches, the tunable settings) are local and stay.
// Every key the game writes is one or the other; a test plays the game and holds the two
// lists to that, so a new key cannot be missed.
std::span<const ProgressKey> ProgressKeys();
const ProgressKey* FindProgressKey(std::string_view key);
bool IsLocalKey(std::string_view key);

// Empty when `value` is a good value of `key`; else why not, as the end of a sentence
// ("is not a whole number from 0 to 1").
std::optional<std::string> CheckProgressValue(const ProgressKey& key, const StoredValue& value);

}  // namespace kindling
