#include "render_gl/gl/gl_world_pass.hpp"

#include "platform/render/camera.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/scene_manager.hpp"
#include "render_gl/gl/gl_shaders.hpp"
#include "render_gl/view_projection.hpp"

namespace kindling {
namespace {
constexpr GLsizei kMeshStride = sizeof(MeshVertex);
constexpr int kParticleFloats = 9;  // position, corner, colour
}  // namespace

bool GlWorldPass::Init() {
  if (!_world.Build("world", shaders::kWorldVertex, shaders::kWorldFragment, {"aPosition", "aNormal", "aColor"})) return false;
  if (!_particles.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment, {"aPosition", "aCorner", "aColor"})) {
    return false;
  }
  _u.model = _world.Uniform("uModel");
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
    NamedModel model;
    for (const ModelPart& part : data.parts) model.parts.push_back(Upload(part.mesh));
    _models.push_back(std::move(model));
    _list.AddModel(data);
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

void GlWorldPass::SendLights(const WorldLights& l) {
  glUniform3f(_u.ambient, l.ambient.x, l.ambient.y, l.ambient.z);
  glUniform3f(_u.lightDirection, l.direction.x, l.direction.y, l.direction.z);
  glUniform3f(_u.lightColor, l.color.x, l.color.y, l.color.z);
  glUniform4fv(_u.spotPositionRange, 1, l.spotPositionRange);
  glUniform4fv(_u.spotDirectionCos, 1, l.spotDirectionCos);
  glUniform3fv(_u.spotColor, 1, l.spotColor);
  glUniform4fv(_u.pointPositionRange, 1, l.pointPositionRange);
  glUniform3fv(_u.pointColor, 1, l.pointColor);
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

void GlWorldPass::BindMesh(const GpuMesh& mesh) {
  if (mesh.vertices == _sent.vertices) return;
  _sent.vertices = mesh.vertices;
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kMeshStride, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kMeshStride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kMeshStride, reinterpret_cast<const void*>(offsetof(MeshVertex, r)));
}

void GlWorldPass::Submit(const WorldDraw& draw) {
  const WorldLook& look = draw.look;
  SetMaterial(look.material);
  SetSecond(look.second);
  SetRim(look.rimOn, look.rimScale);
  SetFill(look.fill);
  SetAlpha(look.alpha);
  // The parts of a model that is not a character share one matrix: sent once for them all.
  glUniformMatrix4fv(_u.model, 1, GL_FALSE, draw.matrix.m);
  auto drawMesh = [this](const GpuMesh& mesh) {
    if (mesh.count == 0) return;
    BindMesh(mesh);
    glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_SHORT, nullptr);
  };
  if (draw.model < 0) {
    drawMesh(_primitives[static_cast<std::size_t>(draw.primitive)]);
    return;
  }
  const NamedModel& model = _models[static_cast<std::size_t>(draw.model)];
  if (draw.part >= 0) {
    drawMesh(model.parts[static_cast<std::size_t>(draw.part)]);
    return;
  }
  for (const GpuMesh& part : model.parts) drawMesh(part);
}

void GlWorldPass::Draw(SceneManager& scenes, const Camera& camera, Vec2 screenSize) {
  _eye = camera.Eye();
  _viewProjection = ViewProjection(camera, screenSize);
  _list.Build(scenes, camera);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  _world.Use();
  _sent = {};  // another pass, a camera or a restored context may have changed any of it
  glUniformMatrix4fv(_u.viewProjection, 1, GL_FALSE, _viewProjection.m);
  glUniform3f(_u.eye, _eye.x, _eye.y, _eye.z);
  SendLights(_list.Lights());
  for (GLuint slot = 0; slot < 3; ++slot) glEnableVertexAttribArray(slot);

  for (const WorldDraw& draw : _list.Solid()) Submit(draw);
  if (!_list.Transparent().empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const WorldDraw& draw : _list.Transparent()) Submit(draw);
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
    scene.ForEachActiveOf<ParticleSystem>([&](const ParticleSystem& system) {
      if (!camera.DrawsLayer(system.Object().layer)) return;
      const std::size_t room = kMaxParticles - _particleVertices.size() / (6 * kParticleFloats);
      if (room == 0) return;
      const auto seed = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&system) >> 4);
      CollectParticles(system, system.GetTransform().Position(), seed, room, _sprites);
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
