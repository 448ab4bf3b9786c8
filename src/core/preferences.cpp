/*
 * Loads, checks, saves and looks up the tunable settings by expanding the KINDLING_PREFERENCES
 * table once for each job. Every expansion turns a row into one statement, and overloads or
 * templates on the row's type pick the right store call or check. Loading passes each stored value
 * through its range and falls back to the default. Code that sets values by name asks Accepts
 * first and then writes through the field pointer, since the pointer itself checks nothing.
 */
#include "core/preferences.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/store/settings_store.hpp"

namespace kindling {
namespace {

// The type of the fallback picks the overload, and with it the store's getter.
int Read(const SettingsStore& store, const char* key, int fallback) { return store.GetInt(key, fallback); }
float Read(const SettingsStore& store, const char* key, float fallback) { return store.GetFloat(key, fallback); }
std::string Read(const SettingsStore& store, const char* key, const std::string& fallback) {
  return store.GetString(key, fallback);
}

// Not called Write, because inside Preferences that name would find the member function instead.
void WriteValue(SettingsStore& store, const char* key, int value) { store.SetInt(key, value); }
void WriteValue(SettingsStore& store, const char* key, float value) { store.SetFloat(key, value); }
void WriteValue(SettingsStore& store, const char* key, const std::string& value) { store.SetString(key, value); }

std::string Shown(int value) { return std::to_string(value); }
std::string Shown(float value) { return std::to_string(value); }
std::string Shown(const std::string& value) { return "\"" + value + "\""; }

// The bounds are doubles so one table column serves both types: a double holds every int exactly,
// 2147483647 included.
bool InRange(int value, double lo, double hi) { return value >= lo && value <= hi; }
bool InRange(float value, double lo, double hi) { return std::isfinite(value) && value >= lo && value <= hi; }
// A list of whole numbers, each in range; a free text when the range is 0..0.
bool InRange(const std::string& value, double lo, double hi) {
  if (lo == 0 && hi == 0) return true;
  std::string_view rest = value;
  for (;;) {
    // Without a comma this is npos, and substr then takes all that is left as the last entry.
    const std::size_t comma = rest.find(',');
    std::string_view entry = rest.substr(0, comma);
    while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
    while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
    int number = 0;
    const char* end = entry.data() + entry.size();
    const auto [stop, error] = std::from_chars(entry.data(), end, number);
    // The whole entry must be one number: "30, 40" passes for 1 to 1000000, while "30,,40", "30,"
    // and "12x" fail. A number too big for int comes back as an error and fails too.
    if (entry.empty() || error != std::errc() || stop != end || !InRange(number, lo, hi)) return false;
    if (comma == std::string_view::npos) return true;
    rest.remove_prefix(comma + 1);
  }
}

// A stored value the game could never have made (a damaged store, a bad remote value) gives the
// setting's default, with one line naming both.
template <class T>
T Checked(const char* key, T value, const T& fallback, double lo, double hi) {
  if (InRange(value, lo, hi)) return value;
  Log::Warning(std::string("Tunable ") + key + " = " + Shown(value) + " is out of range, using " + Shown(fallback));
  return fallback;
}

}  // namespace

// The first call needs a running App, as Load takes the store from it.
Preferences& Preferences::Instance() {
  if (!_instance) {
    _instance = std::make_unique<Preferences>();
    _instance->Load();
  }
  return *_instance;
}

void Preferences::Load() { Load(App::Current().Store()); }

void Preferences::Load(const SettingsStore& store) {
// #key is the store key and the bare key is the field. type(fallback) makes a literal such as "" a
// std::string, so that Read and Checked see the field's own type.
#define KINDLING_PREFERENCE_LOAD(type, key, Property, fallback, zeroKeepsOld, lo, hi) \
  key = Checked(#key, Read(store, #key, type(fallback)), type(fallback), lo, hi);
  KINDLING_PREFERENCES(KINDLING_PREFERENCE_LOAD)
#undef KINDLING_PREFERENCE_LOAD
  Log::Info("LoadPref");
}

void Preferences::Save() const { Save(App::Current().Store()); }

void Preferences::Save(SettingsStore& store) const {
  Write(store);
  store.Save();
}

void Preferences::Write(SettingsStore& store) const {
#define KINDLING_PREFERENCE_SAVE(type, key, Property, fallback, zeroKeepsOld, lo, hi) WriteValue(store, #key, key);
  KINDLING_PREFERENCES(KINDLING_PREFERENCE_SAVE)
#undef KINDLING_PREFERENCE_SAVE
}

namespace {
// The branch is chosen at compile time because FindField expands every row for every T, and
// returning the address of a float as an int* would not compile.
template <class T, class U>
T* FieldIf(U& field) {
  if constexpr (std::is_same_v<T, U>) {
    return &field;
  } else {
    return nullptr;
  }
}

// A name match ends the search whatever the type: "tutorial" asked for as float gives null, just
// as an unknown name does.
template <class T>
T* FindField(Preferences& p, std::string_view name) {
#define KINDLING_PREFERENCE_FIND_MEMBER(type, key, Property, fallback, zeroKeepsOld, lo, hi) \
  if (name == #key) return FieldIf<T>(p.key);
  KINDLING_PREFERENCES(KINDLING_PREFERENCE_FIND_MEMBER)
#undef KINDLING_PREFERENCE_FIND_MEMBER
  return nullptr;
}

// Only rows of type T leave a test behind, so a known name with the wrong type is refused:
// "gdpr_accepted" takes the int 1, but not 2 and not 1.0f.
template <class T>
bool AcceptsValue(std::string_view name, const T& value) {
#define KINDLING_PREFERENCE_ACCEPTS(type, key, Property, fallback, zeroKeepsOld, lo, hi) \
  if constexpr (std::is_same_v<T, type>) {                                             \
    if (name == #key) return InRange(value, lo, hi);                                   \
  }
  KINDLING_PREFERENCES(KINDLING_PREFERENCE_ACCEPTS)
#undef KINDLING_PREFERENCE_ACCEPTS
  return false;
}

}  // namespace

int* Preferences::IntField(std::string_view key) { return FindField<int>(*this, key); }
float* Preferences::FloatField(std::string_view key) { return FindField<float>(*this, key); }
std::string* Preferences::TextField(std::string_view key) { return FindField<std::string>(*this, key); }

bool Preferences::Accepts(std::string_view key, int value) { return AcceptsValue(key, value); }
bool Preferences::Accepts(std::string_view key, float value) { return AcceptsValue(key, value); }
bool Preferences::Accepts(std::string_view key, const std::string& value) { return AcceptsValue(key, value); }

// The rating flag is added by hand, as it has no row in the table and is neither loaded nor saved.
void Preferences::Describe(nlohmann::json& out) const {
#define KINDLING_PREFERENCE_DESCRIBE(type, key, Property, fallback, zeroKeepsOld, lo, hi) out[#key] = key;
  KINDLING_PREFERENCES(KINDLING_PREFERENCE_DESCRIBE)
#undef KINDLING_PREFERENCE_DESCRIBE
  out["flagRatingTimeDelay"] = flagRatingTimeDelay;
}

// The default list has 32 commas and so gives 33. An empty text gives 1, so the result is never 0.
int Preferences::LevelOrderCount() const {
  return 1 + static_cast<int>(std::count(levels_order_string.begin(), levels_order_string.end(), ','));
}

}  // namespace kindling
