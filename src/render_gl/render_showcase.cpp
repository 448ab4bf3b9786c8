/*
 * Registers a demo scene that puts the renderer's shapes, lights, particles, animated workers and
 * widgets into one picture. The registered builder makes a director component first, then fills
 * the world and the screen, and both steps hand the director pointers to the objects it will move.
 * From then on its OnFrame drives the changing parts from the app clock: the walk, the footprints,
 * the burning stick, the ring and the tap counter.
 */
#include "render_gl/render_showcase.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/anim/animator.hpp"
#include "platform/app/app.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/rect_layout.hpp"
#include "platform/widgets/text.hpp"
#include "render_gl/mesh_names.hpp"

namespace kindling {
namespace {

constexpr Color kShirts[] = {{0.93f, 0.35f, 0.22f, 1}, {0.25f, 0.55f, 0.9f, 1}, {0.98f, 0.78f, 0.2f, 1}, {0.45f, 0.75f, 0.35f, 1}};

// The cube kind only fills the constructor; meshName asks for the authored shape. With a parent,
// position and angles are relative to it.
SceneObject& Mesh(Scene& scene, const char* name, std::string_view meshName, Color color, Vec3 position,
                  Vec3 euler = {}, SceneObject* parent = nullptr) {
  SceneObject& o = scene.CreateObject(name, parent);
  auto& renderer = o.AddComponent<MeshRenderer>(MeshKind::Cube, color);
  renderer.meshName = std::string(meshName);
  o.transform.SetLocalPosition(position);
  o.transform.SetLocalEulerAngles(euler);
  return o;
}

SceneObject& Worker(Scene& scene, const char* name, Color shirt, Vec3 position, float yaw, const char* state) {
  SceneObject& w = Mesh(scene, name, meshes::kWorker, shirt, position, {0, yaw, 0});
  auto& animator = w.AddComponent<Animator>();
  // The two walking states get a shorter 0.8 s cycle, the others 1.2 s.
  for (const char* s : {"Idle", "Walk", "HoldWalk", "Cheering", "Excited", "SambaDance", "GangamStyle"}) {
    animator.AddState(0, s, std::string_view(s) == "Walk" || std::string_view(s) == "HoldWalk" ? 0.8f : 1.2f);
  }
  // OnFrame watches for the end of this state on the dropper and starts it again.
  animator.AddState(0, "Drop", 0.4f, false);
  animator.Play(state);
  // A child of the worker, so the shadow follows without code of its own. The black is opaque
  // here; the blob shape itself limits how dark it is drawn.
  Mesh(scene, "Shadow", meshes::kBlobShadow, {0, 0, 0, 1}, {0, 0, 0}, {}, &w).transform.SetLocalScale({0.7f, 1, 0.7f});
  return w;
}

// Walks the first worker round the picture, leaving prints, and cycles the others.
class ShowcaseDirector : public Component {
 public:
  // Plain pointers to things the scene holds; the director owns none of them. The walker and the
  // dropper are used unchecked, so BuildWorld has to set both before the first OnFrame; the other
  // pointers may stay null and an empty `prints` is skipped.
  SceneObject* walker = nullptr;
  SceneObject* dropper = nullptr;
  std::vector<SceneObject*> prints;
  Button* pressedButton = nullptr;
  Text* counter = nullptr;
  Image* ring = nullptr;
  MeshRenderer* burning = nullptr;
  int taps = 0;

