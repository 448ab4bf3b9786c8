/*
 * Turns one LevelTemplate into a tree of scene objects under a single root. BuildLevelInstance
 * puts four scripts on that root, then passes them to the helpers, which create child objects from
 * the template's data and store pointers to them in the scripts' fields. The helpers share one
 * convention: places and turns are local to the parent object, so the whole level follows its
 * root. The slot order of the template is kept in the pieces, their burning twins and their
 * ghosts, so one index means the same slot in each list. LevelInstanceTemplate wraps the same work
 * as a named template, which the Scene overload hands to Copy.
 */
#include "scenes/level_instance_builder.hpp"

#include <string>

#include "bonus/reload_rocket_box.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/scene.hpp"
#include "production/field_crops_script.hpp"
#include "production/field_path_script.hpp"
#include "production/field_unit_script.hpp"
#include "production/figure_ghosts.hpp"
#include "production/fields_script.hpp"
#include "production/match_box_animation.hpp"
#include "production/nail_box.hpp"
#include "production/reload_match_box.hpp"
#include "render_gl/mesh_names.hpp"
#include "scenes/finale_builder.hpp"
#include "scenes/ground_shadow.hpp"
#include "scenes/stick_look.hpp"

namespace kindling {
namespace {

// The box drops in from this high above its place.
constexpr float kBoxDropHeight = 6.0f;
constexpr float kBoxLandingSeconds = 1.0f;
constexpr float kTraySlideSeconds = 0.3f;
// In the box's own units; inside the match box's tray the 0.8 scale brings it down to 0.096.
constexpr float kBoxStickSpacing = 0.12f;
constexpr Color kBoxLabel{0.85f, 0.2f, 0.15f, 1.0f};
constexpr float kTrayStickScale = 0.8f;
constexpr float kStickTail = -0.6f;
// An empty slot shows its piece flat on the ground in the piece's colour darkened like
// charcoal, so it never passes for a laid piece and stands off the sand whatever its colour: lit
// from above, even a white outline came out barely brighter than the sand.
constexpr float kGhostAlpha = 0.65f;
// Multiplies red, green and blue but not alpha: a channel of 0.8 becomes 0.28.
constexpr float kGhostShade = 0.35f;
// Applied to the slot's y scale alone, so the ghost keeps the footprint of the piece.
constexpr float kGhostFlatten = 0.25f;

Vec3 ToVec(LevelPoint p) { return {p.x, p.y, p.z}; }

SceneObject& Point(SceneObject& parent, std::string name, LevelPoint at) {
  SceneObject& point = parent.GetScene().CreateObject(std::move(name), &parent);
  point.transform.SetLocalPosition(ToVec(at));
  return point;
}

SceneObject& Pose(SceneObject& parent, std::string name, const LevelPose& pose) {
  SceneObject& point = Point(parent, std::move(name), pose.position);
  point.transform.SetLocalEulerAngles(ToVec(pose.rotation));
  return point;
}

// Makes one object per point, named name-0, name-1 and so on in path order. An empty path gives an
// empty list.
std::vector<SceneObject*> Path(SceneObject& parent, const std::string& name, const LevelPath& path) {
  std::vector<SceneObject*> points;
  points.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) points.push_back(&Point(parent, name + "-" + std::to_string(i), path[i]));
  return points;
}

// Brings byte channels to the 0 to 1 range, so 255 becomes 1 and 51 becomes 0.2; the result is
// opaque.
Color ColorOf(ColorTag tag) {
  const Rgb rgb = ColorTagPreviewRgb(tag);
  return {rgb.r / 255.0f, rgb.g / 255.0f, rgb.b / 255.0f, 1.0f};
}

// Used for the slots, their burning twins and the sticks in the box. Since the slot's place, turn
// and scale are set relative to the parent, the same slot built under two parents that sit alike
// gives two pieces that coincide.
SceneObject& Piece(SceneObject& parent, std::string name, const LevelSlot& slot) {
  SceneObject& piece = Point(parent, std::move(name), slot.position);
  piece.transform.SetLocalEulerAngles(ToVec(slot.rotation));
  piece.transform.SetLocalScale(ToVec(slot.scale));
  const Color color = ColorOf(slot.color);
  MeshRenderer& mesh = piece.AddComponent<MeshRenderer>(MeshKind::Cube, color);
  mesh.meshName = std::string(PieceKindName(slot.piece));
  if (slot.piece == PieceKind::Stick) ColourStick(mesh, color);
  return piece;
}

SceneObject& Ghost(SceneObject& parent, std::string name, const LevelSlot& slot) {
  SceneObject& ghost = Point(parent, std::move(name), slot.position);
  ghost.transform.SetLocalEulerAngles(ToVec(slot.rotation));
  const Vec3 scale = ToVec(slot.scale);
  ghost.transform.SetLocalScale({scale.x, scale.y * kGhostFlatten, scale.z});
  const Color full = ColorOf(slot.color);
  const Color color{full.r * kGhostShade, full.g * kGhostShade, full.b * kGhostShade, kGhostAlpha};
  MeshRenderer& mesh = ghost.AddComponent<MeshRenderer>(MeshKind::Cube, color);
  mesh.meshName = std::string(PieceKindName(slot.piece));
  // One material in the darkened, see-through colour, where Piece would call ColourStick with the
  // full one.
  if (slot.piece == PieceKind::Stick) mesh.materials.push_back(NewMaterial(color));
  return ghost;
}

// Makes three objects for each slot: the piece that gets laid, a twin for the burning and a ghost
// that marks the empty place.
void BuildFigure(const LevelTemplate& level, SceneObject& root, FieldCropsScript& figure, FieldsScript& field) {
  Scene& scene = root.GetScene();
  SceneObject& mainObject = scene.CreateObject("MainObject", &root);
  // A sibling of MainObject rather than its child, so either can be switched without the other. It
  // starts off, which keeps the twins hidden while the picture is being laid.
  SceneObject& burnable = scene.CreateObject("BurnAbleObject", &root);
  burnable.SwitchOff();
  // The ghosts hang here and not under their slots, because a slot starts switched off and would
  // hide its ghost with it.
  SceneObject& ghostsObject = scene.CreateObject("Ghosts", &mainObject);
  FigureGhosts& ghosts = ghostsObject.AddComponent<FigureGhosts>();
  figure.singleCrops.reserve(level.slots.size());
  std::vector<SceneObject*> burnPieces;
  burnPieces.reserve(level.slots.size());
  for (std::size_t i = 0; i < level.slots.size(); ++i) {
    SceneObject& slot = Piece(mainObject, "Slot-" + std::to_string(i), level.slots[i]);
    slot.SwitchOff();  // until a stick lands on it
    // Pieces that stand up throw a shadow; flat ones lie on their own.
    if (const PieceKind piece = level.slots[i].piece; piece == PieceKind::Candle || piece == PieceKind::Rocket) {
      // The shadow is a child of the slot, so it appears along with the piece. Its size is in the
      // slot's units: at a slot scale of 2 it is 1.4 across.
      AddGroundShadow(slot, 0.7f, 0.7f);
    } else if (piece == PieceKind::Nail) {
      AddGroundShadow(slot, 0.4f, 0.4f);
    }
    figure.singleCrops.push_back(&slot);
    SceneObject& twin = Piece(burnable, "Burn-" + std::to_string(i), level.slots[i]);
    // The twin carries its colour's name as a tag; the slot's own piece gets none.
    twin.tag = std::string(ColorTagName(level.slots[i].color));
    burnPieces.push_back(&twin);
    SceneObject& ghost = Ghost(ghostsObject, "Ghost-" + std::to_string(i), level.slots[i]);
    SlotGhost& watch = slot.AddComponent<SlotGhost>();
    watch.ghost = &ghost;
    watch.figure = &ghosts;
    // Slot and ghost are added in the same pass, so slots[i] and ghosts[i] belong together. Keep
    // the two lists the same length.
    ghosts.slots.push_back(&slot);
    ghosts.ghosts.push_back(&ghost);
  }
  // Must come after the loop, since it takes the full list of twins.
  BuildLevelFinale(level, root, burnable, burnPieces, field);
  figure.mainObject = &mainObject;
  figure.burnAbleObject = &burnable;
  figure.centerPoint = &Point(root, "CenterPoint", level.centerPoint);
  for (std::size_t i = 0; i < level.finalDestinationPoints.size(); ++i) {
    figure.finalDestinationPoints.push_back(&Point(root, "FinalDestination-" + std::to_string(i), level.finalDestinationPoints[i]));
  }
  figure.currentBurnStickPosition = &Pose(root, "CurrentBurnStickPosition", level.currentBurnStickPosition);
}

// The holder gets no place of its own, so the points keep the template's coordinates relative to
// the root.
void BuildPaths(const LevelPaths& paths, SceneObject& root, FieldPathScript& out) {
  SceneObject& holder = root.GetScene().CreateObject("Paths", &root);
  out.pathTowardsMatchStick = Path(holder, "PathTowardsMatchStick", paths.pathTowardsMatchStick);
  out.exitBasePoint = Path(holder, "ExitBasePoint", paths.exitBasePoint);
  out.endTarget = &Point(holder, "EndTarget", paths.endTarget);
  out.characterComingPath = Path(holder, "CharacterComingPath", paths.characterComingPath);
  out.characterBurningPath = Path(holder, "CharacterBurningPath", paths.characterBurningPath);
  out.characterTargetPath = Path(holder, "CharacterTargetPath", paths.characterTargetPath);
  out.characterFirePath = Path(holder, "CharacterFirePath", paths.characterFirePath);
  out.characterBackPath = Path(holder, "CharacterBackPath", paths.characterBackPath);
  out.vipComingPath = Path(holder, "VipComingPath", paths.vipComingPath);
  out.vipGoingPath = Path(holder, "VipGoingPath", paths.vipGoingPath);
}

// The box's sticks in a row across the tray, looking like the level's first piece until the
// first fill gives them the next free slots' shapes.
void AddBoxSticks(const LevelTemplate& level, SceneObject& holder, ReloadBoxBase& box) {
  const LevelSlot look = level.slots.empty() ? LevelSlot{} : level.slots.front();
  // Centres the row on the middle. With 5 pieces the first lies at -0.24 and the last at 0.24; a
  // single piece lies at 0.
  const float first = -0.5f * kBoxStickSpacing * static_cast<float>(level.box.pieces - 1);
  for (int i = 0; i < level.box.pieces; ++i) {
    LevelSlot at = look;
    // Along the tray's long side, side by side across it; a stick's mesh starts at its tail, so
    // it starts left of the middle to lie inside however long a refill makes it.
    const float tail = look.piece == PieceKind::Stick ? kStickTail : 0.0f;
    // Only place and turn are replaced; piece kind, colour and scale stay those of the first slot.
    at.position = {tail, 0.1f, first + kBoxStickSpacing * static_cast<float>(i)};
    at.rotation = {0, 0, 0};
    box.totalSticks.push_back(&Piece(holder, "BoxStick-" + std::to_string(i), at));
  }
}

// Adds the script that fits the box's kind and returns it as the common base. Only the match box
// gets a tray and a drop animation; the other kinds hold their sticks directly, unscaled.
ReloadBoxBase& BuildBox(const LevelTemplate& level, SceneObject& root) {
  Scene& scene = root.GetScene();
  SceneObject& boxObject = Pose(root, "Box", {level.box.position, level.box.rotation});
  switch (level.box.kind) {
    case BoxKind::MatchBox: {
      auto& box = boxObject.AddComponent<ReloadMatchBox>();
      boxObject.AddComponent<MeshRenderer>(MeshKind::Cube, kBoxLabel).meshName = std::string(meshes::kMatchBox);
      SceneObject& tray = scene.CreateObject("Inner", &boxObject);  // starts shut; the entrance opens it
      tray.AddComponent<MeshRenderer>(MeshKind::Cube, kBoxLabel).meshName = std::string(meshes::kBoxTray);
      SceneObject& inner = scene.CreateObject("MainInnerSticks", &tray);
      // The longest pieces (1.4) still lie inside the tray, whatever shapes a refill gives them.
      inner.transform.SetLocalScale({kTrayStickScale, kTrayStickScale, kTrayStickScale});
      SceneObject& ending = scene.CreateObject("StickOnLevelComplete", &tray);
      ending.SwitchOff();
      AddBoxSticks(level, inner, box);
      auto& animation = boxObject.AddComponent<MatchBoxAnimation>();
      LevelPoint above = level.box.position;
      above.y += kBoxDropHeight;
      // Both ends of the drop hang on the root, not on the box, so they stay put while the box
      // moves. A box at height 0.5 starts from 6.5.
      animation.startingPosition = &Point(root, "BoxStartingPosition", above);
      animation.endingPosition = &Point(root, "BoxEndingPosition", level.box.position);
      // On the ground where the box lands, turned with it.
      AddGroundShadow(Pose(root, "BoxShadow", {level.box.position, level.box.rotation}), 1.7f, 1.1f);
      animation.delay = kBoxLandingSeconds;
      animation.matchBoxInner = &tray;
      animation.reFillDelay = kTraySlideSeconds;
      box.matchAnimation = &animation;
      box.mainInnerSticks = &inner;
      box.stickOnLevelComplete = &ending;
      return box;
    }
    case BoxKind::NailBox: {
      auto& box = boxObject.AddComponent<NailBox>();
      AddBoxSticks(level, boxObject, box);
      return box;
    }
    case BoxKind::RocketBox: {
      auto& box = boxObject.AddComponent<ReloadRocketBox>();
      AddBoxSticks(level, boxObject, box);
      return box;
    }
  }
  // Reached only when the kind is none of the three cases; such a box has no sticks, tray or
  // animation.
  return boxObject.AddComponent<ReloadMatchBox>();
}

}  // namespace

