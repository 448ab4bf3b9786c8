#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "bonus/permanent_earning_bonus.hpp"
#include "core/game_manager.hpp"
#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/camera_fit.hpp"
#include "production/field_crops_script.hpp"
#include "production/field_manager.hpp"
#include "production/field_path_script.hpp"
#include "production/fields_script.hpp"
#include "render_gl/mesh_library_bounds.hpp"
#include "scenes/game_scenes.hpp"
#include "scenes/levels/current_level_state.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/screen_links.hpp"

namespace kindling {
namespace {

// Phones upright, a tablet, desktop windows and a phone on its side.
constexpr Vec2 kScreens[] = {{360, 740}, {390, 844}, {430, 932}, {820, 1180}, {450, 800}, {1280, 800}, {844, 390}};
constexpr int kLevels = 33;
// Those and a wide desktop window, where the height binds.
constexpr Vec2 kFinaleScreens[] = {{360, 740}, {390, 844}, {430, 932}, {820, 1180}, {450, 800}, {1280, 800}, {844, 390}, {1920, 1080}};

struct Box {
  float x = 0, y = 0, w = 0, h = 0;
  bool Holds(const Box& o) const {
    constexpr float kSlack = 0.5f;
    return o.x >= x - kSlack && o.y >= y - kSlack && o.x + o.w <= x + w + kSlack && o.y + o.h <= y + h + kSlack;
  }
  bool HoldsPoint(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
  bool Overlaps(const Box& o) const {
    constexpr float kSlack = 0.5f;
    return o.x < x + w - kSlack && x < o.x + o.w - kSlack && o.y < y + h - kSlack && y < o.y + o.h - kSlack;
  }
};

// What stands over the world: the picture's name and the corner buttons, and the bonus offers
// (a row under the corner buttons upright, beside the column on a landscape screen).
constexpr const char* kOverWorld[] = {"pictureProgress", "settingButton", "shopButton"};
constexpr const char* kOffers[] = {"superCloud", "goldenWater", "speedBoost", "vipButton[1]", "permanentEarningButton"};

Box BoxOf(const nlohmann::json& j) { return {j.at("x"), j.at("y"), j.at("w"), j.at("h")}; }

class CameraFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseMeshLibraryBounds();
    Preferences::Instance() = Preferences{};
    LoadScene::AbLoaded = false;
    RegisterGameScenes(app.scenes);
  }
  void TearDown() override {
    LoadScene::AbLoaded = false;
    Preferences::Instance() = Preferences{};
  }
  void Start(int level, int laid = 0, int crew = 1) {
    Preferences::Instance().levels_order_string = std::to_string(level);
    app.Store().SetInt("IsFirstTimeStart", 1);
    app.Store().SetInt("TotalEmployeeUnlocked", crew);
    app.Store().SetInt("CurrentProgressLevel", 0);
    app.Store().SetInt("CurrentStickIndex", laid);
    app.Store().SetInt("IsCongratsCollected", 0);  // each level's end starts with its gems to claim
    Preferences::Instance().gdpr_accepted = 1;  // consent was answered on an earlier start
    app.scenes.LoadNow(kStartSceneName);
    ASSERT_EQ(automation.Execute("wait-scene GamePlay 10"), "");
    Ask("advance 3");  // the box has landed and opened its tray
  }
  nlohmann::json Ask(const std::string& line) {
    const std::string answer = automation.Execute(line);
    return answer.empty() ? nlohmann::json::object() : nlohmann::json::parse(answer);
  }
  // The figure's and the area's boxes after a frame at this size.
  // `shown` overlaps none of the widgets named.
  template <std::size_t N>
  void ExpectClearOf(const Box& shown, const char* const (&names)[N]) {
    for (const char* name : names) {
      const Box widget = BoxOf(Ask(std::string("locate ") + name));
      EXPECT_FALSE(shown.Overlaps(widget)) << name << " " << widget.x << "," << widget.y << " " << widget.w << "x" << widget.h
                                           << " over " << shown.x << "," << shown.y << " " << shown.w << "x" << shown.h;
    }
  }
  std::pair<Box, Box> FigureAndArea(Vec2 screen) {
    Ask("screen " + std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
    Ask("frames 1");
    return {BoxOf(Ask("locate figure")), BoxOf(Ask("state CameraFit")["CameraFit"]["worldArea"])};
  }

  App app;
  Automation automation{app, nullptr};
};

TEST_F(CameraFitTest, EveryPictureFillsTheWorldAreaWithTheBoxAndTheLineHeadBesideItAtEverySize) {
  for (int level = 1; level <= kLevels; ++level) {
    Start(level);
    const FieldsScript& field = *FieldManager::Instance->fieldsScript;
    const Vec3 head = field.fieldPathScript->pathTowardsMatchStick.front()->transform.Position();
    for (Vec2 screen : kScreens) {
      SCOPED_TRACE("level " + std::to_string(level) + " at " + std::to_string(static_cast<int>(screen.x)) + "x" +
                   std::to_string(static_cast<int>(screen.y)));
      const auto [figure, area] = FigureAndArea(screen);
      EXPECT_TRUE(area.Holds(figure)) << figure.x << "," << figure.y << " " << figure.w << "x" << figure.h << " in "
                                      << area.x << "," << area.y << " " << area.w << "x" << area.h;
      EXPECT_GE(std::max(figure.w / area.w, figure.h / area.h), 0.6f) << figure.w << "x" << figure.h;
      // The whole box, its tray slid open.
      const Box box = BoxOf(Ask("locate Box"));
      EXPECT_TRUE(area.Holds(box)) << box.x << "," << box.y << " " << box.w << "x" << box.h;
      ExpectClearOf(figure, kOverWorld);
      ExpectClearOf(box, kOverWorld);
      ExpectClearOf(figure, kOffers);
      ExpectClearOf(box, kOffers);
      if (level == 1 && screen.x < screen.y) {
        for (const char* name : kOffers) {  // the row under the top bar keeps a finger's size
          const Box offer = BoxOf(Ask(std::string("locate ") + name));
          EXPECT_GE(std::min(offer.w, offer.h), 44.0f) << name;
        }
      }
      const Camera& camera = *Camera::Main(app.scenes);
      const Vec3 atHead = camera.WorldToScreenPoint(head, screen);
      EXPECT_TRUE(area.HoldsPoint(atHead.x, screen.y - atHead.y));
      // Every corner of the screen shows sand or, above the horizon, sky: no end of the ground.
      const SceneObject& ground = *app.scenes.Active()->Find("Ground");
      const float groundHalf = 5.0f * ground.transform.LocalScale().x;
      for (Vec2 corner : {Vec2{0, 0}, Vec2{screen.x, 0}, Vec2{0, screen.y}, screen}) {
        const Ray ray = camera.ScreenPointToRay(corner, screen);
        if (ray.direction.y >= 0) continue;
        const float along = -ray.origin.y / ray.direction.y;
        const Vec3 hit = ray.origin + ray.direction * along;
        if (along > camera.farClip) continue;  // past the far clip the sky colour closes the view
        EXPECT_LT(std::max(std::fabs(hit.x), std::fabs(hit.z)), groundHalf) << corner.x << "," << corner.y;
      }
    }
    app.scenes.UnloadAll();
  }
}

TEST_F(CameraFitTest, AFinishedPictureStaysInViewThroughTheClosingMoveAndBesideTheLevelEndWindow) {
  for (int level : {1, 7}) {  // the house, the big airplane
    Start(level, 100000);  // every stick laid
    ASSERT_TRUE(FieldManager::Instance->fieldsScript->fieldCropsScript->isCompleted);
    GamePlayGui::instance->ActiveCongratsPanel();
    GamePlayGui::instance->links->CameraTransformation();
    for (Vec2 screen : kScreens) {
      SCOPED_TRACE("level " + std::to_string(level) + " at " + std::to_string(static_cast<int>(screen.x)) + "x" +
                   std::to_string(static_cast<int>(screen.y)));
      Ask("screen " + std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
      for (int step = 0; step < 4; ++step) {  // along the move and after it
        Ask("advance 0.5");
        const Box figure = BoxOf(Ask("locate figure"));
        const Box area = BoxOf(Ask("state CameraFit")["CameraFit"]["worldArea"]);
        EXPECT_TRUE(area.Holds(figure));
        EXPECT_TRUE((Box{0, 0, screen.x, screen.y}.Holds(figure)));
        // Above, below or (on a landscape screen) beside the window, and clear of what stands
        // over the world.
        ExpectClearOf(figure, {"congratsPanelWindow"});
        ExpectClearOf(figure, kOverWorld);
      }
    }
    // Claimed: the fire and skip buttons come, below the picture, the box beside it.
    GamePlayGui::instance->HideCongratsGemsPanel();
    Ask("advance 1.1");
    for (Vec2 screen : kScreens) {
      SCOPED_TRACE("fire button, level " + std::to_string(level) + " at " + std::to_string(static_cast<int>(screen.x)) +
                   "x" + std::to_string(static_cast<int>(screen.y)));
      const auto [figure, area] = FigureAndArea(screen);
      EXPECT_TRUE(area.Holds(figure));
      const Box box = BoxOf(Ask("locate Box"));
      EXPECT_TRUE(area.Holds(box)) << box.x << "," << box.y << " " << box.w << "x" << box.h;
      ExpectClearOf(figure, {"fireButton", "SkipButton"});
    }
    app.scenes.UnloadAll();
  }
}

// The running bonus's countdown takes room from the world only while it shows, and the picture
// stays clear of it then.
TEST_F(CameraFitTest, TheBonusCountdownTakesRoomOnlyWhileShownAndTheGrownOfferStaysOffThePicture) {
  Start(1);
  const Vec2 kCountdownScreens[] = {{844, 390}, {1280, 800}, {390, 844}, {360, 740}};
  SceneObject& countdown = *app.scenes.Active()->Find("permanentEarningTimerImage", true);
  // The double-earnings offer shows grown, both with the countdown (a running bonus extended).
  SceneObject& offer = *app.scenes.Active()->Find("permanentEarningButton", true);
  offer.transform.SetLocalScale(Vec3::One() * PermanentEarningBonus::kOfferScale);
  offer.SwitchOn();
  for (Vec2 screen : kCountdownScreens) {
    SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
    countdown.SwitchOff();
    const auto [figure, roomy] = FigureAndArea(screen);
    countdown.SwitchOn();
    const auto [shown, narrow] = FigureAndArea(screen);
    EXPECT_LT(narrow.h, roomy.h);
    ExpectClearOf(shown, {"permanentEarningTimerImage"});
    ExpectClearOf(figure, {"permanentEarningButton"});
    ExpectClearOf(shown, {"permanentEarningButton", "vipButton[1]"});
  }
  // On a phone on its side, where the height binds, the picture has the room back.
  countdown.SwitchOff();
  const Box roomy = FigureAndArea({844, 390}).first;
  countdown.SwitchOn();
  EXPECT_GT(roomy.w, FigureAndArea({844, 390}).first.w);
}

// An offer pulsing or grown leaves the world area (and so the camera) where it was: the picture
// keeps still, and the fit is not redone every frame of the pulse.
TEST_F(CameraFitTest, OffersPulsingOrGrownLeaveTheWorldAreaWhereItWas) {
  Start(1);
  SceneObject& offer = *app.scenes.Active()->Find("permanentEarningButton", true);
  for (Vec2 screen : {Vec2{390, 844}, Vec2{844, 390}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
    offer.transform.SetLocalScale(Vec3::One());
    const auto [figure, area] = FigureAndArea(screen);
    for (float scale : {1.05f, PermanentEarningBonus::kOfferScale}) {
      offer.transform.SetLocalScale(Vec3::One() * scale);
      const auto [after, afterArea] = FigureAndArea(screen);
      EXPECT_EQ(afterArea.y, area.y) << scale;
      EXPECT_EQ(afterArea.h, area.h) << scale;
      EXPECT_EQ(after.y, figure.y) << scale;
    }
  }
}

// The fire's character strikes its match and, once the picture burns, stays to watch, on
// screen at every size, with the whole picture in the middle and the box.
TEST_F(CameraFitTest, TheFiresCharacterStrikesAndWatchesOnScreenAtEverySize) {
  for (int level = 1; level <= kLevels; ++level) {
    Start(level, 100000, 3);  // a crew that takes room round the picture
    GameManager& gm = *GameManager::Instance;
    if (gm.currentLevelState == CurrentLevelState::NailState || gm.currentLevelState == CurrentLevelState::Jigsaw) {
      app.scenes.UnloadAll();
      continue;  // they end without fire
    }
    GamePlayGui::instance->HideCongratsGemsPanel();
    Ask("advance 1.1");
    ASSERT_EQ(automation.Execute("press fireButton"), "") << "level " << level;
    // Striking; then, the picture lit, walking back (state 6) until it stands still at its watch point.
    for (const char* moment : {"BurningStickCharacter.matchLit == 1 30", "BurningStickCharacter.characterState == 6 60"}) {
      ASSERT_EQ(automation.Execute(std::string("until ") + moment), "") << "level " << level << ": " << moment;
      if (std::string(moment).find("== 6") != std::string::npos) {
        ASSERT_EQ(automation.Execute("until BurningStickCharacter.characterState == 7 60"), "") << "level " << level;
      }
      for (Vec2 screen : kFinaleScreens) {
        SCOPED_TRACE("level " + std::to_string(level) + " at " + std::to_string(static_cast<int>(screen.x)) + "x" +
                     std::to_string(static_cast<int>(screen.y)) + ", " + moment);
        const auto [figure, area] = FigureAndArea(screen);
        const Box character = BoxOf(Ask("locate BurningCharacter"));
        EXPECT_TRUE(area.Holds(figure));
        EXPECT_TRUE(area.Holds(character)) << character.x << "," << character.y << " " << character.w << "x" << character.h;
        const Box box = BoxOf(Ask("locate Box"));
        EXPECT_TRUE(area.Holds(box)) << box.x << "," << box.y << " " << box.w << "x" << box.h;
        EXPECT_NEAR(figure.x + figure.w / 2, area.x + area.w / 2, 0.02f * area.w) << "the burning picture in the middle";
      }
    }
    app.scenes.UnloadAll();
  }
}

TEST_F(CameraFitTest, LocateAnswersWidgetsAndWorldObjectsInTopLeftPixelsAndRefusesUnknownNames) {
  Start(1);
  Ask("screen 1080x1920");
  Ask("frames 1");
  const Box panel = BoxOf(Ask("locate upgradePanel"));
  EXPECT_NEAR(panel.y + panel.h, 1920 - 48, 0.5f);  // on the bottom edge, inside the margin
  EXPECT_NEAR(panel.w, 1080, 0.5f);
  const Box box = BoxOf(Ask("locate Box"));
  EXPECT_GT(box.w, 0);
  EXPECT_GT(box.h, 0);
  EXPECT_TRUE(Ask("locate NoSuchThing").contains("error"));
  EXPECT_TRUE(Ask("screen 0x100").contains("error"));
  EXPECT_EQ(Ask("screen 800x600"), (nlohmann::json{{"w", 800}, {"h", 600}}));
}

}  // namespace
}  // namespace kindling
