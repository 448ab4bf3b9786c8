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

void Place(WorldDraws& into, const WorldDraw& draw, const Mat4& matrix, WorldInstance instance) {
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) instance.rows[row][column] = matrix.m[column * 4 + row];
  }
  into.draws.push_back(draw);
  into.instances.push_back(instance);
}
}  // namespace

void WorldDrawList::AddModel(const ModelData& data) {
  Model model{data.animated, data.transparent, {}};
  for (const ModelPart& part : data.parts) model.parts.push_back(part.part);
  _models.push_back(std::move(model));
}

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
  const int model = found != names.end() && found - names.begin() < static_cast<std::ptrdiff_t>(_models.size())
                        ? static_cast<int>(found - names.begin())
                        : -1;
  if (model < 0 && std::find(_reportedNames.begin(), _reportedNames.end(), name) == _reportedNames.end()) {
    _reportedNames.push_back(name);
    Log::Warning("renderer: no mesh named \"" + name + "\"; drawing its primitive instead");
  }
  _lastName = name;
  _lastModel = model;
  return model;
}

void WorldDrawList::AddRenderer(const MeshRenderer& renderer) {
  const int modelIndex = renderer.meshName.empty() ? -1 : FindModel(renderer.meshName);
  const Model* model = modelIndex >= 0 ? &_models[static_cast<std::size_t>(modelIndex)] : nullptr;
  const Material* material = renderer.GetMaterial(0);
  const Color c = material ? material->color : Color{};
  const bool transparent = c.a < 0.999f || (model && model->transparent);

  WorldInstance look;
  look.material = c;
  if (const Material* second = renderer.GetMaterial(1)) {
    look.second = {second->color.r, second->color.g, second->color.b, 1.0f};
  } else {
    look.second = {0, 0, 0, -1.0f};
  }
  look.rim = material ? material->GetFloat("_Enablerimlight") * material->GetFloat("_Rimlightscale", 1.0f) : 0.0f;
  // Without "_Fill" the mesh is whole.
  look.fill = material && material->HasFloat("_Fill") ? material->GetFloat("_Fill") : 2.0f;
  // Plain shadows and prints darken what they lie on whatever their colour's alpha says.
  look.alpha = transparent ? std::min(c.a, model && model->transparent ? 0.35f : 1.0f) : 1.0f;

  WorldDraws& into = transparent ? _transparent : _solid;
  const Mat4 world = WorldMatrix(renderer.GetTransform());
  if (!model) {
    Place(into, {-1, 0, renderer.mesh}, world, look);
    return;
  }
  if (!model->animated) {
    for (std::size_t part = 0; part < model->parts.size(); ++part) {
      Place(into, {modelIndex, static_cast<int>(part), renderer.mesh}, world, look);
    }
    return;
  }
  const Animator* animator = FindAnimator(renderer.Object());
  const CharacterPose pose = animator ? CharacterPose::Evaluate(animator->CurrentState(0), animator->NormalizedTime(0))
                                      : CharacterPose::Evaluate("Idle", 0.0f);
  for (std::size_t part = 0; part < model->parts.size(); ++part) {
    Place(into, {modelIndex, static_cast<int>(part), renderer.mesh}, world * pose.PartMatrix(model->parts[part]), look);
  }
}

std::size_t WorldDrawList::Build(SceneManager& scenes, const Camera& camera) {
  for (WorldDraws* draws : {&_solid, &_transparent}) {
    draws->draws.clear();
    draws->instances.clear();
  }
  FindLights(scenes);
  scenes.ForEachScene([&](Scene& scene) {
    scene.ForEachActiveOf<MeshRenderer>([&](const MeshRenderer& renderer) {
      if (renderer.IsVisible() && camera.DrawsLayer(renderer.Object().layer)) AddRenderer(renderer);
    });
  });
  return _solid.Size() + _transparent.Size();
}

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
    l.color = Vec3{c.r, c.g, c.b} * (directional->intensity * 0.75f);
    // The sky tints the shadows with the sun's colour.
    l.ambient = Vec3{0.35f + 0.15f * c.r, 0.35f + 0.15f * c.g, 0.38f + 0.15f * c.b};
  }
  auto set = [](float* out, std::initializer_list<float> values) { std::copy(values.begin(), values.end(), out); };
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
