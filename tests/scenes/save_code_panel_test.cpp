/*
 * Plays the game through automation commands to check the saves panel: exporting and importing
 * codes, restoring backups, and the offer made when a store is damaged. Start hands a store to the
 * App and waits for GamePlay; after that the tests press buttons by name, advance time and read
 * each panel's state as JSON. Imports and restores ask a question first, and only the confirm
 * button changes the game.
 */
#include "ui/save_code_panel.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../platform/temp_dir.hpp"
#include "core/game_manager.hpp"
#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "core/save_backup.hpp"
#include "core/save_code.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "platform/store/memory_settings_store.hpp"
#include "platform/store/sqlite_store.hpp"
#include "platform/time/round_trip_text.hpp"
#include "scenes/game_scenes.hpp"

namespace kindling {
namespace {

// The shipped game, played through its buttons as a player (or a script) would.
class SavePanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::Instance() = Preferences{};
    Preferences::Instance().gdpr_accepted = 1;  // consent was answered on an earlier start
    LoadScene::AbLoaded = false;
  }
  void TearDown() override { LoadScene::AbLoaded = false; }

  // The store goes in before the start scene loads, so the game reads its progress from this one.
  // The App owns it from here on.
  void Start(std::unique_ptr<SettingsStore> store) {
    app.SetStore(std::move(store));
    RegisterGameScenes(app.scenes);
    app.scenes.LoadNow(kStartSceneName);
    Do("wait-scene GamePlay");
  }
  // Commands report failure in their output, so that text is searched for an error key. The check
  // does not stop the test; the output is returned either way.
  std::string Do(const std::string& line) {
    const std::string out = automation.Execute(line);
    EXPECT_EQ(out.find("\"error\""), std::string::npos) << line << ": " << out;
    return out;
  }
  nlohmann::json State(const std::string& name) { return nlohmann::json::parse(Do("state " + name))[name]; }
  void OpenSaves() {
    Do("press settingButton");
    Do("advance 0.2");
    Do("press settingsMoreButton");
    Do("press saveButton");
    Do("advance 0.2");
  }

  App app;
  Automation automation{app, nullptr};
};

