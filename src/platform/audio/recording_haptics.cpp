/*
 * Stamps each haptic pulse with the app's real time, or 0 without an app.
 */
#include "platform/audio/recording_haptics.hpp"

#include "platform/app/app.hpp"

namespace kindling {

void RecordingHaptics::Record(Kind kind, int value) {
  App* app = App::CurrentOrNull();
  _pulses.Add({kind, value, app ? app->clock.RealTime() : 0.0});
}

}  // namespace kindling
