#include <emscripten.h>

#include "platform/store/local_storage.hpp"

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

namespace kindling::local_storage {

bool Available() { return kindling_local_storage_available() == 1; }

std::optional<std::string> Read(const std::string& key) {
  const int length = kindling_local_storage_length(key.c_str());
  if (length == -1) return std::string();
  if (length < 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  if (!kindling_local_storage_copy(key.c_str(), text.data(), length + 1)) return std::nullopt;
  text.resize(static_cast<std::size_t>(length));
  return text;
}

bool Write(const std::string& key, std::string_view text) {
  // UTF8ToString stops at the given length, so the view needs no terminator.
  return kindling_local_storage_write(key.c_str(), text.data(), static_cast<int>(text.size())) == 1;
}

}  // namespace kindling::local_storage
