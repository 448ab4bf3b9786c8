#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class Material;
class ParticleSystem;

// A bomb's fuse-and-blast timeline on three shared materials, started with the Q key: the fuse
// burns down while the body's rim light flickers faster and faster, the bomb blows and
// dissolves, waits, comes back and the fuse refills. The shaders read "_Fill" and
// "_Rimlightscale".
class BombController : public Component {
 public:
  static constexpr const char* kStartKey = "Q";
  static constexpr const char* kFill = "_Fill";
  static constexpr const char* kRimlightScale = "_Rimlightscale";
  // The fuse refills this many times faster than it burns.
  static constexpr float kRefillSpeedUp = 10.0f;

  void OnCreated() override;
  void OnFrame() override;
  // A timeline cut short by switching off must not block the next press.
  void OnSwitchedOff() override { running = false; }
  // Leaves the shared materials at rest.
  void OnAppQuit() override;

  Sequence loop();

  const char* DescribedName() const override { return "BombController"; }
  void Describe(nlohmann::json& out) const override;

  ParticleSystem* explosionPS = nullptr;
  Material* fuseMat = nullptr;
  Material* plateMat = nullptr;
  Material* mainMat = nullptr;
  float fuseStartingValue = 1.6f;
  float fuseTargetValue = 0.88f;
  float fuseDuration = 5.0f;
  float dissolveStartingValue = -0.15f;
  float dissolveTargetValue = 1.6f;
  float dissolveDuration = 0.5f;
  float fuseAmount = 0;
  float dissolveAmount = 0;
  float fuseProgress = 0;
  float dissolveProgress = 0;
  float waitTime = 0;
  bool running = false;
  float minRimlightScale = 0;
  float maxRimlightScale = 0.4f;
  float rimlightValueRange = 0;
  float minFreq = 2;
  float maxFreq = 8;

 private:
  void SetFuse(float fill);
  void SetDissolve(float fill);
  void SetRimlight(float scale);
};

}  // namespace kindling
