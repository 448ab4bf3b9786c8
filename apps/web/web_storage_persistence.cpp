/*
 * Passes both calls to the page's kindlingStore object; when the page has none, Kept() answers
 * false and Ask() does nothing.
 */
#include "web_storage_persistence.hpp"

#include <emscripten.h>

// clang-format off
EM_JS(int, kindling_storage_kept, (), { return globalThis.kindlingStore && globalThis.kindlingStore.persisted ? 1 : 0; });
EM_JS(void, kindling_storage_keep, (), { if (globalThis.kindlingStore) globalThis.kindlingStore.keep(); });
// clang-format on

namespace kindling::web {

bool WebStoragePersistence::Kept() const { return kindling_storage_kept() == 1; }

void WebStoragePersistence::Ask() { kindling_storage_keep(); }

}  // namespace kindling::web
