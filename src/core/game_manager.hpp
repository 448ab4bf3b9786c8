#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ledger.hpp"
#include "core/money.hpp"
#include "core/progress_save.hpp"
#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/object_template.hpp"
#include "platform/scene/shared_instance.hpp"
#include "scenes/levels/current_level_state.hpp"

namespace kindling {

class HudScript;
class Light;
class SceneObject;

// The gameplay scene's game manager. The economy: the player's money and gems, the per-stick
// earning, reward count-ups, and the three upgrade tracks (profit, speed, hire) with their prices
// and the speed multipliers. The life cycle (game_manager_lifecycle.cpp): loading progress on the
// first frame, saving it whenever the app may be left, the end of a level and the reload into the
// next, the day/night light and the pooled particles (game_manager_effects.cpp). Public fields are
// the authors' scene values (scene builders set them after construction) and the state other parts
// read every frame.
class GameManager : public Component, public SharedInstance<GameManager>, public ProgressWriter {
 public:
  // How long the reward count-ups run once their delay is over.
  static constexpr double kMoneyCountUpSeconds = 1.0;
  static constexpr double kGemCountUpSeconds = 1.5;
  // Count-ups that can run at once; a reward beyond that is credited at once.
  static constexpr std::size_t kCountUpSlots = 8;

  // Copies in each particle pool.
  static constexpr int kParticlePoolSize = 50;
  // From the skip button (or a nail level's quiet ending) to the next-level panel.
  static constexpr float kNextButtonDelaySeconds = 5.0f;
  static constexpr float kSpotLightSeconds = 5.0f;
  static constexpr float kSpotLightOnIntensity = 6.0f;

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnSwitchedOff() override;
  void OnDestroyed() override;

  // --- life cycle and level flow (game_manager_lifecycle.cpp) ---
  // Saved progress when there is any, else a new game from the starting prices.
  void InitGameData();
  void GetData();
  // Writes the economy's keys for a progress save. It joins the saves only once progress was
  // loaded on the first frame, so an early pause or a copy that never ran cannot overwrite the
  // player's progress with initial values. Rewards still counting up are written as paid.
  void WriteProgress(DataManager& data) override;
  // Leaves the finished level: advances the level position and reloads the gameplay scene. Once
  // per level: a second press while the next level loads would skip a level.
  void NextLevel();
  void SkipButton();
  void NailLevelEnding();
  void ShowNextButton();
  void HideButtons();
  void SetNightColor();
  void SetDayColor();
  void SetSpotLightIntensity(bool isActive);
  // Whether progress has been loaded (or a new game set up) in this scene.
  bool IsDataLoaded() const { return _dataLoaded; }

  // --- pooled particles (game_manager_effects.cpp) ---
  // Each takes the pool's next copy round-robin, places it and switches it on; the copy's own
  // effect switches it off again.
  void ActivateParticle(const SceneObject& position);        // at the object
  void ActivateParticlePlayer(const SceneObject& position);  // at its x, z; y = 6
  void ActivateParticlePickUp(const SceneObject& position);  // at its x, z; y = 0.2

  // --- money and gems ---
  // Every change of money and gems goes through these, each recorded once in the Ledger with
  // its note (why, and for an offer's payment the offer's id); a reward still counting up is
  // recorded in full when granted.
  // Pays one laid stick: base earning x permanent bonus x golden sticks x prestige.
  void UpdateMoney();
  // A reward: counts up after 1 s, raises the money event at once and shows the coins.
  void UpdateMoney(Money money, LedgerNote note = {});
  void UpdateMoneyInstant(Money money, LedgerNote note = {});
  // Counts `addMoney` into the total over 1 s after `invokeDuration` seconds. Whatever else
  // changes the total meanwhile (earnings, purchases) is kept: each step adds its share to the
  // total of that moment.
  void CoinsAddAmount(Money addMoney, float invokeDuration, LedgerNote note = {});
  void UpdateDiamonds(int diamonds, LedgerNote note = {"gems reward"});
  // Counts `addGems` into the gems over 1.5 s after `invokeDuration` seconds; gems spent
  // meanwhile are kept spent.
  void UpdateDiamond(int addGems, float invokeDuration, LedgerNote note = {"gems reward"});
  // Spends gems; callers check totalDiamonds first.
  void DetectDiamonds(int diamonds, LedgerNote note = {"gems spent"});
  // Money below zero (a charge the buttons should have refused) is set back to zero.
  void ClearNegativeMoney();
  // Credits at once whatever running count-ups still owe and ends them (before a save, and when
  // the manager is switched off, so no reward is lost).
  void SettleCountUps();
  // The totals with what running count-ups still owe, as a save writes them.
  Money MoneyWithOwed() const;
  int GemsWithOwed() const;

