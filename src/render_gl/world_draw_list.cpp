/*
 * Keeps two flat draw lists, solid and transparent, in step with the scenes' visible renderers,
 * along with the lights. Build takes a snapshot of each renderer and compares it with the one kept
 * at the same place in the walk: unchanged ones cost nothing more, changed ones are rewritten in
 * their slots. Where the sequence itself differs, the lists are cut at that point and the rest of
 * the walk appends. This rests on slots being handed out in walk order.
 */
#include "render_gl/world_draw_list.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/anim/animator.hpp"
#include "platform/log/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/scene/scene_manager.hpp"
#include "render_gl/mesh_library.hpp"

namespace kindling {
namespace {
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// The animator that moves a character: on its object or the nearest parent.
const Animator* FindAnimator(const SceneObject& object) {
  // An inactive animator is passed over and the climb goes on.
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (const auto* animator = o->GetComponent<Animator>(); animator && animator->IsActive()) return animator;
  }
  return nullptr;
}

Mat4 WorldMatrix(const Transform& transform) {
  Vec3 columns[4];
  transform.WorldColumns(columns);
  Mat4 m;
  for (int c = 0; c < 4; ++c) {
    m.m[c * 4 + 0] = columns[c].x;
    m.m[c * 4 + 1] = columns[c].y;
    m.m[c * 4 + 2] = columns[c].z;
  }
  return m;
}

// Slot `at` of the list, or a new one when `at` is its end.
void Place(WorldDraws& into, std::size_t at, const WorldDraw& draw, const Mat4& matrix, WorldInstance instance) {
  // Turns the column-major matrix into three rows, dropping the last: the x translation in m[12]
  // lands in rows[0][3].
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) instance.rows[row][column] = matrix.m[column * 4 + row];
  }
  // `at` may be at most the list's size. Draws and instances grow together, so one index serves
  // both.
  if (at == into.draws.size()) {
    into.draws.push_back(draw);
    into.instances.push_back(instance);
    return;
  }
  into.draws[at] = draw;
  into.instances[at] = instance;
}

bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

void WorldDrawList::AddModel(const ModelData& data) {
  Model model{data.animated, data.transparent, {}};
  for (const ModelPart& part : data.parts) model.parts.push_back(part.part);
  _models.push_back(std::move(model));
}

// Models are added in the order of Names(), because FindModel uses a name's position there as the
// index into `_models`.
WorldDrawList WorldDrawList::OfLibrary() {
  WorldDrawList list;
  for (std::string_view name : MeshLibrary::Names()) list.AddModel(MeshLibrary::BuildNamed(name));
  return list;
}

int WorldDrawList::FindModel(const std::string& name) {
  // Runs of renderers share a shape (a picture's pieces, their outlines).
  if (name == _lastName) return _lastModel;
  const auto& names = MeshLibrary::Names();
  const auto found = std::find(names.begin(), names.end(), name);
  // A list filled by hand through AddModel may hold fewer models than there are names; a position
  // past its end counts as not found, -1.
  const int model = found != names.end() && found - names.begin() < static_cast<std::ptrdiff_t>(_models.size())
                        ? static_cast<int>(found - names.begin())
                        : -1;
  // Snapshots ask for names on each Build, so a missing one is logged only the first time.
  if (model < 0 && std::find(_reportedNames.begin(), _reportedNames.end(), name) == _reportedNames.end()) {
    _reportedNames.push_back(name);
    Log::Warning("renderer: no mesh named \"" + name + "\"; drawing its primitive instead");
  }
  _lastName = name;
  _lastModel = model;
  return model;
}

// Copies what a draw depends on, for comparison at the next Build. Colours are kept by value, as a
// material can change colour while its pointer stays the same.
WorldDrawList::Kept WorldDrawList::Snapshot(const MeshRenderer& renderer) {
  Kept k;
  k.renderer = &renderer;
  k.stamp = renderer.GetTransform().WorldStamp();
  k.first = renderer.GetMaterial(0);
  k.second = renderer.GetMaterial(1);
  if (k.first) {
    k.firstColor = k.first->color;
    // The version stands for the float values Write reads by name, so they need not be copied.
    k.firstFloats = k.first->FloatsVersion();
  }
  if (k.second) k.secondColor = k.second->color;
  k.model = renderer.meshName.empty() ? -1 : FindModel(renderer.meshName);
  k.primitive = renderer.mesh;
  const Color c = k.first ? k.firstColor : Color{};
  // Settled here, before any slot is given out, as it decides which list the renderer goes to.
  k.transparent = c.a < 0.999f || (k.model >= 0 && _models[static_cast<std::size_t>(k.model)].transparent);
  return k;
}

