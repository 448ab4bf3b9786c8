// The shipped screen read as a player would at every size it runs on: no label cut off or on
// top of another or of an icon, and every label readable (WCAG AA, 4.5:1) on what lies behind
// it, in every state of the button it is on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "bonus/booster_manager.hpp"
#include "bonus/permanent_earning_bonus.hpp"
#include "platform/app/automation.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/rect_layout.hpp"
#include "platform/widgets/state_colors.hpp"
#include "platform/widgets/widget_walk.hpp"
#include "render_gl/font_atlas.hpp"
#include "render_gl/text_layout.hpp"
#include "render_gl/ui_mesh.hpp"
#include "render_gl/widget_look.hpp"
#include "screen_fixture.hpp"
#include "ui/panel_pages.hpp"
#include "ui/screen_orientation.hpp"
#include "ui/tutorial_ai.hpp"

namespace kindling::testing {
namespace {

const FontAtlas& Font() {
  static const FontAtlas font = [] {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
    FontAtlas f;
    f.Build(std::vector<unsigned char>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    return f;
  }();
  return font;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const Rect& inner, const Rect& outer, float slack) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.x + inner.width <= outer.x + outer.width + slack && inner.y + inner.height <= outer.y + outer.height + slack;
}

// Sprites that frame content rather than being content.
bool IsFrame(const std::string& sprite) {
  return sprite.empty() || sprite == "button" || sprite == "card" || sprite == "pill" || sprite == "shadow";
}

double Linear(float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(Color c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }
double Contrast(Color a, Color b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
Color Over(Color top, Color under) {
  return {top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a), top.b * top.a + under.b * (1 - top.a), 1};
}

struct Drawn {
  SceneObject* object;
  Rect screen;   // the widget's rectangle
  Rect ink;      // a label's glyphs (rim included); an icon's or a button's rectangle
  bool isText;
  bool isButton = false;
};

enum class Look { Normal, Pressed, Disabled, Finished };

class ScreenLooks : public ScreenTest {
 protected:
  // The longest texts the game writes into its labels (engineering notation writes the last
  // suffix's amounts as "999.9e171", longer than "999.9zzz"), and longer still, which the
  // amounts shrink to fit.
  void WorstCaseTexts() {
    for (Text* price : {gui->farmerEarningPrice, gui->farmerSpeedPriceText, gui->farmerCountPriceText}) price->text = "9.999e+1000";
    for (Text* step : {gui->farmerEarningLevelText, gui->farmerSpeedLevelText, gui->farmerCountLevelText}) step->text = "lvl. 999";
    for (Text* gain : {gui->farmerEarningGainText, gui->farmerSpeedGainText, gui->farmerCountGainText}) gain->text = "+999.999zzz per stick";
    gui->totalMoney->text = "999.999e+1000";
    gui->totalGemsText->text = "9999999";
    screen.hud->levelText->text = "LVL. 999";
    Named("pictureName").GetComponent<Text>()->text = "Hot air balloon";
    Named("pictureCount").GetComponent<Text>()->text = "258 / 258";
    gui->currentGemsOnLevel->text = "9999";
    gui->doubleGemsOnLevel->text = "9999";
    gui->vipDogBonusText->text = "999.9e171";
    for (const char* amount : {"levelUpRewardText", "levelUpRewardX3Text", "levelUpRewardX5Text"}) {
      Named(amount).GetComponent<Text>()->text = "999.9e171";
    }
    Named("xvalueText").GetComponent<Text>()->text = "Get x10 with ";
    for (const char* amount : {"offlineRewardText", "offlineX3RewardText", "offlineX5RewardText"}) {
      Named(amount).GetComponent<Text>()->text = "999.9e171";
    }
    Named("timerText").GetComponent<Text>()->text = "59m 59s";
    Named("multiplierBoosterText").GetComponent<Text>()->text = "x15";
    Named("permanentEarningTimerText").GetComponent<Text>()->text = "59:59";
    Named("permanentBoosterTimer").GetComponent<Text>()->text = "add 15 min";
    screen.hud->levelFillBar->fillAmount = 1.0f;  // the fill behind the level text at its most
  }

  // Every state the screen can be seen in, by what is switched on, with the part of the screen
  // a player sees (a modal panel hides the rest).
  struct View {
    std::string name;
    std::function<void()> show;
    SceneObject* only = nullptr;
  };
  std::vector<View> Views() {
    std::vector<View> views;
    const auto tags = [this](bool on) {
      for (SceneObject* tag : {gui->workerEarningUpGradeTag, gui->workerSpeedUpGradeTag, gui->workerCountUpGradeTag}) {
        tag->SetOn(on);
        tag->Children().front()->transform.SetLocalScale(tag->Children().front()->transform.LocalScale().WithX(1.0f));
      }
    };
    views.push_back({"playing", [this, tags] {
                       tags(true);
                       Named("saveProblemLine").SwitchOn();
                     }});
    views.push_back({"upgrade offers", [this, tags] {
                       tags(false);
                       for (RewardButton* offer : gui->upgradeRvButtons) offer->Object().SwitchOn();
                     }});
    views.push_back({"level up and bonuses", [this] {
                       screen.hud->levelFillBarParent->SwitchOff();
                       screen.hud->levelButton->SwitchOn();
                       for (SceneObject* o : {gui->superCloud, gui->goldenWater, gui->speedBoost}) o->SwitchOn();
                       Named("vipButton[1]").SwitchOn();
                       // The offer shows grown, as it stays once it has popped up.
                       Named("permanentEarningButton").SwitchOn();
                       Named("permanentEarningButton").transform.SetLocalScale(Vec3{1, 1, 1} * PermanentEarningBonus::kOfferScale);
                       Named("permanentEarningTimerImage").SwitchOn();
                       Named("timerPanel").transform.SetLocalPosition(Named("timerPanel").transform.LocalPosition().WithY(BoosterManager::instance->timerPanelShownY));
                     }});
    // The hints with their texts at full length; the level hint and its idle bubble share a place
    // and never show together.
    const auto hint = [this](const char* name, const std::string& text) {
      SceneObject& bubble = Named(name);
      bubble.SwitchOn();
      bubble.Children().front()->GetComponent<Text>()->text = text;
    };
    views.push_back({"tutorial hints", [hint] {
                       hint("hireMoreWorker", "Hire more workers!");
                       hint("levelUpTutorialPanel", TutorialAI::LevelUpHintText(1000));
                     }});
    views.push_back({"idle hints", [hint] {
                       hint("upgradeHint", "Upgrade your crew!");
                       hint("levelUpHint", "Level up for a bonus!");
                     }});
    views.push_back({"level up, its claim shown", [this] {
                       gui->levelUpPanel->SwitchOn();
                       Named("btnCloseLevelUp").SwitchOn();
                     }, gui->levelUpPanel});
    views.push_back({"settings, second page", [this] {
                       gui->settingPanel->SwitchOn();
                       Named("settingPanelWindow").GetComponent<PanelPages>()->Show(1);
                     }, gui->settingPanel});
    for (SceneObject* panel : {&Named("offlinePanel"), gui->superCloudPanel, gui->speedBoosterPanel, gui->goldenWaterPanel,
                               gui->settingPanel, gui->wellPanelUpgrade, gui->wellPanelPrestige, gui->vipDogPanel,
                               gui->vipPanel, gui->truckSellingPanel, gui->shopPanel, gui->notEnoughCash}) {
      views.push_back({panel->name, [panel] { panel->SwitchOn(); }, panel});
    }
    // The saves panel with every backup listed and a message on both lines, at full length.
    views.push_back({"saves", [this] {
                       Named("savePanel").SwitchOn();
                       Named("saveFileButton").SwitchOn();
                       Named("saveNoBackups").SwitchOff();
                       for (const char* row : {"saveBackup[0]", "saveBackup[1]", "saveBackup[2]"}) {
                         SceneObject& o = Named(row);
                         o.SwitchOn();
                         o.Children()[0]->GetComponent<Text>()->text = "2026-12-24 23:59";
                         o.Children()[1]->GetComponent<Text>()->text = "LVL. 9999 \u2022 999.9zz coins";
                       }
                       Named("saveMessage[0]").GetComponent<Text>()->text = "\"TimeToUpgradetimeToUpdateEarningFactor\"";
                       Named("saveMessage[1]").GetComponent<Text>()->text = "is not a number from 0 to 1000000.";
                     }, &Named("savePanel")});
    views.push_back({"saved progress damaged", [this] {
                       Named("saveOfferPanel").SwitchOn();
                       Named("saveOfferWhen").GetComponent<Text>()->text = "2026-12-24 23:59, LVL. 9999?";
                     }, &Named("saveOfferPanel")});
    views.push_back({"level complete", [this] {
                       gui->congratsPanel->SwitchOn();
                       gui->congratsCrossButton->SwitchOn();
                     }, gui->congratsPanel});
    views.push_back({"fire or skip", [this] {
                       for (SceneObject* o : screen.hideAbleUi) o->SwitchOff();
                       gui->fireAndSkipPanel->SwitchOn();
                     }});
    views.push_back({"next level", [this] {
                       for (SceneObject* o : screen.hideAbleUi) o->SwitchOff();
                       gui->nextLevelPanel->SwitchOn();
                     }});
    return views;
  }

  // View `index` on a screen built anew, with the longest texts in its labels.
  View Fresh(std::size_t index) {
    app.scenes.UnloadAll();
    app.scenes.LoadNow("GamePlay");
    gui = screen.gui;
    Frames(2);
    WorstCaseTexts();
    View view = Views()[index];
    view.show();
    return view;
  }

  // Labels and icons as drawn, back to front, at `size`.
  std::vector<Drawn> Draw(Vec2 size, const SceneObject* only) {
    // The screen takes its shape's layout, as it does on the frame after a resize.
    app.screenSize = size;
    screen.canvas->Object().GetComponent<ScreenOrientation>()->OnFrame();
    std::vector<Drawn> out;
    std::vector<GlyphQuad> glyphs;
    ForEachWidget(app.scenes, size, [&](SceneObject& o, const WidgetPlacement& placement) {
      if (only && !Below(o, *only)) return;
      const Rect r = placement.Screen();
      const float unit = std::fabs(placement.scale.y);
      if (const Text* text = o.GetComponent<Text>(); text && text->IsActive() && !text->text.empty()) {
        const float rim = text->outlineWidth * unit;
        LayoutText(Font(), text->text, FittedTextSize(Font(), *text, text->fontSize * unit, rim, r), r, text->alignment, glyphs);
        Rect ink{};
        for (const GlyphQuad& g : glyphs) ink = ink.width == 0 ? g.screen : Union(ink, g.screen);
        ink = {ink.x - rim, ink.y - rim, ink.width + 2 * rim, ink.height + 2 * rim};
        out.push_back({&o, r, ink, true});
      }
      if (const Image* image = o.GetComponent<Image>(); image && image->IsActive() && !IsFrame(image->sprite)) {
        out.push_back({&o, r, r, false});
      }
      if (const Button* button = o.GetComponent<Button>(); button && button->IsActive()) out.push_back({&o, r, r, false, true});
    });
    return out;
  }

  // What lies behind the point when `o` is drawn: every frame image drawn before it, over the
  // ground (`ground`), each in the state of its button.
  Color Behind(Vec2 point, const SceneObject& label, Vec2 size, Color ground, const SceneObject* only) {
    Color under = ground;
    bool reached = false;
    ForEachWidget(app.scenes, size, [&](SceneObject& o, const WidgetPlacement& placement) {
      if (reached || (only && !Below(o, *only))) return;
      if (&o == &label) {
        reached = true;
        return;
      }
      const Image* image = o.GetComponent<Image>();
      if (!image || !image->IsActive() || !IsFrame(image->sprite)) return;
      Rect r = placement.Screen();
      if (image->filled && image->fillMethod != FillMethod::Radial360) r = FillRect(r, image->fillMethod, image->fillOrigin, image->fillAmount);
      if (!r.Contains(point)) return;
      under = Over(WidgetLook::Tint(image->color, WidgetLook::OwningButton(o), o.GetComponent<StateColors>()), under);
    });
    return under;
  }

  void SetLook(Look look) {
    app.scenes.Active()->ForEachActive([&](Component& c) {
      auto* button = dynamic_cast<Button*>(&c);
      if (!button) return;
      button->SetPressed(look == Look::Pressed);
      button->interactable = look != Look::Disabled && look != Look::Finished;
      button->finished = look == Look::Finished;
    });
  }

  static bool Below(const SceneObject& o, const SceneObject& root) {
    for (const SceneObject* at = &o; at; at = at->Parent()) {
      if (at == &root) return true;
    }
    return false;
  }
  static Rect Union(Rect a, Rect b) {
    return Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                            {std::max(a.x + a.width, b.x + b.width), std::max(a.y + a.height, b.y + b.height)});
  }
};

const Vec2 kSizes[] = {{360, 740}, {390, 844}, {430, 932}, {820, 1180}, {450, 800}, {1280, 800}, {844, 390}};

TEST_F(ScreenLooks, NoLabelIsCutOffOrCoveredAtAnySize) {
  const std::size_t count = Views().size();
  for (std::size_t v = 0; v < count; ++v) {
    const View view = Fresh(v);
    for (Vec2 size : kSizes) {
      SCOPED_TRACE(::testing::Message() << view.name << " at " << size.x << "x" << size.y);
      const std::vector<Drawn> drawn = Draw(size, view.only);
      const Rect whole{0, 0, size.x, size.y};
      for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& a = drawn[i];
        if (a.isText) {
          EXPECT_TRUE(Inside(a.ink, a.screen, 1.0f)) << a.object->name << " is cut off";
        }
        // Wholly off screen is put away (a panel waiting to slide in); partly is cut off.
        EXPECT_TRUE(Inside(a.ink, whole, 0.5f) || !Overlap(a.ink, whole)) << a.object->name << " leaves the screen";
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
          const Drawn& b = drawn[j];
          if (!a.isText && !b.isText) continue;
          // A label may lie on its own button, not on another's.
          const Drawn& text = a.isText ? a : b;
          const Drawn& other = a.isText ? b : a;
          if (other.isButton && Below(*text.object, *other.object)) continue;
          EXPECT_FALSE(Overlap(a.ink, b.ink)) << a.object->name << " and " << b.object->name << " overlap";
        }
      }
    }
  }
}

