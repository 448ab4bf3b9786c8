/*
 * Mirrors voice calls into a Web Audio graph held on globalThis, next to the inherited book, whose
 * voice ids also serve as keys on the page. Start sends a clip's samples once and afterwards only
 * its key; Stop, SetPaused and Change find the voice by id, and the page ignores an id it no
 * longer holds. JsAudioInstall supplies the play and halt helpers, so it has to run before a voice
 * is played.
 */
#include "web_audio_mixer.hpp"

#include <emscripten.h>

namespace kindling::web {
namespace {
// clang-format off
EM_JS(void, JsAudioStart, (int voice, int clipKey, const float* samples, int count, int rate, float volume, int loop), {
  var a = globalThis.kindlingAudio || (globalThis.kindlingAudio = { ctx: null, buffers: new Map(), voices: new Map() });
  if (!a.ctx) {
    var Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) return;
    a.ctx = new Context();
  }
  if (samples) {
    // A buffer of zero frames is refused by Web Audio, so an empty clip becomes one silent frame.
    var buffer = a.ctx.createBuffer(1, Math.max(count, 1), rate);
    // HEAPF32 counts in floats, hence the shift: byte address 4096 is element 1024. set() copies,
    // so the page's buffer does not depend on the clip's memory.
    buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
    // Stored before the one-shot skip below, because ClipKey has already recorded the key and will
    // not mark these samples fresh again.
    a.buffers.set(clipKey, buffer);
  }
  if (a.ctx.state !== "running" && !loop) return;
  var clip = a.buffers.get(clipKey);
  if (!clip) return;
  var gain = a.ctx.createGain();
  gain.gain.value = volume;
  gain.connect(a.ctx.destination);
  var v = { id: voice, clip: clip, gain: gain, loop: !!loop, source: null, startedAt: 0, offset: 0 };
  a.voices.set(voice, v);
  a.play(v);
});
// A source node can be started only once, so each play builds a new one, and halt keeps just the
// offset to continue from.
EM_JS(void, JsAudioInstall, (), {
  var a = globalThis.kindlingAudio || (globalThis.kindlingAudio = { ctx: null, buffers: new Map(), voices: new Map() });
  a.play = function(v) {
    var s = a.ctx.createBufferSource();
    s.buffer = v.clip;
    s.loop = v.loop;
    s.connect(v.gain);
    // A looping voice can be halted past its clip's end: 7.5 s into a 2 s clip resumes at 1.5 s.
    var offset = v.clip.duration > 0 ? v.offset % v.clip.duration : 0;
    s.start(0, offset);
    // A one-shot that played out frees its nodes; a stop or pause replaced the source first.
    s.onended = function() {
      if (v.source !== s || v.loop) return;
      v.gain.disconnect();
      a.voices.delete(v.id);
    };
    v.source = s;
    // Backdated by the offset so that halt can subtract: resumed at 10 s from offset 1.5, this is
    // 8.5, and a halt at 11 s gives 2.5.
    v.startedAt = a.ctx.currentTime - offset;
  };
  a.halt = function(v) {
    // A second halt must not measure again, or the time spent paused would count as played.
    if (!v.source) return;
    v.offset = a.ctx.currentTime - v.startedAt;
    try { v.source.stop(); } catch (e) {}
    v.source.disconnect();
    v.source = null;
  };
});
EM_JS(void, JsAudioStop, (int voice), {
  var a = globalThis.kindlingAudio;
  var v = a && a.voices.get(voice);
  if (!v) return;
  a.halt(v);
  v.gain.disconnect();
  a.voices.delete(voice);
});
EM_JS(void, JsAudioPause, (int voice, int paused), {
  var a = globalThis.kindlingAudio;
  var v = a && a.voices.get(voice);
  if (!v) return;
  if (paused) a.halt(v); else if (!v.source) a.play(v);
});
EM_JS(void, JsAudioChange, (int voice, float volume, int loop), {
  var a = globalThis.kindlingAudio;
  var v = a && a.voices.get(voice);
  if (!v) return;
  v.gain.gain.value = volume;
  v.loop = !!loop;
  if (v.source) v.source.loop = v.loop;
});
EM_JS(void, JsAudioSuspend, (int suspended), {
  var a = globalThis.kindlingAudio;
  if (!a || !a.ctx) return;
  if (suspended) a.ctx.suspend(); else a.ctx.resume();
});
EM_JS(void, JsAudioResume, (), {
  var a = globalThis.kindlingAudio;
  if (a && a.ctx && a.ctx.state !== "running") a.ctx.resume();
});
// clang-format on

float Loudness(const VoiceSettings& s) { return s.muted ? 0.0f : s.volume; }
}  // namespace

// Looks the clip up by address and sets fresh when its samples must be sent. The weak pointer
// shows whether that address still belongs to the clip uploaded earlier.
int WebAudioMixer::ClipKey(const std::shared_ptr<const AudioClip>& clip, bool& fresh) {
  for (Uploaded& u : _clips) {
    if (u.clip != clip.get()) continue;
    if (!u.alive.expired()) {
      fresh = false;
      return u.key;
    }
    // Same address, new clip: upload it again under a new key.
    u = {clip.get(), clip, _nextKey++};
    fresh = true;
    return u.key;
  }
  _clips.push_back({clip.get(), clip, _nextKey++});
  fresh = true;
  return _clips.back().key;
}

void WebAudioMixer::Resume() {
  JsAudioInstall();
  JsAudioResume();
}

VoiceId WebAudioMixer::Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
  const VoiceId voice = book.Start(clip, settings);
  // Without a voice id or a clip there is nothing for the page to play.
  if (voice == 0 || !clip) return voice;
  JsAudioInstall();
  bool fresh = false;
  const int key = ClipKey(clip, fresh);
  const auto samples = clip->Samples();
  // A null pointer tells the page to reuse the buffer it holds under this key.
  JsAudioStart(static_cast<int>(voice), key, fresh ? samples.data() : nullptr, static_cast<int>(samples.size()),
               AudioClip::kSampleRate, Loudness(settings), settings.loop ? 1 : 0);
  return voice;
}

void WebAudioMixer::Stop(VoiceId voice) {
  book.Stop(voice);
  JsAudioStop(static_cast<int>(voice));
}

void WebAudioMixer::SetPaused(VoiceId voice, bool paused) {
  book.SetPaused(voice, paused);
  JsAudioPause(static_cast<int>(voice), paused ? 1 : 0);
}

void WebAudioMixer::Change(VoiceId voice, const VoiceSettings& settings) {
  book.Change(voice, settings);
  // Muting sends volume 0 and leaves the source running, so the voice keeps its place.
  JsAudioChange(static_cast<int>(voice), Loudness(settings), settings.loop ? 1 : 0);
}

void WebAudioMixer::SetAllPaused(bool paused) {
  book.SetAllPaused(paused);
  // Suspending stops the context's clock too, so the voices' start times stay right without
  // halting each one.
  JsAudioSuspend(paused ? 1 : 0);
}

}  // namespace kindling::web
