/*
 * Finds which bodies have newly entered triggers and answers ray casts, over colliders that
 * register themselves through Add() and Remove(). Step() takes a snapshot of the active shapes,
 * tests body-trigger pairs and looks each hit up in _contacts, so that only a new pair sends
 * notices. Notices run game code in the middle of the step, which may switch off or destroy
 * objects, so each pair is checked again before it is tested. A contact carries the number of the
 * step that last saw it, and stale ones are dropped at the end.
 */
#include "platform/physics/physics.hpp"

#include <algorithm>

#include "platform/physics/collider.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {
namespace {
bool OnLayer(const SceneObject& object, int layerMask) {
  // The range test comes first because shifting by a negative amount or by 32 is undefined. A mask
  // of 5 accepts layers 0 and 2.
  return object.layer >= 0 && object.layer < 32 && ((static_cast<unsigned>(layerMask) >> object.layer) & 1u) != 0;
}
}  // namespace

Physics::Physics() {
  _colliders.reserve(256);
  _bodies.reserve(64);
  _triggers.reserve(64);
  _contacts.reserve(64);
}

Physics::~Physics() {
  // A collider may outlive this object; clearing the link keeps its destructor from calling
  // Remove() here.
  for (Collider* c : _colliders) c->_physics = nullptr;
}

void Physics::Add(Collider& collider) {
  collider._physics = this;
  _colliders.push_back(&collider);
}

void Physics::Remove(Collider& collider) {
  collider._physics = nullptr;
  std::erase(_colliders, &collider);
  std::erase_if(_contacts, [&](const Contact& c) { return c.body == &collider || c.trigger == &collider; });
  // A notice may unload a scene in the middle of a step: forget its colliders at once.
  for (Placed& p : _bodies) {
    // Entries are blanked, not erased, because Step() may be walking these lists by index and
    // reference.
    if (p.collider == &collider) p.collider = nullptr;
  }
  for (Placed& p : _triggers) {
    if (p.collider == &collider) p.collider = nullptr;
  }
}

Physics::Contact* Physics::FindContact(const Collider* a, const Collider* b) {
  for (Contact& c : _contacts) {
    if ((c.body == a && c.trigger == b) || (c.body == b && c.trigger == a)) return &c;
  }
  return nullptr;
}

void Physics::Step(SceneManager& /*scenes*/) {
  ++_step;
  _bodies.clear();
  _triggers.clear();
  for (std::size_t i = 0; i < _colliders.size(); ++i) {
    Collider* c = _colliders[i];
    if (!c->IsActive() || !(c->isBody || c->isTrigger)) continue;
    const Placed placed{c, c->PlacedShape(), static_cast<std::uint32_t>(i), c->isBody, c->isTrigger};
    // A collider with both flags goes into both lists, so it can enter others and be entered.
    if (placed.isBody) _bodies.push_back(placed);
    if (placed.isTrigger) _triggers.push_back(placed);
  }

  for (std::size_t bi = 0; bi < _bodies.size(); ++bi) {
    for (std::size_t ti = 0; ti < _triggers.size(); ++ti) {
      const Placed& body = _bodies[bi];
      const Placed& trigger = _triggers[ti];
      if (!body.collider || !trigger.collider) continue;
      // Two triggering bodies meet each other twice in this loop; count them once.
      if (body.isTrigger && trigger.isBody && body.order > trigger.order) continue;
      if (&body.collider->Object() == &trigger.collider->Object()) continue;
      // An earlier notice of this step may have switched one of them off.
      if (!body.collider->IsActive() || !trigger.collider->IsActive()) continue;
      if (!body.shape.Overlaps(trigger.shape)) continue;
      if (Contact* known = FindContact(body.collider, trigger.collider)) {
        known->seenAt = _step;
        continue;
      }
      // Recorded before the notices, so that if one of them destroys a collider, Remove() takes
      // this contact out too.
      _contacts.push_back({body.collider, trigger.collider, _step});
      SceneObject& bodyObject = body.collider->Object();
      SceneObject& triggerObject = trigger.collider->Object();
      Handle<SceneObject> bodyHandle(&bodyObject);
      Handle<SceneObject> triggerHandle(&triggerObject);
      Notify(triggerObject, bodyObject);
      // The first notice may have destroyed either object; the handles can tell, the references
      // cannot.
      if (bodyHandle && triggerHandle) Notify(bodyObject, triggerObject);
    }
  }
  // Pairs not seen this step have parted (or one side is off): their next meeting is a new entry.
  std::erase_if(_contacts, [this](const Contact& c) { return c.seenAt != _step; });
}

void Physics::Notify(SceneObject& target, SceneObject& other) {
  Handle<SceneObject> targetHandle(&target);
  Handle<SceneObject> otherHandle(&other);
  // Components added by a notice are not called for this contact; the second bound covers a list
  // that shrinks.
  const std::size_t count = target.Components().size();
  for (std::size_t i = 0; i < count && i < target.Components().size(); ++i) {
    Component* c = target.Components()[i].get();
    if (c->IsActive()) c->OnContact(other);
    // A notice that unloads the scene takes both objects with it.
    if (!targetHandle || !otherHandle) return;
  }
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) const {
  const float length = ray.direction.Length();
  // Written as a negation so that a NaN distance is turned away too.
  if (length < 1e-9f || !(maxDistance >= 0)) return std::nullopt;
  const Vec3 direction = ray.direction / length;
  std::optional<RaycastHit> best;
  for (Collider* c : _colliders) {
    if (!c->IsActive() || (c->isTrigger && !hitTriggers) || !OnLayer(c->Object(), layerMask)) continue;
    std::optional<float> entry = c->PlacedShape().RayEntry(ray.origin, direction);
    // On equal distances the collider registered first wins.
    if (!entry || *entry > maxDistance || (best && *entry >= best->distance)) continue;
    best = RaycastHit{&c->Object(), c, ray.origin + direction * *entry, *entry};
  }
  return best;
}

}  // namespace kindling
