/*
 * Checks which texts are recorded for speaking as modal panels come and go, and what name a button
 * is spoken by. The fixture puts the panel stack and the announcer on one scene object. Tests open
 * or close panels, call OnLateFrame by hand in place of a running frame loop, then read the
 * recorded lines back from the JSON that Describe fills. The button names are checked on their
 * own, without the fixture.
 */
#include "ui/panel_announcer.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/spoken_text.hpp"
#include "platform/widgets/text.hpp"
#include "ui/modal_panels.hpp"

namespace kindling {
namespace {

class PanelAnnouncerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& screen = scene.CreateObject("screen");
    panels = &screen.AddComponent<ModalPanels>();
    announcer = &screen.AddComponent<PanelAnnouncer>();
    reward = &Panel("reward", {"LEVEL COMPLETE", "+50\ngems"}, "CLAIM");
    question = &Panel("question", {"REPLACE YOUR PROGRESS?"}, "KEEP MINE");
    scene.Awaken(screen);
  }

  // Builds a panel of text lines plus a button whose label is a Text nested under it, so a label
  // wrongly spoken would show up in the expected strings. The panel starts switched off and is up
  // only once a test opens it.
  SceneObject& Panel(const char* name, std::initializer_list<const char*> lines, const char* buttonLabel) {
    SceneObject& panel = scene.CreateObject(name);
    for (const char* line : lines) scene.CreateObject("line", &panel).AddComponent<Text>(line);
    SceneObject& button = scene.CreateObject("claimButton", &panel);
    button.AddComponent<Button>();
    scene.CreateObject("label", &button).AddComponent<Text>(buttonLabel);
    panel.SwitchOff();
    return panel;
  }

  // Returns the recorded texts, oldest first, without their numbers.
  std::vector<std::string> Spoken() {
    nlohmann::json out;
    announcer->Describe(out);
    std::vector<std::string> texts;
    for (const auto& line : out["recent"]) texts.push_back(line["text"]);
    return texts;
  }

  // Declared before the scene, so it is constructed first and destroyed after it.
  App app;
  Scene scene{"gameplay"};
  ModalPanels* panels = nullptr;
  PanelAnnouncer* announcer = nullptr;
  SceneObject* reward = nullptr;
  SceneObject* question = nullptr;
};

TEST_F(PanelAnnouncerTest, EachPanelIsSpokenOnceAsItComesUpWithItsTextsButNotItsButtons) {
  announcer->OnLateFrame();
  EXPECT_TRUE(Spoken().empty());

  panels->Open(reward);
  announcer->OnLateFrame();
  // A second frame with the same panel on top must add no line.
  announcer->OnLateFrame();
  EXPECT_EQ(Spoken(), (std::vector<std::string>{"LEVEL COMPLETE +50 gems"}));

  // A panel over it is spoken; the one below, uncovered again, is spoken again.
  panels->Open(question);
  announcer->OnLateFrame();
  panels->Close(question);
  announcer->OnLateFrame();
  EXPECT_EQ(Spoken(), (std::vector<std::string>{"LEVEL COMPLETE +50 gems", "REPLACE YOUR PROGRESS?", "LEVEL COMPLETE +50 gems"}));
}

TEST_F(PanelAnnouncerTest, KeepsTheLastLinesNumberedSoAReaderTakesOnlyNewOnes) {
  for (std::size_t i = 0; i < PanelAnnouncer::kKept + 3; ++i) {
    panels->Open(i % 2 ? question : reward);
    announcer->OnLateFrame();
    panels->CloseTop();
    announcer->OnLateFrame();
  }
  nlohmann::json out;
  announcer->Describe(out);
  EXPECT_EQ(out["count"], PanelAnnouncer::kKept + 3);
  ASSERT_EQ(out["recent"].size(), PanelAnnouncer::kKept);
  EXPECT_EQ(out["recent"].front()["number"], 4);
  EXPECT_EQ(out["recent"].back()["number"], PanelAnnouncer::kKept + 3);
}

TEST(SpokenButtonName, IsTheButtonsLabelsOrItsNameInWords) {
  App app;
  Scene scene{"ui"};
  SceneObject& labelled = scene.CreateObject("farmerCountButton");
  scene.CreateObject("title", &labelled).AddComponent<Text>("HIRE");
  scene.CreateObject("price", &labelled).AddComponent<Text>("500");
  SceneObject& hiddenPrice = scene.CreateObject("old", &labelled);
  hiddenPrice.AddComponent<Text>("450");
  // Switched off, this old price must stay out of the name: "HIRE 500", without the 450.
  hiddenPrice.SwitchOff();
  EXPECT_EQ(SpokenButtonName(labelled), "HIRE 500");
  EXPECT_EQ(SpokenButtonName(scene.CreateObject("settingButton")), "setting");
  EXPECT_EQ(SpokenButtonName(scene.CreateObject("levelUpPanelCloseButton")), "close");
}

}  // namespace
}  // namespace kindling
