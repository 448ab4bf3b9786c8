#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "platform/log/log.hpp"
#include "platform/store/settings_snapshot.hpp"
#include "platform/store/web_local_storage_store.hpp"

// Keys and values cross into JavaScript only as arguments, never as source text.
// clang-format off
EM_JS(int, kindling_local_storage_available, (), {
  try {
    return (typeof localStorage !== 'undefined' && localStorage !== null) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// UTF-8 length of the item, -1 when there is none, -2 when local storage refused.
EM_JS(int, kindling_local_storage_length, (const char* key), {
  try {
    var value = localStorage.getItem(UTF8ToString(key));
    return value === null ? -1 : lengthBytesUTF8(value);
  } catch (e) {
    return -2;
  }
});

EM_JS(int, kindling_local_storage_copy, (const char* key, char* out, int size), {
  try {
    var value = localStorage.getItem(UTF8ToString(key));
    if (value === null) return 0;
    stringToUTF8(value, out, size);
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, kindling_local_storage_write, (const char* key, const char* value, int length), {
  try {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(value, length));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

namespace kindling {
namespace {

// The item's text; empty when there is none, nullopt when it could not be read.
std::optional<std::string> ReadItem(const std::string& key) {
  int length = kindling_local_storage_length(key.c_str());
  if (length == -1) return std::string();
  if (length < 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  if (!kindling_local_storage_copy(key.c_str(), text.data(), length + 1)) return std::nullopt;
  text.resize(static_cast<std::size_t>(length));
  return text;
}

bool WriteItem(const std::string& key, const std::string& text) {
  return kindling_local_storage_write(key.c_str(), text.c_str(), static_cast<int>(text.size())) == 1;
}

}  // namespace

WebLocalStorageStore::WebLocalStorageStore(std::string storageKey) : _storageKey(std::move(storageKey)) {
  if (!kindling_local_storage_available()) {
    Log::Warning("Settings store: no local storage here; settings stay in memory");
    return;
  }
  std::optional<std::string> text = ReadItem(_storageKey);
  if (!text) {
    Log::Error("Settings store: local storage refused to read \"" + _storageKey + "\"; settings stay in memory");
    return;
  }
  _persistent = true;
  _backups.Load(_storageKey + ".backups", true);
  if (text->empty()) return;

  std::optional<SettingsSnapshot::Decoded> decoded = SettingsSnapshot::Decode(*text);
  if (!decoded) {
    // Keep the player's unreadable snapshot beside ours instead of writing over it.
    const std::string aside = _storageKey + ".corrupt";
    MutableHealth().damagedOnOpen = true;
    if (WriteItem(aside, *text)) {
      Log::Error("Settings store: \"" + _storageKey + "\" was unreadable; kept it as \"" + aside +
                 "\" and started with empty settings");
    } else {
      _persistent = false;
      Log::Error("Settings store: \"" + _storageKey + "\" was unreadable and could not be kept aside; "
                 "settings stay in memory");
    }
    return;
  }
  if (decoded->skipped > 0) {
    Log::Warning("Settings store: skipped " + std::to_string(decoded->skipped) + " unreadable values in \"" +
                 _storageKey + "\"");
  }
  for (auto& [key, value] : decoded->entries) LoadValue(std::move(key), std::move(value));
}

bool WebLocalStorageStore::Persist(const PendingChanges& changes) {
  if (!_persistent) {
    Log::Error("Settings not saved: no local storage for \"" + _storageKey + "\"");
    return false;
  }
  if (changes.Empty()) return true;
  if (!WriteItem(_storageKey, SettingsSnapshot::Encode(Entries()))) {
    Log::Error("Settings not saved: local storage refused \"" + _storageKey + "\" (full or blocked)");
    return false;
  }
  return true;
}

void WebLocalStorageStore::Shelf::Load(std::string itemKey, bool persistent) {
  _itemKey = std::move(itemKey);
  _persistent = persistent;
  std::optional<std::string> text = ReadItem(_itemKey);
  if (!text || text->empty()) return;
  const nlohmann::json list = nlohmann::json::parse(*text, nullptr, false);
  if (!list.is_array()) {
    Log::Warning("Settings store: the backups in \"" + _itemKey + "\" are unreadable");
    return;
  }
  for (const nlohmann::json& entry : list) {
    if (_backups.size() == kKept) break;
    const auto at = entry.find("takenAt");
    const auto code = entry.find("code");
    if (!entry.is_object() || at == entry.end() || code == entry.end() || !at->is_string() || !code->is_string()) continue;
    _backups.push_back({at->get<std::string>(), code->get<std::string>()});
  }
}

bool WebLocalStorageStore::Shelf::Persist() {
  if (!_persistent) {
    Log::Error("Backup not kept: no local storage");
    return false;
  }
  nlohmann::json list = nlohmann::json::array();
  for (const StoredBackup& backup : _backups) list.push_back({{"takenAt", backup.takenAt}, {"code", backup.code}});
  if (!WriteItem(_itemKey, list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))) {
    Log::Error("Backup not kept: local storage refused \"" + _itemKey + "\" (full or blocked)");
    return false;
  }
  return true;
}

}  // namespace kindling
