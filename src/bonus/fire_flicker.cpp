/*
 * Makes a light flicker in step with the finale's spot light. Each late frame scales the peak
 * intensity by the spot's share of its full strength and by a wave; no spot, or an unlit one,
 * gives 0.
 */
#include "bonus/fire_flicker.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/render/light.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {

void FireFlicker::OnCreated() { _light = Object().GetComponent<Light>(); }

void FireFlicker::OnLateFrame() {
  if (!_light) return;
  const GameManager* gm = GameManager::Instance;
  const Light* spot = gm ? gm->spotLight : nullptr;
  const float up = spot && spot->IsLit() ? spot->intensity / GameManager::kSpotLightOnIntensity : 0.0f;
  // Three uneven waves: never a visible period, never dark.
  const auto t = static_cast<float>(App::Current().clock.Time());
  // The waves sum to between 0.56 and 1.00. With a peak of 3 and the spot at half strength, the
  // light stays between 0.84 and 1.5.
  const float flicker = 0.78f + 0.12f * std::sin(13.0f * t) + 0.07f * std::sin(29.0f * t + 1.0f) + 0.03f * std::sin(71.0f * t + 2.0f);
  _light->intensity = peakIntensity * up * flicker;
}

void FireFlicker::Describe(nlohmann::json& out) const { out["intensity"] = _light ? _light->intensity : 0.0f; }

}  // namespace kindling
