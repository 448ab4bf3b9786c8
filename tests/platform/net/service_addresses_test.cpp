/*
 * Checks how service addresses are read from a JSON section and joined into full URLs. One test
 * sets a usable section against one full of unusable values; the other lets the current
 * configuration and the run's override work together. Both of those are static state, so the
 * second test has to put them back before it ends.
 */
#include "platform/net/service_addresses.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/services/services_config.hpp"

namespace kindling {
namespace {

TEST(ServiceAddressesTest, ReadsTheSectionAndKeepsDefaultsForWhatIsUnusable) {
  const auto good = ServiceAddresses::FromSection(nlohmann::json::parse(
      R"({"baseUrl": "http://127.0.0.1:9000/", "abPath": "/t/ab.json", "remotePath": "/r", "eventsPath": "/e", "timeoutMs": 500})"));
  // The base ends in a slash and the path begins with one, yet the joined URL holds just one
  // between them.
  EXPECT_EQ(good.Url(good.abPath), "http://127.0.0.1:9000/t/ab.json");
  EXPECT_EQ(good.Url(good.remotePath), "http://127.0.0.1:9000/r");
  EXPECT_EQ(good.Url(good.eventsPath), "http://127.0.0.1:9000/e");
  EXPECT_EQ(good.Limits().timeoutMs, 500);

  const auto bad = ServiceAddresses::FromSection(nlohmann::json::parse(
      R"({"baseUrl": "file:///etc", "abPath": "ab.json", "remotePath": 3, "eventsPath": "/a b", "timeoutMs": 0})"));
  EXPECT_TRUE(bad.Offline());
  EXPECT_EQ(bad.abPath, "/ab.json");
  EXPECT_EQ(bad.remotePath, "/remote.json");
  EXPECT_EQ(bad.eventsPath, "/events");
  EXPECT_EQ(bad.timeoutMs, 3000);
  EXPECT_TRUE(ServiceAddresses::FromSection(nlohmann::json::object()).Offline());
}

TEST(ServiceAddressesTest, TheRunsAddressReplacesTheConfigurations) {
  const ServicesConfig config = ServicesConfig::FromText(R"({"services": {"baseUrl": "http://a.test", "abPath": "/x"}})");
  ServicesConfig::Current = &config;
  EXPECT_EQ(ServiceAddresses::Current().Url("/p"), "http://a.test/p");
  // Replaces the base address only: the path /x still comes from the configuration.
  ServiceAddresses::baseUrlOverride = "http://127.0.0.1:1234";
  EXPECT_EQ(ServiceAddresses::Current().Url(ServiceAddresses::Current().abPath), "http://127.0.0.1:1234/x");
  ServiceAddresses::baseUrlOverride = "";
  EXPECT_TRUE(ServiceAddresses::Current().Offline());
  ServiceAddresses::baseUrlOverride.reset();
  // Current points at a local of this test, so it must be cleared before that local dies.
  ServicesConfig::Current = nullptr;
  EXPECT_TRUE(ServiceAddresses::Current().Offline());  // the shipped default: nothing is fetched
}

}  // namespace
}  // namespace kindling
