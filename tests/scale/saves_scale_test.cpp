// Fifty devices in pairs on twenty-five accounts, uploading as fast as they can through two
// servers on one save database: when two devices of an account race on one version exactly one
// wins, every acknowledged version is a different one, and each account ends on the save of its
// last acknowledged upload. On SQLite (the default, two servers on one file) and, with
// KINDLING_POSTGRES set, on PostgreSQL.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <iterator>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/temp_dir.hpp"
#include "../server/cloud_test_helpers.hpp"
#include "server/cloud_saves.hpp"
#include "server/open_cloud_save_store.hpp"

namespace kindling {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAccounts = 25;
constexpr auto kRun = std::chrono::seconds(5);

// Rates past any a real device reaches: this measures the store, not the limits.
CloudLimits Unlimited() {
  CloudLimits limits;
  for (RateLimiter::Rule* rule : {&limits.perAccount, &limits.newAccountsPerAddress, &limits.newAccountsInAll,
                                  &limits.joinsPerAddress, &limits.joinsInAll}) {
    *rule = {1'000'000, 60};
  }
  return limits;
}

HttpRequest Call(const char* method, const char* target, std::string body, const std::string& token) {
  HttpRequest request{method, target, "application/json", std::move(body)};
  request.remoteAddress = "192.0.2.7";
  if (!token.empty()) request.headers.emplace_back("authorization", "Bearer " + token);
  return request;
}

struct Outcome {
  long uploads = 0;
  double seconds = 0;
};

Outcome RaceTwoDevicesPerAccount(CloudSaves& serverA, CloudSaves& serverB) {
  CloudSaves* servers[] = {&serverA, &serverB};
  // Each account's second device joins by a link code, as on a second phone.
  std::vector<std::array<std::string, 2>> tokens;
  for (int a = 0; a < kAccounts; ++a) {
    const nlohmann::json made = nlohmann::json::parse(serverA.Handle(Call("POST", "/cloud/accounts", "", "")).body);
    const std::string first = made["account"].get<std::string>() + "." + made["secret"].get<std::string>();
    const nlohmann::json link = nlohmann::json::parse(serverA.Handle(Call("POST", "/cloud/link", "", first)).body);
    const nlohmann::json joined =
        nlohmann::json::parse(serverB.Handle(Call("POST", "/cloud/join", nlohmann::json{{"code", link["code"]}}.dump(), "")).body);
    tokens.push_back({first, joined["account"].get<std::string>() + "." + joined["secret"].get<std::string>()});
  }

  std::mutex mutex;
  std::map<std::pair<int, int>, std::string> acknowledged;  // (account, version) -> save
  std::atomic<long> uploads{0};
  const Clock::time_point start = Clock::now();
  std::vector<std::thread> devices;
  for (int a = 0; a < kAccounts; ++a) {
    for (int d = 0; d < 2; ++d) {
      devices.emplace_back([&, a, d] {
        int base = 0;
        for (int step = 0; Clock::now() - start < kRun; ++step) {
          const std::string save = testing::GoodSaveCode(step % 50, 1000.0 + a * 10 + d);
          CloudSaves& server = *servers[(step + d) % 2];
          const HttpAnswer put = server.Handle(
              Call("PUT", "/cloud/save", nlohmann::json{{"baseVersion", base}, {"save", save}}.dump(), tokens[a][d]));
          const nlohmann::json body = nlohmann::json::parse(put.body, nullptr, false);
          if (put.status == 200) {
            base = body["version"].get<int>();
            ++uploads;
            std::lock_guard lock(mutex);
            const bool fresh = acknowledged.emplace(std::make_pair(a, base), save).second;
            EXPECT_TRUE(fresh) << "version " << base << " of account " << a << " acknowledged twice";
          } else if (put.status == 409) {
            base = body["version"].get<int>();  // the other device won: go on from its save
          } else {
            ADD_FAILURE() << "upload answered " << put.status << ": " << put.body;
            return;
          }
        }
      });
    }
  }
  for (std::thread& t : devices) t.join();
  Outcome outcome{uploads.load(), std::chrono::duration<double>(Clock::now() - start).count()};

  for (int a = 0; a < kAccounts; ++a) {
    const auto last = std::prev(acknowledged.lower_bound({a + 1, 0}));
    if (last->first.first != a) {
      ADD_FAILURE() << "account " << a << " never saved";
      continue;
    }
    const nlohmann::json latest = nlohmann::json::parse(serverB.Handle(Call("GET", "/cloud/save", "", tokens[a][0])).body);
    EXPECT_EQ(latest["version"], last->first.second) << "account " << a;
    EXPECT_EQ(latest["save"], last->second) << "account " << a << " does not hold its last acknowledged save";
    // Every version from the first to the last was acknowledged once: none lost to a race.
    const auto first = acknowledged.lower_bound({a, 0});
    EXPECT_EQ(std::distance(first, std::next(last)), last->first.second) << "account " << a;
  }
  return outcome;
}

void RunOn(const std::string& address, const char* name) {
  testing::TempDir dir;
  CloudSaves a(OpenCloudSaveStore(address, dir.Path()), nullptr, Unlimited());
  CloudSaves b(OpenCloudSaveStore(address, dir.Path()), nullptr, Unlimited());
  const Outcome outcome = RaceTwoDevicesPerAccount(a, b);
  std::printf("saves at scale, %s behind 2 servers: %.0f uploads/s (%ld in %.1f s, 50 devices on 25 accounts)\n", name,
              static_cast<double>(outcome.uploads) / outcome.seconds, outcome.uploads, outcome.seconds);
}

// Both run in the test command's scale step (KINDLING_BACKENDS set), not in every suite run.
TEST(SavesAtScale, TwoDevicesRacingOnEachAccountThroughTwoServersOnSqlite) {
  if (!std::getenv("KINDLING_BACKENDS")) GTEST_SKIP() << "a scale run (scripts/test.sh sets KINDLING_BACKENDS)";
  RunOn("", "SQLite");
}

TEST(SavesAtScale, TwoDevicesRacingOnEachAccountThroughTwoServersOnPostgres) {
  const char* postgres = std::getenv("KINDLING_POSTGRES");
  if (!postgres || !*postgres || !std::getenv("KINDLING_BACKENDS")) GTEST_SKIP() << "no PostgreSQL (set KINDLING_POSTGRES=postgresql://...)";
  RunOn(postgres, "PostgreSQL");
}

}  // namespace
}  // namespace kindling
