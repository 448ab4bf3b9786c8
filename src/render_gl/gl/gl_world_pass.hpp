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

// Draws one camera's view of the scenes: meshes from their components, then particles.
class GlWorldPass {
 public:
  static constexpr std::size_t kMaxParticles = 4096;

  bool Init();
  void Draw(SceneManager& scenes, const Camera& camera, Vec2 screenSize);

 private:
  struct GpuMesh {
    GLuint vertices = 0, indices = 0;
    GLsizei count = 0;
  };
  // In the order of MeshLibrary::Names(), as the draw list counts them.
  struct NamedModel {
    std::vector<GpuMesh> parts;
  };

  static GpuMesh Upload(const MeshData& data);
  void SendLights(const WorldLights& lights);
  void Submit(const WorldDraw& draw);
  void BindMesh(const GpuMesh& mesh);
  void DrawParticles(SceneManager& scenes, const Camera& camera);

  GlProgram _world;
  GlProgram _particles;
  struct {
    GLint model, viewProjection, material, second, ambient, lightDirection, lightColor, spotPositionRange,
        spotDirectionCos, spotColor, pointPositionRange, pointColor, eye, rim, alpha, fill;
  } _u{};
  GLint _particleViewProjection = -1;
  std::array<GpuMesh, 7> _primitives{};
  std::vector<NamedModel> _models;
  WorldDrawList _list;
  GLuint _particleBuffer = 0;
  std::vector<ParticleSprite> _sprites;
  std::vector<float> _particleVertices;
  Mat4 _viewProjection;
  Vec3 _eye;

  // What the world program was last given in this pass: a run of renderers with the same mesh
  // and look (the pieces of a picture, its outlines) sends only what differs, as every call
  // costs on a slow phone.
  struct Sent {
    GLuint vertices = 0;
    Color material{-1, -1, -1, -1}, second{-1, -1, -1, -1};
    float rimOn = -1, rimScale = -1, fill = -1, alpha = -1;
  } _sent;
  void SetMaterial(Color c);
  void SetSecond(Color c);
  void SetRim(float on, float scale);
  void SetFill(float fill);
  void SetAlpha(float alpha);
};

}  // namespace kindling
