#pragma once
#include <cstdint>

#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/null_audio_mixer.hpp"

namespace kindling {

// Where sources find the mixer. Until a driver sets a real one, the null mixer serves.
class Audio {
 public:
  static AudioMixer& Mixer();
  // nullptr: back to the null mixer. The caller keeps `mixer` alive while it is set; voices
  // of the mixer before are forgotten, not carried over.
  static void SetMixer(AudioMixer* mixer);
  static NullAudioMixer& NullMixer();
  // Moves on with every SetMixer, so a source knows its voices belong to a mixer gone by.
  static std::uint32_t MixerGeneration();
};

}  // namespace kindling
