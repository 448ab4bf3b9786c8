#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "bonus/level_up_services.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;

// Asks in two steps whether the player likes the game and, if so, whether they will rate it
// in the store; the answers are remembered in the store. The level-up panel decides when to
// ask. One in the gameplay scene; the last one made is the Instance.
class RateUsManager : public Component, public RatePrompt {
 public:
  static inline RateUsManager* Instance = nullptr;

  // Store keys (ints, 0 when absent).
  static constexpr const char* kNotShowAgainKey = "NotShowAgain";
  static constexpr const char* kIsGameAlreadyLikedKey = "IsGameAlreadyLiked";
  static constexpr const char* kIsGameAlreadyRatedKey = "IsGameAlreadyRated";
  static constexpr float kRatePanelDelaySeconds = 1.0f;
  static constexpr float kVibrationMs = 2.0f;

  void OnCreated() override;
  void OnDestroyed() override;

  void ShowLikeUsPanel() override;
  void ShowRatedUsPanel();
  // The buttons: yes I like it, no, rate now, not now.
  void ClickOnLikeGamePanel();
  void NoLikeGameButtonClick();
  void ClickOnRateUsPanel();
  void NoRateUsButtonClick();
  // Opens the store page of the configured address.
  void RateUsLinkOpen();

  static int NotShowAgain();
  static void SetNotShowAgain(int value);
  static int IsGameAlreadyLiked();
  static void SetIsGameAlreadyLiked(int value);
  static int IsGameAlreadyRated();
  static void SetIsGameAlreadyRated(int value);

  // The store page from the "rating" section of the services configuration.
  static std::string StoreAddress();

  const char* DescribedName() const override { return "RateUsManager"; }
  void Describe(nlohmann::json& out) const override;

  SceneObject* rateUsPanel = nullptr;
  SceneObject* likeGamePanel = nullptr;

 private:
  std::string _openedAddress;  // what the last rate button press asked to open
  bool _opened = false;        // and whether the platform took it
};

}  // namespace kindling
