/*
 * Copies four readings of whichever mixer is set at the time of the call into the caller's JSON
 * object.
 */
#include "platform/audio/audio_mixer_report.hpp"

#include <nlohmann/json.hpp>

#include "platform/audio/audio.hpp"

namespace kindling {

void AudioMixerReport::Describe(nlohmann::json& out) const {
  const AudioMixer& mixer = Audio::Mixer();
  out["played"] = mixer.OneShotsStarted();
  out["music"] = mixer.LoopingClip();
  out["recent"] = mixer.RecentOneShots();
  out["paused"] = mixer.AllPaused();
}

}  // namespace kindling