bool WorldDrawList::Animated(const Kept& kept) const {
  return kept.model >= 0 && _models[static_cast<std::size_t>(kept.model)].animated;
}

// Needs `kept.at` set: slots below the list's end are overwritten, those at the end appended. A
// model takes one slot per part, in a row from `at`; a renderer without a model takes one, with
// model -1 and its primitive.
void WorldDrawList::Write(const MeshRenderer& renderer, const Kept& kept) {
  ++_remade;
  const Model* model = kept.model >= 0 ? &_models[static_cast<std::size_t>(kept.model)] : nullptr;
  const Material* material = kept.first;
  const Color c = material ? kept.firstColor : Color{};

  WorldInstance look;
  look.material = c;
  // The fourth value is a flag, not an alpha: 1 with a second material, -1 without.
  if (kept.second) {
    look.second = {kept.secondColor.r, kept.secondColor.g, kept.secondColor.b, 1.0f};
  } else {
    look.second = {0, 0, 0, -1.0f};
  }
  // The first float works as a switch: at 0 the rim is 0 whatever the scale; at 1 with a scale of
  // 0.4 it is 0.4.
  look.rim = material ? material->GetFloat("_Enablerimlight") * material->GetFloat("_Rimlightscale", 1.0f) : 0.0f;
  // Without "_Fill" the mesh is whole.
  look.fill = material && material->HasFloat("_Fill") ? material->GetFloat("_Fill") : 2.0f;
  // Plain shadows and prints darken what they lie on whatever their colour's alpha says.
  look.alpha = kept.transparent ? std::min(c.a, model && model->transparent ? 0.35f : 1.0f) : 1.0f;

  WorldDraws& into = kept.transparent ? _transparent : _solid;
  const Mat4 world = WorldMatrix(renderer.GetTransform());
  if (!model) {
    Place(into, kept.at, {-1, 0, kept.primitive}, world, look);
    return;
  }
  if (!model->animated) {
    for (std::size_t part = 0; part < model->parts.size(); ++part) {
      Place(into, kept.at + part, {kept.model, static_cast<int>(part), kept.primitive}, world, look);
    }
    return;
  }
  const Animator* animator = FindAnimator(renderer.Object());
  // A character without an active animator stands in the first moment of "Idle".
  const CharacterPose pose = animator ? CharacterPose::Evaluate(animator->CurrentState(0), animator->NormalizedTime(0))
                                      : CharacterPose::Evaluate("Idle", 0.0f);
  for (std::size_t part = 0; part < model->parts.size(); ++part) {
    Place(into, kept.at + part, {kept.model, static_cast<int>(part), kept.primitive},
          world * pose.PartMatrix(model->parts[part]), look);
  }
}

// Drops the kept renderers from `index` on, with their slots. With a solid A in slot 0, a
// transparent B in slot 0 of its own list and a solid C in slot 1, cutting from B leaves one solid
// draw and no transparent one. A list with no renderer past the cut keeps its full size.
void WorldDrawList::CutFrom(std::size_t index) {
  if (index >= _kept.size()) return;
  // The first solid and the first transparent renderer from `index` on mark where to cut.
  std::size_t solidEnd = _solid.Size(), transparentEnd = _transparent.Size();
  bool solidFound = false, transparentFound = false;
  for (std::size_t i = index; i < _kept.size() && !(solidFound && transparentFound); ++i) {
    bool& found = _kept[i].transparent ? transparentFound : solidFound;
    if (found) continue;
    found = true;
    (_kept[i].transparent ? transparentEnd : solidEnd) = _kept[i].at;
  }
  _kept.resize(index);
  _solid.draws.resize(solidEnd);
  _solid.instances.resize(solidEnd);
  _transparent.draws.resize(transparentEnd);
  _transparent.instances.resize(transparentEnd);
}

