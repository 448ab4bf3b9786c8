/*
 * Hands out the haptics a driver has set, or a recorder built on first use while none is set.
 */
#include "platform/audio/haptics.hpp"

#include "platform/audio/recording_haptics.hpp"

namespace kindling {
namespace {
Haptics* g_haptics = nullptr;
}  // namespace

RecordingHaptics& Haptics::DefaultRecorder() {
  static RecordingHaptics recorder;
  return recorder;
}

Haptics& Haptics::Current() { return g_haptics ? *g_haptics : DefaultRecorder(); }

void Haptics::SetCurrent(Haptics* haptics) { g_haptics = haptics; }

}  // namespace kindling
