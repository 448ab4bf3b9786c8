#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../platform/net/fake_http_client.hpp"
#include "core/analytic_events.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/services/collector_sink.hpp"
#include "platform/services/json_lines_log.hpp"
#include "platform/services/line_store.hpp"
#include "platform/services/services_config.hpp"
#include "platform/store/memory_settings_store.hpp"

namespace kindling {
namespace {

// A start with a collector configured, for each answer the player may have given.
class AnalyticsConsentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LineStore::folder.clear();
    app.SetStore(std::make_unique<MemorySettingsStore>());
    Preferences::Instance() = Preferences{};
    http.answer = [](const FakeHttpClient::Request&) { return HttpResponse{200, "{\"stored\": 1}", "", ""}; };
    config = ServicesConfig::FromText(R"({"services": {"baseUrl": "http://127.0.0.1:9"}})");
    ServicesConfig::Current = &config;
    SceneObject& object = app.scenes.Persistent().CreateObject("AnalyticEvents");
    events = &object.AddComponent<AnalyticEvents>();
    app.scenes.Persistent().AwakenPending();
  }
  void TearDown() override { ServicesConfig::Current = nullptr; }
  // Events, then a few frames with everything due posted.
  void PlayAWhile() {
    events->AppStartEvents();
    events->Log_shopOpen_shownEvent();
    events->Collector()->PostSoon();
    for (int i = 0; i < 3; ++i) {
      app.Frame(1.0 / 60.0);
      http.Poll();
    }
  }
  std::size_t Logged() const { return events->LocalLog()->Lines().Lines().size(); }

  App app;
  FakeHttpClient http;
  ServicesConfig config;
  AnalyticEvents* events = nullptr;
};

TEST_F(AnalyticsConsentTest, EventsLeaveTheDeviceOnlyOnceThePlayerAgreed) {
  // Not asked yet: they wait on the device.
  PlayAWhile();
  EXPECT_TRUE(http.requests.empty());
  EXPECT_EQ(events->Collector()->Pending(), 3u);
  EXPECT_EQ(Logged(), 3u);
  // Agreed: what waited goes, and what comes next.
  Preferences::Instance().gdpr_accepted = 1;
  PlayAWhile();
  ASSERT_FALSE(http.requests.empty());
  EXPECT_EQ(events->Collector()->Stored(), 5u);
  EXPECT_EQ(events->Collector()->Pending(), 0u);
}

TEST_F(AnalyticsConsentTest, DeclinedEventsStayInTheLocalLogAndNothingWaitsToBeSent) {
  PlayAWhile();
  Preferences::Instance().gdpr_declined = 1;
  PlayAWhile();
  EXPECT_TRUE(http.requests.empty());
  EXPECT_EQ(events->Collector()->Pending(), 0u);
  EXPECT_EQ(Logged(), 5u);
  // A later change of mind in the settings sends from then on, never what came before.
  Preferences::Instance().gdpr_declined = 0;
  Preferences::Instance().gdpr_accepted = 1;
  PlayAWhile();
  EXPECT_EQ(events->Collector()->Stored(), 2u);
}

}  // namespace
}  // namespace kindling
