#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/vec.hpp"
#include "render_gl/gl/gl_api.hpp"
#include "render_gl/gl/gl_program.hpp"
#include "render_gl/mat4.hpp"
#include "render_gl/mesh_library.hpp"
#include "render_gl/particle_burst.hpp"

namespace kindling {

class Camera;
class MeshRenderer;
class SceneManager;
class SceneObject;

// Draws one camera's view of the scenes: meshes from their components, then particles.
class GlWorldPass {
 public:
  static constexpr std::size_t kMaxParticles = 4096;

  bool Init();
  void Draw(SceneManager& scenes, const Camera& camera, Vec2 screenSize);

  // World matrix of an object through its parents.
  static Mat4 WorldMatrix(const SceneObject& object);

 private:
  struct GpuMesh {
    GLuint vertices = 0, indices = 0;
    GLsizei count = 0;
  };
  struct GpuPart {
    CharacterPart part;
    GpuMesh mesh;
  };
  struct NamedModel {
    std::string name;
    std::vector<GpuPart> parts;
    bool animated = false;
    bool transparent = false;
  };

  static GpuMesh Upload(const MeshData& data);
  void FindLights(SceneManager& scenes);
  void DrawRenderer(const MeshRenderer& renderer, const Mat4& world, bool transparentPass);
  void DrawMesh(const GpuMesh& mesh, const Mat4& model);
  void DrawParticles(SceneManager& scenes, const Camera& camera);
  const NamedModel* FindModel(const std::string& name);

  GlProgram _world;
  GlProgram _particles;
  struct {
    GLint model, normalMatrix, viewProjection, material, second, ambient, lightDirection, lightColor, spotPositionRange,
        spotDirectionCos, spotColor, pointPositionRange, pointColor, eye, rim, alpha, fill;
  } _u{};
  GLint _particleViewProjection = -1;
  std::array<GpuMesh, 7> _primitives{};
  std::vector<NamedModel> _models;
  std::vector<std::string> _reportedNames;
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
