/*
 * Keeps the books of playing sounds without making any: positions are worked out from elapsed time
 * when asked, so no voice needs a per-frame update. Start hands out an id made of a slot and a
 * generation, and calls that take an id resolve it through Find, which turns down ids whose slot
 * has been reused. Before a pause, resume or settings change takes hold, the time played so far is
 * folded into the voice.
 */
#include "platform/audio/null_audio_mixer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/app/app.hpp"

namespace kindling {
namespace {
constexpr std::uint32_t kSlotBits = 16;
constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;

double AppRealTime() {
  App* app = App::CurrentOrNull();
  return app ? app->clock.RealTime() : 0.0;
}
}  // namespace

NullAudioMixer::NullAudioMixer() : NullAudioMixer(AppRealTime) {}

NullAudioMixer::NullAudioMixer(TimeSource now) : _source(std::move(now)) { _voices.reserve(32); }

// The first reading only sets a baseline, and a source that jumps back adds nothing: readings 5,
// 7, 1, 2 advance the time by 0, 2, 0 and 1.
double NullAudioMixer::Now() const {
  const double t = _source ? _source() : 0.0;
  if (_sourceRead && t > _lastSource) _time += t - _lastSource;
  _lastSource = t;
  _sourceRead = true;
  return _time;
}

const NullAudioMixer::Voice* NullAudioMixer::Find(VoiceId id) const {
  const std::uint32_t slot = id & kSlotMask;
  if (slot == 0 || slot > _voices.size()) return nullptr;
  const Voice& v = _voices[slot - 1];
  return v.used && v.generation == (id >> kSlotBits) ? &v : nullptr;
}

double NullAudioMixer::PlayedSeconds(const Voice& v, double now) const {
  return v.playedBefore + (Running(v) ? now - v.resumedAt : 0.0);
}

// A loop never finishes; a clip of zero length that does not loop is finished at once.
bool NullAudioMixer::Finished(const Voice& v, double now) const {
  return !v.settings.loop && PlayedSeconds(v, now) >= v.clip->LengthSeconds();
}

void NullAudioMixer::Fold(Voice& v, double now) {
  v.playedBefore = PlayedSeconds(v, now);
  v.resumedAt = now;
}

VoiceId NullAudioMixer::Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
  if (!clip) return 0;
  const double now = Now();
  std::size_t slot = _voices.size();
  for (std::size_t i = 0; i < _voices.size(); ++i) {
    // The used check comes first because Stop drops the clip that Finished reads. Voices that
    // played out give up their slot without a Stop.
    if (!_voices[i].used || Finished(_voices[i], now)) {
      slot = i;
      break;
    }
  }
  if (slot == _voices.size()) {
    // Slot + 1 must fit the 16 slot bits of the id, so index 65534 is the last one.
    if (slot >= kSlotMask) return 0;
    _voices.emplace_back();
  }
  Voice& v = _voices[slot];
  v.clip = clip;
  v.settings = settings;
  v.playedBefore = 0;
  v.resumedAt = now;
  v.paused = false;
  v.used = true;
  v.generation = static_cast<std::uint16_t>(v.generation + 1);
  if (!settings.loop) ++_oneShotsStarted;
  _plays.Add({std::move(clip), settings, now});
  // Generation 2 in the third slot gives 2 x 65536 + 3 = 131075.
  return (static_cast<VoiceId>(v.generation) << kSlotBits) | static_cast<VoiceId>(slot + 1);
}

void NullAudioMixer::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) {
    v->used = false;
    v->clip.reset();
  }
}

void NullAudioMixer::SetPaused(VoiceId voice, bool paused) {
  Voice* v = Find(voice);
  if (!v || v->paused == paused) return;
  // Folds under the old flag; flipping it first would count the stretch since resumedAt by the new
  // state.
  Fold(*v, Now());
  v->paused = paused;
}

void NullAudioMixer::Change(VoiceId voice, const VoiceSettings& settings) {
  Voice* v = Find(voice);
  if (!v) return;
  const double now = Now();
  // Turning loop on must not revive a voice that has played out.
  if (Finished(*v, now)) return;
  Fold(*v, now);
  // A loop that is switched off finishes the round it is in.
  const double length = v->clip->LengthSeconds();
  // With a 4 s clip and 10 s played this leaves 2, so 2 s remain; an unreduced 10 would count as
  // finished.
  if (v->settings.loop && !settings.loop && length > 0) v->playedBefore = std::fmod(v->playedBefore, length);
  v->settings = settings;
}

bool NullAudioMixer::IsActive(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && !Finished(*v, Now());
}

bool NullAudioMixer::IsPaused(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && v->paused && !Finished(*v, Now());
}

double NullAudioMixer::Position(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v) return 0;
  const double played = PlayedSeconds(*v, Now());
  const double length = v->clip->LengthSeconds();
  if (length <= 0) return 0;
  return v->settings.loop ? std::fmod(played, length) : std::min(played, length);
}

void NullAudioMixer::SetAllPaused(bool paused) {
  if (_allPaused == paused) return;
  const double now = Now();
  for (Voice& v : _voices) Fold(v, now);
  _allPaused = paused;
}

int NullAudioMixer::RecentPlaysOf(std::string_view clipName) const {
  int count = 0;
  for (const Played& p : _plays.Items()) count += p.clip && p.clip->Name() == clipName ? 1 : 0;
  return count;
}

std::string NullAudioMixer::LoopingClip() const {
  const double now = Now();
  for (const Voice& v : _voices) {
    if (v.used && v.settings.loop && !Finished(v, now)) return v.clip->Name();
  }
  return {};
}

std::vector<std::string> NullAudioMixer::RecentOneShots() const {
  std::vector<std::string> names;
  const std::vector<Played> plays = _plays.Items();
  // Walks from the newest so the limit keeps the latest plays; loops do not use it up.
  for (auto it = plays.rbegin(); it != plays.rend() && names.size() < kRecentOneShots; ++it) {
    if (!it->settings.loop && it->clip) names.push_back(it->clip->Name());
  }
  std::reverse(names.begin(), names.end());
  return names;
}

int NullAudioMixer::ActiveVoices() const {
  const double now = Now();
  int count = 0;
  for (const Voice& v : _voices) count += v.used && !Finished(v, now) ? 1 : 0;
  return count;
}

VoiceSettings NullAudioMixer::SettingsOf(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->settings : VoiceSettings{};
}

}  // namespace kindling