// The scripts are added and linked before any helper runs, because the helpers write into them by
// reference.
FieldsScript& BuildLevelInstance(const LevelTemplate& level, SceneObject& root) {
  auto& field = root.AddComponent<FieldsScript>();
  auto& figure = root.AddComponent<FieldCropsScript>();
  auto& paths = root.AddComponent<FieldPathScript>();
  auto& front = root.AddComponent<FieldUnitScript>();
  field.fieldCropsScript = &figure;
  field.fieldPathScript = &paths;
  field.fieldUnitScript = &front;
  field.currentLevelStateLevel = level.currentLevelStateLevel;
  field.isMaskCamera = level.isMaskCamera;
  field.pictureName = level.name;

  // Passes the field on to the finale builder at a time when its box and camera points are not set
  // yet.
  BuildFigure(level, root, figure, field);
  BuildPaths(level.paths, root, paths);
  field.reloadBoxBase = &BuildBox(level, root);

  // The camera poses sit under a pivot on the middle of the picture.
  SceneObject& pivot = Point(root, "CameraPivot", level.centerPoint);
  // Relative to the pivot: with the centre at z 2, a camera position of z -3 ends up at z -1 under
  // the root.
  field.cameraPosition = &Pose(pivot, "CameraPosition", level.cameraPosition);
  figure.cameraEndingPosition = &Pose(pivot, "CameraEndingPosition", level.cameraEndingPosition);
  field.superWorkerPosition = &Point(root, "SuperWorkerPosition", level.superWorkerPosition);

  // Rocket and candle levels swap a fire box for a match box when the fire button is pressed.
  if (level.currentLevelStateLevel == CurrentLevelState::RocketState ||
      level.currentLevelStateLevel == CurrentLevelState::Candle) {
    // Both boxes share one spot, and the match box starts hidden so that only one shows. Other
    // level states leave these two fields untouched.
    figure.fireBox = &Point(root, "FireBox", level.currentBurnStickPosition.position);
    figure.matchBox = &Point(root, "MatchBox", level.currentBurnStickPosition.position);
    figure.matchBox->SwitchOff();
  }
  return field;
}

SceneObject& BuildLevelInstance(const LevelTemplate& level, Scene& scene) {
  return Copy(LevelInstanceTemplate(level), scene);
}

ObjectTemplate LevelInstanceTemplate(const LevelTemplate& level) {
  // The level is captured by value, so the template stays usable after the caller's own level is
  // gone. Level number 7 gives the name "Level-7".
  return {"Level-" + std::to_string(level.number), [level](SceneObject& root) { BuildLevelInstance(level, root); }};
}

}  // namespace kindling
