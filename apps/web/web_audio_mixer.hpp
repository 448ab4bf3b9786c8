#pragma once
#include <memory>
#include <vector>

#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/null_audio_mixer.hpp"

namespace kindling::web {

// Plays voices through the page's Web Audio. The bookkeeping (which voice is active, where it
// is, what is paused) is the null mixer's, on real time; this only makes the sound follow it.
// Browsers keep sound off until the player touches the page: Resume() on the first touch.
// One-shots asked for before that are skipped rather than all heard at once later.
class WebAudioMixer : public AudioMixer {
 public:
  void Resume();

  VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Change(VoiceId voice, const VoiceSettings& settings) override;
  bool IsActive(VoiceId voice) const override { return _book.IsActive(voice); }
  bool IsPaused(VoiceId voice) const override { return _book.IsPaused(voice); }
  double Position(VoiceId voice) const override { return _book.Position(voice); }
  void SetAllPaused(bool paused) override;
  bool AllPaused() const override { return _book.AllPaused(); }
  std::uint64_t OneShotsStarted() const override { return _book.OneShotsStarted(); }
  std::string LoopingClip() const override { return _book.LoopingClip(); }

 private:
  struct Uploaded {
    const AudioClip* clip;
    std::weak_ptr<const AudioClip> alive;
    int key;
  };
  int ClipKey(const std::shared_ptr<const AudioClip>& clip, bool& fresh);

  NullAudioMixer _book;
  std::vector<Uploaded> _clips;
  int _nextKey = 1;
};

}  // namespace kindling::web
