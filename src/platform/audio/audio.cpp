/*
 * Holds the mixer in use and a counter that sources compare with their own to notice a swap.
 */
#include "platform/audio/audio.hpp"

namespace kindling {
namespace {
AudioMixer* g_mixer = nullptr;
std::uint32_t g_generation = 1;
}  // namespace

NullAudioMixer& Audio::NullMixer() {
  static NullAudioMixer mixer;
  return mixer;
}

AudioMixer& Audio::Mixer() { return g_mixer ? *g_mixer : NullMixer(); }

void Audio::SetMixer(AudioMixer* mixer) {
  // Setting the same mixer again must not move the generation, or sources would forget voices that
  // still play.
  if (mixer == g_mixer) return;
  g_mixer = mixer;
  ++g_generation;
}

std::uint32_t Audio::MixerGeneration() { return g_generation; }

}  // namespace kindling
