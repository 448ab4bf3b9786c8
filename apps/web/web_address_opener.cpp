/*
 * Hands the address to JavaScript, which opens it in a new tab without an opener handle or
 * referrer and reports nothing back.
 */
#include "web_address_opener.hpp"

#include <emscripten/emscripten.h>

namespace kindling::web {
namespace {

// clang-format off
EM_JS(void, OpenInNewTab, (const char* address), {
  window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
});
// clang-format on

}  // namespace

void WebAddressOpener::Open(const std::string& address) { OpenInNewTab(address.c_str()); }

}  // namespace kindling::web
