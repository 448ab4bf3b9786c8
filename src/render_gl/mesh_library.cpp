/*
 * Models the game's shapes in code from boxes, cylinders, spheres and discs. A request comes in as
 * a kind or a name; a small builder fills a MeshData, and named shapes are wrapped as a ModelData
 * with flags for animation and blending. Nothing is cached, so each call builds again and the
 * caller keeps the result. Colour is decided per vertex through the material mix: 0 keeps the
 * colour given here, 1 takes the material's, and 2 and 3 are special cases for the world shader.
 */
#include "render_gl/mesh_library.hpp"

#include <cmath>

#include "render_gl/mesh_names.hpp"

namespace kindling {
namespace {
// Apart from kWood, these are used through Fixed(), so the renderer's material doesn't tint them.
constexpr Color kWood{0.93f, 0.78f, 0.52f, 1};
constexpr Color kSkin{0.98f, 0.80f, 0.64f, 1};
constexpr Color kTrousers{0.22f, 0.26f, 0.38f, 1};
constexpr Color kShoe{0.16f, 0.12f, 0.10f, 1};
constexpr Color kDark{0.10f, 0.09f, 0.09f, 1};
constexpr Color kCardboard{0.82f, 0.64f, 0.42f, 1};
constexpr Color kMetal{0.72f, 0.74f, 0.78f, 1};
constexpr Color kFlame{1.0f, 0.72f, 0.18f, 1};
constexpr Color kWhite{0.96f, 0.96f, 0.94f, 1};
constexpr Color kFin{0.85f, 0.18f, 0.16f, 1};

// Second-material colour reaches the body through a mix of 2 (see the world shader).
constexpr PartColor kSecondOrWood{kWood, 2.0f};
constexpr PartColor kMaterial = PartColor::Material();
constexpr PartColor Fixed(Color c) { return PartColor::Fixed(c); }

// A shape without moving pieces is one Body part; both flags of the model stay false unless the
// caller sets them.
ModelData Single(MeshData mesh) {
  ModelData model;
  model.parts.push_back({CharacterPart::Body, std::move(mesh)});
  return model;
}

MeshData MatchStick() {
  MeshData m;
  // Thick enough that a laid stick's colour reads on a phone.
  m.AddBox({0.45f, 0.06f, 0}, {0.9f, 0.11f, 0.12f}, kSecondOrWood);
  // The body ends at x = 0.9 and the head reaches 0.92 + 0.08 = 1.0, so the whole stick is exactly
  // 1 long and the head overlaps the wood without a gap.
  m.AddSphere({0.92f, 0.08f, 0}, {0.08f, 0.08f, 0.08f}, 8, 12, kMaterial);
  return m;
}

MeshData Nail() {
  MeshData m;
  m.AddCylinder({0, 0, 0}, 0.025f, 0.04f, 0.45f, 10, Fixed(kMetal));
  // The head sits on the shank's top at 0.45 and brings the nail to 0.5 high.
  m.AddCylinder({0, 0.45f, 0}, 0.125f, 0.11f, 0.05f, 16, kMaterial);
  return m;
}

MeshData Candle() {
  MeshData m;
  m.AddCylinder({0, 0, 0}, 0.2f, 0.2f, 0.6f, 16, kMaterial);
  m.AddCylinder({0, 0.6f, 0}, 0.012f, 0.012f, 0.08f, 6, Fixed(kDark));
  // The flame spans y 0.65 to 0.83, so it swallows the tip of the wick, which ends at 0.68.
  m.AddSphere({0, 0.74f, 0}, {0.045f, 0.09f, 0.045f}, 6, 10, Fixed(kFlame));
  return m;
}

MeshData Rocket() {
  MeshData m;
  m.AddCylinder({0, 0.1f, 0}, 0.14f, 0.14f, 0.6f, 14, kMaterial);
  m.AddCylinder({0, 0.7f, 0}, 0.14f, 0.0f, 0.25f, 14, Fixed(kWhite));
  for (int i = 0; i < 4; ++i) {
    // Taken anew for each fin so that only this one is turned, by 0, 90, 180 or 270 degrees about
    // the rocket's axis. A start taken before the loop would turn the earlier fins again. The fin
    // begins at x = 0.1, inside the body's radius of 0.14, so its root is buried.
    const std::size_t from = m.vertices.size();
    m.AddBox({0.15f, 0.18f, 0}, {0.1f, 0.22f, 0.025f}, Fixed(kFin));
    m.TransformFrom(from, Mat4::Rotation(Quat::AngleAxis(90.0f * static_cast<float>(i), Vec3::Up())));
  }
  m.AddCylinder({0, 0, 0}, 0.03f, 0.03f, 0.1f, 6, Fixed(kDark));
  return m;
}

MeshData Jigsaw() {
  MeshData m;
  m.AddBox({0, 0.03f, 0}, {0.8f, 0.06f, 0.8f}, kMaterial);
  // The knobs are centred on the +x and +z edges, so half of each lies within the tile and the
  // rest reaches out to 0.54. They share the tile's height and colour, which hides the overlap.
  m.AddCylinder({0.4f, 0, 0}, 0.14f, 0.14f, 0.06f, 14, kMaterial);
  m.AddCylinder({0, 0, 0.4f}, 0.14f, 0.14f, 0.06f, 14, kMaterial);
  return m;
}

MeshData MatchBox() {
  MeshData m;
  const float w = 1.25f, d = 0.8f, h = 0.32f, t = 0.03f;
  m.AddBox({0, t * 0.5f, 0}, {w, t, d}, Fixed(kCardboard));
  m.AddBox({0, h - t * 0.5f, 0}, {w, t, d}, Fixed(kCardboard));
  // Panels are moved in by half their thickness, so the outside measures exactly w by h by d.
  m.AddBox({-w * 0.5f + t * 0.5f, h * 0.5f, 0}, {t, h, d}, Fixed(kCardboard));
  m.AddBox({w * 0.5f - t * 0.5f, h * 0.5f, 0}, {t, h, d}, Fixed(kCardboard));
  // Label band on the lid and the striking strips on the ends.
  m.AddBox({0, h + 0.002f, 0}, {w * 0.8f, 0.006f, d * 0.7f}, kMaterial);
  // Like the label, each strip stands 0.005 proud of its wall and sinks 0.001 into it; faces in
  // one plane would flicker.
  m.AddBox({-w * 0.5f - 0.002f, h * 0.5f, 0}, {0.006f, h * 0.6f, d * 0.8f}, Fixed({0.45f, 0.22f, 0.16f, 1}));
  m.AddBox({w * 0.5f + 0.002f, h * 0.5f, 0}, {0.006f, h * 0.6f, d * 0.8f}, Fixed({0.45f, 0.22f, 0.16f, 1}));
  return m;
}

MeshData BoxTray() {
  MeshData m;
  // Sized to slide in MatchBox when both share an origin. The sleeve is 1.25 - 2 * 0.03 = 1.19
  // wide inside, leaving 0.005 on each side, and the tray's span from 0.04 to 0.28 clears the
  // floor at 0.03 and the lid at 0.29. Change the two together.
  const float w = 1.18f, d = 0.74f, h = 0.24f, t = 0.025f;
  const PartColor inside = Fixed({0.95f, 0.90f, 0.80f, 1});
  m.AddBox({0, 0.04f + t * 0.5f, 0}, {w, t, d}, inside);
  m.AddBox({0, 0.04f + h * 0.5f, -d * 0.5f + t * 0.5f}, {w, h, t}, inside);
  m.AddBox({0, 0.04f + h * 0.5f, d * 0.5f - t * 0.5f}, {w, h, t}, inside);
  m.AddBox({-w * 0.5f + t * 0.5f, 0.04f + h * 0.5f, 0}, {t, h, d}, inside);
  m.AddBox({w * 0.5f - t * 0.5f, 0.04f + h * 0.5f, 0}, {t, h, d}, inside);
  return m;
}

// Limbs are separate parts so that the pose can move them, but their vertices are placed where
// they sit on the standing body, not around their own joint.
ModelData Worker() {
  ModelData model;
  model.animated = true;
  MeshData body;
  body.AddBox({0, 0.69f, 0}, {0.42f, 0.5f, 0.26f}, kMaterial);
  body.AddBox({0, 0.47f, 0}, {0.4f, 0.1f, 0.25f}, Fixed(kTrousers));
  body.AddSphere({0, 1.12f, 0}, {0.17f, 0.17f, 0.16f}, 10, 14, Fixed(kSkin));
  // Eyes and a cap brim show where the worker looks.
  body.AddSphere({-0.06f, 1.15f, 0.145f}, {0.025f, 0.03f, 0.02f}, 4, 6, Fixed(kDark));
  body.AddSphere({0.06f, 1.15f, 0.145f}, {0.025f, 0.03f, 0.02f}, 4, 6, Fixed(kDark));
  body.AddSphere({0, 1.2f, 0}, {0.175f, 0.11f, 0.17f}, 6, 12, kMaterial);
  body.AddBox({0, 1.24f, 0.16f}, {0.22f, 0.025f, 0.14f}, kMaterial);
  model.parts.push_back({CharacterPart::Body, std::move(body)});
  for (CharacterPart part : {CharacterPart::LegLeft, CharacterPart::LegRight}) {
    // Left is -x, and the spread comes from CharacterRig so that the mesh and the rig agree on
    // where the hip is.
    const float x = (part == CharacterPart::LegLeft ? -1.0f : 1.0f) * CharacterRig::kHipSpread;
    MeshData leg;
    // The leg's top at 0.46 reaches into the trousers box, which starts at 0.42, so the hip shows
    // no gap.
    leg.AddBox({x, 0.25f, 0}, {0.14f, 0.42f, 0.16f}, Fixed(kTrousers));
    leg.AddBox({x, 0.035f, 0.03f}, {0.15f, 0.07f, 0.22f}, Fixed(kShoe));
    model.parts.push_back({part, std::move(leg)});
  }
  for (CharacterPart part : {CharacterPart::ArmLeft, CharacterPart::ArmRight}) {
    const float x = (part == CharacterPart::ArmLeft ? -1.0f : 1.0f) * CharacterRig::kShoulderSpread;
    MeshData arm;
    arm.AddBox({x, 0.72f, 0}, {0.11f, 0.38f, 0.12f}, kMaterial);
    arm.AddSphere({x, 0.5f, 0}, {0.065f, 0.065f, 0.065f}, 5, 8, Fixed(kSkin));
    model.parts.push_back({part, std::move(arm)});
  }
  return model;
}
}  // namespace

MeshData MeshLibrary::BuildPrimitive(MeshKind kind) {
  MeshData m;
  switch (kind) {
    case MeshKind::None:
      break;
    case MeshKind::Cube:
      m.AddBox({0, 0, 0}, {1, 1, 1}, kMaterial);
      break;
    case MeshKind::Sphere:
      m.AddSphere({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 12, 18, kMaterial);
      break;
    case MeshKind::Cylinder:
      // Starts at -1 so that the 2 high cylinder is centred on the origin.
      m.AddCylinder({0, -1, 0}, 0.5f, 0.5f, 2.0f, 18, kMaterial);
      break;
    case MeshKind::Capsule:
      // Two whole spheres on the tube's ends give a height of 2; their inner halves are hidden
      // inside the tube.
      m.AddCylinder({0, -0.5f, 0}, 0.5f, 0.5f, 1.0f, 18, kMaterial);
      m.AddSphere({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 10, 18, kMaterial);
      m.AddSphere({0, -0.5f, 0}, {0.5f, 0.5f, 0.5f}, 10, 18, kMaterial);
      break;
    case MeshKind::Plane:
      // The ground: the material with a grain the world shader adds (mix 3).
      m.AddFace({0, 0, 0}, {0, 1, 0}, {5, 0, 0}, {0, 0, 5}, {{1, 1, 1, 1}, 3.0f});
      break;
    case MeshKind::Quad:
      // Faces -z, toward a viewer who looks along +z.
      m.AddFace({0, 0, 0}, {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0}, kMaterial);
      break;
  }
  return m;
}

ModelData MeshLibrary::BuildNamed(std::string_view name) {
  // The level names are swapped for the main ones first, so both go through the same branch below
  // and can't drift apart.
  if (name == meshes::kLevelStick) name = meshes::kMatchStick;
  if (name == meshes::kLevelSquare) name = meshes::kSquareTile;
  if (name == meshes::kLevelJigsaw) name = meshes::kJigsawPiece;
  if (name == meshes::kMatchStick) return Single(MatchStick());
  if (name == meshes::kSquareTile) {
    MeshData m;
    m.AddBox({0, 0.03f, 0}, {0.96f, 0.06f, 0.96f}, kMaterial);
    return Single(std::move(m));
  }
  if (name == meshes::kNail) return Single(Nail());
  if (name == meshes::kCandle) return Single(Candle());
  if (name == meshes::kRocket) return Single(Rocket());
  if (name == meshes::kJigsawPiece) return Single(Jigsaw());
  if (name == meshes::kMatchBox) return Single(MatchBox());
  if (name == meshes::kBoxTray) return Single(BoxTray());
  if (name == meshes::kWorker) return Worker();
  if (name == meshes::kFootprint) {
    MeshData m;
    m.AddDisc({0, 0.01f, 0.03f}, 0.06f, 0.08f, 12, kMaterial);
    m.AddDisc({0, 0.01f, -0.08f}, 0.045f, 0.04f, 10, kMaterial);
    ModelData model = Single(std::move(m));
    model.transparent = true;
    return model;
  }
  if (name == meshes::kBlobShadow) {
    // Stacked discs fade toward the rim, so the edge is soft.
    MeshData m;
    // Each disc lies 0.001 above the one before, which avoids flicker and lets them blend from the
    // bottom up. With an alpha of 0.35 per disc the rim covers 0.35, the next ring 1 - 0.65 * 0.65
    // = 0.58 and the middle about 0.73.
    m.AddDisc({0, 0.004f, 0}, 0.5f, 0.5f, 20, Fixed({0, 0, 0, 1}));
    m.AddDisc({0, 0.005f, 0}, 0.38f, 0.38f, 20, Fixed({0, 0, 0, 1}));
    m.AddDisc({0, 0.006f, 0}, 0.26f, 0.26f, 20, Fixed({0, 0, 0, 1}));
    ModelData model = Single(std::move(m));
    model.transparent = true;
    return model;
  }
  return {};
}

// A new shape needs both a branch in BuildNamed and an entry here, because the bounds table is
// filled from this list. The renderer's models follow this order too.
const std::vector<std::string_view>& MeshLibrary::Names() {
  static const std::vector<std::string_view> names{
      meshes::kMatchStick, meshes::kSquareTile, meshes::kNail,   meshes::kCandle,     meshes::kRocket,    meshes::kJigsawPiece,
      meshes::kMatchBox,   meshes::kBoxTray,    meshes::kWorker, meshes::kFootprint, meshes::kBlobShadow,
      meshes::kLevelStick, meshes::kLevelSquare, meshes::kLevelJigsaw};
  return names;
}

}  // namespace kindling