  void OnFrame() override {
    const float t = App::Current().clock.Time();
    // At 0.6 radians a second a lap takes about 10.5 s.
    const float a = t * 0.6f;
    // An ellipse round (0, 1.2), reaching 2.6 along x and 2.0 along z. It depends on the time
    // only, so a slow frame does not bend the path.
    const Vec3 at{2.6f * std::cos(a), 0, 1.2f + 2.0f * std::sin(a)};
    walker->transform.SetLocalPosition(at);
    walker->transform.SetLocalEulerAngles({0, -a * 57.2958f + 180.0f, 0});
    // A print every 0.35 s, reusing the marks in turn.
    if (t - _lastPrint > 0.35f && !prints.empty()) {
      _lastPrint = t;
      // The index runs on and wraps by the remainder, so the mark laid longest ago moves. Eight
      // marks at 0.35 s each leave a trail of about 2.8 s.
      SceneObject* mark = prints[_nextPrint++ % prints.size()];
      // Read after the increment above: the first print goes to +0.1, the next to -0.1, like left
      // and right feet.
      const float side = (_nextPrint % 2) ? 0.1f : -0.1f;
      const Vec3 right = walker->transform.Right();
      mark->transform.SetLocalPosition(at + right * side);
      mark->transform.SetLocalRotation(walker->transform.LocalRotation());
      // Marks start switched off, so one shows only once it has been given a place.
      mark->SwitchOn();
    }
    if (auto* animator = dropper->GetComponent<Animator>(); animator && animator->NormalizedTime() >= 1.0f) {
      animator->Play("Drop", 0, 0.0f);
    }
    // Repeated every frame to hold the Speed button in its pressed look without a finger on it.
    if (pressedButton) pressedButton->SetPressed(true);
    // Fills from 0 to 1 in 4 s, then drops back to 0.
    if (ring) ring->fillAmount = std::fmod(t * 0.25f, 1.0f);
    // Swings between 1, whole, and 0, gone, in about 4.8 s, starting whole at time 0.
    if (burning) burning->materials[0]->SetFloat("_Fill", 0.5f + 0.5f * std::cos(t * 1.3f));
    // The string is built only after a tap. _shownTaps starts at 0 to match the "Taps: 0" that
    // BuildScreen writes.
    if (counter && taps != _shownTaps) {
      _shownTaps = taps;
      counter->text = "Taps: " + std::to_string(taps);
    }
  }
  const char* DescribedName() const override { return "RenderShowcase"; }
  void Describe(nlohmann::json& out) const override { out["taps"] = taps; }

