/*
 * Builds level instances from the shipped templates inside an otherwise empty scene and compares
 * the resulting objects with the template data. The first test walks through all 33 templates and
 * checks the figure, the paths, the box and the camera against the same template that was handed
 * to the builder. The second takes one level and switches a slot and the figure on and off, to see
 * that the outlines follow.
 */
#include <gtest/gtest.h>

#include "bonus/reload_rocket_box.hpp"
#include "platform/app/app.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "production/field_crops_script.hpp"
#include "production/figure_ghosts.hpp"
#include "production/field_path_script.hpp"
#include "production/field_unit_script.hpp"
#include "production/fields_script.hpp"
#include "production/match_box_animation.hpp"
#include "production/nail_box.hpp"
#include "production/reload_match_box.hpp"
#include "scenes/level_instance_builder.hpp"
#include "scenes/levels/level_library.hpp"

namespace kindling {
namespace {

// Every shipped template builds into a complete, wired level instance.
TEST(LevelInstanceBuilderTest, EveryShippedLevelBuildsItsFigureWalksAndBoxOfItsKind) {
  App app;
  // The scene callback adds nothing, so the objects under test come from the builder.
  app.scenes.Register("S", [](Scene&) {});
  app.scenes.LoadNow("S");
  LevelLibrary library(std::string(KINDLING_ASSETS_DIR) + "/levels");
  int built = 0;
  for (int number = 1; number <= 33; ++number) {
    const LevelTemplate* level = library.Get(number);
    ASSERT_NE(level, nullptr) << number;
    SCOPED_TRACE(number);
    SceneObject& root = BuildLevelInstance(*level, *app.scenes.Active());
    ++built;
    EXPECT_EQ(root.name, "Level-" + std::to_string(number));
    const FieldsScript* field = root.GetComponent<FieldsScript>();
    // A failed ASSERT ends the whole test, so the pointers checked this way can be followed below,
    // and the levels after a broken one are not tried.
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->fieldCropsScript, nullptr);
    const FieldCropsScript& figure = *field->fieldCropsScript;
    EXPECT_EQ(field->fieldUnitScript, root.GetComponent<FieldUnitScript>());
    EXPECT_EQ(field->currentLevelStateLevel, level->currentLevelStateLevel);
    EXPECT_EQ(field->isMaskCamera, level->isMaskCamera);

    // The sizes must agree before the loop, which uses one index for both lists: singleCrops[i]
    // has to be the object of template slot i.
    ASSERT_EQ(figure.singleCrops.size(), level->slots.size());
    for (std::size_t i = 0; i < level->slots.size(); ++i) {
      const SceneObject& slot = *figure.singleCrops[i];
      // A slot starts switched off, which is how an empty place in the figure is represented.
      EXPECT_FALSE(slot.IsOn());
      const LevelPoint& at = level->slots[i].position;
      // The world position is compared with the template's point directly, so the parents of a
      // slot must not add an offset to it.
      EXPECT_LT(Distance(slot.transform.Position(), Vec3{at.x, at.y, at.z}), 1e-4f);
      EXPECT_EQ(slot.GetComponent<MeshRenderer>()->meshName, PieceKindName(level->slots[i].piece));
    }
    // The burnable copy has one child per slot and starts hidden, while the main figure starts
    // visible.
    EXPECT_EQ(figure.burnAbleObject->Children().size(), level->slots.size());
    EXPECT_FALSE(figure.burnAbleObject->IsOn());
    EXPECT_TRUE(figure.mainObject->IsOn());
    EXPECT_EQ(figure.finalDestinationPoints.size(), level->finalDestinationPoints.size());

    const FieldPathScript& paths = *field->fieldPathScript;
    EXPECT_EQ(paths.pathTowardsMatchStick.size(), level->paths.pathTowardsMatchStick.size());
    EXPECT_EQ(paths.exitBasePoint.size(), level->paths.exitBasePoint.size());
    EXPECT_EQ(paths.vipGoingPath.size(), level->paths.vipGoingPath.size());
    ASSERT_NE(paths.endTarget, nullptr);

    const ReloadBoxBase* box = field->reloadBoxBase;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->totalSticks.size(), static_cast<std::size_t>(level->box.pieces));
    // The piece count is common to the box kinds; the class is not. A dynamic_cast gives null when
    // the builder made a box of another class, so each case proves the type for its kind.
    switch (level->box.kind) {
      case BoxKind::MatchBox: {
        const auto* match = dynamic_cast<const ReloadMatchBox*>(box);
        ASSERT_NE(match, nullptr);
        ASSERT_NE(match->matchAnimation, nullptr);
        EXPECT_GT(match->matchAnimation->reFillDelay, 0);
        EXPECT_FALSE(match->stickOnLevelComplete->IsOn());
        break;
      }
      case BoxKind::NailBox: EXPECT_NE(dynamic_cast<const NailBox*>(box), nullptr); break;
      case BoxKind::RocketBox: EXPECT_NE(dynamic_cast<const ReloadRocketBox*>(box), nullptr); break;
    }
    // Only rocket and candle levels have a fire box; in the other kinds the pointer must stay
    // null.
    const bool swapsBoxes = level->currentLevelStateLevel == CurrentLevelState::RocketState ||
                            level->currentLevelStateLevel == CurrentLevelState::Candle;
    EXPECT_EQ(figure.fireBox != nullptr, swapsBoxes);
    ASSERT_NE(field->cameraPosition, nullptr);
    // The camera pose is relative to a pivot on the middle of the picture.
    const LevelPoint& c = level->centerPoint;
    const LevelPoint& p = level->cameraPosition.position;
    // The template's camera position is an offset from the centre point. With a centre of (1, 0,
    // 2) and an offset of (0, 10, -8) the camera must stand at (1, 10, -6).
    EXPECT_LT(Distance(field->cameraPosition->transform.Position(), Vec3{c.x + p.x, c.y + p.y, c.z + p.z}), 1e-3f);
  }
  EXPECT_EQ(built, 33);
}

