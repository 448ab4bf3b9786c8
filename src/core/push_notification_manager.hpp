#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

// The start counter: one more app start each time it is created (once per run, in the
// app-wide scene). The count is stored with the next full save of the tunable settings.
class PushNotificationManager : public Component {
 public:
  void OnCreated() override;
};

}  // namespace kindling
