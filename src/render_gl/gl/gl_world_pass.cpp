#include "render_gl/gl/gl_world_pass.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/anim/animator.hpp"
#include "platform/log/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/scene_manager.hpp"
#include "render_gl/gl/gl_shaders.hpp"
#include "render_gl/view_projection.hpp"

namespace kindling {
namespace {
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
constexpr GLsizei kMeshStride = sizeof(MeshVertex);
constexpr int kParticleFloats = 9;  // position, corner, colour

// The animator that moves a character: on its object or the nearest parent.
const Animator* FindAnimator(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (const auto* animator = o->GetComponent<Animator>(); animator && animator->IsActive()) return animator;
  }
  return nullptr;
}

bool IsTransparent(const MeshRenderer& renderer) {
  const Material* m = renderer.GetMaterial(0);
  return m && m->color.a < 0.999f;
}
}  // namespace

bool GlWorldPass::Init() {
  if (!_world.Build("world", shaders::kWorldVertex, shaders::kWorldFragment, {"aPosition", "aNormal", "aColor"})) return false;
  if (!_particles.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment, {"aPosition", "aCorner", "aColor"})) {
    return false;
  }
  _u.model = _world.Uniform("uModel");
  _u.normalMatrix = _world.Uniform("uNormalMatrix");
  _u.viewProjection = _world.Uniform("uViewProjection");
  _u.material = _world.Uniform("uMaterial");
  _u.second = _world.Uniform("uSecond");
  _u.ambient = _world.Uniform("uAmbient");
  _u.lightDirection = _world.Uniform("uLightDirection");
  _u.lightColor = _world.Uniform("uLightColor");
  _u.spotPositionRange = _world.Uniform("uSpotPositionRange");
  _u.spotDirectionCos = _world.Uniform("uSpotDirectionCos");
  _u.spotColor = _world.Uniform("uSpotColor");
  _u.pointPositionRange = _world.Uniform("uPointPositionRange");
  _u.pointColor = _world.Uniform("uPointColor");
  _u.eye = _world.Uniform("uEye");
  _u.rim = _world.Uniform("uRim");
  _u.alpha = _world.Uniform("uAlpha");
  _u.fill = _world.Uniform("uFill");
  _particleViewProjection = _particles.Uniform("uViewProjection");

  for (int k = 1; k < static_cast<int>(_primitives.size()); ++k) {
    _primitives[static_cast<std::size_t>(k)] = Upload(MeshLibrary::BuildPrimitive(static_cast<MeshKind>(k)));
  }
  for (std::string_view name : MeshLibrary::Names()) {
    ModelData data = MeshLibrary::BuildNamed(name);
    NamedModel model{std::string(name), {}, data.animated, data.transparent};
    for (const ModelPart& part : data.parts) model.parts.push_back({part.part, Upload(part.mesh)});
    _models.push_back(std::move(model));
  }
  glGenBuffers(1, &_particleBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxParticles * 6 * kParticleFloats * sizeof(float)), nullptr,
               GL_DYNAMIC_DRAW);
  _sprites.reserve(kMaxParticles);
  _particleVertices.reserve(kMaxParticles * 6 * kParticleFloats);
  return true;
}

