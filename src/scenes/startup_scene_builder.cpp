#include "scenes/startup_scene_builder.hpp"

#include "core/advertising_manager.hpp"
#include "platform/ads/ads_config.hpp"
#include "platform/ads/house_ads.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/text/strings.hpp"
#include "platform/widgets/canvas.hpp"
#include "scenes/screen_builder.hpp"
#include "scenes/shipped_strings.hpp"
#include "ui/consent_panel.hpp"
#include "ui/screen_orientation.hpp"

namespace kindling {
namespace {

using namespace screen;

constexpr Color kAdBackdrop{0.07f, 0.06f, 0.05f, 1.0f};  // nothing of the frozen game shows through
constexpr Color kQuietButton{0.30f, 0.33f, 0.38f, 1.0f};
constexpr Color kLinkInk{0.10f, 0.30f, 0.62f, 1.0f};
constexpr Color kTagColour{0.98f, 0.80f, 0.20f, 1.0f};
// Light: the title screen behind the question should still read as the game's.
constexpr Color kConsentDim{0.0f, 0.0f, 0.0f, 0.3f};
// The title screen: the sand the pictures are laid on, the name in gold, and a picture burning.
constexpr Color kSand{0.56f, 0.42f, 0.29f, 1.0f};
constexpr Color kTitleGold{1.0f, 0.83f, 0.30f, 1.0f};
constexpr Color kTitleOutline{0.17f, 0.10f, 0.06f, 1.0f};
constexpr Vec2 kTitleSize{1000, 220};
constexpr Vec2 kTaglineSize{1000, 70};
constexpr Vec2 kArtSize{720, 422};
// Beside the question when the screen is wider than tall: the window is 960 wide.
constexpr float kBesideWindow = 540.0f;

// Gives a panel its own stretched canvas, so its place in front of other screens depends on
// sortOrder alone. Consent at 300 lies over the advertisement at 250, and both lie over the
// loading screen at 100.
SceneObject& OwnCanvas(Scene& scene, SceneObject& parent, const char* name, int sortOrder) {
  SceneObject& root = scene.CreateObject(name, &parent);
  root.AddComponent<Canvas>().sortOrder = sortOrder;
  root.AddComponent<RectLayout>().Stretch();
  return root;
}

SceneObject& BuildConsentPanel(Scene& scene, SceneObject& parent, const AdsConfig& config) {
  ScreenBuilder b(scene);
  const Strings& text = ShippedStrings();
  SceneObject& panel = OwnCanvas(scene, parent, "consentPanel", 300);
  ScreenBuilder::Box(panel, kConsentDim);  // swallows taps meant for anything behind
  SceneObject& window = b.Node(&panel, "consentWindow", kCentre, kCentre, {0, 0}, {960, 1280});
  ScreenBuilder::Box(window, kWindowColour).sprite = "card";
  window.AddComponent<DropShadow>().sprite = "shadow";
  b.Label(window, "consentTitle", text.Get("consent.title"), 72.0f, kTop, {0, -100}, {860, 110});
  Text& body = b.Label(window, "consentText", text.Get("consent.text"), 44.0f, kTop, {0, -490}, {840, 680});
  body.alignment = TextAlignment::Top;

  auto& consent = panel.AddComponent<ConsentPanel>();
  consent.privacyPolicyUrl = config.privacyPolicyUrl;
  consent.agreeButton = &b.MakeButton(window, "agreeButton", text.Get("consent.agree"), kOfferColour, kBottom, kBottom, {0, 330}, {640, 150}, nullptr);
  consent.declineButton =
      &b.MakeButton(window, "declineButton", text.Get("consent.decline"), kQuietButton, kBottom, kBottom, {0, 160}, {640, 150}, nullptr);
  Button& privacy = b.MakeButton(window, "privacyButton", "", kWindowColour, kBottom, kBottom, {0, 50}, {640, 90}, nullptr);
  privacy.Object().GetComponent<Image>()->sprite.clear();
  b.Label(privacy.Object(), "privacyButtonCaption", text.Get("consent.privacy"), 40.0f, kCentre, {0, 0}, {640, 90}, kLinkInk);
  consent.privacyButton = &privacy;
  panel.SwitchOff();
  return panel;
}

// What the first start shows behind the consent question (and while the advertising service
// starts): the game's name over the sand, and a picture catching fire. Upright, the name above
// the question and the picture below it; on a wide screen, one on each side.
void BuildTitleScreen(Scene& scene) {
  ScreenBuilder b(scene);
  const Strings& text = ShippedStrings();
  SceneObject& root = scene.CreateObject("titleScreen");
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.sortOrder = 200;  // under the consent question and the advertisements
  root.AddComponent<RectLayout>().Stretch();
  ScreenBuilder::Box(root, kSand, false);
  auto& orientation = root.AddComponent<ScreenOrientation>();
  orientation.minAspect = 1.0f;
  orientation.uprightReference = orientation.landscapeReference = canvas.referenceSize;

  const auto place = [&](SceneObject& o, ScreenOrientation::Place upright, ScreenOrientation::Place wide) {
    orientation.widgets.push_back({o.GetComponent<RectLayout>(), upright, wide});
  };
  Text& title = b.Label(root, "titleName", text.Get("title.name"), 170.0f, kTop, {0, 0}, kTitleSize, kTitleGold);
  title.outlineColor = kTitleOutline;
  title.outlineWidth = 10.0f;
  title.shrinkToFit = true;
  // Upright, both lines stand in the band above the question's card, which leaves 320 of the 1920.
  place(title.Object(), {kTop, kTop, kTop, {0, -20}, kTitleSize},
        {kCentre, kCentre, {1.0f, 0.5f}, {-kBesideWindow, 160}, kTitleSize});
  Text& tagline = b.Label(root, "titleTagline", text.Get("title.tagline"), 52.0f, kTop, {0, 0}, kTaglineSize, kLightInk);
  tagline.outlineColor = kTitleOutline;
  tagline.outlineWidth = 5.0f;
  tagline.shrinkToFit = true;
  place(tagline.Object(), {kTop, kTop, kTop, {0, -240}, kTaglineSize},
        {kCentre, kCentre, {1.0f, 0.5f}, {-kBesideWindow, -20}, kTaglineSize});
  SceneObject& art = b.Node(&root, "titleArt", kBottom, kBottom, {0, 0}, kArtSize);
  ScreenBuilder::Box(art, kLightInk, false).sprite = "title_art";
  place(art, {kBottom, kBottom, kBottom, {0, 10}, kArtSize}, {kCentre, kCentre, {0.0f, 0.5f}, {kBesideWindow, 0}, kArtSize});
}

// The built-in provider's full-screen advertisement: a tag, a headline and a line, the countdown
// and the close button.
void BuildHouseAdPanel(Scene& scene, SceneObject& parent, HouseAds& house) {
  ScreenBuilder b(scene);
  SceneObject& panel = OwnCanvas(scene, parent, "houseAdPanel", 250);
  ScreenBuilder::Box(panel, kAdBackdrop);
  SceneObject& tag = b.Node(&panel, "houseAdTag", kTopLeft, kTopLeft, {40, -60}, {150, 70});
  ScreenBuilder::Box(tag, kTagColour, false);
  b.Label(tag, "houseAdTagCaption", "AD", 44.0f, kCentre, {0, 0}, {150, 70});
  // The title, text and countdown start empty, and the provider gets pointers to them so that it
  // can write each advertisement's words into the same labels.
  house.titleText = &b.Label(panel, "houseAdTitle", "", 84.0f, kCentre, {0, 260}, {940, 240}, kMarkerColour);
  house.bodyText = &b.Label(panel, "houseAdText", "", 52.0f, kCentre, {0, 0}, {900, 260}, kLightInk);
  house.countdownText = &b.Label(panel, "houseAdCountdown", "", 48.0f, kTopRight, {-230, -95}, {380, 80}, kLightInk);
  Button& close = b.MakeButton(panel, "houseAdCloseButton", "", kButtonColour, kBottom, kBottom, {0, 160}, {520, 150}, nullptr);
  // The button's own caption is left empty and this label takes its place, which gives the
  // provider a Text it can change.
  house.closeCaption = &b.Label(close.Object(), "houseAdCloseCaption", "CLOSE", 48.0f, kCentre, {0, 0}, {520, 150}, kLightInk);
  house.closeButton = &close;
  house.panel = &panel;
}

}  // namespace

void BuildStartupScene(Scene& scene, SceneManager& scenes) {
  const AdsConfig config = AdsConfig::Current();
  BuildTitleScreen(scene);

  SceneObject& houseObject = scene.CreateObject("HouseAds");
  HouseAds& house = houseObject.AddComponent<HouseAds>();
  house.config = config.house;
  BuildHouseAdPanel(scene, houseObject, house);
  scenes.KeepOnSceneLoad(houseObject);

  SceneObject& managerObject = scene.CreateObject("AdsManager");
  AdsManager& ads = managerObject.AddComponent<AdsManager>();
  ads.consentPanel = &BuildConsentPanel(scene, managerObject, config);
  scenes.KeepOnSceneLoad(managerObject);
}

}  // namespace kindling
