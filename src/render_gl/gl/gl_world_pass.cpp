/*
 * Draws one camera's view in two steps: batched meshes, then camera-facing particles. Init
 * compiles both programs and packs the meshes into shared buffers, repeating each mesh with a copy
 * number on its vertices; it has to succeed before the first Draw. Draw has the camera's list
 * rebuilt, sends the view and lights if they changed, then turns runs of equal meshes into single
 * GL calls. The cached uniforms and the bound pack are shared state that mirrors GL, so a uniform
 * or buffer set elsewhere in the pass has to keep them in step.
 */
#include "render_gl/gl/gl_world_pass.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/render/camera.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/scene_manager.hpp"
#include "render_gl/gl/gl_shaders.hpp"
#include "render_gl/view_projection.hpp"

namespace kindling {
namespace {
// A vertex of a world mesh and the number of its copy.
constexpr GLsizei kMeshStride = sizeof(MeshVertex) + sizeof(float);
// Eleven: the ten floats of MeshVertex and the copy number, just what Add pushes for one vertex. A
// new field in MeshVertex has to be pushed there too, or the data no longer fits the stride.
constexpr int kMeshFloats = kMeshStride / sizeof(float);
constexpr int kParticleFloats = 9;  // position, corner, colour
constexpr int kInstanceVectors = sizeof(WorldInstance) / (4 * sizeof(float));

// Bit for bit, as GL would hold them: plain floats without padding.
template <class T>
bool Same(const T& a, const T& b) {
  // Zero and minus zero count as different here, which costs one needless upload; a NaN equals
  // itself, so it is not sent again each frame.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

bool GlWorldPass::Init() {
  // As many copies a draw as the vertex shader's uniforms hold: six vectors each, beside the
  // view's four and some room for the compiler.
  GLint vectors = 128;  // the least any GLES2 device has
  glGetIntegerv(GL_MAX_VERTEX_UNIFORM_VECTORS, &vectors);
  // With 128 vectors this gives (128 - 16) / 6 = 18 copies; with 256 it would give 40, which the
  // clamp cuts to kMaxBatch.
  _batch = std::clamp((vectors - 16) / kInstanceVectors, 1, kMaxBatch);
  // The count goes in front of the vertex source, so it has to be settled before Build. Add limits
  // its copies by the same number, which keeps a run within the uniform array.
  const std::string batch = "#define BATCH " + std::to_string(_batch) + "\n";
  // BindMesh fills slots 0 to 3 in the order of these names.
  if (!_world.Build("world", (batch + shaders::kWorldVertex).c_str(), shaders::kWorldFragment,
                    {"aPosition", "aNormal", "aColor", "aInstance"})) {
    return false;
  }
  if (!_particles.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment, {"aPosition", "aCorner", "aColor"})) {
    return false;
  }
  _u.viewProjection = _world.Uniform("uViewProjection");
  _u.instances = _world.Uniform("uInstances");
  _u.ambient = _world.Uniform("uAmbient");
  _u.lightDirection = _world.Uniform("uLightDirection");
  _u.lightColor = _world.Uniform("uLightColor");
  _u.spotPositionRange = _world.Uniform("uSpotPositionRange");
  _u.spotDirectionCos = _world.Uniform("uSpotDirectionCos");
  _u.spotColor = _world.Uniform("uSpotColor");
  _u.pointPositionRange = _world.Uniform("uPointPositionRange");
  _u.pointColor = _world.Uniform("uPointColor");
  _u.eye = _world.Uniform("uEye");
  _particleViewProjection = _particles.Uniform("uViewProjection");

  // Add looks at packs.back(), so there has to be one pack from the start.
  std::vector<Pack> packs(1);
  // Kind 0 is passed over: its entry keeps the default mesh with no indices, which DrawAll skips.
  for (int k = 1; k < static_cast<int>(_primitives.size()); ++k) {
    _primitives[static_cast<std::size_t>(k)] = Add(MeshLibrary::BuildPrimitive(static_cast<MeshKind>(k)), packs);
  }
  // The parts and _emptyList grow in the same order, so a draw's model number from the list finds
  // its meshes in _models. A name without parts still takes its place.
  for (std::string_view name : MeshLibrary::Names()) {
    ModelData data = MeshLibrary::BuildNamed(name);
    std::vector<GpuMesh>& parts = _models.emplace_back();
    for (const ModelPart& part : data.parts) parts.push_back(Add(part.mesh, packs));
    _emptyList.AddModel(data);
  }
  // Uploaded only once all meshes are in, as a pack may still grow until then. The CPU side goes
  // away when Init returns.
  for (const Pack& pack : packs) {
    PackBuffers& buffers = _packs.emplace_back();
    glGenBuffers(1, &buffers.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pack.vertices.size() * sizeof(float)), pack.vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &buffers.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(pack.indices.size() * sizeof(std::uint16_t)),
                 pack.indices.data(), GL_STATIC_DRAW);
  }
  // Sized once for the most particles, six vertices each: 4096 * 6 * 9 floats, or 884736 bytes.
  // DrawParticles refills the front of it and never makes it larger.
  glGenBuffers(1, &_particleBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxParticles * 6 * kParticleFloats * sizeof(float)), nullptr,
               GL_DYNAMIC_DRAW);
  _sprites.reserve(kMaxParticles);
  _particleVertices.reserve(kMaxParticles * 6 * kParticleFloats);
  return true;
}