// Returns the number of draws in both lists; `_remade` counts the renderers written on the way.
std::size_t WorldDrawList::Build(SceneManager& scenes, const Camera& camera) {
  _remade = 0;
  FindLights(scenes);
  std::size_t next = 0;  // the kept renderer the walk should meet next
  scenes.ForEachScene([&](Scene& scene) {
    scene.ForEachActiveOf<MeshRenderer>([&](const MeshRenderer& renderer) {
      // Skipped renderers take no place in the sequence, so hiding one makes the next differ, and
      // the lists are cut and remade from there.
      if (!renderer.IsVisible() || !camera.DrawsLayer(renderer.Object().layer)) return;
      Kept now = Snapshot(renderer);
      if (next < _kept.size()) {
        Kept& was = _kept[next];
        // With the same renderer, model and list, the draws fill exactly the slots they had, so
        // they can be overwritten in place.
        const bool sameSlots = was.renderer == now.renderer && was.model == now.model &&
                               was.transparent == now.transparent && was.primitive == now.primitive;
        if (sameSlots) {
          now.at = was.at;
          const bool same = was.stamp == now.stamp && was.first == now.first && was.second == now.second &&
                            SameColor(was.firstColor, now.firstColor) && SameColor(was.secondColor, now.secondColor) &&
                            was.firstFloats == now.firstFloats;
          // The animator's state and time are not in the snapshot, so animated models are written
          // at each Build.
          if (!same || Animated(now)) Write(renderer, now);
          was = now;
          ++next;
          return;
        }
        // Leaves `next` at the end of `_kept`, so the remaining renderers are all appended below.
        CutFrom(next);
      }
      now.at = static_cast<std::uint32_t>((now.transparent ? _transparent : _solid).Size());
      Write(renderer, now);
      _kept.push_back(now);
      ++next;
    });
  });
  // Removes renderers left over when the walk met fewer than last time.
  CutFrom(next);
  return _solid.Size() + _transparent.Size();
}

// The first lit light of each kind in walk order wins; further ones are ignored.
void WorldDrawList::FindLights(SceneManager& scenes) {
  const Light* directional = nullptr;
  const Light* spot = nullptr;
  const Light* point = nullptr;
  scenes.ForEachScene([&](Scene& scene) {
    scene.ForEachActiveOf<Light>([&](const Light& light) {
      if (!light.IsLit()) return;
      if (light.kind == LightKind::Directional && !directional) directional = &light;
      if (light.kind == LightKind::Spot && !spot) spot = &light;
      if (light.kind == LightKind::Point && !point) point = &light;
    });
  });
  WorldLights& l = _lights;
  // Without a sun the scene is still readable: a soft light from above and in front.
  l.direction = Vec3{0.3f, -1.0f, 0.5f}.Normalized();
  l.color = {0.6f, 0.6f, 0.6f};
  l.ambient = {0.45f, 0.45f, 0.5f};
  if (directional) {
    l.direction = directional->GetTransform().Forward().Normalized();
    const Color c = directional->color;
    // White light of intensity 1 comes out as 0.75 a channel.
    l.color = Vec3{c.r, c.g, c.b} * (directional->intensity * 0.75f);
    // The sky tints the shadows with the sun's colour.
    l.ambient = Vec3{0.35f + 0.15f * c.r, 0.35f + 0.15f * c.g, 0.38f + 0.15f * c.b};
  }
  auto set = [](float* out, std::initializer_list<float> values) { std::copy(values.begin(), values.end(), out); };
  // The range is kept above zero, and the cone is stored as the cosine of half its angle: 60
  // degrees gives cos 30, about 0.87. Without a spot the colour is black and the limit 2, which no
  // cosine reaches.
  if (spot) {
    const Vec3 p = spot->GetTransform().Position();
    const Vec3 d = spot->GetTransform().Forward().Normalized();
    const Color c = spot->color;
    set(l.spotPositionRange, {p.x, p.y, p.z, std::max(spot->range, 0.001f)});
    set(l.spotDirectionCos, {d.x, d.y, d.z, std::cos(spot->spotAngle * 0.5f * kDegrees)});
    set(l.spotColor, {c.r * spot->intensity, c.g * spot->intensity, c.b * spot->intensity});
  } else {
    set(l.spotPositionRange, {0, 0, 0, 1});
    set(l.spotDirectionCos, {0, -1, 0, 2.0f});
    set(l.spotColor, {0, 0, 0});
  }
  // Without a point light its colour is black, while the range stays at 1 rather than 0.
  if (point) {
    const Vec3 p = point->GetTransform().Position();
    const Color c = point->color;
    set(l.pointPositionRange, {p.x, p.y, p.z, std::max(point->range, 0.001f)});
    set(l.pointColor, {c.r * point->intensity, c.g * point->intensity, c.b * point->intensity});
  } else {
    set(l.pointPositionRange, {0, 0, 0, 1});
    set(l.pointColor, {0, 0, 0});
  }
}

}  // namespace kindling
