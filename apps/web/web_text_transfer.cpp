/*
 * Passes save text to the page's own helpers and asks them for text, catching JavaScript
 * exceptions so that none reach the C++ callers.
 */
#include "web_text_transfer.hpp"

#include <emscripten.h>

// The texts cross into JavaScript only as arguments.
// clang-format off
EM_JS(int, kindling_page_give_text, (const char* text, const char* fileName), {
  try {
    // Any truthy answer becomes 1 and a throw becomes 0, which DeviceGive turns into its bool.
    return window.kindling.giveText(UTF8ToString(text), UTF8ToString(fileName)) ? 1 : 0;
  } catch (e) {
    console.warn("copying the save code failed: " + e);
    return 0;
  }
});

EM_JS(void, kindling_page_ask_text, (int file), {
  try {
    if (file) window.kindling.pickFile(); else window.kindling.pasteText();
  } catch (e) {
    console.warn("reading a save code failed: " + e);
    // A failed ask still calls the arrival function, so the request is answered even when the page
    // throws.
    Module.ccall("kindling_text_arrived", null, ["string"], [""]);
  }
});
// clang-format on

namespace kindling::web {

bool WebTextTransfer::DeviceGive(const std::string& text, const std::string& fileName) {
  return kindling_page_give_text(text.c_str(), fileName.c_str()) == 1;
}

void WebTextTransfer::DeviceAskPaste() { kindling_page_ask_text(0); }

void WebTextTransfer::DeviceAskFile() { kindling_page_ask_text(1); }

}  // namespace kindling::web
