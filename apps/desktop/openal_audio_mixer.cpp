/*
 * Plays voices on a fixed set of OpenAL sources. The inherited book hands out voice ids and knows
 * which are active; the public calls update it first, so voices count even without a device or a
 * free source. Start ties a source to a voice id, and Stop, SetPaused and Change find the source
 * again by that id. Sample data is uploaded on a clip's first use and its buffer kept for later
 * starts.
 */
#include "openal_audio_mixer.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "platform/log/log.hpp"

namespace kindling::desktop {
namespace {
// Enough for the music and a burst of effects; a start beyond them is heard no more than a
// one-shot skipped, and the bookkeeping still counts it.
constexpr int kChannels = 16;

// Clamping keeps loud samples from overflowing 16 bits: 1.5 becomes 32767, -1 becomes -32767 and
// 0.5 becomes 16384.
std::vector<std::int16_t> ToPcm16(std::span<const float> samples) {
  std::vector<std::int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
    return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
  });
  return pcm;
}
}  // namespace

OpenAlAudioMixer::OpenAlAudioMixer() {
  _device = alcOpenDevice(nullptr);
  if (!_device) {
    Log::Warning("sound: no audio output device; the game plays silent");
    return;
  }
  _context = alcCreateContext(_device, nullptr);
  if (!_context || !alcMakeContextCurrent(_context)) {
    Log::Warning("sound: the audio device gives no context; the game plays silent");
    if (_context) alcDestroyContext(_context);
    alcCloseDevice(_device);
    // A null context is what marks the silent mode for Start and the destructor; the channel list
    // stays empty, so the other calls find no source to touch.
    _context = nullptr;
    _device = nullptr;
    return;
  }
  const ALCchar* name = alcGetString(_device, ALC_DEVICE_SPECIFIER);
  _deviceName = name ? name : "default";
  _channels.resize(kChannels);
  for (Channel& c : _channels) alGenSources(1, &c.source);
  Log::Info("sound: playing on " + _deviceName);
}

OpenAlAudioMixer::~OpenAlAudioMixer() {
  if (!_context) return;
  // Sources go first, because OpenAL refuses to delete a buffer still attached to one, and both
  // need the context to be current.
  for (Channel& c : _channels) {
    alSourceStop(c.source);
    alDeleteSources(1, &c.source);
  }
  for (const Buffer& b : _buffers) alDeleteBuffers(1, &b.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(_context);
  alcCloseDevice(_device);
}

unsigned OpenAlAudioMixer::BufferOf(const std::shared_ptr<const AudioClip>& clip) {
  auto found = std::find_if(_buffers.begin(), _buffers.end(), [&](const Buffer& b) { return b.clip == clip.get(); });
  // Buffers are looked up by clip address, which a later clip may reuse; the weak pointer tells
  // whether the entry's own clip still lives.
  if (found != _buffers.end() && !found->alive.expired()) return found->id;
  // A new clip, or a new one at the address of one gone: upload it.
  unsigned id = 0;
  if (found != _buffers.end()) {
    id = found->id;
    // OpenAL rejects new data for a buffer in use, so each source holding it is stopped and
    // detached first.
    for (Channel& c : _channels) {
      ALint bound = 0;
      alGetSourcei(c.source, AL_BUFFER, &bound);
      if (static_cast<unsigned>(bound) == id) {
        alSourceStop(c.source);
        alSourcei(c.source, AL_BUFFER, 0);
      }
    }
  } else {
    alGenBuffers(1, &id);
  }
  const std::vector<std::int16_t> pcm = ToPcm16(clip->Samples());
  alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
               AudioClip::kSampleRate);
  if (found != _buffers.end()) {
    *found = {clip.get(), clip, id};
  } else {
    _buffers.push_back({clip.get(), clip, id});
  }
  return id;
}

OpenAlAudioMixer::Channel* OpenAlAudioMixer::ChannelOf(VoiceId voice) {
  // Free channels carry voice 0, so a search for 0 would return one of them.
  if (voice == 0) return nullptr;
  auto found = std::find_if(_channels.begin(), _channels.end(), [&](const Channel& c) { return c.voice == voice; });
  return found == _channels.end() ? nullptr : &*found;
}

OpenAlAudioMixer::Channel* OpenAlAudioMixer::FreeChannel() {
  for (Channel& c : _channels) {
    // A voice that ended by itself keeps its id on the channel until a new start takes the channel
    // over.
    if (c.voice == 0 || !book.IsActive(c.voice)) return &c;
  }
  return nullptr;
}

void OpenAlAudioMixer::Apply(const Channel& channel, const VoiceSettings& settings) {
  alSourcef(channel.source, AL_GAIN, settings.muted ? 0.0f : std::max(0.0f, settings.volume));
  alSourcei(channel.source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
}

VoiceId OpenAlAudioMixer::Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
  const VoiceId voice = book.Start(clip, settings);
  if (voice == 0 || !_context) return voice;
  Channel* channel = FreeChannel();
  if (!channel) return voice;
  // A source accepts another buffer only when it is not playing or paused.
  alSourceStop(channel->source);
  alSourcei(channel->source, AL_BUFFER, static_cast<ALint>(BufferOf(clip)));
  Apply(*channel, settings);
  channel->voice = voice;
  // A voice started while all are paused waits on its channel until SetAllPaused(false) plays it.
  if (!book.AllPaused()) alSourcePlay(channel->source);
  return voice;
}

void OpenAlAudioMixer::Stop(VoiceId voice) {
  book.Stop(voice);
  if (Channel* c = ChannelOf(voice)) {
    alSourceStop(c->source);
    c->voice = 0;
  }
}

void OpenAlAudioMixer::SetPaused(VoiceId voice, bool paused) {
  book.SetPaused(voice, paused);
  Channel* c = ChannelOf(voice);
  // During a general pause only the book notes the change; SetAllPaused(false) reads it there and
  // leaves voices paused on their own silent.
  if (!c || book.AllPaused()) return;
  if (paused) {
    alSourcePause(c->source);
  } else {
    alSourcePlay(c->source);
  }
}

void OpenAlAudioMixer::Change(VoiceId voice, const VoiceSettings& settings) {
  book.Change(voice, settings);
  if (Channel* c = ChannelOf(voice)) Apply(*c, settings);
}

void OpenAlAudioMixer::SetAllPaused(bool paused) {
  book.SetAllPaused(paused);
  for (const Channel& c : _channels) {
    if (c.voice == 0 || !book.IsActive(c.voice)) continue;
    if (paused) {
      alSourcePause(c.source);
    } else if (!book.IsPaused(c.voice)) {
      alSourcePlay(c.source);
    }
  }
}

}  // namespace kindling::desktop