// Every button, label and icon of a panel lies inside its card and off the card's edge, where a
// script's `locate` finds it, at every size; only the close button sits on the card's corner.
TEST_F(ScreenLooks, EveryRowOfAPanelLiesInsideItsCardAtAnySize) {
  constexpr float kEdgeGap = 4.0f;  // screen pixels kept free inside the card's edge
  Automation automation(app, nullptr);
  const auto locate = [&automation](const std::string& name) {
    const nlohmann::json box = nlohmann::json::parse(automation.Execute("locate " + name));
    return Rect{box.value("x", 0.0f), box.value("y", 0.0f), box.value("w", 0.0f), box.value("h", 0.0f)};
  };
  const std::size_t count = Views().size();
  for (std::size_t v = 0; v < count; ++v) {
    const View view = Fresh(v);
    SceneObject* card = view.only ? view.only->FindChild(view.only->name + "Window") : nullptr;
    if (!card) continue;
    const SceneObject* close = card->FindChild(view.only->name + "CloseButton");
    for (Vec2 size : kSizes) {
      SCOPED_TRACE(::testing::Message() << view.name << " at " << size.x << "x" << size.y);
      Draw(size, view.only);  // lays the screen out for its shape
      std::vector<std::string> parts;
      ForEachWidget(app.scenes, size, [&](SceneObject& o, const WidgetPlacement&) {
        if (&o == card || !Below(o, *card) || (close && Below(o, *close))) return;
        const Text* text = o.GetComponent<Text>();
        const Image* image = o.GetComponent<Image>();
        if (o.GetComponent<Button>() || (text && !text->text.empty()) || (image && !IsFrame(image->sprite))) {
          parts.push_back(o.name);
        }
      });
      const Rect whole = locate(card->name);
      const Rect inner{whole.x + kEdgeGap, whole.y + kEdgeGap, whole.width - 2 * kEdgeGap, whole.height - 2 * kEdgeGap};
      for (const std::string& part : parts) {
        EXPECT_TRUE(Inside(locate(part), inner, 0.0f)) << part << " is on or past the edge of " << card->name;
      }
    }
  }
}