GlWorldPass::GpuMesh GlWorldPass::Add(const MeshData& data, std::vector<Pack>& packs) const {
  GpuMesh mesh;
  if (data.Empty()) return mesh;
  // 16-bit indices reach 65536 vertices.
  constexpr std::size_t kPackVertices = 65536;
  const std::size_t vertexCount = data.vertices.size();
  // A mesh of 3000 vertices gets at most 65536 / 3000 = 21 copies; a small one gets the full
  // _batch. Large meshes thus trade batch length for fitting in one pack.
  mesh.copies = static_cast<int>(std::clamp<std::size_t>(kPackVertices / vertexCount, 1, static_cast<std::size_t>(_batch)));
  const std::size_t added = vertexCount * static_cast<std::size_t>(mesh.copies);
  // All copies of a mesh stay in one pack, since a draw binds just one. Only the last pack is
  // tried; room left in earlier ones stays unused.
  if (packs.back().vertices.size() / kMeshFloats + added > kPackVertices) packs.emplace_back();
  Pack& pack = packs.back();
  // Taken before the vertices go in, as the new indices count from here.
  const std::size_t base = pack.vertices.size() / kMeshFloats;
  mesh.pack = static_cast<int>(packs.size() - 1);
  mesh.firstIndex = pack.indices.size();
  mesh.count = static_cast<GLsizei>(data.indices.size());
  for (int copy = 0; copy < mesh.copies; ++copy) {
    for (const MeshVertex& v : data.vertices) {
      pack.vertices.insert(pack.vertices.end(), {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z,
                                                 v.r, v.g, v.b, v.materialMix, static_cast<float>(copy)});
    }
    // With base 100, 24 vertices, copy 2 and index 5 this gives 100 + 5 + 48 = 153. The check on
    // the pack size keeps the sum within 16 bits.
    for (std::uint16_t i : data.indices) pack.indices.push_back(static_cast<std::uint16_t>(base + i + copy * vertexCount));
  }
  return mesh;
}

// Cameras are told apart by address alone and the stored pointer is never followed, so one that is
// gone does no harm here. The reference holds until the next list is added, as that may move the
// vector.
WorldDrawList& GlWorldPass::ListOf(const Camera& camera) {
  for (auto& [seen, list] : _lists) {
    if (seen == &camera) return list;
  }
  // A camera that goes and another that comes take over its list; what differs is rebuilt.
  constexpr std::size_t kMaxLists = 8;
  // From the ninth camera on, newcomers share the last slot and the first seven keep theirs.
  if (_lists.size() == kMaxLists) {
    _lists.back().first = &camera;
    return _lists.back().second;
  }
  return _lists.emplace_back(&camera, _emptyList).second;
}

void GlWorldPass::SendView() {
  // glUniform calls write to the program in use, so Draw calls _world.Use() first. Until `valid`
  // is set nothing counts as sent, and Draw sets it only after both the view and the lights have
  // gone out.
  if (_sent.valid && Same(_sent.viewProjection, _viewProjection) && Same(_sent.eye, _eye)) return;
  glUniformMatrix4fv(_u.viewProjection, 1, GL_FALSE, _viewProjection.m);
  glUniform3f(_u.eye, _eye.x, _eye.y, _eye.z);
  _sent.viewProjection = _viewProjection;
  _sent.eye = _eye;
}

void GlWorldPass::SendLights(const WorldLights& l) {
  // The lights are compared and sent as one block: a change in one value sends them all.
  if (_sent.valid && Same(_sent.lights, l)) return;
  glUniform3f(_u.ambient, l.ambient.x, l.ambient.y, l.ambient.z);
  glUniform3f(_u.lightDirection, l.direction.x, l.direction.y, l.direction.z);
  glUniform3f(_u.lightColor, l.color.x, l.color.y, l.color.z);
  glUniform4fv(_u.spotPositionRange, 1, l.spotPositionRange);
  glUniform4fv(_u.spotDirectionCos, 1, l.spotDirectionCos);
  glUniform3fv(_u.spotColor, 1, l.spotColor);
  glUniform4fv(_u.pointPositionRange, 1, l.pointPositionRange);
  glUniform3fv(_u.pointColor, 1, l.pointColor);
  _sent.lights = l;
}

const GlWorldPass::GpuMesh& GlWorldPass::MeshOf(const WorldDraw& draw) const {
  // A negative model number marks a primitive; otherwise model and part pick the mesh.
  if (draw.model < 0) return _primitives[static_cast<std::size_t>(draw.primitive)];
  return _models[static_cast<std::size_t>(draw.model)][static_cast<std::size_t>(draw.part)];
}

