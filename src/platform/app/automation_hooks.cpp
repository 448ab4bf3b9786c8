#include "platform/app/automation_hooks.hpp"

namespace kindling::automation {
PressResult PressButton(App&, const std::string&) { return PressResult::NotFound; }
void QueueTap(App&, float, float) {}
void QueueKey(App&, const std::string&) {}
}  // namespace kindling::automation