TEST_F(SavePanelTest, ExportThenImportAnotherCodeReplacesTheGameAndARefusedOneChangesNothing) {
  auto owned = std::make_unique<MemorySettingsStore>();
  // Moving the unique_ptr leaves the store object where it is, so this reference stays usable
  // while the App holds the store.
  MemorySettingsStore& store = *owned;
  Start(std::move(owned));
  Do("advance 10");
  OpenSaves();
  Do("press saveExportButton");
  const std::string code = nlohmann::json::parse(Do("clipboard"))["clipboard"];
  const SaveCode::Read exported = SaveCode::Decode(code);
  ASSERT_TRUE(exported.Good()) << exported.problem;
  EXPECT_EQ(exported.progress, SaveCode::ProgressOf(store)) << "the moment of the export, saved";
  EXPECT_NE(State("SaveCodePanel")["message"].get<std::string>().find("Code copied: KINDLING1."), std::string::npos);

  // A refused code: the reason in the panel, and the store as it was.
  const auto saved = store.SavedEntries();
  const std::size_t backups = SaveBackups::List(store).size();
  // Dropping the last five characters leaves a code that still starts properly but is too short.
  Do("clipboard " + code.substr(0, code.size() - 5));
  Do("press saveImportButton");
  Do("advance 0.1");
  EXPECT_NE(State("SaveCodePanel")["message"].get<std::string>().find("cut short"), std::string::npos);
  EXPECT_EQ(store.SavedEntries(), saved);
  EXPECT_EQ(SaveBackups::List(store).size(), backups);

  // Only level and money differ from the real export, so the rest of the code is what the game
  // itself wrote. 3.0 with prefix B is the 3e9 checked after the import.
  SaveCode::Progress other = exported.progress;
  for (auto& [key, value] : other) {
    if (key == "CurrentLevel") value = 6;
    if (key == "TotalMoney") value = Money(3.0, MoneyPrefix::B).ToJson();
  }
  Do("clipboard " + SaveCode::Encode(other));
  Do("press saveImportButton");
  Do("advance 0.1");
  // First the question: what replaces what. Keeping the game changes nothing.
  nlohmann::json asked = State("SaveCodePanel");
  ASSERT_TRUE(asked["asking"].get<bool>()) << asked;
  EXPECT_EQ(asked["question"]["new"], "Code: LVL. 6 \u2022 3.0B coins") << asked;
  // rfind with position 0 finding 0 means "starts with". The coins and the time depend on the run,
  // so only the text before them is fixed.
  EXPECT_EQ(asked["question"]["now"].get<std::string>().rfind("Now: LVL. 0 \u2022 ", 0), 0u) << asked;
  EXPECT_EQ(asked["question"]["nowWhen"].get<std::string>().rfind("as of 20", 0), 0u) << asked;
  Do("press saveKeepButton");
  EXPECT_FALSE(State("SaveCodePanel")["asking"].get<bool>());
  EXPECT_EQ(store.SavedEntries(), saved);
  EXPECT_EQ(GameManager::Instance->currentLevel, 0);
  // Keeping the game ended the first import, so it is started over from the clipboard.
  Do("clipboard " + SaveCode::Encode(other));
  Do("press saveImportButton");
  Do("advance 0.1");
  Do("press saveConfirmButton");
  Do("advance 0.5");
  // The confirmed import reloads the screen, so the manager is looked up again through Instance
  // rather than kept from before.
  ASSERT_NE(GameManager::Instance, nullptr);
  EXPECT_EQ(GameManager::Instance->currentLevel, 6);
  // Play goes on after the reload and may add earnings, so the import sets a lower bound, not an
  // exact sum.
  EXPECT_GE(GameManager::Instance->totalMoney.Purge(), 3e9);
  const nlohmann::json panel = State("SaveCodePanel");
  EXPECT_TRUE(panel["open"].get<bool>()) << "the reloaded screen says what happened";
  EXPECT_NE(panel["message"].get<std::string>().find("Progress imported (LVL. 6)"), std::string::npos) << panel;
  EXPECT_EQ(panel["backups"][0]["level"], 0) << "the game before, backed up first";

  // That backup brings it back, once asked (and backs up the imported game first).
  Do("press saveRestoreButton[0]");
  asked = State("SaveCodePanel");
  EXPECT_EQ(asked["question"]["new"].get<std::string>().rfind("Backup: LVL. 0 \u2022 ", 0), 0u) << asked;
  EXPECT_EQ(asked["question"]["newWhen"].get<std::string>().rfind("kept 20", 0), 0u) << asked;
  Do("press saveConfirmButton");
  Do("advance 0.5");
  EXPECT_EQ(GameManager::Instance->currentLevel, 0);
  // Backups are listed newest first: the imported level 6 game, saved by this restore, now stands
  // ahead of the level 0 one.
  EXPECT_EQ(State("SaveCodePanel")["backups"][0]["level"], 6);
}

// The panel's X pokes out past the question's corner: a touch there while the question is
// asked leaves the question as it was, and once answered the X closes the panel again.
TEST_F(SavePanelTest, TheQuestionCannotBeClosedAwayByThePanelsXPokingOutPastIt) {
  Start(std::make_unique<MemorySettingsStore>());
  Do("advance 10");
  OpenSaves();
  // Located before the question comes up, while the X can still be pressed; the position is used
  // again once the question covers the panel.
  const nlohmann::json x = nlohmann::json::parse(Do("locate savePanelCloseButton"));
  // The buttons command lists what can be pressed at the moment, so a name missing from it counts
  // as out of reach.
  const auto reachable = [this](const std::string& name) {
    for (const nlohmann::json& b : nlohmann::json::parse(Do("buttons"))) {
      if (b["name"] == name) return true;
    }
    return false;
  };
  ASSERT_TRUE(reachable("savePanelCloseButton"));
  Do("press saveRestoreButton[0]");
  ASSERT_TRUE(State("SaveCodePanel")["asking"].get<bool>());
  // The X's outer corner, clear of the question.
  const double cornerX = x["x"].get<double>() + x["w"].get<double>() - 12;
  const double cornerY = x["y"].get<double>() + 12;
  // A tap names a position, not a button, so what lies on top there decides what it reaches.
  Do("tap " + std::to_string(cornerX) + " " + std::to_string(cornerY));
  Do("advance 0.5");
  const nlohmann::json asked = State("SaveCodePanel");
  EXPECT_TRUE(asked["open"].get<bool>()) << asked;
  EXPECT_TRUE(asked["asking"].get<bool>()) << asked;
  EXPECT_FALSE(reachable("savePanelCloseButton"));
  Do("press saveKeepButton");
  EXPECT_TRUE(reachable("savePanelCloseButton"));
}

