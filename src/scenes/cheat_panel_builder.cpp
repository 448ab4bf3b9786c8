/*
 * Builds a separate canvas with a column of cheat buttons and a small button that opens it. The
 * buttons call methods of the one `CheatPanel` on the canvas root, which also holds pointers to
 * both canvases and to the body it shows and hides.
 */
#include "scenes/cheat_panel_builder.hpp"

#include "core/cheat_panel.hpp"
#include "platform/widgets/canvas.hpp"
#include "scenes/screen_builder.hpp"

namespace kindling {

using namespace screen;

namespace {
constexpr Color kCheatColour{0.42f, 0.16f, 0.55f, 1.0f};
constexpr Vec2 kLeft{0.0f, 0.5f};
}  // namespace

void BuildCheatPanel(Scene& scene, Canvas* mainCanvas) {
  ScreenBuilder b(scene);
  SceneObject& root = scene.CreateObject("CheatPanel");
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.sortOrder = 50;  // over the gameplay screen, under the loading screen
  // Copying the scaling keeps both canvases the same size on screen; with no main canvas the
  // defaults stay.
  if (mainCanvas) {
    canvas.referenceSize = mainCanvas->referenceSize;
    canvas.scaleMode = mainCanvas->scaleMode;
  }
  root.AddComponent<RectLayout>().Stretch();
  CheatPanel& panel = root.AddComponent<CheatPanel>();
  panel.mainCanvas = mainCanvas;
  panel.myCanvas = &canvas;
  CheatPanel* p = &panel;

  // The body first: the panel takes its first child when the scene does not name one.
  SceneObject& body = b.Node(&root, "pnCheat", kLeft, kLeft, {20, 0}, {560, 1020});
  ScreenBuilder::Box(body, kWindowColour).sprite = "card";
  b.Label(body, "cheatTitle", "CHEATS", 56.0f, kTop, {0, -70}, {500, 90});
  struct Entry {
    const char* name;
    const char* caption;
    void (CheatPanel::*action)();
  };
  const Entry entries[] = {
      {"btnFreeCurenccy", "+100B MONEY", &CheatPanel::btnFreeCurenccy},
      {"btnGemsCurenccy", "+9999 GEMS", &CheatPanel::btnGemsCurenccy},
      {"btnHideUI", "HIDE UI", &CheatPanel::btnHideUI},
      {"btnShowUI", "SHOW UI", &CheatPanel::btnShowUI},
      {"CheckMediation", "AD DEBUG", &CheatPanel::CheckMediation},
      {"btnCloseCheatPanel", "CLOSE", &CheatPanel::btnCloseCheatPanel},
  };
  // Buttons are 120 high and 140 apart, leaving gaps of 20: six entries run from -170 to -870.
  float y = -170.0f;
  for (const Entry& entry : entries) {
    // Copied because the click comes long after `entries` is gone; `p` stays good as the panel
    // sits on the buttons' own root.
    auto action = entry.action;
    b.MakeButton(body, entry.name, entry.caption, kCheatColour, kTop, kTop, {0, y}, {480, 120}, [p, action] { (p->*action)(); });
    y -= 140.0f;
  }
  body.SwitchOff();
  panel.pnCheat = &body;

  b.MakeButton(root, "btnOpenCheatPanel", "CHEATS", kCheatColour, kLeft, kLeft, {20, -560}, {260, 110},
               [p] { p->btnOpenCheatPanel(); });
  // Asked once, at build time, and covers the opening button too.
  root.SetOn(CheatPanel::Allowed());
}

}  // namespace kindling
