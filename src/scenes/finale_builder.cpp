/*
 * Builds the ending of a level, where the finished picture burns, its candles are lit or its
 * rockets fly, and the screen effects that go with it. BuildLevelFinale picks one of the three by
 * the level's state, gives a manager the picture's pieces and stores that manager in the
 * FieldsScript. BuildFinale adds the character spawner and decorates the GamePlayGui. Burnable
 * sticks, characters, candle flames and rocket paths are ObjectTemplates, a name with a function
 * that fills a root, so nothing of them exists until a copy is made.
 */
#include "scenes/finale_builder.hpp"

#include <string>

#include "bonus/bomb_controller.hpp"
#include "bonus/burning_manager.hpp"
#include "bonus/burning_stick_character.hpp"
#include "bonus/candle_burning_manager.hpp"
#include "bonus/finale_sound_on_show.hpp"
#include "bonus/fire_flicker.hpp"
#include "bonus/fire_animation.hpp"
#include "bonus/printer_controller.hpp"
#include "bonus/rocket_manager.hpp"
#include "bonus/spawn_buring_charater.hpp"
#include "effects/active_particle_after_some_time.hpp"
#include "effects/dissolve_control.hpp"
#include "effects/fade_image_when_shown.hpp"
#include "effects/scale_up_down.hpp"
#include "platform/anim/animator.hpp"
#include "platform/path/path_follower.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/rect_layout.hpp"
#include "production/fields_script.hpp"
#include "render_gl/mesh_names.hpp"
#include "scenes/levels/color_tag.hpp"
#include "scenes/stick_look.hpp"
#include "ui/gameplay_gui.hpp"