GlWorldPass::GpuMesh GlWorldPass::Upload(const MeshData& data) {
  GpuMesh mesh;
  if (data.Empty()) return mesh;
  glGenBuffers(1, &mesh.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &mesh.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  mesh.count = static_cast<GLsizei>(data.indices.size());
  return mesh;
}

Mat4 GlWorldPass::WorldMatrix(const SceneObject& object) {
  const Transform& t = object.transform;
  const Mat4 local = Mat4::Trs(t.localPosition, t.localRotation, t.localScale);
  return object.Parent() ? WorldMatrix(*object.Parent()) * local : local;
}

const GlWorldPass::NamedModel* GlWorldPass::FindModel(const std::string& name) {
  for (const NamedModel& m : _models) {
    if (m.name == name) return &m;
  }
  if (std::find(_reportedNames.begin(), _reportedNames.end(), name) == _reportedNames.end()) {
    _reportedNames.push_back(name);
    Log::Warning("renderer: no mesh named \"" + name + "\"; drawing its primitive instead");
  }
  return nullptr;
}

void GlWorldPass::FindLights(SceneManager& scenes) {
  const Light* directional = nullptr;
  const Light* spot = nullptr;
  const Light* point = nullptr;
  scenes.ForEachScene([&](Scene& scene) {
    scene.ForEachActive([&](Component& c) {
      const auto* light = dynamic_cast<const Light*>(&c);
      if (!light || !light->IsLit()) return;
      if (light->kind == LightKind::Directional && !directional) directional = light;
      if (light->kind == LightKind::Spot && !spot) spot = light;
      if (light->kind == LightKind::Point && !point) point = light;
    });
  });
  // Without a sun the scene is still readable: a soft light from above and in front.
  Vec3 direction = Vec3{0.3f, -1.0f, 0.5f}.Normalized();
  Vec3 color{0.6f, 0.6f, 0.6f};
  Vec3 ambient{0.45f, 0.45f, 0.5f};
  if (directional) {
    direction = directional->GetTransform().Forward().Normalized();
    const Color c = directional->color;
    const float i = directional->intensity;
    color = Vec3{c.r, c.g, c.b} * (i * 0.75f);
    // The sky tints the shadows with the sun's colour.
    ambient = Vec3{0.35f + 0.15f * c.r, 0.35f + 0.15f * c.g, 0.38f + 0.15f * c.b};
  }
  glUniform3f(_u.ambient, ambient.x, ambient.y, ambient.z);
  glUniform3f(_u.lightDirection, direction.x, direction.y, direction.z);
  glUniform3f(_u.lightColor, color.x, color.y, color.z);
  if (spot) {
    const Vec3 p = spot->GetTransform().Position();
    const Vec3 d = spot->GetTransform().Forward().Normalized();
    const Color c = spot->color;
    glUniform4f(_u.spotPositionRange, p.x, p.y, p.z, std::max(spot->range, 0.001f));
    glUniform4f(_u.spotDirectionCos, d.x, d.y, d.z, std::cos(spot->spotAngle * 0.5f * kDegrees));
    glUniform3f(_u.spotColor, c.r * spot->intensity, c.g * spot->intensity, c.b * spot->intensity);
  } else {
    glUniform4f(_u.spotPositionRange, 0, 0, 0, 1);
    glUniform4f(_u.spotDirectionCos, 0, -1, 0, 2.0f);
    glUniform3f(_u.spotColor, 0, 0, 0);
  }
  if (point) {
    const Vec3 p = point->GetTransform().Position();
    const Color c = point->color;
    glUniform4f(_u.pointPositionRange, p.x, p.y, p.z, std::max(point->range, 0.001f));
    glUniform3f(_u.pointColor, c.r * point->intensity, c.g * point->intensity, c.b * point->intensity);
  } else {
    glUniform4f(_u.pointPositionRange, 0, 0, 0, 1);
    glUniform3f(_u.pointColor, 0, 0, 0);
  }
}

void GlWorldPass::SetMaterial(Color c) {
  if (c == _sent.material) return;
  _sent.material = c;
  glUniform4f(_u.material, c.r, c.g, c.b, c.a);
}

void GlWorldPass::SetSecond(Color c) {
  if (c == _sent.second) return;
  _sent.second = c;
  glUniform4f(_u.second, c.r, c.g, c.b, c.a);
}

void GlWorldPass::SetRim(float on, float scale) {
  if (on == _sent.rimOn && scale == _sent.rimScale) return;
  _sent.rimOn = on;
  _sent.rimScale = scale;
  glUniform2f(_u.rim, on, scale);
}

void GlWorldPass::SetFill(float fill) {
  if (fill == _sent.fill) return;
  _sent.fill = fill;
  glUniform1f(_u.fill, fill);
}

void GlWorldPass::SetAlpha(float alpha) {
  if (alpha == _sent.alpha) return;
  _sent.alpha = alpha;
  glUniform1f(_u.alpha, alpha);
}

void GlWorldPass::DrawMesh(const GpuMesh& mesh, const Mat4& model) {
  if (mesh.count == 0) return;
  float normal[9];
  model.NormalMatrix(normal);
  glUniformMatrix4fv(_u.model, 1, GL_FALSE, model.m);
  glUniformMatrix3fv(_u.normalMatrix, 1, GL_FALSE, normal);
  if (mesh.vertices != _sent.vertices) {
    _sent.vertices = mesh.vertices;
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kMeshStride, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kMeshStride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kMeshStride, reinterpret_cast<const void*>(offsetof(MeshVertex, r)));
  }
  glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_SHORT, nullptr);
}

