#pragma once
#include <optional>
#include <string_view>

#include "core/money.hpp"
#include "platform/store/settings_store.hpp"

namespace kindling {

// A value loaded from saved progress that the game could never have made (a damaged store, a
// hand-edited file) gives `fallback`, with one log line naming the key and the fallback.
// Floats and amounts must also be finite.
int StoredInRange(std::string_view key, int value, int lo, int hi, int fallback);
float StoredInRange(std::string_view key, float value, float lo, float hi, float fallback);
Money StoredInRange(std::string_view key, Money value, double lo, double hi, Money fallback);

// What reading one stored value found: nothing there, a value of the type and range asked
// for, or a value there that cannot be used (another type, out of range, not finite).
enum class StoredState { Missing, Good, Unreadable };

template <class T>
struct StoredRead {
  T value;  // the stored value when Good, else the fallback
  StoredState state;
  bool Good() const { return state == StoredState::Good; }
  bool Unreadable() const { return state == StoredState::Unreadable; }
};

// The one reader of stored numbers, whatever type the store holds under the key: a value of
// another type counts as unreadable, never as the type asked for. The Check forms are quiet;
// the Read forms log an unreadable value (not a missing one) with the key and the fallback.
StoredRead<int> CheckStoredInt(const std::optional<StoredValue>& stored, int lo, int hi, int fallback);
StoredRead<float> CheckStoredFloat(const std::optional<StoredValue>& stored, float lo, float hi, float fallback);
StoredRead<int> ReadStoredInt(std::string_view key, const std::optional<StoredValue>& stored, int lo, int hi,
                              int fallback);
StoredRead<float> ReadStoredFloat(std::string_view key, const std::optional<StoredValue>& stored, float lo, float hi,
                                  float fallback);

// A key of the player's progress read by the type and range the progress-key table gives it
// (core/save_code_keys.hpp), logged as the Read forms are; a float's missing or unreadable
// value is `fallback` too. A key outside the table is read as any whole or finite number.
StoredRead<int> ReadProgressInt(const SettingsStore& store, std::string_view key, int fallback);
StoredRead<float> ReadProgressFloat(const SettingsStore& store, std::string_view key, float fallback);

// The largest amount whose full value is finite: what an amount that overflowed is saved as.
Money LargestAmount();

}  // namespace kindling
