/*
 * Holds the settings in a sorted map and tracks which keys differ from the last successful save.
 * Each setter goes through Set(), which drops writes that change nothing and otherwise records the
 * new value in `_pending`. Save() passes those changes to the back end's Persist() and, once that
 * succeeds, moves their map nodes to `_persisted`, where Set() picks them up again for the next
 * change of the same key.
 */
#include "platform/store/map_settings_store.hpp"

#include <climits>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kindling {

int MapSettingsStore::GetInt(std::string_view key, int fallback) const {
  auto it = _values.find(key);
  if (it == _values.end()) return fallback;
  // get_if gives null for another type and nothing is converted: after SetInt(key, 5),
  // GetFloat(key) returns the fallback, not 5.0.
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : fallback;
}

float MapSettingsStore::GetFloat(std::string_view key, float fallback) const {
  auto it = _values.find(key);
  if (it == _values.end()) return fallback;
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : fallback;
}

std::string MapSettingsStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = _values.find(key);
  if (it != _values.end()) {
    if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
  }
  return std::string(fallback);
}

void MapSettingsStore::SetInt(std::string_view key, int value) { Set(key, value); }
void MapSettingsStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void MapSettingsStore::SetString(std::string_view key, std::string_view value) { Set(key, value); }

// A value equal to the one held is no change: most keys of a progress save hold what the last
// one wrote, and skipping them keeps the save from copying keys and values it need not persist.
namespace {
// Floats by their bits: -0 differs from 0, and a not-a-number is the same as itself.
template <typename T>
bool SameValue(const T& held, const T& value) { return held == value; }
// (memcpy, not std::bit_cast, which the browser build's standard library lacks)
std::uint32_t Bits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
bool SameValue(float held, float value) { return Bits(held) == Bits(value); }
bool SameValue(const std::string& held, std::string_view value) { return held == value; }
}  // namespace

// Text arrives as a string_view but is held as a std::string, hence the separate Held type for the
// variant lookups.
template <typename T>
void MapSettingsStore::Set(std::string_view key, T value) {
  using Held = std::conditional_t<std::is_same_v<T, std::string_view>, std::string, T>;
  auto it = _values.find(key);
  if (it == _values.end()) {
    // A new key starts as int 0 and skips the comparison below, so SetInt(key, 0) on a missing key
    // still counts as a change.
    it = _values.emplace(std::string(key), StoredValue{}).first;
  } else if (const Held* held = std::get_if<Held>(&it->second); held && SameValue(*held, value)) {
    return;
  }
  // Assigning in place lets a string reuse its buffer; emplace is for a key whose type changes.
  if (Held* held = std::get_if<Held>(&it->second)) {
    *held = value;
  } else {
    it->second.template emplace<Held>(value);
  }
  // A key already pending takes the newer value, which also turns a pending deletion back into a
  // set.
  auto pending = _pending.keys.find(key);
  if (pending != _pending.keys.end()) {
    pending->second = it->second;
  } else if (auto persisted = _persisted.find(key); persisted != _persisted.end()) {
    // extract() hands over the node with its key, so neither is allocated again. Its old value is
    // stale and must be overwritten before the node goes in.
    auto entry = _persisted.extract(persisted);
    entry.mapped() = it->second;
    _pending.keys.insert(std::move(entry));
  } else {
    _pending.keys.emplace(it->first, it->second);
  }
}

bool MapSettingsStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

std::optional<StoredValue> MapSettingsStore::Value(std::string_view key) const {
  auto it = _values.find(key);
  if (it == _values.end()) return std::nullopt;
  return it->second;
}

void MapSettingsStore::ReportDamage(std::string note) {
  _health.damagedOnOpen = true;
  _health.notes.push_back(std::move(note));
}

void MapSettingsStore::DeleteKey(std::string_view key) {
  auto it = _values.find(key);
  if (it == _values.end()) return;
  // The deletion is recorded before the erase because `it->first` dies with the entry.
  _pending.keys.insert_or_assign(it->first, std::nullopt);
  _values.erase(it);
}

void MapSettingsStore::DeleteAll() {
  _values.clear();
  // Earlier changes are moot once everything goes; keys set after this are listed again and apply
  // on top of `clearAll`.
  _pending.keys.clear();
  _pending.clearAll = true;
}

bool MapSettingsStore::Save() {
  _health.lastSaveFailed = !Persist(_pending);
  if (_health.lastSaveFailed) {
    // The count stops at INT_MAX, since going past it would be signed overflow.
    if (_health.failedSaves < INT_MAX) ++_health.failedSaves;
    return false;
  }
  _pending.clearAll = false;
  // merge() leaves behind nodes whose key `_persisted` already has, as after a DeleteKey() of a
  // key saved before, so the clear() below is still needed.
  _persisted.merge(_pending.keys);
  _pending.keys.clear();
  return true;
}

std::vector<std::pair<std::string, StoredValue>> MapSettingsStore::Entries() const {
  return {_values.begin(), _values.end()};
}

void MapSettingsStore::LoadValue(std::string key, StoredValue value) {
  _values.insert_or_assign(std::move(key), std::move(value));
}

}  // namespace kindling
