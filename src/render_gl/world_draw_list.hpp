#pragma once
#include <cstdint>
#include <string>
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

// One mesh to draw: a part of a library model, or a primitive.
struct WorldDraw {
  int model = -1;  // index in MeshLibrary::Names(); -1 draws `primitive`
  int part = 0;    // index in the model's parts
  MeshKind primitive = MeshKind::None;

  bool SameMesh(const WorldDraw& o) const { return model == o.model && part == o.part && (model >= 0 || primitive == o.primitive); }
};

// What the world shader needs of one draw, in the order it reads them: the first three rows of
// the model matrix, the material colour, the second material's (alpha -1: none), then the rim
// light's strength, the share left by a dissolve ("_Fill"; 2 whole) and the alpha.
struct WorldInstance {
  float rows[3][4];
  Color material;
  Color second;
  float rim = 0, fill = 2.0f, alpha = 1.0f, unused = 0;
};
static_assert(sizeof(WorldInstance) == 24 * sizeof(float), "the shader reads six vec4 a draw");

// Draws in order with their instances side by side, so a run of draws goes to GL as one array.
struct WorldDraws {
  std::vector<WorldDraw> draws;
  std::vector<WorldInstance> instances;
  std::size_t Size() const { return draws.size(); }
};

// The lights the world is drawn under, ready for the shader.
struct WorldLights {
  Vec3 ambient, direction, color;
  float spotPositionRange[4], spotDirectionCos[4], spotColor[3];
  float pointPositionRange[4], pointColor[3];
};

// One camera's view of the scenes as draws, without GL: the solid meshes in scene order, then
// the transparent ones, and the lights. Kept from frame to frame: a renderer whose transform
// (by its world stamp), materials and shape are as they were keeps its draws untouched, one
// that changed in place has its slots rewritten, and the lists are cut and built again from
// the first renderer that came, went or changed shape. Characters are posed afresh each
// frame. A steady frame does not allocate.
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

  const WorldDraws& Solid() const { return _solid; }
  const WorldDraws& Transparent() const { return _transparent; }
  const WorldLights& Lights() const { return _lights; }
  // Renderers whose draws were made or rewritten by the last Build (the rest were kept).
  std::size_t Remade() const { return _remade; }

  // Every model of the library, for a list made without a GL pass.
  static WorldDrawList OfLibrary();

 private:
  // What one renderer's draws were made from, and where they are.
  struct Kept {
    const MeshRenderer* renderer = nullptr;
    std::uint64_t stamp = 0;
    const Material* first = nullptr;
    const Material* second = nullptr;
    Color firstColor, secondColor;
    std::uint64_t firstFloats = 0;
    int model = -1;
    MeshKind primitive = MeshKind::None;
    bool transparent = false;
    std::uint32_t at = 0;  // first slot in its list
  };

  int FindModel(const std::string& name);
  Kept Snapshot(const MeshRenderer& renderer);
  bool Animated(const Kept& kept) const;
  // Writes the renderer's draws from slot `kept.at` of its list, adding slots past the end.
  void Write(const MeshRenderer& renderer, const Kept& kept);
  void CutFrom(std::size_t index);
  void FindLights(SceneManager& scenes);

  std::vector<Model> _models;
  WorldDraws _solid;
  WorldDraws _transparent;
  WorldLights _lights{};
  std::vector<Kept> _kept;  // in walk order
  std::size_t _remade = 0;
  std::string _lastName;
  int _lastModel = -1;
  std::vector<std::string> _reportedNames;
};

}  // namespace kindling
