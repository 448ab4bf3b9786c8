/*
 * Checks who gets to see the cheat panel and what its buttons do in a running game.
 * CheatPanel::Allowed is tried directly with a build flag and a configuration section, then two
 * fixtures start the game without and with the cheats section and press the real buttons by name.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/cheat_panel.hpp"
#include "platform/services/services_config.hpp"
#include "running_game.hpp"

namespace kindling {
namespace {

TEST(CheatPanelAllowed, ADebugBuildOrTheConfigurationsWordShowsIt) {
  const auto section = [](const char* text) { return nlohmann::json::parse(text); };
  EXPECT_TRUE(CheatPanel::Allowed(true, section("{}")));
  EXPECT_TRUE(CheatPanel::Allowed(false, section(R"({"enabled": true})")));
  // Only the JSON boolean true counts; the text "true" and the number 1 are refused.
  for (const char* refused : {"{}", R"({"enabled": false})", R"({"enabled": "true"})", R"({"enabled": 1})"}) {
    EXPECT_FALSE(CheatPanel::Allowed(false, section(refused))) << refused;
  }
}

// The tests are built like the game they test: in a release build the panel is never reached.
class ShippedCheatPanel : public testing::RunningGame {};

class AskedForCheatPanel : public testing::RunningGame {
 protected:
  void SetUp() override {
    // Set before the base class starts the game, so that the panel finds its permission when it is
    // created.
    ServicesConfig::Current = &config;
    RunningGame::SetUp();
  }
  void TearDown() override {
    ServicesConfig::Current = nullptr;
    RunningGame::TearDown();
  }
  const ServicesConfig config = ServicesConfig::FromText(R"({"cheats": {"enabled": true}})");
};

TEST_F(ShippedCheatPanel, IsOutOfReachUnlessTheBuildOrTheConfigurationAllowsIt) {
  EXPECT_EQ(State("CheatPanel")["shown"].get<bool>(), CheatPanel::Allowed());
  // Press reports whether the button could be reached, so the same test holds in debug and release
  // builds.
  EXPECT_EQ(Press("btnOpenCheatPanel"), CheatPanel::Allowed());
}

TEST_F(AskedForCheatPanel, GrantsMoneyAndHidesTheInterface) {
  Run("advance 3");
  const nlohmann::json money = State("GameManager")["totalMoney"];
  ASSERT_TRUE(Press("btnOpenCheatPanel"));
  ASSERT_TRUE(Press("btnFreeCurenccy"));
  ASSERT_TRUE(Press("btnFreeCurenccy"));
  // The two presses together add 200e9, measured against the balance read beforehand.
  EXPECT_NEAR(State("GameManager")["totalMoney"]["full"].get<double>() - money["full"].get<double>(), 200e9, 1e6);
  ASSERT_TRUE(Press("btnHideUI"));
  EXPECT_FALSE(Press("shopButton")) << "the hidden screen takes no taps";
  ASSERT_TRUE(Press("btnShowUI"));
  EXPECT_TRUE(Press("shopButton"));
  EXPECT_TRUE(Press("btnCloseCheatPanel"));
  EXPECT_FALSE(State("CheatPanel")["pnCheat"].get<bool>());
}

}  // namespace
}  // namespace kindling
