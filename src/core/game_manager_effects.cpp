// The game manager's pooled particles and the finale's spot light.
#include "core/game_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/render/light.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {
namespace {

// Where the player-spawn puff and the pick-up puff sit above the ground.
constexpr float kPlayerParticleHeight = 6.0f;
constexpr float kPickUpParticleHeight = 0.2f;

}  // namespace

// Called from OnCreated once the instance is claimed. The three pools are independent: one lacking
// its template or parent gets no copies, while the others still fill.
void GameManager::BuildParticlePools() {
  FillPool(poofParticle, parentParticle, particles);
  FillPool(playerSpawnPoofParticle, poofParent, playerSpawnPoofParticles);
  FillPool(pickUpParticle, pickUpParent, pickUpParticles);
}

// Appends to the pool, so entries already in it stay and come first in the rotation.
void GameManager::FillPool(const ObjectTemplate& from, SceneObject* parent, std::vector<SceneObject*>& pool) {
  if (!from || !parent) return;
  pool.reserve(pool.size() + kParticlePoolSize);
  for (int i = 0; i < kParticlePoolSize; ++i) {
    SceneObject& copy = Copy(from, *parent);
    // Copies wait switched off until Activate picks them.
    copy.SwitchOff();
    pool.push_back(&copy);
  }
}

// An empty pool makes this a no-op. The counter must stay within the pool's range, as it is used
// as an index unchecked.
void GameManager::Activate(std::vector<SceneObject*>& pool, int& counter, Vec3 at) {
  if (pool.empty()) return;
  SceneObject* copy = pool[static_cast<std::size_t>(counter)];
  // Placed before switching on, so whatever starts then already sees the new position.
  copy->transform.SetPosition(at);
  copy->SwitchOn();
  // With 50 copies, 49 wraps to 0, so the 51st call moves the first copy again, even if its effect
  // is still showing.
  counter = (counter + 1) % static_cast<int>(pool.size());
}

void GameManager::ActivateParticle(const SceneObject& position) {
  Activate(particles, particleCounter, position.transform.Position());
}

void GameManager::ActivateParticlePlayer(const SceneObject& position) {
  const Vec3 at = position.transform.Position();
  Activate(playerSpawnPoofParticles, poofCounter, Vec3(at.x, kPlayerParticleHeight, at.z));
}

void GameManager::ActivateParticlePickUp(const SceneObject& position) {
  const Vec3 at = position.transform.Position();
  Activate(pickUpParticles, pickUpCounter, Vec3(at.x, kPickUpParticleHeight, at.z));
}

void GameManager::SetSpotLightIntensity(bool isActive) {
  if (!spotLight) return;
  Light* light = spotLight;
  Tweens& tweens = App::Current().tweens;
  // Both fades drive the same intensity, and a leftover fade-out would switch the light off at its
  // end.
  tweens.KillTweensOf(*light);
  if (isActive) {
    tweens.IntensityTo(*light, kSpotLightOnIntensity, kSpotLightSeconds)
        .SetEase(Ease::Linear)
        .OnStart([light] { light->Object().SwitchOn(); });
  } else {
    // The object stays on while it dims; only a completed fade switches it off.
    tweens.IntensityTo(*light, 0.0f, kSpotLightSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([light] { light->Object().SwitchOff(); });
  }
}

}  // namespace kindling
