#pragma once
#include <string_view>
#include <vector>

#include "platform/math/vec.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "render_gl/character_pose.hpp"
#include "render_gl/mat4.hpp"

namespace kindling {

class Camera;
class SceneManager;
struct ModelData;

// What a mesh is drawn with besides its shape and matrix.
struct WorldLook {
  Color material;
  Color second;  // alpha -1: no second material
  float rimOn = 0, rimScale = 0;
  float fill = 2.0f;  // 2: whole
  float alpha = 1.0f;
};

// One mesh to draw: a library model's part (or all its parts) or a primitive.
struct WorldDraw {
  int model = -1;  // index in MeshLibrary::Names(); -1 draws `primitive`
  int part = -1;   // index in the model's parts; -1 draws them all with the same matrix
  MeshKind primitive = MeshKind::None;
  Mat4 matrix;
  WorldLook look;
};

// The lights the world is drawn under, ready for the shader.
struct WorldLights {
  Vec3 ambient, direction, color;
  float spotPositionRange[4], spotDirectionCos[4], spotColor[3];
  float pointPositionRange[4], pointColor[3];
};

// One camera's view of the scenes as draws, without GL: the solid meshes in scene order, then
// the transparent ones, and the lights. Made afresh every frame into kept lists, so a steady
// frame does not allocate; each renderer's world matrix comes from its transform's kept world
// values and its model is found by name only when the name differs from the last one's.
class WorldDrawList {
 public:
  struct Model {
    bool animated = false;
    bool transparent = false;
    std::vector<CharacterPart> parts;
  };
  // The models in the order of MeshLibrary::Names(), as `ModelData` describes them.
  void AddModel(const ModelData& data);

  // Returns the number of draws.
  std::size_t Build(SceneManager& scenes, const Camera& camera);

  const std::vector<WorldDraw>& Solid() const { return _solid; }
  const std::vector<WorldDraw>& Transparent() const { return _transparent; }
  const WorldLights& Lights() const { return _lights; }

  // Every model of the library, for a list made without a GL pass.
  static WorldDrawList OfLibrary();

 private:
  int FindModel(const std::string& name);
  void AddRenderer(const MeshRenderer& renderer);
  void FindLights(SceneManager& scenes);

  std::vector<Model> _models;
  std::vector<WorldDraw> _solid;
  std::vector<WorldDraw> _transparent;
  WorldLights _lights{};
  std::string _lastName;
  int _lastModel = -1;
  std::vector<std::string> _reportedNames;
};

}  // namespace kindling
