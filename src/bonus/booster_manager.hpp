#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/economy_boosters.hpp"
#include "core/money.hpp"
#include "core/progress_save.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/component.hpp"
#include "production/level_boosters.hpp"

namespace kindling {

class FieldCropsScript;
class Image;
class Material;
class MeshRenderer;
class SceneObject;
class SpeedBoosterTimer;
class Text;

// The temporary boosts: shop boosters bought with gems (their factors add up, each with a saved
// wall-clock countdown), time warps that pay minutes of earnings at once, and the rewarded
// speed booster and golden sticks. Public fields are the scene's values and references.
class BoosterManager : public Component, public EconomyBoosters, public LevelBoosters, public ProgressWriter {
 public:
  static inline BoosterManager* instance = nullptr;

  static constexpr const char* kTotalActivatedBooster = "TotalActivatedBooster";
  static constexpr const char* kActivatedBoosterSpeed = "ActivatedBoosterSpeed";
  static constexpr const char* kActivatedBoosterCount = "ActivatedBoosterCount";
  static constexpr const char* kTimerName = "BoosterTimer-";
  static constexpr float kTimerPanelMoveSeconds = 0.25f;
  static constexpr float kBoxMaterialDelaySeconds = 1.0f;
  static constexpr float kRestoreApplyDelaySeconds = 0.1f;
  static constexpr int kGoldenFactor = 4;

  void OnCreated() override;
  void OnSwitchedOn() override;
  void OnDestroyed() override;
  void OnFrame() override;
  // Back in the app: the countdowns read their saved state, so the time away counts.
  void OnAppPause(bool paused) override;
  void OnAppFocus(bool focused) override;

  // Level start: the figure, the saved shop boosters, the sticks' own looks. From then on the
  // running boosters are part of every progress save.
  void CustomStart() override;
  void WriteProgress(DataManager& data) override;

  // --- shop boosters ---
  void OnBoosterButtonClick(int index);
  void ActivateNewBooster(int boosterSpeed, double boostTime);
  void ActiveSavedBooster(int boosterSpeed, int count);
  void DeActiveBooster(int boosterSpeed);
  // Writes the running boosters and their countdowns (the progress save flushes them).
  void SaveActiveBoosters();
  int TotalActivatedBooster() const;
  // The running factor whose countdown has the most time left (ties: the later one); 0 if none.
  int GetKeyWithMaxValue();
  double GetMaxBoosterTime() const;
  // How often factor `boosterSpeed` runs (0: not running) and its time left.
  int CountOf(int boosterSpeed) const;
  double TimeLeftOf(int boosterSpeed) const;
  int RunningFactors() const { return static_cast<int>(_running.size()); }
  void ShowBoosterPanel(int index);
  void HideBoosterPanel();

  // --- time warps ---
  void On_Time_Warp_ButtonClick(int index);
  void OnTimeWarpCollectButtonClick();
  void ShowTimePanel(Money amount);
  void HideTimePanel();
  void UpdateTimeWrapsValues();
  // What the crew earns in `minutes`: the earning per stick times the sticks of that time.
  Money TimeWarpAmount(int minutes) const;
  Money WaitingTimeWarp() const { return _tmpMoney; }

  // --- rewarded boosts ---
  void ShowSpeedBooster();
  void ShowGoldenStickBooster();
  double SpeedBoosterLeft() const { return _speedBoosterLeft; }
  double GoldenSticksLeft() const { return _goldenLeft; }

  bool IsGoldenWaterBoosterActive() const override { return isGoldenWaterBoosterActive; }
  void ShowMultiplierText(std::string_view text) override;

  const char* DescribedName() const override { return "BoosterManager"; }
  void Describe(nlohmann::json& out) const override;

  // --- scene values ---
  std::vector<int> timeWarpGemsRequired;
  std::vector<int> jumpTime;  // minutes
  std::vector<int> boosterGemsRequired;
  std::vector<int> boosterTime;  // minutes
  std::vector<int> boosterFactor;
  std::vector<std::string> boosterIcon;  // sprite of each shop booster
  float goldenWaterDuration = 30.0f;
  float speedBoosterDuration = 30.0f;
  std::shared_ptr<Material> goldenMaterial;

  // --- scene references ---
  Text* timeTextAmount = nullptr;
  SceneObject* timeRewardPanel = nullptr;
  Text* timeWarp30 = nullptr;
  Text* timeWarp60 = nullptr;
  Text* timeWarp120 = nullptr;
  SceneObject* boosterPanel = nullptr;
  Image* iconImage = nullptr;
  Text* boosterPanelText = nullptr;
  SceneObject* timerPanel = nullptr;
  // Local heights of the timer panel, in view and out of it (the screen's layout gives them).
  float timerPanelShownY = 0.0f;
  float timerPanelHiddenY = 0.0f;
  Text* timerText = nullptr;
  Text* multiplierBoosterText = nullptr;
  // One countdown per factor that can run at once; free ones wait switched off.
  std::vector<SpeedBoosterTimer*> timerPool;

  // --- state ---
  int currentBoosterSpeed = 1;
  bool isBoostEnable = false;
  bool isGoldenWaterBoosterActive = false;
  FieldCropsScript* currentLevelSticks = nullptr;

 private:
  struct Running {
    int factor = 0;
    int count = 0;
    SpeedBoosterTimer* timer = nullptr;
  };
  using Materials = MeshMaterials;

  void RestoreSavedBoosters();
  void UpdateBoosterOnStart();
  // A free countdown named for `factor`, started full or from its saved state; null if none is free.
  SpeedBoosterTimer* StartTimer(int factor, double seconds, bool fromSaved);
  Running* Find(int factor);
  void EndAll();
  void MoveTimerPanel(float height);
  void EndSpeedBooster();
  void EndGoldenSticks();
  void RememberBoxMaterials();
  RecycledVector<MeshRenderer*> FigureRenderers() const;
  RecycledVector<MeshRenderer*> BoxRenderers() const;
  void RefreshTimerText();

  std::vector<Running> _running;
  int _highestValueKey = 0;
  Money _tmpMoney;
  double _speedBoosterLeft = 0.0;
  double _goldenLeft = 0.0;
  RecycledVector<Materials> currentMaterial;
  RecycledVector<Materials> boxCurrentMaterial;
  int _shownSeconds = -1;
};

}  // namespace kindling
