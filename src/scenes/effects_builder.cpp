/*
 * Sets up the burst effects that are reused during play and gives reward buttons their ready or
 * not-ready look. The two bursts share one recipe but go to different owners: the tap burst to the
 * `ObjectPooler`, the hire burst to a `ParticleSpawn` that the game manager points to.
 */
#include "scenes/effects_builder.hpp"

#include <vector>

#include "bonus/camera_script.hpp"
#include "core/game_manager.hpp"
#include "effects/disable_after_time.hpp"
#include "effects/effect_disable.hpp"
#include "effects/object_pooler.hpp"
#include "effects/particle_spawn.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"
#include "ui/reward_button.hpp"

namespace kindling {
namespace {

// Enough for a quick run of taps; more grow the pool.
constexpr int kTapBursts = 6;
constexpr int kHireBursts = 3;

// The values are captured by copy because the builder runs later, when an instance is made. A
// `lifeTime` of 0 leaves out the component that switches the burst off after a time.
ObjectTemplate Burst(const char* name, Color color, float size, float lifeTime) {
  return {name, [color, size, lifeTime](SceneObject& root) {
            ParticleSystem& particles = root.AddComponent<ParticleSystem>();
            particles.duration = 0.3f;
            particles.startLifetime = 0.5f;
            particles.startSize = size;
            particles.startSpeed = 3.0f;
            particles.emissionCount = 12;
            particles.startColor = color;
            if (lifeTime > 0) root.AddComponent<DisableAfterTime>().lifeTime = lifeTime;
          }};
}

}  // namespace

void BuildEffects(Scene& scene, GameManager& gm, TapEffects* tapBoost) {
  ObjectPooler& pool = scene.CreateObject("ObjectPooler").AddComponent<ObjectPooler>();
  pool.itemsToPool.emplace_back(Burst("tapBoostBurst", Color{1.0f, 0.95f, 0.7f, 1.0f}, 0.25f, 0.6f), kTapBursts);
  // Index of the tap burst in `itemsToPool`; an entry added before it would shift this number.
  if (tapBoost) tapBoost->tapParticlePool = 0;

  SceneObject& spawner = scene.CreateObject("ParticleSpawnManager");
  ParticleSpawn& hire = spawner.AddComponent<ParticleSpawn>();
  hire.particleObject = Burst("hireBurst", Color{0.55f, 0.9f, 1.0f, 1.0f}, 0.4f, 0.0f);
  hire.size = kHireBursts;
  gm.particleSpawnManager = &spawner;
}

void BuildRewardButtonLooks(Scene& scene) {
  // Gathered first, so that no component is added while the scene's components are being walked.
  std::vector<RewardButton*> offers;
  for (Component* c : scene.AllComponents()) {
    if (auto* offer = dynamic_cast<RewardButton*>(c)) offers.push_back(offer);
  }
  // The labels keep the colours the screen's button states give them.
  for (RewardButton* offer : offers) offer->Object().AddComponent<EffectDisable>().button = offer->myButton;
}

}  // namespace kindling
