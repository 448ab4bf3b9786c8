/*
 * Checks that service settings read from JSON text give an object for a section whatever the text
 * holds, and that an installed configuration is found through a static pointer.
 */
#include "platform/services/services_config.hpp"

#include <gtest/gtest.h>

namespace kindling {
namespace {

TEST(ServicesConfigTest, UnreadableTextGivesEmptySections) {
  // The fourth text is valid JSON whose section is no object; the last lacks its closing brace.
  for (const char* text : {"", "not json", "[1, 2]", "{\"ads\": 3}", "{\"ads\": {\"x\": 1}"}) {
    const ServicesConfig config = ServicesConfig::FromText(text);
    EXPECT_TRUE(config.Section("ads").is_object()) << text;
    EXPECT_TRUE(config.Section("ads").empty()) << text;
  }
}

TEST(ServicesConfigTest, SectionsComeFromTheInstalledConfiguration) {
  const ServicesConfig config = ServicesConfig::FromText(R"({"ads": {"fillRate": 0.5}})");
  EXPECT_EQ(config.Section("ads").value("fillRate", 0.0), 0.5);
  EXPECT_TRUE(ServicesConfig::CurrentSection("ads").empty());
  ServicesConfig::Current = &config;
  EXPECT_EQ(ServicesConfig::CurrentSection("ads").value("fillRate", 0.0), 0.5);
  // Current points at the local config, so it must be reset before that goes out of scope.
  ServicesConfig::Current = nullptr;
}

TEST(ServicesConfigTest, TheShippedFileIsAnObject) {
  const ServicesConfig config = ServicesConfig::Load(std::string(KINDLING_ASSETS_DIR) + "/config/services.json");
  EXPECT_TRUE(config.Section("anything").is_object());
}

}  // namespace
}  // namespace kindling