void GlWorldPass::DrawRenderer(const MeshRenderer& renderer, const Mat4& world, bool transparentPass) {
  const NamedModel* model = renderer.meshName.empty() ? nullptr : FindModel(renderer.meshName);
  const bool transparent = IsTransparent(renderer) || (model && model->transparent);
  if (transparent != transparentPass) return;
  const Material* material = renderer.GetMaterial(0);
  const Color c = material ? material->color : Color{};
  SetMaterial(c);
  if (const Material* second = renderer.GetMaterial(1)) {
    SetSecond({second->color.r, second->color.g, second->color.b, 1.0f});
  } else {
    SetSecond({0, 0, 0, -1.0f});
  }
  SetRim(material ? material->GetFloat("_Enablerimlight") : 0.0f, material ? material->GetFloat("_Rimlightscale", 1.0f) : 0.0f);
  // Without "_Fill" the mesh is whole.
  SetFill(material && material->HasFloat("_Fill") ? material->GetFloat("_Fill") : 2.0f);
  // Plain shadows and prints darken what they lie on whatever their colour's alpha says.
  SetAlpha(transparent ? std::min(c.a, model && model->transparent ? 0.35f : 1.0f) : 1.0f);

  if (!model) {
    DrawMesh(_primitives[static_cast<std::size_t>(renderer.mesh)], world);
    return;
  }
  if (!model->animated) {
    for (const GpuPart& part : model->parts) DrawMesh(part.mesh, world);
    return;
  }
  const Animator* animator = FindAnimator(renderer.Object());
  const CharacterPose pose = animator ? CharacterPose::Evaluate(animator->CurrentState(0), animator->NormalizedTime(0))
                                      : CharacterPose::Evaluate("Idle", 0.0f);
  for (const GpuPart& part : model->parts) DrawMesh(part.mesh, world * pose.PartMatrix(part.part));
}

void GlWorldPass::Draw(SceneManager& scenes, const Camera& camera, Vec2 screenSize) {
  _eye = camera.Eye();
  _viewProjection = ViewProjection(camera, screenSize);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  _world.Use();
  _sent = {};  // another pass, a camera or a restored context may have changed any of it
  glUniformMatrix4fv(_u.viewProjection, 1, GL_FALSE, _viewProjection.m);
  glUniform3f(_u.eye, _eye.x, _eye.y, _eye.z);
  FindLights(scenes);
  for (GLuint slot = 0; slot < 3; ++slot) glEnableVertexAttribArray(slot);

  for (bool transparentPass : {false, true}) {
    if (transparentPass) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    scenes.ForEachScene([&](Scene& scene) {
      scene.ForEachActive([&](Component& c) {
        const auto* renderer = dynamic_cast<const MeshRenderer*>(&c);
        if (!renderer || !renderer->IsVisible() || !camera.DrawsLayer(renderer->Object().layer)) return;
        DrawRenderer(*renderer, WorldMatrix(renderer->Object()), transparentPass);
      });
    });
  }
  DrawParticles(scenes, camera);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  for (GLuint slot = 0; slot < 3; ++slot) glDisableVertexAttribArray(slot);
}

void GlWorldPass::DrawParticles(SceneManager& scenes, const Camera& camera) {
  _particleVertices.clear();
  const Vec3 right = camera.GetTransform().Right();
  const Vec3 up = camera.GetTransform().Up();
  scenes.ForEachScene([&](Scene& scene) {
    scene.ForEachActive([&](Component& c) {
      const auto* system = dynamic_cast<const ParticleSystem*>(&c);
      if (!system || !camera.DrawsLayer(system->Object().layer)) return;
      const std::size_t room = kMaxParticles - _particleVertices.size() / (6 * kParticleFloats);
      if (room == 0) return;
      const auto seed = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(system) >> 4);
      CollectParticles(*system, system->GetTransform().Position(), seed, room, _sprites);
      for (const ParticleSprite& s : _sprites) {
        const float h = s.size * 0.5f;
        const Vec3 corners[4] = {s.position - right * h - up * h, s.position + right * h - up * h,
                                 s.position + right * h + up * h, s.position - right * h + up * h};
        static constexpr float kCorner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int index : {0, 1, 2, 0, 2, 3}) {
          const Vec3& p = corners[index];
          _particleVertices.insert(_particleVertices.end(), {p.x, p.y, p.z, kCorner[index][0], kCorner[index][1], s.color.r,
                                                             s.color.g, s.color.b, s.color.a});
        }
      }
    });
  });
  if (_particleVertices.empty()) return;
  _particles.Use();
  glUniformMatrix4fv(_particleViewProjection, 1, GL_FALSE, _viewProjection.m);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_particleVertices.size() * sizeof(float)), _particleVertices.data());
  constexpr GLsizei stride = kParticleFloats * sizeof(float);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_particleVertices.size() / kParticleFloats));
}

}  // namespace kindling