  // --- upgrades (game_manager_upgrades.cpp) ---
  // Paid upgrades; the buttons check CanMinus(totalMoney, price) first, these charge regardless.
  void UpdateEmployeeEarning();
  void UpdateEmployeeSpeed();
  void UpdateEmployeeCount();
  // The same upgrades for a watched advertisement: free, prices and divisors unchanged.
  void UpdateEmployeeEarningWithAd();
  void UpdateEmployeeSpeedWithAd();
  void UpdateEmployeeCountWithAd();
  void GetEmployee();
  // The track's price, or zero once the track is exhausted.
  Money GetEmployeeCountPrice() const;
  Money GetEmployeeSpeedPrice() const;
  // The costliest upgrade still on offer: 0 hire, 1 speed, 2 profit, 3 none; ties go to hire,
  // then speed.
  int UpgradeMaxPriceIndex();
  Money GetUpgradesAverage() const;
  // Splits the three numerator lists of the tunables (start-up, before the Set...UpgradeTime).
  void ReadUpgradeTimeLists();
  // Chooses each track's price numerator for its level and writes it into the tunables.
  void SetHireUpgradeTime();
  void SetSpeedUpgradeTime();
  void SetProfitUpgradeTime();
  // Splits "30,40,50" into whole numbers. An entry that is not a positive whole number is skipped
  // with a log line naming `listName`; nothing usable gives an empty list.
  static void ParseUpgradeTimes(std::string_view text, std::string_view listName, std::vector<int>& out);

  // --- speed multipliers ---
  void UpdateBooster(int newBooster);
  void SetBooster(float bf);
  void UpdateTempBooster();

  // --- flags kept here for other parts ---
  bool IsBoostEnable() const { return _boostEnable; }  // a shop booster runs (not isBoostEnable)
  void SetIsBoostEnable(bool on) { _boostEnable = on; }
  bool IsTap() const { return _tap; }
  void SetIsTap(bool on) { _tap = on; }
  bool IsEarningBoostEnable() const { return _earningBoostEnable; }
  void SetIsEarningBoostEnable(bool on) { _earningBoostEnable = on; }
  bool IsWellBoostEnable() const { return _wellBoostEnable; }
  void SetIsWellBoostEnable(bool on) { _wellBoostEnable = on; }
  bool TempSpeedBooster() const { return _tempSpeedBooster; }
  void SetTempSpeedBooster(bool on) { _tempSpeedBooster = on; }
  bool IsLevelIsCompleted() const { return _levelIsCompleted; }
  void SetIsLevelIsCompleted(bool on) { _levelIsCompleted = on; }
  bool IsCamAllowToRotate() const { return _camAllowToRotate; }
  void SetIsCamAllowToRotate(bool on) { _camAllowToRotate = on; }

  int TotalEmployeesUnlocked() const { return _totalEmployeesUnlocked; }
  int GoldenWaterEarningFactor() const { return _goldenWaterEarningFactor; }
  // A scene value, saved as the prestige index; nothing in the game raises it.
  int PrestigeEarningFactor() const { return _prestigeEarningFactor; }
  void SetPrestigeEarningFactor(int factor) { _prestigeEarningFactor = factor; }
  float LastMultiplyFactor() const { return _multiplyFactor; }
  // The earning of the last laid stick (the earning pop-up shows it).
  Money RewardMoney() const { return _rewardMoney; }
  int UpgMaxIndex() const { return _upgMaxIndex; }
  const std::vector<int>& UpgradeTimeHireArray() const { return _upgradeTimeHireArray; }
  const std::vector<int>& UpgradeTimeSpeedArray() const { return _upgradeTimeSpeedArray; }
  const std::vector<int>& UpgradeTimeProfitArray() const { return _upgradeTimeProfitArray; }

  const char* DescribedName() const override { return "GameManager"; }
  void Describe(nlohmann::json& out) const override;

  Money totalMoney;
  int totalDiamonds = 0;
  float boostFactor = 1.0f;
  // Each paid upgrade shrinks its track's divisor by decreaseFactor while it is above
  // minimumFactor, so prices climb faster as the game goes on.
  float decreaseFactor = 0.1f;
  float minimumFactor = 2.0f;
  bool isBoostEnable = false;  // a speed booster multiplier was applied (saved)

  int earningIndex = 1;
  float timeToUpdateEarningFactor = 30.0f;
  Money startingEarningUpgradePrice{500.0};
  Money currentEarningUpgradePrice{500.0};
  Money currentEarningAmount{500.0};
  Money additionAmountOnUpgrade{20.0};

  int speedIndex = 1;
  float employeeSpeed = 2.0f;
  float currentSpeed = 2.0f;  // what the workers walk at
  float employeeSpeedUpgradeValue = 0.1f;
  float employeeMaxSpeed = 6.0f;
  float timeToUpdateSpeedFactor = 30.0f;
  Money startingSpeedUpgradePrice{500.0};
  Money currentSpeedUpgradePrice{500.0};
  bool isSpeedMax = false;

