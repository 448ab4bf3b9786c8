/*
 * Checks that the sprite names used by the game's loaded scenes exist in the built widget atlas.
 * It loads the atlas sheet, starts the game up to GamePlay, gathers names from the components of
 * the loaded scenes and looks them up one by one. The names come from component fields, not from
 * what is drawn, so a sprite shown later in play is covered too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "bonus/booster_manager.hpp"
#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "core/settings_script.hpp"
#include "effects/crab_movement_loading.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widgets/drop_shadow.hpp"
#include "platform/widgets/image.hpp"
#include "render_gl/widget_atlas.hpp"
#include "scenes/game_scenes.hpp"
#include "ui/switch_look.hpp"

namespace kindling {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every sprite the shipped game may show, switched on or not yet: images, their shadows and
// the sprites that components swap in later (booster icons, switch states, loading frames).
std::set<std::string> SpritesNamedBy(const Scene& scene) {
  std::set<std::string> names;
  // An empty name means that no sprite is set, so it is left out instead of being looked up.
  const auto add = [&](const std::string& name) {
    if (!name.empty()) names.insert(name);
  };
  for (Component* c : scene.AllComponents()) {
    if (const auto* image = dynamic_cast<const Image*>(c)) add(image->sprite);
    if (const auto* shadow = dynamic_cast<const DropShadow*>(c)) add(shadow->sprite);
    if (const auto* look = dynamic_cast<const SwitchLook*>(c)) add(look->onSprite);
    if (const auto* settings = dynamic_cast<const SettingsScript*>(c)) {
      for (const std::string* s : {&settings->soundOnSprite, &settings->soundOffSprite, &settings->vibrationOnSprite,
                                   &settings->vibrationOffSprite})
        add(*s);
    }
    if (const auto* boosters = dynamic_cast<const BoosterManager*>(c))
      for (const std::string& s : boosters->boosterIcon) add(s);
    if (const auto* loading = dynamic_cast<const CrabMovementLoading*>(c))
      for (const std::string& s : loading->crabSprite) add(s);
  }
  return names;
}

// A name the art lacks draws as a plain rounded box, which reads as a placeholder.
TEST(ShippedSprites, EverySpriteTheGameNamesIsInTheArt) {
  // The path has no extension because the sheet is a pair of files: the image in .png and its
  // description in .json.
  const fs::path sheet = fs::path(KINDLING_BUILT_ASSETS) / "ui-atlas";
  const std::string file = Read(sheet.string() + ".png");
  const std::vector<unsigned char> png(file.begin(), file.end());
  WidgetAtlas atlas;
  atlas.Build({});
  std::string error;
  ASSERT_TRUE(atlas.AddSheet(png, Read(sheet.string() + ".json"), error)) << error;

  App app;
  Automation automation{app, nullptr};
  Preferences::Instance() = Preferences{};
  LoadScene::AbLoaded = false;
  RegisterGameScenes(app.scenes);
  Preferences::Instance().gdpr_accepted = 1;
  app.scenes.LoadNow(kStartSceneName);
  // An empty reply means that the wait succeeded; anything else is shown by the failed comparison.
  ASSERT_EQ(automation.Execute("wait-scene GamePlay 10"), "");

  std::set<std::string> named;
  // Looks through the loaded scenes, not just the active one. The set drops names that several
  // scenes share.
  app.scenes.ForEachScene([&](Scene& scene) { named.merge(SpritesNamedBy(scene)); });
  // Guards the loop below, which would pass without checking anything if no names had been
  // gathered.
  EXPECT_GT(named.size(), 20u);
  for (const std::string& name : named) EXPECT_NE(atlas.FindSprite(name), nullptr) << name;

  // Unloads the scenes and resets the static flag so that a later test in the same process starts
  // afresh.
  app.scenes.UnloadAll();
  LoadScene::AbLoaded = false;
}

}  // namespace
}  // namespace kindling