TEST_F(ScreenLooks, EveryLabelReadsOnItsGroundInEveryButtonState) {
  const Vec2 size{390, 844};
  const std::size_t count = Views().size();
  for (std::size_t v = 0; v < count; ++v) {
    const View view = Fresh(v);
    for (Look look : {Look::Normal, Look::Pressed, Look::Disabled, Look::Finished}) {
      SetLook(look);
      for (const Drawn& d : Draw(size, view.only)) {
        if (!d.isText) continue;
        const Button* button = WidgetLook::OwningButton(*d.object);
        if (!button && look != Look::Normal) continue;
        const Text& text = *d.object->GetComponent<Text>();
        const Color ink = WidgetLook::Tint(text.color, button, d.object->GetComponent<StateColors>(), WidgetLook::Part::Text);
        // The world under the screen may be light sand or a night sky: the worse of the two.
        for (Color ground : {Color{1, 1, 1, 1}, Color{0, 0, 0, 1}}) {
          const Color behind = Behind(d.ink.Center(), *d.object, size, ground, view.only);
          EXPECT_GE(Contrast(ink, behind), 4.5)
              << view.name << ": " << d.object->name << " in state " << static_cast<int>(look) << " on ground "
              << ground.r;
        }
      }
    }
  }
}

// Each upgrade says what its next step gives; one at its maximum says so in its own look, not
// in the look of one that cannot be afforded.
TEST_F(ScreenLooks, UpgradesShowTheirNextGainAndTheirMaximumApart) {
  SetMoney(0);
  EXPECT_EQ(gui->farmerEarningGainText->text, "+20 per stick");
  EXPECT_EQ(gui->farmerSpeedGainText->text, "+0.1 speed");
  EXPECT_EQ(gui->farmerCountGainText->text, "+1 worker");
  EXPECT_FALSE(gui->farmerSpeedButton->finished);
  gm->isSpeedMax = true;
  gui->UpdateTabUi();
  EXPECT_TRUE(gui->farmerSpeedButton->finished);
  EXPECT_EQ(gui->farmerSpeedPriceText->text, "MAX");
  EXPECT_EQ(gui->farmerSpeedGainText->text, "");
  const auto* face = Named("farmerSpeedButtonFace").GetComponent<StateColors>();
  ASSERT_NE(face, nullptr);
  EXPECT_GT(Contrast(face->finished, face->disabled), 1.5) << "MAX must not look like cannot-afford";
  EXPECT_FALSE(gui->farmerEarningButton->finished);
}

// The gold ring round an upgrade says a tap buys it now: never round one that cannot be bought.
TEST_F(ScreenLooks, TheGoldRingMarksExactlyTheUpgradesATapBuysNow) {
  const auto ringed = [&] {
    std::vector<bool> on;
    for (const char* name : {"farmerEarningButtonMarker", "farmerSpeedButtonMarker", "farmerCountButtonMarker"})
      on.push_back(Named(name).IsOn());
    return on;
  };
  SetMoney(0);
  EXPECT_EQ(ringed(), (std::vector<bool>{false, false, false}));
  SetMoney(1e6);
  EXPECT_EQ(ringed(), (std::vector<bool>{true, true, true}));
  gm->isSpeedMax = true;
  SetMoney(1e6);
  EXPECT_EQ(ringed(), (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace kindling::testing
