#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../platform/temp_dir.hpp"
#include "core/save_code.hpp"
#include "serve_process.hpp"

namespace kindling {
namespace {

struct Ran {
  int status = -1;
  std::string out;
};

Ran Cli(const std::string& arguments) {
  const std::string command = std::string(KINDLING_CLI_PATH) + " " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  Ran ran;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) ran.out.append(buffer, n);
  const int status = ::pclose(pipe);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

// A store's progress as a save code holds it, the departure left out (a choice moves it).
SaveCode::Progress ProgressOf(const std::string& store) {
  const Ran exported = Cli("save export --store " + store);
  const std::string code = exported.out.substr(exported.out.rfind("KINDLING"));
  SaveCode::Progress progress = SaveCode::Decode(code.substr(0, code.find('\n'))).progress;
  std::erase_if(progress, [](const auto& entry) { return entry.first == "OfflineGetRewardString"; });
  return progress;
}

// Two stores, two devices, on one server.
TEST(CliCloud, ProgressCrossesByJoinAndAConflictWaitsForKeep) {
  testing::TempDir data;
  testing::TempDir stores;
  ServeProcess serve(data.Path().string());
  const std::string services = " --services " + serve.Url();
  ASSERT_FALSE(serve.Url().empty()) << serve.firstLine;
  const std::string a = " --store " + stores.File("a.sqlite");
  const std::string b = " --store " + stores.File("b.sqlite");
  const auto play = [](const std::string& store, int minutes) {
    ASSERT_EQ(Cli("play --minutes " + std::to_string(minutes) + store).status, 0);
  };

  play(a, 2);
  ASSERT_EQ(Cli("cloud enable" + a + services).status, 0);
  const Ran link = Cli("cloud link" + a + services);
  ASSERT_EQ(link.status, 0) << link.out;
  const std::string code = link.out.substr(link.out.find("code ") + 5, 9);
  const Ran joined = Cli("cloud join " + code + b + services);
  ASSERT_EQ(joined.status, 0) << joined.out;
  EXPECT_EQ(ProgressOf(stores.File("b.sqlite")), ProgressOf(stores.File("a.sqlite")));
  // The code was for one device only.
  EXPECT_EQ(Cli("cloud join " + code + " --store " + stores.File("c.sqlite") + services).status, 1);

  // Both play on: the second to sync is told, and nothing changes until --keep says.
  play(a, 1);
  play(b, 2);
  ASSERT_EQ(Cli("cloud sync" + a + services).status, 0);
  const SaveCode::Progress bBefore = ProgressOf(stores.File("b.sqlite"));
  const Ran conflict = Cli("cloud sync" + b + services);
  EXPECT_EQ(conflict.status, 3) << conflict.out;
  EXPECT_NE(conflict.out.find("local:"), std::string::npos) << conflict.out;
  EXPECT_NE(conflict.out.find("cloud:"), std::string::npos) << conflict.out;
  EXPECT_EQ(ProgressOf(stores.File("b.sqlite")), bBefore);
  EXPECT_EQ(Cli("cloud sync --keep cloud" + b + services).status, 0);
  EXPECT_EQ(ProgressOf(stores.File("b.sqlite")), ProgressOf(stores.File("a.sqlite")));

  // The other way: this device's progress kept over the cloud's reaches the first one.
  play(a, 1);
  ASSERT_EQ(Cli("cloud sync" + a + services).status, 0);
  play(b, 1);
  EXPECT_EQ(Cli("cloud sync" + b + services).status, 3);
  EXPECT_EQ(Cli("cloud sync --keep local" + b + services).status, 0);
  EXPECT_EQ(Cli("cloud sync" + a + services).status, 0);
  EXPECT_EQ(ProgressOf(stores.File("a.sqlite")), ProgressOf(stores.File("b.sqlite")));
  EXPECT_EQ(serve.Stop(), 0);
}

}  // namespace
}  // namespace kindling
