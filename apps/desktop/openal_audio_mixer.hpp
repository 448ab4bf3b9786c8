#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/device_audio_mixer.hpp"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace kindling::desktop {

// Plays voices through OpenAL on the machine's default output. Without an output device the
// game goes on silent, still counting what it played.
class OpenAlAudioMixer : public DeviceAudioMixer {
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
  void SetAllPaused(bool paused) override;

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

  ALCdevice_struct* _device = nullptr;
  ALCcontext_struct* _context = nullptr;
  std::string _deviceName;
  std::vector<Buffer> _buffers;
  std::vector<Channel> _channels;
};

}  // namespace kindling::desktop
