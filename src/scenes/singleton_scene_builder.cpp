/*
 * Creates the objects that outlive any single scene and hands each one to the scene manager to be
 * kept. Plain managers go through KeptManager, while the loading screen and the audio objects have
 * builders of their own. The loading screen is built before the two testing managers, because they
 * raise its AbLoaded and may do so at once.
 */
#include "scenes/singleton_scene_builder.hpp"

#include <string>

#include "core/analytic_events.hpp"
#include "core/auto_quality_chooser.hpp"
#include "core/data_manager.hpp"
#include "core/load_scene.hpp"
#include "core/memory_manager.hpp"
#include "core/push_notification_manager.hpp"
#include "effects/crab_movement_loading.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/text/strings.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/rect_layout.hpp"
#include "platform/widgets/text.hpp"
#include "scenes/shipped_strings.hpp"
#include "scenes/sound_scene_builder.hpp"
#include "services/ab_testing.hpp"
#include "services/attribution_integration.hpp"
#include "services/cloud_save.hpp"
#include "services/notification_script.hpp"
#include "services/remote_config_ab_testing.hpp"

namespace kindling {
namespace {

constexpr Color kBackdrop{0.09f, 0.07f, 0.06f, 1.0f};
constexpr Color kBarBack{0.25f, 0.2f, 0.16f, 1.0f};
constexpr Color kBarFill{1.0f, 0.62f, 0.16f, 1.0f};
constexpr float kFlameSize = 300.0f;
// Must match the number of sprites named loading_flame_0, loading_flame_1 and so on, here up to
// loading_flame_3, and be at least 1, since the first frame is read back below.
constexpr int kFlameFrames = 4;

// The loading screen: a full-screen backdrop with the title and a bar near the bottom.
void BuildLoadingScreen(Scene& scene, SceneManager& scenes) {
  SceneObject& root = scene.CreateObject("LoadScene");
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.sortOrder = 100;  // over the gameplay screen while a level is built
  root.AddComponent<RectLayout>().Stretch();

  // Everything drawn hangs under this child, while LoadScene sits on the root and gets the child
  // as activeObject. Switching the child off hides the screen without switching off the script's
  // own object.
  SceneObject& visible = scene.CreateObject("activeObject", &root);
  visible.AddComponent<RectLayout>().Stretch();
  visible.AddComponent<Image>().color = kBackdrop;

  SceneObject& title = scene.CreateObject("title", &visible);
  RectLayout& titleRect = title.AddComponent<RectLayout>(Vec2{900.0f, 200.0f});
  titleRect.SetAnchors({0.5f, 0.6f});
  Text& titleText = title.AddComponent<Text>(ShippedStrings().Get("loading.title"));
  titleText.fontSize = 120.0f;

  // A match burning while the level loads: a flip-book of four frames.
  SceneObject& flame = scene.CreateObject("loadingFlame", &visible);
  RectLayout& flameRect = flame.AddComponent<RectLayout>(Vec2{kFlameSize, kFlameSize});
  flameRect.SetAnchors({0.5f, 0.4f});
  Image& flameImage = flame.AddComponent<Image>();
  flameImage.raycastTarget = false;
  CrabMovementLoading& book = flame.AddComponent<CrabMovementLoading>();
  book.crabImage = &flameImage;
  for (int i = 0; i < kFlameFrames; ++i) book.crabSprite.push_back("loading_flame_" + std::to_string(i));
  // Shows the first frame from the start, so the image has a picture before the flip-book takes
  // its first step.
  flameImage.sprite = book.crabSprite.front();

  SceneObject& bar = scene.CreateObject("bar", &visible);
  RectLayout& barRect = bar.AddComponent<RectLayout>(Vec2{760.0f, 48.0f});
  barRect.SetAnchors({0.5f, 0.18f});
  bar.AddComponent<Image>().color = kBarBack;

  SceneObject& fill = scene.CreateObject("fillImage", &bar);
  fill.AddComponent<RectLayout>().Stretch();
  Image& fillImage = fill.AddComponent<Image>();
  fillImage.color = kBarFill;
  // The fill is stretched over the whole bar and fillAmount sets how much of it is drawn: 0 shows
  // nothing, and 0.5 would show 380 of the bar's 760 units.
  fillImage.filled = true;
  fillImage.fillMethod = FillMethod::Horizontal;
  fillImage.fillAmount = 0.0f;

  LoadScene& load = root.AddComponent<LoadScene>();
  load.fillImage = &fillImage;
  load.activeObject = &visible;
  // Keeping the root keeps the whole tree, so the image and object pointers given to LoadScene
  // stay valid across scene loads.
  scenes.KeepOnSceneLoad(root);
}

// Gives each manager an object of its own, named for lookup in the scene, and returns the
// component so that the caller can still set fields on it.
template <class T>
T& KeptManager(Scene& scene, SceneManager& scenes, const char* name) {
  SceneObject& object = scene.CreateObject(name);
  T& manager = object.AddComponent<T>();
  scenes.KeepOnSceneLoad(object);
  return manager;
}

}  // namespace

void BuildSingletonScene(Scene& scene, SceneManager& scenes) {
  // Each manager is one app-wide copy; a later copy removes itself.
  KeptManager<DataManager>(scene, scenes, "DataManager");
  BuildLoadingScreen(scene, scenes);
  KeptManager<MemoryManager>(scene, scenes, "MemoryManager");
  KeptManager<AutoQualityChooser>(scene, scenes, "AutoQualityChooser");
  KeptManager<PushNotificationManager>(scene, scenes, "PushNotificationManager");
  KeptManager<AnalyticEvents>(scene, scenes, "AnalyticEvents");
  KeptManager<NotificationScript>(scene, scenes, "NotificationScript");
  KeptManager<AttributionIntegration>(scene, scenes, "AttributionIntegration");
  KeptManager<CloudSave>(scene, scenes, "CloudSave");
  BuildKeptAudio(scene, scenes);
  // Both raise the loading screen's AbLoaded: at once when the services are offline.
  KeptManager<ABTesting>(scene, scenes, "ABTesting");
  // This is the one manager whose reference is held on to, because its debug flag is set after it
  // has been added.
  RemoteConfigAbTesting& remote = KeptManager<RemoteConfigAbTesting>(scene, scenes, "RemoteConfigAbTesting");
#ifndef NDEBUG
  // Set only when NDEBUG is not defined. In other builds the cast to void keeps the unused
  // reference from causing a compiler warning.
  remote.isDebugBuild = true;
#else
  (void)remote;
#endif
}

}  // namespace kindling
