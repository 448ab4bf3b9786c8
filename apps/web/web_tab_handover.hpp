#pragma once
#include "platform/services/tab_handover.hpp"

namespace kindling::web {

// PLAY HERE through the page's one-tab rule (kindling-tab.js).
class WebTabHandover final : public TabHandover {
 public:
  void PlayHere() override;
  // Whether this tab plays; false while the game plays in another tab.
  static bool Playing();
};

}  // namespace kindling::web
