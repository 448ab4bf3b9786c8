/*
 * Lights a picture's candles one after another. CandleFireParticleManager first puts a hidden
 * flame under each candle it is given, and CandleBurningManager later switches on each candle's
 * first child in a timed sequence.
 */
#include "bonus/candle_burning_manager.hpp"

#include <nlohmann/json.hpp>

#include "bonus/burning_manager.hpp"
#include "core/sound_manager.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {

void CandleBurningManager::PlayFireOnCandles() {
  // The flag is not cleared again, so a second call cannot start another sequence advancing the
  // same index.
  if (_playing) return;
  _playing = true;
  StartSequence(BurnCandles());
}

Sequence CandleBurningManager::BurnCandles() {
  const int count = static_cast<int>(totalCandlesFire.size());
  while (index >= 0 && index < count) {
    // The wait precedes the lighting: at 0.05 s the third candle lights after about 0.15 s.
    co_await WaitFor(delay);
    SceneObject* candle = totalCandlesFire[static_cast<std::size_t>(index)];
    if (candle && !candle->Children().empty()) candle->Children().front()->SwitchOn();
    if (SoundManager::instance) SoundManager::instance->PlayFinale(FinaleSound::CandleLit);
    OnItemLit(index, count);
    ++index;
  }
}

void CandleBurningManager::Describe(nlohmann::json& out) const {
  out["candles"] = totalCandlesFire.size();
  out["index"] = index;
}

void CandleFireParticleManager::OnCreated() {
  for (SceneObject* candle : fireObject) {
    if (!candle) continue;
    // Before anything else is put under the candle, so the flame is its first child.
    Copy(flame, *candle).SwitchOff();
  }
}

}  // namespace kindling
