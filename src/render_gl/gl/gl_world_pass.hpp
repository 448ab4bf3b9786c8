#pragma once
#include <array>
#include <cstdint>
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
// array, as every GL call costs on a slow phone.
class GlWorldPass {
 public:
  static constexpr std::size_t kMaxParticles = 4096;
  static constexpr int kMaxBatch = 32;

  bool Init();
  void Draw(SceneManager& scenes, const Camera& camera, Vec2 screenSize);

 private:
  // `copies` copies of one mesh one after the other, each vertex marked with its copy's number.
  struct GpuMesh {
    GLuint vertices = 0, indices = 0;
    GLsizei count = 0;  // indices of one copy
    int copies = 0;
  };

  GpuMesh Upload(const MeshData& data) const;
  const GpuMesh& MeshOf(const WorldDraw& draw) const;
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
  WorldDrawList _list;
  GLuint _particleBuffer = 0;
  std::vector<ParticleSprite> _sprites;
  std::vector<float> _particleVertices;
  Mat4 _viewProjection;
  Vec3 _eye;
  GLuint _boundVertices = 0;  // in this pass
};

}  // namespace kindling