void GlWorldPass::BindMesh(const GpuMesh& mesh) {
  // The attribute pointers are offsets into the whole pack, so another mesh of the same pack needs
  // no new setup.
  if (mesh.pack == _boundPack) return;
  _boundPack = mesh.pack;
  const PackBuffers& buffers = _packs[static_cast<std::size_t>(mesh.pack)];
  // Bound before the pointers are set, because glVertexAttribPointer records the buffer bound at
  // that moment.
  glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kMeshStride, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kMeshStride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  // Four floats from r on: the colour and, right behind it, materialMix.
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kMeshStride, reinterpret_cast<const void*>(offsetof(MeshVertex, r)));
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, kMeshStride, reinterpret_cast<const void*>(sizeof(MeshVertex)));
}

void GlWorldPass::DrawAll(const WorldDraws& draws) {
  const std::size_t count = draws.Size();
  for (std::size_t first = 0; first < count;) {
    const GpuMesh& mesh = MeshOf(draws.draws[first]);
    // Only neighbours in the list join a run, so the list's order is kept. Forty draws of a mesh
    // with 18 copies become runs of 18, 18 and 4.
    std::size_t end = first + 1;
    while (end < count && end - first < static_cast<std::size_t>(mesh.copies) && draws.draws[end].SameMesh(draws.draws[first])) ++end;
    if (mesh.count > 0) {
      const auto run = static_cast<GLsizei>(end - first);
      BindMesh(mesh);
      // Instances lie next to each other in draw order, so one call fills the slots from 0 on, and
      // the vertices of copy k carry the number k.
      glUniform4fv(_u.instances, run * kInstanceVectors, &draws.instances[first].rows[0][0]);
      // The copies' indices follow one another, so count * run draws just the first `run` copies.
      glDrawElements(GL_TRIANGLES, mesh.count * run, GL_UNSIGNED_SHORT,
                     reinterpret_cast<const void*>(mesh.firstIndex * sizeof(std::uint16_t)));
    }
    first = end;
  }
}

void GlWorldPass::Draw(SceneManager& scenes, const Camera& camera, Vec2 screenSize) {
  _eye = camera.Eye();
  _viewProjection = ViewProjection(camera, screenSize);
  WorldDrawList& list = ListOf(camera);
  list.Build(scenes, camera);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  _world.Use();
  _boundPack = -1;  // another pass, a camera or a restored context may have bound another
  SendView();
  SendLights(list.Lights());
  _sent.valid = true;
  for (GLuint slot = 0; slot < 4; ++slot) glEnableVertexAttribArray(slot);

  DrawAll(list.Solid());
  // Blended meshes are still tested against the depth of the solid ones but write none, so they
  // cannot hide each other or the particles.
  if (list.Transparent().Size() > 0) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawAll(list.Transparent());
  }
  glDisableVertexAttribArray(3);  // the particles have no copy numbers
  DrawParticles(scenes, camera);
  // Depth writes have to come back on: glClear obeys the mask, and with it off the next depth
  // clear would do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  for (GLuint slot = 0; slot < 3; ++slot) glDisableVertexAttribArray(slot);
}

void GlWorldPass::DrawParticles(SceneManager& scenes, const Camera& camera) {
  _particleVertices.clear();
  // Corners are laid out along the camera's own right and up, so the squares face the view.
  const Vec3 right = camera.GetTransform().Right();
  const Vec3 up = camera.GetTransform().Up();
  scenes.ForEachScene([&](Scene& scene) {
    scene.ForEachActiveOf<ParticleSystem>([&](const ParticleSystem& system) {
      if (!camera.DrawsLayer(system.Object().layer)) return;
      // Six vertices of nine floats make a sprite: 5400 floats are 100 sprites and leave room for
      // 3996. This bound keeps the upload below within the buffer made in Init.
      const std::size_t room = kMaxParticles - _particleVertices.size() / (6 * kParticleFloats);
      if (room == 0) return;
      // The address gives each living system its own pattern, steady from frame to frame while the
      // object stays in place. The shift drops low bits that alignment tends to leave at zero.
      const auto seed = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&system) >> 4);
      CollectParticles(system, system.GetTransform().Position(), seed, room, _sprites);
      for (const ParticleSprite& s : _sprites) {
        const float h = s.size * 0.5f;
        const Vec3 corners[4] = {s.position - right * h - up * h, s.position + right * h - up * h,
                                 s.position + right * h + up * h, s.position - right * h + up * h};
        static constexpr float kCorner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        // Two triangles share the diagonal from corner 0 to corner 2; the corners are written out
        // because this draw has no index buffer.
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
  // Uniforms belong to their program, so this view is remembered apart from the world program's.
  if (!_particleViewSent || !Same(_particleView, _viewProjection)) {
    glUniformMatrix4fv(_particleViewProjection, 1, GL_FALSE, _viewProjection.m);
    _particleView = _viewProjection;
    _particleViewSent = true;
  }
  // Set again here, as Draw turns blending on only when there are transparent meshes.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_particleVertices.size() * sizeof(float)), _particleVertices.data());
  constexpr GLsizei stride = kParticleFloats * sizeof(float);
  // Slots 0 to 2 are still enabled from the mesh draws; their pointers now go to the particle
  // buffer, at byte offsets 0, 12 and 20 of a 36-byte vertex.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_particleVertices.size() / kParticleFloats));
}

}  // namespace kindling
