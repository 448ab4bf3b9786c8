#pragma once
// Starts of the shipped game on a store file, as separate runs of the game would make them,
// for the checks that no stored value can make progress shrink. No test framework here: the
// fuzz targets use it too.
#include <memory>
#include <string>

#include "core/game_manager.hpp"
#include "core/money.hpp"
#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "core/progress_measure.hpp"
#include "core/save_backup.hpp"
#include "platform/app/app.hpp"
#include "platform/scene/scene.hpp"
#include "platform/store/sqlite_store.hpp"
#include "production/field_crops_script.hpp"
#include "production/field_manager.hpp"
#include "production/fields_script.hpp"
#include "scenes/game_scenes.hpp"
#include "scenes/play_run.hpp"
#include "ui/save_backup_offer.hpp"

namespace kindling::testing {

// What one start showed on the gameplay screen's first frames.
struct StoredStart {
  bool playing = false;          // the gameplay screen came up
  bool damageOffered = false;    // the store counted as damaged and a backup was offered
  bool pictureComplete = false;  // the picture came up complete (its level end due)
  int slots = 0;                 // of the picture that came up
  int gems = 0;
  double money = 0;  // as loaded
};

// From the first scene to `seconds` of play on the gameplay screen, then a quit (which saves).
inline StoredStart StartOnce(const std::string& path, double seconds = 0.5) {
  LoadScene::AbLoaded = false;
  StoredStart seen;
  {
    App app;
    Preferences::Instance() = Preferences{};
    app.SetStore(std::make_unique<SqliteStore>(path));
    RegisterGameScenes(app.scenes);
    Preferences::Instance().gdpr_accepted = 1;  // consent was answered on an earlier start
    PlayRun run(app, nullptr);
    app.scenes.LoadNow(kStartSceneName);
    for (int frame = 0; frame < 30 * 60 && !(app.scenes.ActiveName() == "GamePlay" && app.scenes.ActiveSceneFrames() >= 2);
         ++frame) {
      run.Frame();
    }
    seen.playing = app.scenes.ActiveName() == "GamePlay";
    if (seen.playing) {
      const FieldsScript* field = FieldManager::Instance ? FieldManager::Instance->fieldsScript : nullptr;
      const FieldCropsScript* figure = field ? field->fieldCropsScript : nullptr;
      seen.pictureComplete = figure && figure->isCompleted;
      seen.slots = figure ? figure->SlotCount() : 0;
      const SaveBackupOffer* offer = app.scenes.Active()->FindComponent<SaveBackupOffer>(true);
      seen.damageOffered = offer && offer->IsOffered();
      if (GameManager::Instance) seen.money = GameManager::Instance->totalMoney.Purge();
      for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) run.Frame();
      if (GameManager::Instance) seen.gems = GameManager::Instance->totalDiamonds;
    }
    app.Quit();
  }
  LoadScene::AbLoaded = false;
  return seen;
}

// The progress a player has in the file: the store's own, or, while the store counts as
// damaged, the newest good backup's where that holds more (the offer brings it back).
struct KeptProgress {
  ProgressMeasure store;
  std::optional<ProgressMeasure> backup;
  bool Holds(const ProgressMeasure& before, bool damageOffered) const {
    return !store.IsBelow(before) || (damageOffered && backup && !backup->IsBelow(before));
  }
};

inline KeptProgress ReadKept(const std::string& path) {
  SqliteStore store(path);
  return {ProgressMeasure::Of(store), SaveBackups::NewestGoodMeasure(store)};
}

// A player well into the game: the sixth picture (76 sticks) part laid, level 34, 29.4K, 40
// gems, nine workers, upgrades 4/9/7; its first start keeps a backup of it. False when that
// start did not come up as a sound saved game.
inline constexpr int kSeedPosition = 5;
inline constexpr int kSeedGems = 40;
inline constexpr double kSeedMoney = 29400;
inline bool SeedWellIntoTheGame(const std::string& path, int sticks) {
  {
    SqliteStore store(path);
    store.SetInt("IsFirstTimeStart", 1);
    store.SetString("TotalMoney", Money(kSeedMoney).ToJson());
    store.SetInt("TotalDiamonds_", kSeedGems);
    store.SetInt("TotalEmployeeUnlocked", 9);
    store.SetInt("CurrentLevel", 34);
    store.SetInt("CurrentProgressLevel", kSeedPosition);
    store.SetInt("CurrentStickIndex", sticks);
    store.SetInt("StatisticsPicturesSticks", kSeedPosition);
    store.SetInt("MultiplyFactorSpeedIndex", 4);
    store.SetInt("MultiplyFactorCountIndex", 9);
    store.SetInt("MultiplyFactorEarningIndex", 7);
    if (!store.Save()) return false;
  }
  const StoredStart first = StartOnce(path);
  return first.playing && !first.damageOffered && !first.pictureComplete && SqliteStore(path).List().size() == 1;
}

}  // namespace kindling::testing
