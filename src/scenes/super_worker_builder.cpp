/*
 * Builds the super worker and everything he throws with, all made up front and switched off until
 * needed. The manager's object holds the aim points and a pool of flying sticks, while the
 * character is a separate object with a body, a stick in hand and sticks on his back. The two
 * sides meet through pointers: the manager knows the worker, and the worker knows the sticks he
 * carries.
 */
#include "scenes/super_worker_builder.hpp"

#include <string>

#include "bonus/super_worker.hpp"
#include "bonus/super_worker_manager.hpp"
#include "effects/auto_rotate.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/curve_target.hpp"
#include "production/match_script.hpp"
#include "render_gl/mesh_names.hpp"
#include "scenes/ground_shadow.hpp"

namespace kindling {
namespace {

// More sticks than fly at once: one leaves about every 0.7 s and a flight takes well under 5 s.
constexpr int kPoolSize = 8;
constexpr int kAimPoints = 6;
constexpr int kBackSticks = 3;
constexpr float kStickSpeed = 12.0f;
constexpr Vec3 kStickSpin{0.0f, 540.0f, 0.0f};  // degrees a second
constexpr float kCharacterScale = 1.6f;
// Used both for where the character stands and for each flying stick's start, so that throws begin
// at the worker. Changing only one use would part them.
constexpr Vec3 kStartPosition{0.0f, 0.0f, 22.0f};
constexpr Vec3 kAimStart{0.0f, 8.0f, 6.0f};
constexpr Color kStickColour{0.93f, 0.80f, 0.55f, 1.0f};
constexpr Color kShirt{0.20f, 0.35f, 0.75f, 1.0f};

// The shared stick look for flying, held and carried sticks. It returns the object, so callers can
// place it, switch it off or add to it.
SceneObject& Stick(Scene& scene, const std::string& name, SceneObject* parent) {
  SceneObject& o = scene.CreateObject(name, parent);
  o.AddComponent<MeshRenderer>(MeshKind::Cube, kStickColour).meshName = std::string(meshes::kMatchStick);
  return o;
}

}  // namespace

void BuildSuperWorker(Scene& scene) {
  SceneObject& root = scene.CreateObject("SuperWorkerManager");
  SuperWorkerManager& manager = root.AddComponent<SuperWorkerManager>();
  manager.falPosition = &scene.CreateObject("falPosition", &root);
  SceneObject& aimStart = scene.CreateObject("curveDefaultPosition", &root);
  aimStart.transform.SetLocalPosition(kAimStart);
  manager.curveDefaultPosition = &aimStart;
  for (int i = 0; i < kAimPoints; ++i) {
    SceneObject& aim = scene.CreateObject("curveTarget" + std::to_string(i), &root);
    // Switched off before the component is added, so CurveTarget joins an object that is already
    // off. The flying sticks below follow the same order.
    aim.SwitchOff();
    manager.curveList.push_back(&aim.AddComponent<CurveTarget>());
  }
  for (int i = 0; i < kPoolSize; ++i) {
    // The flying object carries MatchScript and the mesh is its child, so the spin turns only the
    // mesh and not the object being flown.
    SceneObject& flying = scene.CreateObject("superStick" + std::to_string(i), &root);
    // A thrown stick spins flat as it flies.
    Stick(scene, "superStick" + std::to_string(i) + "Mesh", &flying).AddComponent<AutoRotate>().speed = kStickSpin;
    flying.SwitchOff();
    MatchScript& stick = flying.AddComponent<MatchScript>();
    stick.speed = kStickSpeed;
    stick.startPosition = kStartPosition;
    manager.bulletList.push_back(&stick);
  }

  SceneObject& character = scene.CreateObject("SuperWorker");
  character.transform.SetLocalPosition(kStartPosition);
  SceneObject& body = scene.CreateObject("SuperWorkerBody", &character);
  // Only the body is scaled, not the character, so the positions of the held and carried sticks
  // below are in unscaled units.
  body.transform.SetLocalScale(Vec3::One() * kCharacterScale);
  body.AddComponent<MeshRenderer>(MeshKind::Capsule, kShirt).meshName = std::string(meshes::kWorker);
  // The shadow hangs on the unscaled character, so its sizes are multiplied by hand: 0.8 becomes
  // 1.28 and 0.7 becomes 1.12.
  AddGroundShadow(character, 0.8f * kCharacterScale, 0.7f * kCharacterScale);
  SuperWorker& worker = character.AddComponent<SuperWorker>();
  SceneObject& hand = Stick(scene, "stickForAttack", &character);
  hand.transform.SetLocalPosition({0.5f, 1.8f, 0.4f});
  hand.SwitchOff();
  worker.stickForAttack = &hand;
  for (int i = 0; i < kBackSticks; ++i) {
    SceneObject& back = Stick(scene, "sticksInBack" + std::to_string(i), &character);
    // Spreads the sticks evenly across the back: with three, x is -0.2, 0 and 0.2. The spread is
    // centred only for three, so a new kBackSticks needs a new offset.
    back.transform.SetLocalPosition({-0.2f + 0.2f * static_cast<float>(i), 1.4f, -0.45f});
    back.transform.SetLocalEulerAngles({80.0f, 0.0f, 0.0f});
    worker.sticksInBack.push_back(&back);
  }
  manager.superWorker = &worker;
  // The character starts hidden, and since he is not under the manager's object, this leaves the
  // manager itself on.
  character.SwitchOff();
}

}  // namespace kindling
