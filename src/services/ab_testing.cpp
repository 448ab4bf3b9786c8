/*
 * Gets one JSON document of test cases over HTTP, decides by chance whether this player takes part
 * and stores the drawn case's values as settings. OnFirstFrame starts the StartUp sequence, which
 * hands the answer to FetchJSONData2; parsing, counting, SetABTest and GetABValue then follow in
 * that order, because each reads what the step before left in the members. Once "AbTestIsSet" is
 * in the settings store, StartUp skips the download. Failures raise AbLoaded too, so a missing
 * answer does not hold up the loading screen.
 */
#include "services/ab_testing.hpp"

#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/net/http_client.hpp"
#include "platform/net/service_addresses.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {
namespace {

constexpr const char* kAbTestIsSet = "AbTestIsSet";
constexpr const char* kHasAbTest = "hasAbTest";
constexpr const char* kPanelSize = "panel_size";

}  // namespace

void ABTesting::OnCreated() {
  // A duplicate leaves `instance` alone. OnFirstFrame and OnDestroyed compare it with `this`, so
  // the duplicate neither downloads nor clears the pointer on its way out.
  if (instance && instance != this) {
    Destroy(Object());
    return;
  }
  instance = this;
  // Nothing is written to the store here, so a later launch with an address still makes the
  // decision. _offline keeps OnFirstFrame from starting the sequence.
  if (ServiceAddresses::Current().Offline()) {
    Log::Info("No JSON Address");
    ApplyFailOverValues();
    lateLoadingScene();  // nothing to wait for
    _offline = true;
  }
}

void ABTesting::OnFirstFrame() {
  if (instance == this && !_offline) StartSequence(StartUp());
}

void ABTesting::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

Sequence ABTesting::StartUp() {
  co_await WaitFor(kStartDelaySeconds);
  const ServiceAddresses addresses = ServiceAddresses::Current();
  JsonAddress = addresses.Url(addresses.abPath);
  if (IsAbTestSet()) {
    Log::Info("Already AbTested on this user");
    co_await WaitFor(1.0f);
    lateLoadingScene();
    co_return;
  }
  // The answer outlives this sequence if the manager goes first.
  auto answer = std::make_shared<std::optional<HttpResponse>>();
  // Without a client the answer is filled in by hand with status 0; otherwise the loop below would
  // never end.
  if (HttpClient* client = HttpClient::Current) {
    ++_downloads;
    HttpLimits limits = addresses.Limits();
    limits.maxBodyBytes = kMaxFileBytes;
    client->Get(JsonAddress, [answer](const HttpResponse& response) { *answer = response; }, limits);
  } else {
    *answer = HttpResponse{0, {}, "no HTTP client", {}};
  }
  // A loop, not WaitUntil with a capturing lambda: g++ 12 destroys a co_await operand's
  // temporaries twice, which here released the answer's last reference early.
  while (!answer->has_value()) co_await NextFrame();
  co_await WaitFor(FetchJSONData2(**answer));
  lateLoadingScene();
}

float ABTesting::FetchJSONData2(const HttpResponse& response) {
  if (response.status < 200 || response.status > 299) {
    Log::Warning("Error in fetching JSON: " +
                 (response.status == 0 ? response.error : "the server answered " + std::to_string(response.status)));
    ApplyFailOverValues();
    return 1.0f;
  }
  try {
    rootObject = ParseAbTestFile(response.body);
    GetTestCasesCount();
    // With no active case SetABTest is not reached, so "AbTestIsSet" stays unset and the next
    // launch asks again.
    if (!IsAbTestSet() || countTestCases == 0) ApplyDefaultValues();
    if (countTestCases > 0) SetABTest();
  } catch (const std::exception& e) {
    Log::Warning(std::string("Exception in JSON data: ") + e.what());
    rootObject.reset();
    ApplyFailOverValues();
  }
  return 2.0f;
}

int ABTesting::MyTestStatus(const TestData& t) {
  const bool numbers = t.panel_size != 0 || t.inter_pause_after_RV != 0 || t.interstitial_frequency != 0 ||
                       t.interstitial_first_delay != 0 || t.interstitial_first_level != 0 || t.upgrade_time_seconds != 0 ||
                       t.bonus_timed_frequency != 0 || t.bonus_timed_delay != 0;
  bool switches = false;
#define KINDLING_ANY_SWITCH(type, name) \
  if constexpr (std::is_same_v<type, bool>) switches = switches || t.name;
  // The macro visits each member but tests just the bool ones: a switch added to the list counts
  // by itself, while a new whole number must be added to `numbers` by hand.
  KINDLING_TEST_DATA(KINDLING_ANY_SWITCH)
#undef KINDLING_ANY_SWITCH
  // A float multiplier widened to double: 0.1 in the file is a little above 0.1 and counts.
  const bool multipliers = static_cast<double>(t.BucketUpgrade_Multiplier) > 0.1 ||
                           static_cast<double>(t.SpeedUpgrade_Multiplier) > 0.1 ||
                           static_cast<double>(t.QualityUpgrade_Multiplier) > 0.1;
  return numbers || switches || multipliers ? 1 : 0;
}

void ABTesting::GetTestCasesCount() {
  countTestCases = 0;
  if (!rootObject) return;
  // This is a count, not a list of positions. GetABValue takes the first countTestCases entries,
  // so the active cases must stand at the front of the array.
  for (const TestData& test : rootObject->ABTests) countTestCases += MyTestStatus(test);
}

// With abTestUsers = 30, a draw of 30 takes part and 31 does not.
bool ABTesting::TakesPart(int abTestUsers, int r) { return r <= abTestUsers; }

