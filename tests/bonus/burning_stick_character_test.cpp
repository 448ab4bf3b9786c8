#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bonus/burning_stick_character.hpp"
#include "bonus/spawn_buring_charater.hpp"
#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"
#include "scenes/finale_builder.hpp"

namespace kindling::testing {
namespace {

// A level whose fire walks are all missing: the character says so once and goes on
// through its steps instead of standing at the first one for good.
TEST(BurningStickCharacter, MissingWalksAreSkippedWithOneLogLineEach) {
  App app;
  Preferences::Instance() = Preferences{};
  SpawnBuringCharater* spawner = nullptr;
  app.scenes.Register("Fire", [&](Scene& s) {
    s.CreateObject("GameManager").AddComponent<GameManager>().isFireButtonAlreadyClick = true;
    spawner = &s.CreateObject("Spawner").AddComponent<SpawnBuringCharater>();
    spawner->spawnCharacter = MakeBurningCharacterTemplate();
  });
  app.scenes.LoadNow("Fire");
  app.Frame(1.0 / 60.0);
  spawner->SpawnObject();
  for (int i = 0; i < 5 * 60; ++i) app.Frame(1.0 / 60.0);
  const BurningStickCharacter* character = spawner->burningStickCharacter;
  ASSERT_NE(character, nullptr);
  EXPECT_TRUE(character->isExite);
  EXPECT_EQ(character->characterState, CharacterState::None);
  const std::vector<std::string> log = Log::Last(200);
  const auto skipped = std::count_if(log.begin(), log.end(), [](const std::string& line) {
    return line.find("no point 0 on this path") != std::string::npos;
  });
  EXPECT_EQ(skipped, 1) << "one line for the character, not one a frame";
}

}  // namespace
}  // namespace kindling::testing
