#pragma once

namespace kindling {

// What the economy shows on the gameplay screen besides the money event: coins flying in for a
// reward, gems flying in, the gem display. The screen implements this and registers itself in
// Current while it lives; without a screen these show nothing.
class EconomyScreen {
 public:
  static inline EconomyScreen* Current = nullptr;

  virtual void ShowCoinParticle() = 0;
  virtual void ShowMoveAbleGems() = 0;
  virtual void UpdateGems() = 0;

 protected:
  ~EconomyScreen() = default;
};

}  // namespace kindling