void ABTesting::SetABTest() {
  Log::Info("abtest");
  SettingsStore& store = App::Current().Store();
  const int r = App::Current().random.Range(1, 101);
  if (!TakesPart(rootObject->DefaultValues.ab_test_users, r)) {
    store.SetInt(kHasAbTest, 0);
    Log::Info("Not AB Test User random_value " + std::to_string(r));
  } else {
    GetABValue();
    // Taking part means having a case: a draw that found none leaves the player out.
    store.SetInt(kHasAbTest, _drawnCase ? 1 : 0);
    if (!_drawnCase) Log::Warning("No AB test case could be drawn (every weight is 0): the player takes no part");
  }
  // Written for players left out as well, so nobody is drawn a second time on a later launch.
  store.SetInt(kAbTestIsSet, 1);
  // The decision and the drawn case's values in one save.
  store.Save();
}

// Weights 1, 0 and 3 have the total 4 and give the sums 25, 25 and 100. With a total of 0 the sums
// stay 0, which PickCase reads as nothing to draw. `count` must not exceed the size of ABTests.
std::vector<float> ABTesting::RatioPercentage(const RootObject& root, int count) {
  long long total = 0;
  for (int i = 0; i < count; ++i) total += root.ABTests[static_cast<std::size_t>(i)].panel_size;
  std::vector<float> sums;
  float running = 0.0f;
  for (int i = 0; i < count; ++i) {
    if (total > 0) running += static_cast<float>(root.ABTests[static_cast<std::size_t>(i)].panel_size) / static_cast<float>(total) * 100.0f;
    sums.push_back(running);
  }
  return sums;
}

// With the sums 25, 25 and 100, r = 25 gives case 0. For r = 26 case 1 is skipped, as its sum did
// not grow, and case 2 is chosen. r = 0 falls to the first case that has a weight.
std::optional<int> ABTesting::PickCase(const std::vector<float>& ratioPercentage, int r) {
  float previous = 0.0f;
  std::optional<int> lastWeighted;
  for (std::size_t i = 0; i < ratioPercentage.size(); ++i) {
    const float sum = ratioPercentage[i];
    const bool weighted = sum > previous;  // a case of weight 0 is never drawn
    previous = sum;
    if (!weighted) continue;
    lastWeighted = static_cast<int>(i);
    if (sum >= static_cast<float>(r)) return lastWeighted;
  }
  return lastWeighted;  // r = 100 with the sums rounded just below it
}

void ABTesting::GetABValue() {
  testCases.assign(rootObject->ABTests.begin(), rootObject->ABTests.begin() + countTestCases);
  ratio_percentage = RatioPercentage(*rootObject, countTestCases);
  const int r = App::Current().random.Range(0, 101);
  const std::optional<int> chosen = PickCase(ratio_percentage, r);
  if (!chosen) return;
  SaveMyTestCaseValues(testCases[static_cast<std::size_t>(*chosen)]);
  _drawnCase = CaseLetter(*chosen);
  Log::Info(std::string("My Test Case Is ") + _drawnCase);
}

std::vector<std::pair<std::string, int>> ABTesting::CaseTunables(const TestData& testData) {
  std::vector<std::pair<std::string, int>> out;
// A 0 or a false leaves the player's setting as it is, so a case can switch something on but not
// off.
#define KINDLING_TAKE_CASE(name)                                                                                        \
  if (const int value = CaseValue(testData.name); value > 0) {                                                         \
    if (Preferences::Accepts(#name, value)) {                                                                           \
      out.emplace_back(#name, value);                                                                                   \
    } else {                                                                                                            \
      Log::Warning(std::string("AB test value ") + #name + " = " + std::to_string(value) + " is out of range, left out"); \
    }                                                                                                                   \
  }
  KINDLING_CASE_TUNABLES(KINDLING_TAKE_CASE)
#undef KINDLING_TAKE_CASE
  return out;
}

void ABTesting::SaveMyTestCaseValues(const TestData& testData) {
  SettingsStore& store = App::Current().Store();
  store.SetInt(kPanelSize, testData.panel_size);
  // The case's values become the player's tunables now and stay: the file is not read again.
  Preferences& preferences = Preferences::Instance();
  // Each value goes to the live field, for the running game, and to the store, for later launches;
  // SetABTest does the saving. The pointer is used unchecked, so each name in
  // KINDLING_CASE_TUNABLES must be an int field of Preferences.
  for (const auto& [name, value] : CaseTunables(testData)) {
    *preferences.IntField(name) = value;
    store.SetInt(name, value);
  }
}

bool ABTesting::IsAbTestSet() { return App::Current().Store().HasKey(kAbTestIsSet); }

bool ABTesting::PlayerHasABTest() { return App::Current().Store().GetInt(kHasAbTest, 0) == 1; }

void ABTesting::ApplyDefaultValues() { Log::Info("Applying ABTest Default Values"); }

void ABTesting::ApplyFailOverValues() { Log::Info("Applying fail over Values"); }

// The release order lets a thread that reads the flag with acquire also see what was written
// before it.
void ABTesting::lateLoadingScene() { LoadScene::AbLoaded.store(true, std::memory_order_release); }

void ABTesting::Describe(nlohmann::json& out) const {
  out["JsonAddress"] = JsonAddress;
  out["countTestCases"] = countTestCases;
  out["ratio_percentage"] = ratio_percentage;
  out["isDebugBuild"] = isDebugBuild;
  out["testCases"] = testCases.size();
  out["AbTestIsSet"] = IsAbTestSet();
  out["hasAbTest"] = PlayerHasABTest();
  // Empty after a restart even for a player who has a case, since the letter is not stored.
  out["drawnCase"] = _drawnCase ? std::string(1, _drawnCase) : std::string();
  out["downloads"] = _downloads;
}

}  // namespace kindling
