#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"
#include "services/ab_test_file.hpp"

namespace kindling {

struct HttpResponse;

// The A/B test file: downloaded once per installation while the loading screen shows; decides
// once whether this player takes part and, if so, draws one test case by weight and keeps its
// values. Raises the loading screen's AbLoaded on every path. App-wide; a later copy removes itself.
class ABTesting : public Component {
 public:
  static inline ABTesting* instance = nullptr;

  static constexpr float kStartDelaySeconds = 2.0f;
  static constexpr std::size_t kMaxFileBytes = 256 * 1024;

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  // The decision is made once: "AbTestIsSet" exists.
  static bool IsAbTestSet();
  // "hasAbTest" = 1.
  static bool PlayerHasABTest();
  // 1 for an active case, 0 otherwise. The five rating members do not make a case active.
  static int MyTestStatus(const TestData& testData);
  // Whether a player at draw `r` (1 to 100) takes part when `abTestUsers` percent should:
  // none at 0, all at 100.
  static bool TakesPart(int abTestUsers, int r);
  // Running sums of weight / total x 100 over the first `count` cases, as floats.
  static std::vector<float> RatioPercentage(const RootObject& root, int count);
  // The case whose running sum first reaches `r` (0 to 100); the last weighted case when only
  // rounding keeps the sums below 100; nothing when every weight is 0.
  static std::optional<int> PickCase(const std::vector<float>& ratioPercentage, int r);
  // The tunables a drawn case sets, as the game applies them: a member named like a setting, a
  // whole number above 0 or a switch that is on, within the setting's range (one outside it is
  // left out, with a warning).
  static std::vector<std::pair<std::string, int>> CaseTunables(const TestData& testData);
  static float GetRatioFromCohort(float value, float totalCohort) { return value / totalCohort * 100.0f; }

  // Parses the answer and decides; returns the seconds to wait before raising AbLoaded.
  float FetchJSONData2(const HttpResponse& response);
  void GetTestCasesCount();
  void SetABTest();
  void GetABValue();
  void SaveMyTestCaseValues(const TestData& testData);
  void ApplyDefaultValues();
  void ApplyFailOverValues();
  void lateLoadingScene();

  const char* DescribedName() const override { return "ABTesting"; }
  void Describe(nlohmann::json& out) const override;

  std::string JsonAddress;
  int countTestCases = 0;
  std::vector<float> ratio_percentage;
  std::optional<RootObject> rootObject;
  bool isDebugBuild = false;
  std::vector<TestData> testCases;

 private:
  Sequence StartUp();

  bool _offline = false;
  int _downloads = 0;       // requests made in this run
  char _drawnCase = 0;      // the letter drawn in this run, 0 for none
};

}  // namespace kindling
