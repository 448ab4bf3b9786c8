#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/null_audio_mixer.hpp"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace kindling::desktop {

// Plays voices through OpenAL on the machine's default output. The bookkeeping (which voice is
// active, where it is, what is paused) is the null mixer's on real time; this only makes the
// sound follow it. Without an output device the game goes on silent, still counting what it
// played.
class OpenAlAudioMixer : public AudioMixer {
 public:
  OpenAlAudioMixer();
  ~OpenAlAudioMixer() override;
  OpenAlAudioMixer(const OpenAlAudioMixer&) = delete;
  OpenAlAudioMixer& operator=(const OpenAlAudioMixer&) = delete;

  // The device's name, or "" when there is none.
  const std::string& DeviceName() const { return _deviceName; }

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
  struct Buffer {
    const AudioClip* clip;
    std::weak_ptr<const AudioClip> alive;
    unsigned id;
  };
  struct Channel {
    unsigned source = 0;
    VoiceId voice = 0;  // 0: free
  };
  unsigned BufferOf(const std::shared_ptr<const AudioClip>& clip);
  Channel* ChannelOf(VoiceId voice);
  Channel* FreeChannel();
  void Apply(const Channel& channel, const VoiceSettings& settings);

  NullAudioMixer _book;
  ALCdevice_struct* _device = nullptr;
  ALCcontext_struct* _context = nullptr;
  std::string _deviceName;
  std::vector<Buffer> _buffers;
  std::vector<Channel> _channels;
};

}  // namespace kindling::desktop
