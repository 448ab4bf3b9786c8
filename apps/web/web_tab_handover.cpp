/*
 * Asks the page's kindlingTab object who holds the game; when the page has none, Playing() answers
 * true and PlayHere() does nothing.
 */
#include "web_tab_handover.hpp"

#include <emscripten.h>

// clang-format off
EM_JS(void, kindling_tab_play_here, (), { if (globalThis.kindlingTab) globalThis.kindlingTab.playHere(); });
EM_JS(int, kindling_tab_playing, (), { return !globalThis.kindlingTab || globalThis.kindlingTab.holding ? 1 : 0; });
// clang-format on

namespace kindling::web {

void WebTabHandover::PlayHere() { kindling_tab_play_here(); }

bool WebTabHandover::Playing() { return kindling_tab_playing() == 1; }

}  // namespace kindling::web
