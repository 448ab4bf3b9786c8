/*
 * Bridges C++ to the page's `kindlingStore` object, which holds the items and does the actual
 * writing. The EM_JS functions move numbers and UTF-8 text across the WebAssembly heap, and the
 * C++ functions below wrap them in Status and std::string. Without that object, reads find no
 * items, writes return 0 and the status equals Status's defaults.
 */
#include <emscripten.h>

#include "platform/store/page_store.hpp"

// Keys and values cross into JavaScript only as arguments, never as source text.
// clang-format off
EM_JS(void, kindling_page_store_status, (double* out), {
  var s = globalThis.kindlingStore;
  var f = out >> 3;
  if (!s) { HEAPF64[f] = 0; HEAPF64[f + 1] = 1; HEAPF64[f + 2] = 1; for (var i = 3; i < 8; ++i) HEAPF64[f + i] = 0; return; }
  var values = [s.available ? 1 : 0, s.holding ? 1 : 0, s.lastOk ? 1 : 0, s.quotaFull ? 1 : 0,
                s.requested, s.committed, s.failed, s.moved];
  for (var j = 0; j < values.length; ++j) HEAPF64[f + j] = values[j];
});

// The `committed` test comes first, so a time is formatted only once a write has committed.
EM_JS(void, kindling_page_store_committed_at, (char* out, int size), {
  var s = globalThis.kindlingStore;
  stringToUTF8(s && s.committed > 0 ? new Date(s.committedAt).toISOString() : "", out, size);
});

// UTF-8 length of the item, -1 when there is none.
EM_JS(int, kindling_page_store_length, (const char* key), {
  var s = globalThis.kindlingStore;
  var value = s ? s.items.get(UTF8ToString(key)) : undefined;
  return typeof value === "string" ? lengthBytesUTF8(value) : -1;
});

// Call this only after kindling_page_store_length() has found the item: it looks up the object and
// the item without checking either.
EM_JS(void, kindling_page_store_copy, (const char* key, char* out, int size), {
  stringToUTF8(globalThis.kindlingStore.items.get(UTF8ToString(key)), out, size);
});

EM_JS(int, kindling_page_store_put, (const char* key, const char* value, int length), {
  var s = globalThis.kindlingStore;
  return s ? s.put(UTF8ToString(key), UTF8ToString(value, length)) : 0;
});
// clang-format on

namespace kindling::page_store {

Status Read() {
  // The slots must keep the order in which the script fills them. A double is 8 bytes, so the
  // script turns the address into a HEAPF64 index by shifting it right by 3: address 4096 is slot
  // 512.
  double v[8] = {};
  kindling_page_store_status(v);
  Status s;
  s.available = v[0] != 0;
  s.holding = v[1] != 0;
  s.lastOk = v[2] != 0;
  s.quotaFull = v[3] != 0;
  s.requested = static_cast<int>(v[4]);
  s.committed = static_cast<int>(v[5]);
  s.failed = static_cast<int>(v[6]);
  s.moved = static_cast<int>(v[7]);
  return s;
}

std::string CommittedAt() {
  // An ISO time such as toISOString() gives takes 24 characters, or 27 with an extended year, so
  // 40 bytes hold it and its terminator.
  char text[40] = {};
  kindling_page_store_committed_at(text, sizeof text);
  return text;
}

std::optional<std::string> Item(const std::string& key) {
  const int length = kindling_page_store_length(key.c_str());
  if (length < 0) return std::nullopt;
  // stringToUTF8 also writes a terminator, so a 3-byte item needs a 4-byte buffer, cut back to 3
  // afterwards.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  kindling_page_store_copy(key.c_str(), text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

int Put(const std::string& key, std::string_view text) {
  // UTF8ToString stops at the given length, so the view needs no terminator.
  return kindling_page_store_put(key.c_str(), text.data(), static_cast<int>(text.size()));
}

}  // namespace kindling::page_store