  int countIndex = 1;
  float timeToUpdateCountFactor = 30.0f;
  Money startingEmployeeCountUpgradePrice{500.0};
  Money currentEmployeeCountPrice{500.0};
  bool isEmployeeCountMax = false;

  // 2 while the permanent earning bonus runs. Starts at 1: every earning is multiplied by it.
  int permanentEarningFactor = 1;
  float tempBoosterFactor = 1.0f;  // 2 while the temporary speed booster runs
  float tapSpeedBooster = 1.0f;    // last set by tapping; the work queue reads it

  // --- level facts and scene references ---
  int currentLevel = 0;      // the player level of the level bar
  int currentLoadLevel = 0;  // template number being played, set by level activation
  std::string currentPlayingLevelString;  // "Level-" and that number
  CurrentLevelState currentLevelState = CurrentLevelState::MatchSticksState;
  bool isFireButtonAlreadyClick = false;
  // The finished figure's gems are paid (saved with the gems, so a restart pays them once).
  bool isCongratsCollected = false;
  bool isHiring = false;
  HudScript* hudScript = nullptr;         // found in the scene at creation
  SceneObject* badgeNotifier = nullptr;   // found at the first frame unless set
  std::vector<SceneObject*> hideAbleUi;   // switched off together by HideButtons
  SceneObject* completeParticles = nullptr;
  Light* directionLight = nullptr;
  Color dayColor;
  Color nightColor;
  Light* spotLight = nullptr;
  ObjectTemplate poofParticle;
  ObjectTemplate playerSpawnPoofParticle;
  ObjectTemplate pickUpParticle;
  SceneObject* parentParticle = nullptr;
  SceneObject* poofParent = nullptr;
  SceneObject* pickUpParent = nullptr;
  std::vector<SceneObject*> particles;
  std::vector<SceneObject*> playerSpawnPoofParticles;
  std::vector<SceneObject*> pickUpParticles;
  int particleCounter = 0;
  int poofCounter = 0;
  int pickUpCounter = 0;
  // Handed to other parts: the finale spawner, the mask camera, the world camera, the hire effect.
  SceneObject* spawnBurningCharacter = nullptr;
  SceneObject* maskCamera = nullptr;
  SceneObject* worldCameraController = nullptr;
  SceneObject* particleSpawnManager = nullptr;

 private:
  void BuildParticlePools();
  static void FillPool(const ObjectTemplate& from, SceneObject* parent, std::vector<SceneObject*>& pool);
  static void Activate(std::vector<SceneObject*>& pool, int& counter, Vec3 at);

  struct MoneyCountUp {
    double amount = 0;
    double credited = 0;     // of amount, already in the total
    double base = 0;         // the total without this count-up's share
    double lastWritten = 0;  // the total this count-up last set
    std::uint32_t serial = 0;
    bool active = false;
    bool started = false;
  };
  struct GemCountUp {
    int amount = 0;
    int credited = 0;
    int base = 0;
    int lastWritten = 0;
    std::uint32_t serial = 0;
    bool active = false;
    bool started = false;
  };

  Sequence RunMoneyCountUp(std::size_t slot, std::uint32_t serial, float delay);
  Sequence RunGemCountUp(std::size_t slot, std::uint32_t serial, float delay);
  void StepMoneyCountUp(MoneyCountUp& countUp, double progress);
  void StepGemCountUp(GemCountUp& countUp, double progress);
  // Whether count-ups can run as sequences now; otherwise rewards are credited at once.
  bool CanCountUp() const;
  static void Record(double money, int gems, LedgerNote note);
  void ShrinkDivisor(float& divisor) const;
  Money NextPrice(int level, int numerator, float divisor);

  int _totalEmployeesUnlocked = 1;
  int _goldenWaterEarningFactor = 1;
  int _prestigeEarningFactor = 1;
  float _multiplyFactor = 1.0f;
  Money _rewardMoney;
  int _upgMaxIndex = 0;
  std::vector<int> _upgradeTimeHireArray;
  std::vector<int> _upgradeTimeSpeedArray;
  std::vector<int> _upgradeTimeProfitArray;

  bool _boostEnable = false;
  bool _tap = false;
  bool _earningBoostEnable = false;
  bool _wellBoostEnable = false;
  bool _tempSpeedBooster = false;
  bool _levelIsCompleted = false;
  bool _camAllowToRotate = false;
  bool _dataLoaded = false;
  bool _nextLevelRequested = false;

  std::array<MoneyCountUp, kCountUpSlots> _moneyCountUps{};
  std::array<GemCountUp, kCountUpSlots> _gemCountUps{};
  std::uint32_t _countUpSerial = 0;
};

}  // namespace kindling
