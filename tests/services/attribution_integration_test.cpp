#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../platform/net/fake_http_client.hpp"
#include "core/analytic_events.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/services/analytics_record.hpp"
#include "platform/services/collector_sink.hpp"
#include "platform/services/services_config.hpp"
#include "platform/store/memory_settings_store.hpp"
#include "services/attribution_integration.hpp"

namespace kindling {
namespace {

// A well-formed key: 32 characters, all of them capitals or digits.
constexpr const char* kKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

class AttributionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.SetStore(std::make_unique<MemorySettingsStore>());
    Preferences::Instance() = Preferences{};
    http.answer = [](const FakeHttpClient::Request&) { return HttpResponse{200, "{}", "", ""}; };
  }
  void TearDown() override { ServicesConfig::Current = nullptr; }
  void Start(const std::string& attributionSection) {
    config = ServicesConfig::FromText(R"({"services": {"baseUrl": "http://127.0.0.1:9"}, "attribution": )" +
                                      attributionSection + "}");
    ServicesConfig::Current = &config;
    Scene& kept = app.scenes.Persistent();
    kept.CreateObject("AnalyticEvents").AddComponent<AnalyticEvents>();
    attribution = &kept.CreateObject("AttributionIntegration").AddComponent<AttributionIntegration>();
    kept.AwakenPending();
  }
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) app.Frame(1.0 / 60.0);
    AnalyticEvents::instance->Collector()->PostSoon();
    app.Frame(1.0 / 60.0);
    http.Poll();
  }
  // Every attribution record the collector was sent, as name|parameter=value.
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    for (const auto& request : http.requests) {
      std::istringstream lines(request.body);
      for (std::string line; std::getline(lines, line);) {
        const auto record = ParseJsonLine(line);
        if (record && (record->name.starts_with("attribution") || record->name == "custom")) {
          out.push_back(record->name + "|" + record->parameter + "=" + record->value);
        }
      }
    }
    return out;
  }

  App app;
  FakeHttpClient http;
  ServicesConfig config;
  AttributionIntegration* attribution = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(AttributionTest, ConnectsFifteenSecondsInAndOnEveryReturnPassingConsentOnlyWhenGiven) {
  Start(std::string(R"({"apiKey": ")") + kKey + "\"}");
  Seconds(14.5);
  EXPECT_TRUE(Sent().empty());
  Seconds(1.0);
  // Made, but kept on the device until the player agrees.
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(AnalyticEvents::instance->Collector()->Pending(), 2u);
  Preferences::Instance().gdpr_accepted = 1;
  app.Pause(true);
  app.Pause(false);
  Seconds(0.1);
  EXPECT_EQ(Sent(), (Names{"attribution_install|campaign=", "attribution_launch|campaign=", "attribution_opt_in|=",
                           "attribution_launch|campaign="}));
  attribution->SendEvent("custom", std::nullopt);
  attribution->SendEvent("custom", "7");
  Seconds(0.1);
  EXPECT_EQ(Sent().back(), "custom|value=7");
  EXPECT_EQ(Sent()[Sent().size() - 2], "custom|=");
  // The key is configuration, not something to tell anyone.
  EXPECT_FALSE(Log::Contains(kKey));
  for (const auto& request : http.requests) EXPECT_EQ(request.body.find(kKey), std::string::npos);
}

TEST_F(AttributionTest, WithoutAWellFormedKeyNothingIsReported) {
  Start(R"({"apiKey": "lower-case-is-no-key-000000000000"})");
  // 16 seconds is past the point at which a good key would have connected.
  Seconds(16.0);
  attribution->SendEvent("custom", "1");
  Seconds(0.1);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Log::Contains("the event custom cannot be sent"));
}

}  // namespace
}  // namespace kindling
