/*
 * Counts app starts by raising session_count in memory, loading the settings first if needed; at
 * 2147483647 the count stays where it is.
 */
#include "core/push_notification_manager.hpp"

#include <string>

#include "core/preferences.hpp"
#include "core/saturating.hpp"
#include "platform/log/log.hpp"

namespace kindling {

void PushNotificationManager::OnCreated() {
  Preferences& preferences = Preferences::Instance();
  preferences.session_count = SaturatingAdd(preferences.session_count, 1);
  Log::Info("this is user session count " + std::to_string(preferences.session_count));
}

}  // namespace kindling
