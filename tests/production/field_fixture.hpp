#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data_manager.hpp"
#include "core/game_level.hpp"
#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "production/field_crops_script.hpp"
#include "production/field_manager.hpp"
#include "production/fields_script.hpp"
#include "production/reload_box_base.hpp"
#include "production/reload_match_box.hpp"
#include "scenes/level_instance_builder.hpp"

namespace kindling::testing {

// A small level: `slots` sticks in a row, a box of `boxPieces`, the walks and markers a layout
// needs. Template numbers and kinds are the caller's.
inline LevelTemplate SmallLevel(int number, int slots, int boxPieces = 5,
                                CurrentLevelState kind = CurrentLevelState::MatchSticksState) {
  LevelTemplate level;
  level.number = number;
  level.name = "Small " + std::to_string(number);
  level.currentLevelStateLevel = kind;
  const PieceKind piece = kind == CurrentLevelState::NailState     ? PieceKind::Nail
                          : kind == CurrentLevelState::RocketState ? PieceKind::Rocket
                          : kind == CurrentLevelState::Candle      ? PieceKind::Candle
                                                                   : PieceKind::Stick;
  for (int i = 0; i < slots; ++i) {
    LevelSlot slot;
    slot.piece = piece;
    slot.position = {static_cast<float>(i) * 1.1f, 0, 0};
    slot.scale = {1, 1, 1 + 0.1f * static_cast<float>(i)};
    level.slots.push_back(slot);
  }
  level.box.kind = kind == CurrentLevelState::NailState     ? BoxKind::NailBox
                   : kind == CurrentLevelState::RocketState ? BoxKind::RocketBox
                                                            : BoxKind::MatchBox;
  level.box.position = {8, 0, -3};
  level.box.pieces = boxPieces;
  for (int i = 0; i < 12; ++i) level.paths.pathTowardsMatchStick.push_back({9, 0, -3 + 0.75f * static_cast<float>(i)});
  level.paths.exitBasePoint = {{7, 0, 2}};
  level.paths.endTarget = {9, 0, -5};
  level.paths.characterComingPath = level.paths.characterBurningPath = level.paths.characterTargetPath =
      level.paths.characterFirePath = level.paths.characterBackPath = {{-4, 0, -4}};
  level.paths.vipComingPath = level.paths.vipGoingPath = {{-4, 0, -5}};
  level.centerPoint = {3, 0, 0};
  for (int i = 0; i < 10; ++i) level.finalDestinationPoints.push_back({static_cast<float>(i), 0, -6});
  level.currentBurnStickPosition = {{-3, 0, 0}, {0, 90, 0}};
  level.cameraPosition = {{0, 10, -8}, {50, 0, 0}};
  level.cameraEndingPosition = {{0, 12, -4}, {70, 0, 0}};
  level.superWorkerPosition = {3, 0, 3};
  return level;
}

// A gameplay scene with saved progress, a game manager and a field manager whose level list is
// `levels`; the level is activated on the first frame.
class FieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::Instance() = Preferences{};
    gameLevel.buildInstance = [](const LevelTemplate& level, Scene& scene) -> SceneObject& {
      return BuildLevelInstance(level, scene);
    };
    app.scenes.Register("GamePlay", [this](Scene& s) {
      s.CreateObject("DataManager").AddComponent<DataManager>();
      gm = &s.CreateObject("GameManager").AddComponent<GameManager>();
      fieldManager = &s.CreateObject("FieldManager").AddComponent<FieldManager>();
      fieldManager->levelData = &gameLevel;
      if (extraBuild) extraBuild(s);
    });
  }
  void Use(std::vector<LevelTemplate> list) {
    levels = std::move(list);
    gameLevel.templateCount = static_cast<int>(levels.size());
    gameLevel.templateAt = [this](int index) { return &levels[static_cast<std::size_t>(index)]; };
  }
  // Loads the scene and runs the activation frame and the figure's first frame.
  void Start() {
    app.scenes.LoadNow("GamePlay");
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.Frame(1.0 / 60.0);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  FieldCropsScript& Figure() { return *fieldManager->fieldsScript->fieldCropsScript; }
  ReloadBoxBase& Box() { return *fieldManager->fieldsScript->reloadBoxBase; }
  // Which box sticks are on, as a string of 1s and 0s.
  std::string BoxOn() {
    std::string on;
    for (SceneObject* stick : Box().totalSticks) on += stick->IsOn() ? '1' : '0';
    return on;
  }
  // Gives every slot its own mesh name, so a box stick shows which slot it copied.
  void NameSlotMeshes() {
    auto& slots = Figure().singleCrops;
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i]->GetComponent<MeshRenderer>()->meshName = "s" + std::to_string(i);
  }
  std::string BoxMeshes() {
    std::string names;
    for (SceneObject* stick : Box().totalSticks) names += stick->GetComponent<MeshRenderer>()->meshName + " ";
    return names;
  }

  App app;
  std::vector<LevelTemplate> levels;
  GameLevel gameLevel;
  std::function<void(Scene&)> extraBuild;
  GameManager* gm = nullptr;
  FieldManager* fieldManager = nullptr;
};

}  // namespace kindling::testing