// The saves panel says what a restore did; a welcome back that comes meanwhile (the game back in
// focus after hours away) waits behind it. The saves panel's X closes that panel only: it pays
// nothing, and the welcome back shows next.
TEST_F(SavePanelTest, TheSavesPanelsCloseButtonClosesItselfAndNotTheWelcomeBack) {
  auto owned = std::make_unique<MemorySettingsStore>();
  owned->SetInt("OfflineBonusPlayerPref", 1);  // the first absence was already told
  MemorySettingsStore& store = *owned;
  Preferences::Instance().session_count = 4;
  Start(std::move(owned));
  Do("advance 10");
  OpenSaves();
  Do("press saveRestoreButton[0]");
  Do("press saveConfirmButton");
  Do("advance 2");
  ASSERT_TRUE(State("SaveCodePanel")["open"].get<bool>());
  // Moves the stored time 10,800 seconds back on the app's own clock, so the focus notice below
  // sees an absence of three hours. It is written after the restore, which would otherwise reload
  // the game with it.
  store.SetString("OfflineGetRewardString", FormatRoundTrip(app.Wall().Now().AddSeconds(-3.0 * 3600)));
  Do("focus on");
  ASSERT_TRUE(State("OfflineBonusManager")["offering"].get<bool>());
  EXPECT_TRUE(State("SaveCodePanel")["open"].get<bool>()) << "what the restore did stays in view";
  // Owed money is included, so a reward still counting up would show as well as one already in the
  // total.
  const double money = GameManager::Instance->MoneyWithOwed().Purge();
  Do("press savePanelCloseButton");
  EXPECT_FALSE(State("SaveCodePanel")["open"].get<bool>());
  EXPECT_TRUE(State("OfflineBonusManager")["offering"].get<bool>()) << "not paid by the saves panel's X";
  EXPECT_EQ(GameManager::Instance->MoneyWithOwed().Purge(), money);
  // The waiting welcome back takes its place on the stack in a later frame, not in the press
  // itself.
  Do("frames 1");
  EXPECT_EQ(State("GamePlayGui")["_uiStack"], nlohmann::json::array({"offlinePanel"}));
}

// Binary mode keeps the bytes exactly as stored, since the caller overwrites them by offset.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Three states are told apart here: the good backup holds level 4, a newer one cannot be decoded,
// and the store itself moves on to level 5. Ending at level 4 therefore proves that the game came
// from the good backup.
TEST_F(SavePanelTest, AStoreThatFailsItsCheckAtStartOffersTheNewestGoodBackup) {
  testing::TempDir dir;
  const std::string path = dir.File("settings.sqlite");
  {
    SqliteStore store(path);
    store.SetInt("IsFirstTimeStart", 1);
    store.SetInt("CurrentLevel", 4);
    store.SetString("TotalMoney", Money(2.5, MoneyPrefix::M).ToJson());
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(SaveBackups::Keep(store, *ParseRoundTrip("2026-12-24T01:30:00.0000000+00:00")));
    // Ten minutes newer than the good backup, so an offer that simply took the latest entry would
    // pick this one.
    ASSERT_TRUE(store.Backups()->Add({"2026-12-24T01:40:00.0000000+00:00", "KINDLING1.damaged.00000000"}));
    store.SetInt("CurrentLevel", 5);
    ASSERT_TRUE(store.Save());
  }
  // The settings table's first page is wiped; the backups' pages survive.
  std::string bytes = ReadFile(path);
  // Overwrites bytes 4096 to 8191. The first 4096 hold SQLite's file header and schema and stay
  // intact, so the file can still be opened and its damage found by the check.
  std::fill_n(bytes.begin() + 4096, 4096, '\x55');
  // The temporary stream closes at the end of this statement, so the bytes are on file before
  // Start opens it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

  Start(std::make_unique<SqliteStore>(path));
  ASSERT_TRUE(app.Store().Health().damagedOnOpen);
  nlohmann::json offer = State("SaveBackupOffer");
  EXPECT_TRUE(offer["open"].get<bool>());
  EXPECT_EQ(offer["when"], "2026-12-24 01:30, LVL. 4?") << "the newest that reads whole";
  Do("press saveOfferRestoreButton");
  Do("advance 0.5");
  EXPECT_EQ(GameManager::Instance->currentLevel, 4);
  EXPECT_GE(GameManager::Instance->totalMoney.Purge(), 2.5e6);
  EXPECT_FALSE(State("SaveBackupOffer")["open"].get<bool>()) << "asked once";
  // The restored level has to be in the store too, not just in the running game.
  EXPECT_EQ(app.Store().GetInt("CurrentLevel"), 4);
}

}  // namespace
}  // namespace kindling
