#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_mixer.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

// Plays a clip on the current mixer. The fields are set with the scene and may change while
// it plays; the mixer hears of changes at the end of the frame. Switching the object off
// stops it.
class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  std::shared_ptr<const AudioClip> clip;
  float volume = 1;
  bool loop = false;
  bool mute = false;
  bool playOnSwitchOn = false;

  // From the start of `clip`, replacing what this source played before. A switched-off
  // source does not play.
  void Play();
  // Ends the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // The clip is sounding: played, not stopped, paused or over. One-shots do not count.
  bool IsPlaying() const;
  // Seconds into the clip.
  double Time() const;
  // Plays `sound` once beside whatever else this source plays, at volume x volumeScale.
  void PlayOneShot(std::shared_ptr<const AudioClip> sound, float volumeScale = 1);

  void OnSwitchedOn() override;
  void OnSwitchedOff() override;
  void OnLateFrame() override;

 private:
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  // The voices belong to a mixer that was replaced: forget them.
  bool Current() const;
  void Forget();
  VoiceSettings Settings() const { return {volume, loop, mute}; }
  VoiceSettings OneShotSettings(float scale) const { return {volume * scale, false, mute}; }

  VoiceId _voice = 0;
  std::vector<OneShot> _oneShots;
  VoiceSettings _sent;
  std::uint32_t _mixerGeneration = 0;
};

}  // namespace kindling
