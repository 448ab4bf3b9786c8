/*
 * Supplies the object templates around the workers' line: each Make function pairs a name with a
 * function that furnishes the root object it is given. BuildWorker is the large one. It creates
 * the child objects first and hands their addresses to EmployeeScript and FootSteps at the end, so
 * a child must exist before the wiring that names it. AddPickUpTrigger works on an existing point
 * instead, and shares the body's height constant with the worker so that the two spheres meet.
 */
#include "scenes/worker_template.hpp"

#include "platform/anim/animator.hpp"
#include "platform/physics/sphere_collider.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/text.hpp"
#include "production/employee_script.hpp"
#include "production/foot_steps.hpp"
#include "production/text_movement.hpp"
#include "render_gl/mesh_names.hpp"
#include "scenes/ground_shadow.hpp"

namespace kindling {
namespace {

constexpr float kWalkClipSeconds = 0.6f;
constexpr float kDropClipSeconds = 0.4f;
constexpr float kIdleClipSeconds = 2.0f;
constexpr float kCelebrationClipSeconds = 1.6f;
constexpr float kBodyHeight = 0.5f;
constexpr float kBodyRadius = 0.3f;
// With the body's radius this reaches 0.45 from the point: less than the 0.75 between points.
constexpr float kPickUpTriggerRadius = 0.15f;
constexpr const char* kCelebrations[] = {"Cheering", "Excited", "SambaDance", "GangamStyle"};

// An empty child that only marks a pose relative to its parent; without an angle it faces the way
// the parent does.
SceneObject& Point(SceneObject& parent, const char* name, Vec3 localPosition, Vec3 localEuler = {}) {
  SceneObject& point = parent.GetScene().CreateObject(name, &parent);
  point.transform.SetLocalPosition(localPosition);
  point.transform.SetLocalEulerAngles(localEuler);
  return point;
}

// The state is added before its events, which refer to it by name. With the 0.6 second clip the
// second foot is placed at 0.3 seconds.
void AddWalkClip(Animator& animator, const char* state) {
  animator.AddState(0, state, kWalkClipSeconds, true);
  // Left foot at the start of the stride, right foot half way.
  animator.AddEvent(0, state, 0.0f, "PlaceFoot1");
  animator.AddEvent(0, state, kWalkClipSeconds * 0.5f, "PlaceFoot2");
}

// No transitions are added, so changing state is left to the code that uses the animator. Idle and
// the dances exist on both layers under the same names, so a state is identified by its layer and
// name together.
void BuildAnimator(Animator& animator) {
  // Layer 0, the whole body; a fresh worker walks in.
  AddWalkClip(animator, "Walk");
  AddWalkClip(animator, "HoldWalk");
  animator.AddState(0, "Idle", kIdleClipSeconds, true);
  animator.AddState(0, "Drop", kDropClipSeconds, false);
  for (const char* dance : kCelebrations) animator.AddState(0, dance, kCelebrationClipSeconds, true);
  // Layer 1, the upper body: standing and celebrating.
  animator.AddState(1, "Idle", kIdleClipSeconds, true);
  for (const char* dance : kCelebrations) animator.AddState(1, dance, kCelebrationClipSeconds, true);
}

// Body has to remain the first child created under the root, because the mask camera relies on
// that place; add new children after it.
void BuildWorker(SceneObject& root) {
  Scene& scene = root.GetScene();
  root.tag = "Employee";

  // The renderer's character follows the animator on the root: walk, carry, idle, drop, dances.
  SceneObject& body = scene.CreateObject("Body", &root);
  body.AddComponent<MeshRenderer>(MeshKind::Capsule, Color{0.93f, 0.55f, 0.25f, 1}).meshName = meshes::kWorker;
  AddGroundShadow(root, 0.8f, 0.7f);

  // The two stick poses are turned 90 degrees about the vertical axis, while the jigsaw poses keep
  // the root's facing.
  SceneObject& carry = Point(root, "CurrentStickPosition", {0, 1.1f, 0.45f}, {0, 90, 0});
  SceneObject& jigsawCarry = Point(root, "JigSawPosition", {0, 1.2f, 0.45f});
  SceneObject& placing = Point(root, "StickPlacingPosition", {0, 0.1f, 0.6f}, {0, 90, 0});
  SceneObject& jigsawPlacing = Point(root, "JigSawPlacingPosition", {0, 0.1f, 0.6f});

  SceneObject& stick = scene.CreateObject("Stick", &root);
  // The pose is read from the carry point, so changing the numbers there moves the stick's start
  // as well.
  stick.transform.SetLocalPosition(carry.transform.LocalPosition());
  stick.transform.SetLocalRotation(carry.transform.LocalRotation());
  stick.AddComponent<MeshRenderer>(MeshKind::Cube, Color{0.85f, 0.1f, 0.1f, 1}).meshName = meshes::kMatchStick;
  stick.SwitchOff();

  // A child of the stick, so the glow moves with it and needs both objects switched on to show.
  // The trail below hangs on the root and doesn't depend on the stick.
  SceneObject& golden = scene.CreateObject("GoldenEffect", &stick);
  ParticleSystem& glow = golden.AddComponent<ParticleSystem>();
  glow.looping = true;
  glow.startColor = Color{1.0f, 0.85f, 0.1f, 1};
  golden.SwitchOff();

  SceneObject& trail = scene.CreateObject("TrailEffect", &root);
  trail.transform.SetLocalPosition({0, 0.3f, -0.3f});
  ParticleSystem& streak = trail.AddComponent<ParticleSystem>();
  streak.looping = true;
  streak.startColor = Color{1, 1, 1, 0.6f};
  trail.SwitchOff();

  SceneObject& foot1 = Point(root, "Foot1", {-0.15f, 0.02f, 0.1f});
  SceneObject& foot2 = Point(root, "Foot2", {0.15f, 0.02f, -0.1f});

  BuildAnimator(root.AddComponent<Animator>());

  // The body that enters the pick-up trigger at the head of the line.
  SphereCollider& collider = root.AddComponent<SphereCollider>();
  collider.center = {0, kBodyHeight, 0};
  collider.radius = kBodyRadius;
  collider.isBody = true;

  EmployeeScript& worker = root.AddComponent<EmployeeScript>();
  // Despite the field's name, this is the whole stick object and not a mesh component.
  worker.stickMeshFilter = &stick;
  worker.currentStickPosition = &carry;
  worker.jigSawPosition = &jigsawCarry;
  worker.StickPlacingPosition = &placing;
  worker.jigSawPlacingPosition = &jigsawPlacing;
  worker.goldenEffect = &golden;
  worker.trailEffect = &trail;

  FootSteps& steps = root.AddComponent<FootSteps>();
  steps.footObject = MakeFootprintTemplate();
  steps.Foot1 = &foot1;
  steps.Foot2 = &foot2;
}

}  // namespace

ObjectTemplate MakeWorkerTemplate() { return {"Employee", &BuildWorker}; }

// Both spheres are centred 0.5 above their own origins, so on level ground only the horizontal
// distance counts: they touch at 0.3 + 0.15 = 0.45. Changing the height on one side alone would
// shorten that reach.
void AddPickUpTrigger(SceneObject& pickUpPoint) {
  pickUpPoint.tag = "Point";
  SphereCollider& trigger = pickUpPoint.AddComponent<SphereCollider>();
  trigger.center = {0, kBodyHeight, 0};
  trigger.radius = kPickUpTriggerRadius;
  trigger.isTrigger = true;
}

ObjectTemplate MakeFootprintTemplate() {
  return {"FootStep", [](SceneObject& root) {
            root.AddComponent<MeshRenderer>(MeshKind::Cube, Color{0.35f, 0.25f, 0.18f, 0.7f}).meshName =
                meshes::kFootprint;
          }};
}

ObjectTemplate MakeEarningTextTemplate() {
  return {"EarningText", [](SceneObject& root) {
            Text& text = root.AddComponent<Text>();
            text.fontSize = 48.0f;
            // Dark rim: the amount reads on sand, on a laid picture and on the night of the finale.
            text.outlineWidth = 4.0f;
            text.outlineColor = Color{0.17f, 0.10f, 0.06f, 0.9f};
            // The mover sits on the same root as the text and gets its address, so the Text is
            // added first.
            root.AddComponent<TextMovement>().earningText = &text;
          }};
}

ObjectTemplate MakeCashShowerTemplate() {
  return {"CashShower", [](SceneObject& root) {
            ParticleSystem& burst = root.AddComponent<ParticleSystem>();
            // Emission time and spark lifetime add up: a spark born at the end of the 0.6 seconds
            // lives until 0.6 + 0.8 = 1.4 seconds after the start.
            burst.duration = 0.6f;
            burst.startLifetime = 0.8f;
            burst.emissionCount = 14;
            // Coin-sized sparks of the coins' gold, thrown wide: a cloud of big ones hid the stick.
            burst.startSize = 0.32f;
            burst.startSpeed = 3.5f;
            burst.startColor = Color{1.0f, 0.8f, 0.22f, 1};
          }};
}

}  // namespace kindling
