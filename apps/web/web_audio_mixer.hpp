#pragma once
#include <memory>
#include <vector>

#include "platform/audio/device_audio_mixer.hpp"

namespace kindling::web {

// Plays voices through the page's Web Audio.
// Browsers keep sound off until the player touches the page: Resume() on the first touch.
// One-shots asked for before that are skipped rather than all heard at once later.
class WebAudioMixer : public DeviceAudioMixer {
 public:
  void Resume();

  VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Change(VoiceId voice, const VoiceSettings& settings) override;
  void SetAllPaused(bool paused) override;

 private:
  struct Uploaded {
    const AudioClip* clip;
    std::weak_ptr<const AudioClip> alive;
    int key;
  };
  int ClipKey(const std::shared_ptr<const AudioClip>& clip, bool& fresh);

  std::vector<Uploaded> _clips;
  int _nextKey = 1;
};

}  // namespace kindling::web
