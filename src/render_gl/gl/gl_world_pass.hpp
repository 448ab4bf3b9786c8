#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/math/vec.hpp"
#include "render_gl/gl/gl_api.hpp"
#include "render_gl/gl/gl_program.hpp"
#include "render_gl/mat4.hpp"
#include "render_gl/mesh_library.hpp"
#include "render_gl/particle_burst.hpp"
#include "render_gl/world_draw_list.hpp"

namespace kindling {

class Camera;
class SceneManager;

// Draws one camera's view of the scenes: meshes from their components, then particles. A run
// of draws of one mesh (the pieces of a picture, their outlines) is one GL draw of up to
// `_batch` copies of the mesh, each copy placed and coloured by its own slot in a uniform
// array, as every GL call costs on a slow phone. Each camera keeps its own draw list, and the
// view and the lights go to GL only when they differ from what the program holds.
class GlWorldPass {
 public:
  static constexpr std::size_t kMaxParticles = 4096;
  static constexpr int kMaxBatch = 32;

  bool Init();
  void Draw(SceneManager& scenes, const Camera& camera, Vec2 screenSize);

 private:
  // `copies` copies of one mesh one after the other in one of the shared buffers, each vertex
  // marked with its copy's number.
  struct GpuMesh {
    int pack = -1;          // -1: nothing to draw
    std::size_t firstIndex = 0;  // in the pack
    GLsizei count = 0;      // indices of one copy
    int copies = 0;
  };
  // Meshes side by side in buffers of up to 65536 vertices (16-bit indices), so draws of
  // different meshes from one buffer set the attributes once.
  struct Pack {
    std::vector<float> vertices;
    std::vector<std::uint16_t> indices;
  };
  struct PackBuffers {
    GLuint vertices = 0, indices = 0;
  };

  GpuMesh Add(const MeshData& data, std::vector<Pack>& packs) const;
  const GpuMesh& MeshOf(const WorldDraw& draw) const;
  WorldDrawList& ListOf(const Camera& camera);
  void SendView();
  void SendLights(const WorldLights& lights);
  void DrawAll(const WorldDraws& draws);
  void BindMesh(const GpuMesh& mesh);
  void DrawParticles(SceneManager& scenes, const Camera& camera);

  GlProgram _world;
  GlProgram _particles;
  struct {
    GLint viewProjection, instances, ambient, lightDirection, lightColor, spotPositionRange, spotDirectionCos, spotColor,
        pointPositionRange, pointColor, eye;
  } _u{};
  GLint _particleViewProjection = -1;
  int _batch = 1;
  std::array<GpuMesh, 7> _primitives{};
  std::vector<std::vector<GpuMesh>> _models;  // parts, in the order of MeshLibrary::Names()
  WorldDrawList _emptyList;  // the models only: each camera's list starts as a copy
  std::vector<std::pair<const Camera*, WorldDrawList>> _lists;
  // What the world program's uniforms hold now.
  struct {
    bool valid = false;
    Mat4 viewProjection;
    Vec3 eye;
    WorldLights lights;
  } _sent;
  bool _particleViewSent = false;
  Mat4 _particleView;
  GLuint _particleBuffer = 0;
  std::vector<ParticleSprite> _sprites;
  std::vector<float> _particleVertices;
  Mat4 _viewProjection;
  Vec3 _eye;
  std::vector<PackBuffers> _packs;
  int _boundPack = -1;  // in this pass
};

}  // namespace kindling