// An outline shows exactly while its slot is empty, also across the figure going away.
TEST(LevelInstanceBuilderTest, AnOutlineShowsWhileItsSlotIsEmpty) {
  App app;
  app.scenes.Register("S", [](Scene&) {});
  app.scenes.LoadNow("S");
  LevelLibrary library(std::string(KINDLING_ASSETS_DIR) + "/levels");
  const LevelTemplate* level = library.Get(33);
  ASSERT_NE(level, nullptr);
  SceneObject& root = BuildLevelInstance(*level, *app.scenes.Active());
  app.Frame(1.0 / 60);
  const FieldCropsScript& figure = *root.GetComponent<FieldsScript>()->fieldCropsScript;
  const FigureGhosts& ghosts = *figure.mainObject->FindChild("Ghosts")->GetComponent<FigureGhosts>();
  const int slots = static_cast<int>(figure.singleCrops.size());
  EXPECT_EQ(ghosts.Shown(), slots);
  // No frame runs between the switch and the count, so the outline has to react to the slot's
  // change itself and not to a later update.
  figure.singleCrops[3]->SwitchOn();
  EXPECT_EQ(ghosts.Shown(), slots - 1);
  EXPECT_FALSE(ghosts.ghosts[3]->IsOn());
  // Switching the figure off and on again must not bring back the outline of a slot that is
  // already filled; outline 3 stays hidden and the laid count stays 1.
  figure.mainObject->SwitchOff();
  figure.mainObject->SwitchOn();
  EXPECT_EQ(ghosts.Shown(), slots - 1);
  EXPECT_EQ(ghosts.Laid(), 1);
  // Emptying the slot works the other way: its outline returns and the laid count falls back to 0.
  figure.singleCrops[3]->SwitchOff();
  EXPECT_EQ(ghosts.Shown(), slots);
  EXPECT_EQ(ghosts.Laid(), 0);
}

}  // namespace
}  // namespace kindling