 private:
  float _lastPrint = 0;
  std::size_t _nextPrint = 0;
  int _shownTaps = 0;
};

// The offset counts from the anchor in the parent with y up, so widgets anchored to the top edge
// take negative y values.
SceneObject& Widget(Scene& scene, const char* name, SceneObject& parent, Vec2 anchor, Vec2 size, Vec2 offset = {}) {
  SceneObject& o = scene.CreateObject(name, &parent);
  auto& layout = o.AddComponent<RectLayout>(size);
  layout.SetAnchors(anchor);
  o.transform.SetLocalPosition({offset.x, offset.y, 0});
  return o;
}

// The named sprite gives the rounded look; without it the image keeps its default sprite, as the
// countdown ring does.
Image& Panel(SceneObject& o, Color color, bool rounded = true) {
  auto& image = o.AddComponent<Image>();
  image.color = color;
  if (rounded) image.sprite = "panel";
  return image;
}

// Text sits on a child object of its own, which lets one button carry both a title and a price.
Text& Label(Scene& scene, SceneObject& parent, const std::string& text, float size, Color color = {1, 1, 1, 1},
            TextAlignment alignment = TextAlignment::Center) {
  SceneObject& o = scene.CreateObject("Label", &parent);
  auto& label = o.AddComponent<Text>(text);
  label.fontSize = size;
  label.color = color;
  label.alignment = alignment;
  return label;
}

void BuildWorld(Scene& scene, ShowcaseDirector& director) {
  SceneObject& camera = scene.CreateObject("Main Camera");
  camera.tag = Camera::kMainTag;
  auto& cam = camera.AddComponent<Camera>();
  cam.clearColor = {0.53f, 0.75f, 0.9f, 1};
  cam.fieldOfView = 50.0f;
  // High up and behind the scene; pitched down 52 degrees, the middle of the view meets the ground
  // near z = 0.5.
  camera.transform.SetLocalPosition({0.8f, 11.5f, -8.5f});
  camera.transform.SetLocalEulerAngles({52, 0, 0});

  SceneObject& sun = scene.CreateObject("Sun");
  auto& light = sun.AddComponent<Light>();
  light.color = {1.0f, 0.95f, 0.85f, 1};
  light.intensity = 1.1f;
  sun.transform.SetLocalEulerAngles({55, -30, 0});

  SceneObject& spot = scene.CreateObject("Spot");
  auto& spotLight = spot.AddComponent<Light>();
  spotLight.kind = LightKind::Spot;
  spotLight.color = {1.0f, 0.6f, 0.25f, 1};
  spotLight.intensity = 1.2f;
  spotLight.range = 9.0f;
  spotLight.spotAngle = 40.0f;
  // Hangs 5 above the ground and points straight down, so the range of 9 reaches the floor with
  // some to spare.
  spot.transform.SetLocalPosition({-2.2f, 5.0f, 1.5f});
  spot.transform.SetLocalEulerAngles({90, 0, 0});

  SceneObject& ground = scene.CreateObject("Ground");
  ground.AddComponent<MeshRenderer>(MeshKind::Plane, Color{0.55f, 0.74f, 0.42f, 1});
  ground.transform.SetLocalScale({3, 1, 3});

  // A little house of sticks: heads in the tag colours, the last two still to come.
  const Color heads[] = {{0.85f, 0.15f, 0.12f, 1}, {0.2f, 0.45f, 0.85f, 1}, {0.95f, 0.75f, 0.1f, 1}, {0.3f, 0.7f, 0.3f, 1}};
  // A stick runs one unit from its point along +x, and a yaw of -90 turns that to +z. The first
  // two cover x from -1.5 to 0.5 end to end, and the third and fourth rise from the ends of that
  // line.
  const struct {
    Vec3 p;
    float yaw;
  } sticks[] = {{{-1.5f, 0, 0}, 0}, {{-0.5f, 0, 0}, 0},  {{-1.5f, 0, 0}, -90}, {{0.5f, 0, 0}, -90},
                {{-1.5f, 0, 1}, 0}, {{-0.5f, 0, 1}, 0},  {{-1.5f, 0, 1}, -45}, {{-0.8f, 0, 1.7f}, 45}};
  int i = 0;
  for (const auto& s : sticks) {
    // Colours repeat after four, so the fifth stick has the first one's head.
    Mesh(scene, "Stick", meshes::kMatchStick, heads[i % 4], s.p, {0, s.yaw, 0});
    ++i;
  }
  // One stick burning away and back, with its outline lit.
  SceneObject& burning = Mesh(scene, "BurningStick", meshes::kMatchStick, heads[0], {-3.4f, 0, -1.8f}, {0, 20, 0});
  burning.transform.SetLocalScale({2, 2, 2});
  director.burning = burning.GetComponent<MeshRenderer>();
  // Both rim floats are needed for the lit outline and stay fixed; `_Fill` on the same material is
  // left to OnFrame.
  director.burning->materials[0]->SetFloat("_Enablerimlight", 1);
  director.burning->materials[0]->SetFloat("_Rimlightscale", 0.8f);
  Mesh(scene, "Tile", meshes::kSquareTile, {0.95f, 0.55f, 0.2f, 1}, {-3.2f, 0, 3.6f});
  Mesh(scene, "Jigsaw", meshes::kJigsawPiece, {0.55f, 0.3f, 0.75f, 1}, {-2.0f, 0, 3.6f});
  Mesh(scene, "Nail", meshes::kNail, {0.4f, 0.4f, 0.45f, 1}, {-0.9f, 0, 3.6f});
  Mesh(scene, "Candle", meshes::kCandle, {0.95f, 0.9f, 0.8f, 1}, {0.0f, 0, 3.6f});
  Mesh(scene, "Rocket", meshes::kRocket, {0.2f, 0.6f, 0.9f, 1}, {0.9f, 0, 3.6f});

  SceneObject& box = Mesh(scene, "MatchBox", meshes::kMatchBox, {0.85f, 0.2f, 0.15f, 1}, {3.6f, 0, -1.6f}, {0, 90, 0});
  // A child of the box, so it turns with it; 0.7 along the box's own z pulls it part of the way
  // out of the open end.
  SceneObject& tray = Mesh(scene, "Tray", meshes::kBoxTray, {1, 1, 1, 1}, {0, 0, 0.7f}, {}, &box);
  for (int s = 0; s < 5; ++s) {
    // Starting at -0.5 centres a stick of length 1 across the tray. The five lie 0.12 apart, from
    // -0.25 to 0.23.
    Mesh(scene, "BoxStick", meshes::kMatchStick, heads[s % 4], {-0.5f, 0.07f, -0.25f + 0.12f * static_cast<float>(s)}, {},
         &tray);
  }

  // No position needed: OnFrame sets it each frame.
  director.walker = &Worker(scene, "Walker", kShirts[0], {}, 0, "Walk");
  SceneObject& carrier = Worker(scene, "Carrier", kShirts[1], {2.4f, 0, 0.6f}, -90, "HoldWalk");
  // A child of the carrier, held crosswise 0.62 up and 0.32 in front, since a worker faces its own
  // +z.
  Mesh(scene, "Carried", meshes::kMatchStick, heads[2], {-0.5f, 0.62f, 0.32f}, {}, &carrier);
  director.dropper = &Worker(scene, "Dropper", kShirts[2], {0.9f, 0, -0.8f}, 180, "Drop");
  Worker(scene, "Cheerer", kShirts[3], {-3.0f, 0, -0.6f}, 200, "Cheering");
  Worker(scene, "Dancer", kShirts[0], {-3.6f, 0, 1.2f}, 160, "SambaDance");
  Worker(scene, "Idler", kShirts[1], {3.0f, 0, 1.8f}, 190, "Idle");
  // The line at the box makes ten workers, the crew a busy level has.
  for (int q = 0; q < 4; ++q) {
    // The line runs along z at -0.85, -0.1, 0.65 and 1.4; q + 1 leaves the place right at z = -1.6
    // free.
    Worker(scene, "Queued", kShirts[(q + 2) % 4], {2.6f, 0, -1.6f + 0.75f * static_cast<float>(q + 1)}, 180, "Idle");
  }

  for (int p = 0; p < 8; ++p) {
    SceneObject& print = Mesh(scene, "Footprint", meshes::kFootprint, {0.25f, 0.2f, 0.12f, 1}, {});
    // Off until OnFrame lays them, or all eight would show at the origin.
    print.SwitchOff();
    director.prints.push_back(&print);
  }

  SceneObject& sparks = scene.CreateObject("Sparks");
  sparks.transform.SetLocalPosition({-0.8f, 0.3f, 1.7f});
  auto& particles = sparks.AddComponent<ParticleSystem>();
  particles.looping = true;
  // A burst every 0.4 s that lives 1.2 s keeps about three bursts in the air at once.
  particles.duration = 0.4f;
  particles.startLifetime = 1.2f;
  particles.startSize = 0.25f;
  particles.startSpeed = 2.0f;
  particles.emissionCount = 14;
  particles.startColor = {1.0f, 0.7f, 0.2f, 1};

  SceneObject& popup = scene.CreateObject("EarningPopup");
  popup.transform.SetLocalPosition({0.9f, 1.8f, -0.8f});
  // This text is not under the canvas but stands in the world, above the dropper's head.
  auto& popupText = popup.AddComponent<Text>("+12.5K");
  popupText.fontSize = 64;
  popupText.color = {1.0f, 0.95f, 0.3f, 1};
}

void BuildScreen(Scene& scene, ShowcaseDirector& director) {
  SceneObject& canvasObject = scene.CreateObject("Canvas");
  auto& canvas = canvasObject.AddComponent<Canvas>();
  canvas.scaleMode = CanvasScale::MatchWidthOrHeight;
  canvas.matchWidthOrHeight = 0.0f;

  SceneObject& money = Widget(scene, "MoneyPanel", canvasObject, {0.5f, 1.0f}, {620, 120}, {0, -110});
  Panel(money, {0.1f, 0.1f, 0.14f, 0.75f});
  Label(scene, money, "$ 1.25K", 64, {1.0f, 0.86f, 0.25f, 1});

  SceneObject& bar = Widget(scene, "LevelBar", canvasObject, {0.5f, 1.0f}, {760, 44}, {0, -220});
  Panel(bar, {0.0f, 0.0f, 0.0f, 0.45f});
  // 12 smaller than the bar both ways, which leaves an even dark rim of 6 around the fill.
  SceneObject& fill = Widget(scene, "LevelFill", bar, {0.5f, 0.5f}, {748, 32});
  Image& fillImage = Panel(fill, {0.35f, 0.85f, 0.4f, 1});
  fillImage.filled = true;
  fillImage.fillAmount = 0.62f;
  Label(scene, bar, "Level 3", 30);

  SceneObject& ringObject = Widget(scene, "Countdown", canvasObject, {1.0f, 1.0f}, {110, 110}, {-90, -110});
  Panel(ringObject, {0, 0, 0, 0.35f});
  SceneObject& ringFill = Widget(scene, "CountdownFill", ringObject, {0.5f, 0.5f}, {90, 90});
  // Kept by the director, whose OnFrame sweeps it; the panel behind stays still and shows the part
  // not yet filled.
  director.ring = &Panel(ringFill, {1.0f, 0.6f, 0.2f, 1}, false);
  director.ring->filled = true;
  director.ring->fillMethod = FillMethod::Radial360;
  director.ring->fillOrigin = 2;

  const struct {
    const char* name;
    const char* title;
    const char* price;
    float x;
  } buttons[] = {{"ProfitButton", "Profit", "$ 120", -340}, {"SpeedButton", "Speed", "$ 2.4K", 0}, {"HireButton", "Hire", "$ 9.9M", 340}};
  // Each button shows another state: the first counts taps, the second is held down by the
  // director, the third cannot be used.
  int index = 0;
  for (const auto& b : buttons) {
    SceneObject& o = Widget(scene, b.name, canvasObject, {0.5f, 0.0f}, {300, 200}, {b.x, 150});
    Panel(o, {0.98f, 0.62f, 0.18f, 1});
    auto& button = o.AddComponent<Button>();
    // Holds the director by reference, so the director has to live as long as the button can be
    // pressed; both belong to the same scene.
    if (index == 0) button.AddListener([&director] { ++director.taps; });
    if (index == 1) director.pressedButton = &button;
    if (index == 2) button.interactable = false;
    Text& title = Label(scene, o, b.title, 44, {1, 1, 1, 1}, TextAlignment::Top);
    (void)title;
    Label(scene, o, b.price, 40, {0.25f, 0.12f, 0.02f, 1}, TextAlignment::Bottom);
    ++index;
  }
  SceneObject& counterObject = Widget(scene, "TapCounter", canvasObject, {0.5f, 0.0f}, {900, 60}, {0, 300});
  director.counter = &counterObject.AddComponent<Text>("Taps: 0");
  director.counter->fontSize = 40;
  director.counter->color = {0.1f, 0.1f, 0.15f, 1};

  SceneObject& note = Widget(scene, "Note", canvasObject, {0.5f, 1.0f}, {860, 150}, {0, -340});
  Panel(note, {1, 1, 1, 0.7f});
  // Long, and with × and … outside plain ASCII, so both the fit in the panel and the glyphs for
  // such characters can be seen.
  Label(scene, note, "Renderer showcase: sticks, box, workers, prints, sparks and every widget look: 3 × 4 = 12…", 36,
        {0.15f, 0.15f, 0.2f, 1}, TextAlignment::Left);
}

}  // namespace

void RegisterRenderShowcase(SceneManager& scenes) {
  scenes.Register(kRenderShowcaseScene, [](Scene& scene) {
    // Made before the rest, because both builders write their pointers into it and the button's
    // listener refers to it.
    auto& director = scene.CreateObject("ShowcaseDirector").AddComponent<ShowcaseDirector>();
    BuildWorld(scene, director);
    BuildScreen(scene, director);
  });
}

}  // namespace kindling
