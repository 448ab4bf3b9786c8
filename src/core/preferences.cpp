#include "core/preferences.hpp"

#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/store/settings_store.hpp"

namespace kindling {
namespace {

int Read(const SettingsStore& store, const char* key, int fallback) { return store.GetInt(key, fallback); }
float Read(const SettingsStore& store, const char* key, float fallback) { return store.GetFloat(key, fallback); }
std::string Read(const SettingsStore& store, const char* key, const std::string& fallback) {
  return store.GetString(key, fallback);
}

void WriteValue(SettingsStore& store, const char* key, int value) { store.SetInt(key, value); }
void WriteValue(SettingsStore& store, const char* key, float value) { store.SetFloat(key, value); }
void WriteValue(SettingsStore& store, const char* key, const std::string& value) { store.SetString(key, value); }

}  // namespace

Preferences& Preferences::Instance() {
  if (!_instance) {
    _instance = std::make_unique<Preferences>();
    _instance->Load();
  }
  return *_instance;
}

void Preferences::Load() { Load(App::Current().Store()); }

void Preferences::Load(const SettingsStore& store) {
#define KINDLING_PREFERENCE_LOAD(type, key, Property, fallback, zeroKeepsOld) \
  key = Read(store, #key, type(fallback));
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
#define KINDLING_PREFERENCE_SAVE(type, key, Property, fallback, zeroKeepsOld) WriteValue(store, #key, key);
  KINDLING_PREFERENCES(KINDLING_PREFERENCE_SAVE)
#undef KINDLING_PREFERENCE_SAVE
}

void Preferences::Describe(nlohmann::json& out) const {
#define KINDLING_PREFERENCE_DESCRIBE(type, key, Property, fallback, zeroKeepsOld) out[#key] = key;
  KINDLING_PREFERENCES(KINDLING_PREFERENCE_DESCRIBE)
#undef KINDLING_PREFERENCE_DESCRIBE
  out["flagRatingTimeDelay"] = flagRatingTimeDelay;
}

}  // namespace kindling
