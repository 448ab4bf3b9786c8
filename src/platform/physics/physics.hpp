#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/math/ray.hpp"
#include "platform/physics/world_shape.hpp"

namespace kindling {

class Collider;
class SceneManager;
class SceneObject;

struct RaycastHit {
  SceneObject* object = nullptr;
  Collider* collider = nullptr;
  Vec3 point;
  float distance = 0;
};

// Box and sphere colliders, trigger contacts and ray casts. Nothing is moved here: game code
// moves the bodies, and each fixed step reports the ones that entered a trigger.
class Physics {
 public:
  static constexpr int kAllLayers = ~0;
  static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

  Physics();
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // One fixed step: a body whose collider newly overlaps a trigger calls OnContact(other) on
  // the active components of both objects, the trigger's first, once per entry. Leaving and
  // coming back, or either side being switched off and on again, makes a new entry.
  void Step(SceneManager& scenes);

  // The nearest collider that is on, on a layer in the mask (bit n is layer n), entered within
  // maxDistance along the ray. The direction need not be of unit length.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kNoLimit, int layerMask = kAllLayers,
                                    bool hitTriggers = true) const;

  // Body-trigger pairs inside each other as of the last step.
  std::size_t ContactCount() const { return _contacts.size(); }

 private:
  friend class Collider;
  struct Placed {
    Collider* collider;
    WorldShape shape;
    std::uint32_t order;
    bool isBody;
    bool isTrigger;
  };
  struct Contact {
    Collider* body;
    Collider* trigger;
    std::uint64_t seenAt;
  };

  void Add(Collider& collider);
  void Remove(Collider& collider);
  Contact* FindContact(const Collider* a, const Collider* b);
  static void Notify(SceneObject& target, SceneObject& other);

  std::vector<Collider*> _colliders;
  std::vector<Placed> _bodies;
  std::vector<Placed> _triggers;
  std::vector<Contact> _contacts;
  std::uint64_t _step = 0;
};

}  // namespace kindling