namespace kindling {
namespace {

constexpr Color kFlameColor{1.0f, 0.55f, 0.12f, 1.0f};
// A flame is yellow at its root and goes red and thin as it rises.
constexpr Color kFlameRoot{1.0f, 0.62f, 0.16f, 1.0f};
constexpr Color kFlameTip{0.72f, 0.10f, 0.03f, 0.5f};
constexpr Color kEmberColor{1.0f, 0.86f, 0.42f, 1.0f};
constexpr Color kEmberCooled{0.85f, 0.22f, 0.05f, 0.8f};
constexpr Color kSmokeColor{0.10f, 0.08f, 0.07f, 0.4f};
// Alpha 0 lets the smoke fade out completely instead of vanishing at the end of its life.
constexpr Color kSmokeGone{0.22f, 0.20f, 0.19f, 0.0f};
constexpr Color kGlowColor{1.0f, 0.55f, 0.2f, 1.0f};
constexpr Color kCharacterShirt{0.80f, 0.12f, 0.10f, 1.0f};
constexpr float kStickBurnSeconds = 2.2f;
constexpr float kCharacterSpeed = 3.5f;
constexpr float kRocketSpeed = 9.0f;
constexpr Vec3 kCharacterSpawnPoint{-15.0f, 0.0f, -8.0f};
// The big match: a thin stick about two thirds of the character's height with a plump head.
constexpr float kBigMatchLength = 0.95f;
constexpr float kBigMatchThickness = 0.07f;
constexpr Vec3 kBigMatchHead{0.17f, 0.21f, 0.17f};
constexpr Color kMatchWood{0.88f, 0.74f, 0.52f, 1.0f};
constexpr Color kMatchHead{0.78f, 0.10f, 0.08f, 1.0f};
// Carried lit, held up at an angle like a torch.
constexpr Vec3 kHoldTilt{0, 0, 65};
constexpr Color kFlashColor{1.0f, 0.55f, 0.15f, 0.45f};
constexpr float kFireButtonPulseScale = 1.08f;
constexpr float kSparkSize = 64.0f;

// The building block of this file: an empty child at a local position, used as a marker, a joint
// or the carrier of a component. The parent's scene creates it, so its address can be stored after
// the call returns.
SceneObject& Point(SceneObject& parent, const char* name, Vec3 at) {
  SceneObject& point = parent.GetScene().CreateObject(name, &parent);
  point.transform.SetLocalPosition(at);
  return point;
}

// A looping flame, as a stick's, a candle's, a rocket's or the big match's.
void MakeFlame(SceneObject& flame, float size, int count) {
  // Particles live 0.5 s but the cycle lasts 0.25 s, so one cycle's are still burning when the
  // next begins and the flame has no gaps.
  ParticleSystem& fire = flame.AddComponent<ParticleSystem>();
  fire.looping = true;
  fire.duration = 0.25f;
  fire.startLifetime = 0.5f;
  fire.startSize = size;
  fire.startSpeed = 1.2f;
  fire.emissionCount = count;
  fire.startColor = kFlameRoot;
  fire.useEndColor = true;
  fire.endColor = kFlameTip;
}

// Sets up a looping emitter on a new child. `every` is the cycle's duration and `life` a
// particle's lifetime; both are seconds and stand beside four more plain floats, so check the
// order when adding a call.
ParticleSystem& Looping(SceneObject& parent, const char* name, float every, float life, float size, float endSize,
                        float speed, int count, Color from, Color to) {
  SceneObject& o = parent.GetScene().CreateObject(name, &parent);
  ParticleSystem& p = o.AddComponent<ParticleSystem>();
  p.looping = true;
  p.duration = every;
  p.startLifetime = life;
  p.startSize = size;
  p.endSize = endSize;
  p.startSpeed = speed;
  p.emissionCount = count;
  p.startColor = from;
  p.useEndColor = true;
  p.endColor = to;
  return p;
}

// What a burning stick gives off beside its flame: sparks that fly and cool, smoke that rises
// and spreads.
void AddEmbersAndSmoke(SceneObject& flame) {
  // Both emitters are children of the flame, so switching the flame off or moving it takes them
  // along.
  Looping(flame, "Embers", 0.3f, 1.1f, 0.14f, 0.4f, 3.2f, 3, kEmberColor, kEmberCooled);
  Looping(flame, "Smoke", 0.35f, 1.8f, 0.5f, 2.4f, 0.9f, 2, kSmokeColor, kSmokeGone).Object().transform.SetLocalPosition(
      {0, 0.4f, 0});
}

// Returned switched on; callers whose flame has to wait switch it off themselves.
SceneObject& Flame(SceneObject& parent, const char* name, Vec3 at, float size, int count) {
  SceneObject& flame = Point(parent, name, at);
  MakeFlame(flame, size, count);
  return flame;
}

// Maps 0 to 255 channels to 0 to 1, so 255 gives 1.0 and 51 gives 0.2. The float divisor avoids
// integer division, which would leave only 0 or 1. Alpha is always opaque.
Color ColorOf(ColorTag tag) {
  const Rgb rgb = ColorTagPreviewRgb(tag);
  return {rgb.r / 255.0f, rgb.g / 255.0f, rgb.b / 255.0f, 1.0f};
}

// Puts the mesh, the dissolve, the printer and the stick manager on the root itself, with the
// markers and the flame as children. The stick lies along local x, its head at 0.5 and its end at
// -0.5.
void BuildBurnableStick(SceneObject& root, ColorTag tag) {
  const bool square = IsSquareColorTag(tag);
  MeshRenderer& mesh = root.AddComponent<MeshRenderer>(MeshKind::Cube, ColorOf(tag));
  mesh.meshName = std::string(square ? meshes::kSquareTile : meshes::kMatchStick);
  if (!square) ColourStick(mesh, ColorOf(tag));  // the burning picture keeps the laid one's look
  // Whole until lit; the front eats it from the head to the end.
  mesh.GetMaterial()->SetFloat(DissolveControl::kFill, 1.0f);
  DissolveControl& dissolve = root.AddComponent<DissolveControl>();
  // Min and max are the start and the end of the burn, not the smaller and larger number: the fill
  // goes from 1, whole, down to 0, gone.
  dissolve.minValue = 1.0f;
  dissolve.maxValue = 0.0f;
  dissolve.outerMatchStick = &root;

  SceneObject& head = Point(root, "TargetMin", {0.5f, 0, 0});
  SceneObject& end = Point(root, "TargetMax", {-0.5f, 0, 0});
  // Starts exactly on TargetMin and has one unit of local x to go to TargetMax. The flame hangs on
  // it, so fire and smoke travel with the burning edge.
  SceneObject& front = Point(root, "MovingFrame", {0.5f, 0, 0});
  SceneObject& flame = Flame(front, "BurnParticle", {0, 0.1f, 0}, 1.0f, 8);
  AddEmbersAndSmoke(flame);
  // Unlit at first. The printer and the stick manager below both get this same flame object.
  flame.SwitchOff();

  PrinterController& printer = root.AddComponent<PrinterController>();
  printer.movingFrame = &front;
  printer.printDissolveControl = &dissolve;
  printer.printTime = kStickBurnSeconds;
  printer.targetMin = &head;
  printer.targetMax = &end;
  printer.burnStick = &root;
  printer.burningParticle = &flame;
  // Flames that start tall and long-lived and die down as the stick is eaten.
  printer.particleProgress = 1.2f;
  printer.particleProgress1 = 1.3f;

  BuringStickManager& stick = root.AddComponent<BuringStickManager>();
  stick.printerControllerManager = &printer;
  stick.burnParticle = &flame;
}

// Builds a walking worker that carries a big match. The match is assembled unscaled from a body, a
// head and a fire, and handed to BurningStickCharacter together with the two points.
void BuildCharacter(SceneObject& root) {
  Scene& scene = root.GetScene();
  SceneObject& body = scene.CreateObject("Body", &root);
  body.AddComponent<MeshRenderer>(MeshKind::Capsule, kCharacterShirt).meshName = meshes::kWorker;

  Animator& animator = root.AddComponent<Animator>();
  animator.AddState(0, "Walk", 0.6f, true);
  animator.AddState(0, "HoldWalk", 0.6f, true);
  animator.AddState(0, "Idle", 2.0f, true);
  animator.AddState(0, "Drop", 0.4f, true);
  for (const char* flag : {"IsIdle", "IsPick", "IsBurn", "IsHold"}) animator.AddBool(flag);

  BurningStickCharacter& character = root.AddComponent<BurningStickCharacter>();
  // Despite the field's name it takes the walking speed here, 3.5.
  character.boosterFactor = kCharacterSpeed;
  character.burningPoint = &Point(root, "BurningPoint", {0.3f, 0.1f, 0.7f});
  character.holdPoint = &Point(root, "HoldPoint", {0.25f, 0.9f, 0.45f});
  character.holdPoint->transform.SetLocalEulerAngles(kHoldTilt);
  // The stick runs along the match's x from its end in the hand to the head.
  SceneObject& match = Point(root, "MatchStick", character.holdPoint->transform.LocalPosition());
  // The match is a sibling of the hold point: it copies that point's position once and has its own
  // rotation, so changing kHoldTilt does not turn it.
  match.transform.SetLocalEulerAngles({0, 90, -30});
  // Shifted by half its length, 0.475, so the body runs from x = 0 in the hand to 0.95. The scale
  // is put on this child and not on the match, or the head and the fire would be squashed with it.
  SceneObject& stick = Point(match, "MatchBody", {kBigMatchLength * 0.5f, 0, 0});
  stick.transform.SetLocalScale({kBigMatchLength, kBigMatchThickness, kBigMatchThickness});
  stick.AddComponent<MeshRenderer>(MeshKind::Cube, kMatchWood);
  SceneObject& head = Point(match, "MatchHead", {kBigMatchLength, 0, 0});
  head.transform.SetLocalScale(kBigMatchHead);
  head.AddComponent<MeshRenderer>(MeshKind::Sphere, kMatchHead);
  // At x = 1.0, just past the head's centre at 0.95.
  character.fire = &Flame(match, "Fire", {kBigMatchLength + 0.05f, 0.08f, 0}, 0.3f, 10);
  // The fire and the match have separate switches, so the match can be shown while still unlit.
  character.fire->SwitchOff();
  match.SwitchOff();
  character.matchStick = &match;
}

// A rocket's flight as a path: its points, and its burst at the top once it gets there.
ObjectTemplate FlightTemplate(const LevelPath& flight) {
  // The flight is captured by value because the function runs later, each time a path is made,
  // when the caller's reference may be gone. An empty flight leaves `top` at the root and the
  // length at 0, so the burst sits on the root with no delay.
  return {"RocketPath", [flight](SceneObject& root) {
            float length = 0;
            Vec3 last{};
            SceneObject* top = &root;
            for (std::size_t i = 0; i < flight.size(); ++i) {
              const Vec3 at{flight[i].x, flight[i].y, flight[i].z};
              // The first point has no predecessor; without the test the distance from the origin
              // would be added to the flight.
              if (i > 0) length += Distance(at, last);
              last = at;
              top = &Point(root, "Point", at);
            }
            // Under the last point, so the path's own children are its points only.
            SceneObject& burst = Point(*top, "Burst", {});
            ParticleSystem& sparks = burst.AddComponent<ParticleSystem>();
            sparks.duration = 0.4f;
            sparks.startLifetime = 1.2f;
            sparks.startSize = 0.5f;
            sparks.startSpeed = 6.0f;
            sparks.emissionCount = 24;
            sparks.startColor = Color{1.0f, 0.85f, 0.3f, 1.0f};
            // The sound sits on the burst object, so showing the burst is also what sets off its
            // sound.
            burst.AddComponent<FinaleSoundOnShow>().sound = FinaleSound::RocketBurst;
            burst.SwitchOff();
            ActiveParticleAfterSomeTime& delayed = root.AddComponent<ActiveParticleAfterSomeTime>();
            delayed.particleObject = &burst;
            // The flight time along straight segments: points at heights 0, 9 and 18 give length
            // 18 and, at speed 9, a delay of 2 s. The rockets' followers use the same constant,
            // which keeps the burst in step with the arrival.
            delayed.delay = length / kRocketSpeed;
          }};
}

// Prepares one template per colour tag, stored in tag order, so the tag's number is the index into
// placingSticks. The manager goes on `burnable`, unlike the candles' and rockets' managers, which
// go on the root.
void BuildSticks(SceneObject& burnable, const std::vector<SceneObject*>& pieces, FieldsScript& field) {
  BurningManager& burning = burnable.AddComponent<BurningManager>();
  burning.matchSticks = pieces;
  burning.placingSticks.reserve(kColorTagCount);
  for (int tag = 0; tag < kColorTagCount; ++tag) burning.placingSticks.push_back(MakeBurnableStickTemplate(tag));
  field.burningManager = &burning;
}

// Two components share the pieces: one holds the lighting order, the other the flame template for
// all candles. Without candle data in the level the delay keeps its default and the order stays
// empty.
void BuildCandles(const LevelTemplate& level, SceneObject& root, const std::vector<SceneObject*>& pieces,
                  FieldsScript& field) {
  CandleBurningManager& candles = root.AddComponent<CandleBurningManager>();
  if (level.candles) {
    candles.delay = level.candles->delay;
    for (int slot : level.candles->lightingOrder) {
      // Slots outside the picture are dropped and the rest keep their order: with three pieces,
      // {2, 5, -1, 0} becomes pieces 2 and 0. A repeated slot is entered twice.
      if (slot >= 0 && static_cast<std::size_t>(slot) < pieces.size()) candles.totalCandlesFire.push_back(pieces[static_cast<std::size_t>(slot)]);
    }
  }
  CandleFireParticleManager& flames = root.AddComponent<CandleFireParticleManager>();
  flames.fireObject = pieces;
  flames.flame = {"CandleFlame", [](SceneObject& flame) {
                    // Relative to whatever the flame is made under, so it burns 0.8 above the
                    // candle's origin.
                    flame.transform.SetLocalPosition({0, 0.8f, 0});
                    MakeFlame(flame, 0.3f, 5);
                  }};
  field.candleBurningManager = &candles;
}

// A bomb beside the picture: its fuse burns down while the rockets go, then it blows; the blast
// ball shows from nothing and fades again ("_Fill" 1 is whole here, so the body's rest value,
// below 0, hides it).
BombController& BuildBomb(const LevelTemplate& level, SceneObject& root) {
  // The controller is added before the parts because their starting fills are read from its
  // fields. It then receives their materials and changes the look through them, without touching
  // the meshes.
  Scene& scene = root.GetScene();
  SceneObject& bomb = Point(root, "Bomb", {level.centerPoint.x, 0, level.centerPoint.z});
  BombController& controller = bomb.AddComponent<BombController>();
  // Makes one mesh under the bomb, sets its starting fill and returns its material. The pointer
  // refers to the renderer's material, so it depends on that part staying alive.
  const auto part = [&](const char* name, MeshKind kind, Vec3 at, Vec3 scale, Color color, float fill) {
    SceneObject& object = Point(bomb, name, at);
    object.transform.SetLocalScale(scale);
    Material* material = object.AddComponent<MeshRenderer>(kind, color).GetMaterial();
    material->SetFloat(BombController::kFill, fill);
    return material;
  };
  controller.mainMat = part("BlastBall", MeshKind::Sphere, {0, 2.0f, 0}, {6, 6, 6}, Color{1.0f, 0.6f, 0.15f, 0.8f},
                            controller.dissolveStartingValue);
  controller.plateMat = part("BlastRing", MeshKind::Cylinder, {0, 0.05f, 0}, {8, 0.05f, 8}, Color{1.0f, 0.8f, 0.3f, 0.7f},
                             controller.dissolveStartingValue);
  controller.fuseMat = part("Fuse", MeshKind::Cylinder, {0, 0.5f, 0}, {0.08f, 0.5f, 0.08f}, Color{0.9f, 0.85f, 0.7f, 1},
                            controller.fuseStartingValue);
  SceneObject& blast = scene.CreateObject("Explosion", &bomb);
  // At the same height as the blast ball, so the sparks fly from its centre.
  blast.transform.SetLocalPosition({0, 2.0f, 0});
  ParticleSystem& explosion = blast.AddComponent<ParticleSystem>();
  // Must not play by itself: the bomb is switched on while its fuse still has to burn, and the
  // particles would otherwise go off with it.
  explosion.playOnSwitchOn = false;
  explosion.duration = 0.5f;
  explosion.startLifetime = 1.5f;
  explosion.startSize = 1.0f;
  explosion.startSpeed = 10.0f;
  explosion.emissionCount = 40;
  explosion.startColor = kFlameColor;
  controller.explosionPS = &explosion;
  controller.waitTime = 1.0f;
  bomb.SwitchOff();
  return controller;
}

// The picture's pieces are themselves the rockets. Each gets a follower and a flame here, while
// the flights come from the level as templates and may differ in number from the pieces.
void BuildRockets(const LevelTemplate& level, SceneObject& root, const std::vector<SceneObject*>& pieces,
                  FieldsScript& field) {
  RocketManager& rockets = root.AddComponent<RocketManager>();
  rockets.bomb = &BuildBomb(level, root);
  rockets.pathsParent = &root.GetScene().CreateObject("RocketPaths", &root);
  // A level without rocket data keeps the default delay and has no paths.
  if (level.rockets) {
    rockets.fireDelay = level.rockets->fireDelay;
    for (const LevelPath& flight : level.rockets->pathTemplates) rockets.paths.push_back(FlightTemplate(flight));
  }
  for (SceneObject* rocket : pieces) {
    rocket->tag = "FireRocket";
    PathFollower& follower = rocket->AddComponent<PathFollower>();
    follower.speed = kRocketSpeed;
    // The rocket vanishes at the end of its path, where the burst takes its place.
    follower.switchOffAtEnd = true;
    // Disabled so that the rocket stays in the picture until it is launched.
    follower.SetEnabled(false);
    rockets.rocketPaths.push_back(&follower);
    SceneObject& flame = Flame(*rocket, "LaunchFlame", {0, -0.1f, 0}, 0.4f, 8);
    flame.SwitchOff();
    // Pushed in the same pass as the follower, so index i means the same rocket in rocketPaths and
    // rocketFireParticle.
    rockets.rocketFireParticle.push_back(&flame);
  }
  field.rocketBurningManager = &rockets;
}

}  // namespace

// The number is cast without a range test, so callers must pass 0 to kColorTagCount - 1, as
// BuildSticks does. The lambda keeps only the tag, and the mesh is built when a copy is made.
ObjectTemplate MakeBurnableStickTemplate(int colorTag) {
  const auto tag = static_cast<ColorTag>(colorTag);
  // Named by its colour alone: short enough to stay inside each copy's name without allocating.
  return {std::string(ColorTagName(tag)), [tag](SceneObject& root) { BuildBurnableStick(root, tag); }};
}

ObjectTemplate MakeBurningCharacterTemplate() { return {"BurningCharacter", &BuildCharacter}; }

// The fire's warm flicker on the ground round the picture.
void BuildGlow(const LevelTemplate& level, SceneObject& root) {
  SceneObject& glow = Point(root, "FireGlow", {level.centerPoint.x, 1.5f, level.centerPoint.z});
  Light& light = glow.AddComponent<Light>();
  light.kind = LightKind::Point;
  light.color = kGlowColor;
  // Dark at first: the light is there from the start, but it gives nothing until its intensity is
  // raised.
  light.intensity = 0.0f;
  light.range = 14.0f;
  glow.AddComponent<FireFlicker>();
}

// Expects the pieces to be placed already, since the managers take them as they are. Exactly one
// of the field's three managers is set, by the level's state.
void BuildLevelFinale(const LevelTemplate& level, SceneObject& root, SceneObject& burnable,
                      const std::vector<SceneObject*>& burnPieces, FieldsScript& field) {
  switch (level.currentLevelStateLevel) {
    case CurrentLevelState::MatchSticksState: BuildSticks(burnable, burnPieces, field); break;
    case CurrentLevelState::Candle: BuildCandles(level, root, burnPieces, field); break;
    case CurrentLevelState::RocketState: BuildRockets(level, root, burnPieces, field); break;
    // Returns instead of breaking, so a level in another state gets neither a manager nor the
    // glow.
    default: return;
  }
  BuildGlow(level, root);
}

// Each part of the GUI is optional: a missing panel or button drops its own effect and the rest is
// still built.
void BuildFinale(Scene& scene, GamePlayGui& gui) {
  SpawnBuringCharater& spawner = scene.CreateObject("SpawnBurningCharacter").AddComponent<SpawnBuringCharater>();
  spawner.spawnCharacter = MakeBurningCharacterTemplate();
  // Off the left of every picture, where the levels' walks in begin.
  SceneObject& spawnPoint = scene.CreateObject("SpawnPosition");
  spawnPoint.transform.SetLocalPosition(kCharacterSpawnPoint);
  spawner.SpawnPosition = &spawnPoint;

  // The picture catching fire warms the screen for a moment as the next-level panel comes.
  if (gui.nextLevelPanel) {
    SceneObject& flash = scene.CreateObject("fireFlash", gui.nextLevelPanel);
    flash.AddComponent<RectLayout>().Stretch();
    Image& glow = flash.AddComponent<Image>();
    glow.color = kFlashColor;
    // The flash covers the whole panel, so it must let taps through to what lies beneath.
    glow.raycastTarget = false;
    flash.AddComponent<FadeImageWhenShown>();
    // Behind the button: children draw in order.
    if (SceneObject* button = gui.nextLevelPanel->FindChild("nextLevelButton")) {
      // Detaching first and attaching again puts the button at the end of the panel's children,
      // after the flash, so it is drawn on top.
      button->SetParent(nullptr);
      button->SetParent(gui.nextLevelPanel);
    }
  }
  // The fire button beckons.
  if (gui.fireButton) {
    ScaleUpDown& beckon = gui.fireButton->AddComponent<ScaleUpDown>();
    beckon.scaleUpVal = Vec3::One() * kFireButtonPulseScale;
    beckon.scaleDownVal = Vec3::One();
  }

  // Only the sparks and the skip button need this panel, which is why the test comes after the
  // other effects.
  if (!gui.fireAndSkipPanel) return;
  SceneObject& panel = *gui.fireAndSkipPanel;
  FireAnimation& sparks = panel.AddComponent<FireAnimation>();
  sparks.skipButton = panel.FindChild("SkipButton");
  // Shown by the fire animation a second after the panel.
  if (sparks.skipButton) sparks.skipButton->SwitchOff();
  // The sparks belong to the fire button and move with its pulse; without the button they fall
  // back to the panel.
  SceneObject* holder = gui.fireButton ? gui.fireButton : &panel;
  // Parallel to `names` below: entry i gives the field that receives the object called names[i],
  // so both must keep the same order and length.
  SceneObject** slots[] = {&sparks.spark1, &sparks.spark2, &sparks.spark3,
                           &sparks.spark1Part2, &sparks.spark2Part2, &sparks.spark3Part2};
  const char* names[] = {"spark1", "spark2", "spark3", "spark1Part2", "spark2Part2", "spark3Part2"};
  for (int i = 0; i < 6; ++i) {
    SceneObject& spark = scene.CreateObject(names[i], holder);
    RectLayout& rect = spark.AddComponent<RectLayout>(Vec2{kSparkSize, kSparkSize});
    // All six share one anchor and start on top of each other; spreading them is left to the
    // animation.
    rect.SetAnchors({0.5f, 1.0f});
    Image& image = spark.AddComponent<Image>();
    image.sprite = "spark";
    image.color = Color{1.0f, 1.0f, 1.0f, 0.4f};
    image.raycastTarget = false;
    spark.SwitchOff();
    *slots[i] = &spark;
  }
}

}  // namespace kindling
