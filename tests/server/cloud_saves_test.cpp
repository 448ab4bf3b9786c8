/*
 * Tests the cloud save service at four levels: whole requests handed straight to
 * CloudSaves::Handle without a network, the store beneath it, the rate limiter alone, and the link
 * code functions. Requests go through the fixture's Call, and the helpers on top of it make
 * accounts, upload saves and join devices. Time is a manual clock that moves only when a test
 * advances it, so expiry and rate windows can be checked to the second. Checks that a refusal
 * changed nothing compare a text dump of the store from before and after.
 */
#include "server/cloud_saves.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/temp_dir.hpp"
#include "cloud_test_helpers.hpp"
#include "platform/time/manual_wall_clock.hpp"
#include "platform/time/round_trip_text.hpp"
#include "server/sqlite_cloud_save_store.hpp"
#include "test_saves.hpp"

namespace kindling {
namespace {

// What a device keeps to prove itself: the shared account and a secret of its own, sent as "Bearer
// account.secret".
struct Device {
  std::string account, secret;
  std::string Bearer() const { return "Bearer " + account + "." + secret; }
};

// Makes the kind of store the last part of the test's name, so a failure tells which store it was.
std::string StoreName(const ::testing::TestParamInfo<const char*>& store) { return store.param; }

// The cloud saves on one kind of store ("sqlite" or "postgres").
class CloudSavesTest : public ::testing::Test {
 protected:
  explicit CloudSavesTest(CloudSaves::Limits limits = {}, const char* kind = "sqlite") : saves(testing::MakeTestSaves(kind)), limits(limits) {}

  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so the body may use cloud without
    // checking that it was built.
    if (!saves) GTEST_SKIP() << testing::kNoPostgres;
    cloud.emplace(saves->Open(), &clock, limits);
  }

  // Hands the request to the service directly. An empty authorization sends no header at all,
  // which is not the same case as a header with a wrong value. The default address makes all calls
  // count as one caller unless a test says otherwise.
  HttpAnswer Call(const std::string& method, const std::string& target, const std::string& body = "",
                  const std::string& authorization = "", const std::string& address = "192.0.2.1") {
    HttpRequest req{method, target, "application/json", body};
    if (!authorization.empty()) req.headers.emplace_back("authorization", authorization);
    req.remoteAddress = address;
    return cloud->Handle(req);
  }
  static nlohmann::json Body(const HttpAnswer& answer) { return nlohmann::json::parse(answer.body); }

  Device NewAccount() {
    const HttpAnswer made = Call("POST", "/cloud/accounts");
    // EXPECT and not ASSERT, because ASSERT returns without a value and so can't be used in a
    // function that returns one.
    EXPECT_EQ(made.status, 201) << made.body;
    return {Body(made)["account"], Body(made)["secret"]};
  }
  // baseVersion is the version the device last knew, 0 when nothing has been uploaded. The upload
  // is taken only if it is still the newest one, and the stored save then gets the next number.
  HttpAnswer Upload(const Device& device, int baseVersion, const std::string& code) {
    return Call("PUT", "/cloud/save", nlohmann::json{{"baseVersion", baseVersion}, {"save", code}}.dump(), device.Bearer());
  }
  std::string LinkCode(const Device& device) {
    const HttpAnswer link = Call("POST", "/cloud/link", "", device.Bearer());
    EXPECT_EQ(link.status, 201) << link.body;
    return Body(link)["code"];
  }
  HttpAnswer Join(const std::string& code, const std::string& address = "192.0.2.1") {
    return Call("POST", "/cloud/join", nlohmann::json{{"code", code}}.dump(), "", address);
  }

  std::unique_ptr<testing::TestSaves> saves;
  CloudSaves::Limits limits;
  ManualWallClock clock;
  // Declared last so that it is destroyed first: it holds a pointer to the clock, which must
  // outlive it. It is optional because it can only be built in SetUp, once there is a store.
  std::optional<CloudSaves> cloud;
};

// The tests of what the store keeps run on every kind of store.
class CloudSavesOnEveryStore : public CloudSavesTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // GetParam can be called this early because GoogleTest sets the parameter before it constructs
  // the fixture.
  CloudSavesOnEveryStore() : CloudSavesTest({}, GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Stores, CloudSavesOnEveryStore, ::testing::Values("sqlite", "postgres"),
                         StoreName);

TEST_P(CloudSavesOnEveryStore, ASecondDeviceJoinsByLinkCodeAndBothShareOneSaveWithVersions) {
  const Device first = NewAccount();
  EXPECT_EQ(first.account.size(), 32u);
  EXPECT_EQ(first.secret.size(), 43u);
  EXPECT_EQ(Call("GET", "/cloud/save", "", first.Bearer()).status, 404);
  // An account without a save answers 404 but still names version 0, which is just the base its
  // first upload has to give.
  EXPECT_EQ(Body(Call("GET", "/cloud/save", "", first.Bearer())), nlohmann::json({{"version", 0}}));

  const std::string saved = testing::GoodSaveCode(7, 2500);
  const HttpAnswer uploaded = Upload(first, 0, saved);
  ASSERT_EQ(uploaded.status, 200) << uploaded.body;
  EXPECT_EQ(Body(uploaded), nlohmann::json({{"version", 1}}));

  const HttpAnswer link = Call("POST", "/cloud/link", "", first.Bearer());
  ASSERT_EQ(link.status, 201);
  const std::string code = Body(link)["code"];
  ASSERT_EQ(code.size(), 9u);
  EXPECT_EQ(code[4], '-');
  // Index 4 is left out because the dash stands there; the other eight characters must come from
  // the link alphabet.
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 7u, 8u}) EXPECT_NE(cloud_secrets::kLinkAlphabet.find(code[i]), std::string::npos) << code;
  EXPECT_EQ(Body(link)["expiresAt"], FormatRoundTrip(clock.UtcNow().AddSeconds(600)));

  // Typed on the other device a little before it runs out, without the dash, in lower case.
  clock.Advance(599);
  // Drops the dash at index 4. At 599 of the 600 seconds the code must still work; the refusal
  // test below shows that at 600 it no longer does.
  std::string typed = code.substr(0, 4) + code.substr(5);
  for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const HttpAnswer joined = Join(typed);
  ASSERT_EQ(joined.status, 201) << joined.body;
  const Device second{Body(joined)["account"], Body(joined)["secret"]};
  // Joining gives the new device the same account but its own secret, so no secret has to pass
  // between devices.
  EXPECT_EQ(second.account, first.account);
  EXPECT_NE(second.secret, first.secret);

  const nlohmann::json downloaded = Body(Call("GET", "/cloud/save", "", second.Bearer()));
  EXPECT_EQ(downloaded["version"], 1);
  EXPECT_EQ(downloaded["save"], saved);
  EXPECT_EQ(downloaded["level"], 7);
  EXPECT_EQ(downloaded["money"], Money(2500).ToJson());
  EXPECT_TRUE(ParseRoundTrip(downloaded["savedAt"].get<std::string>()));

  // Both devices' secrets hold; the first, now behind, is told of the newer save.
  EXPECT_EQ(Upload(second, 1, testing::GoodSaveCode(8)).status, 200);
  const HttpAnswer behind = Upload(first, 1, testing::GoodSaveCode(9));
  EXPECT_EQ(behind.status, 409);
  EXPECT_EQ(Body(behind)["version"], 2);
  EXPECT_EQ(Body(behind)["level"], 8);
  EXPECT_EQ(Body(behind)["save"], testing::GoodSaveCode(8));
}

TEST_P(CloudSavesOnEveryStore, OnlyTheLastFiveVersionsAreKept) {
  const Device device = NewAccount();
  // Bases 0 to 7 make versions 1 to 8. Each upload must name the version made just before it, or
  // it would be refused with 409.
  for (int version = 0; version < 8; ++version) ASSERT_EQ(Upload(device, version, testing::GoodSaveCode(version + 1)).status, 200);
  EXPECT_EQ(saves->Open()->Latest(device.account)->version, 8);
  // The dump has to be taken before the next line, where a local counter named saves hides the
  // fixture's member.
  const std::string rows = saves->Everything();
  std::size_t saves = 0;
  // Counts rows by the account's id followed by the column separator. With versions 4 to 8 kept,
  // that makes seven: five saves, one account row and one device row.
  for (std::size_t at = rows.find(device.account + "|"); at != std::string::npos; at = rows.find(device.account + "|", at + 1)) ++saves;
  EXPECT_EQ(saves, 5u + 2u);  // five saves, the account's row and its device's
}

// Every refusal answers with its status and leaves every table as it was.
TEST_P(CloudSavesOnEveryStore, EveryRefusalChangesNothing) {
  const Device owner = NewAccount();
  const Device other = NewAccount();
  ASSERT_EQ(Upload(owner, 0, testing::GoodSaveCode(3)).status, 200);
  // One code is used up by a join and the other left until its 600 seconds are over, so the cases
  // below meet a code refused for each reason.
  const std::string used = LinkCode(owner);
  ASSERT_EQ(Join(used).status, 201);
  const std::string expired = LinkCode(owner);
  clock.Advance(600);
  const std::string wrongSecret = Device{owner.account, other.secret}.Bearer();
  std::string damaged = testing::GoodSaveCode(4);
  // Changes one character in the middle, and picks B where an A already stands, so that the code
  // is sure to differ from the good one.
  damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
  // This body would be accepted from the owner, since version 1 is the newest. In the cases that
  // use it, only the authorization can be the reason for the refusal.
  const std::string putBody = nlohmann::json{{"baseVersion", 1}, {"save", testing::GoodSaveCode(4)}}.dump();

  struct Case {
    const char* name;
    std::string method, target, body, authorization;
    int status;
  };
  // Each case breaks one thing. The oversized save fills the body limit by itself, so the JSON
  // around it takes the body over. Bases 0 and 2 are both refused, since only an exact match with
  // version 1 counts. Used, expired, unknown and malformed link codes all answer the same 403, so
  // the status doesn't tell which it was.
  const std::vector<Case> cases = {
      {"no Authorization", "PUT", "/cloud/save", putBody, "", 401},
      {"not Bearer", "PUT", "/cloud/save", putBody, "Basic " + owner.account + ":" + owner.secret, 401},
      {"no secret", "PUT", "/cloud/save", putBody, "Bearer " + owner.account, 401},
      {"wrong secret", "PUT", "/cloud/save", putBody, "Bearer " + owner.account + "." + std::string(43, 'A'), 401},
      {"another account's secret", "PUT", "/cloud/save", putBody, wrongSecret, 401},
      {"an unknown account", "PUT", "/cloud/save", putBody, Device{std::string(32, 'a'), owner.secret}.Bearer(), 401},
      {"download, wrong secret", "GET", "/cloud/save", "", wrongSecret, 401},
      {"link, wrong secret", "POST", "/cloud/link", "", wrongSecret, 401},
      {"link, no Authorization", "POST", "/cloud/link", "", "", 401},
      {"oversized", "PUT", "/cloud/save",
       nlohmann::json{{"baseVersion", 1}, {"save", std::string(CloudSaves::kMaxBodyBytes, 'K')}}.dump(), owner.Bearer(), 413},
      {"damaged save", "PUT", "/cloud/save", nlohmann::json{{"baseVersion", 1}, {"save", damaged}}.dump(), owner.Bearer(), 400},
      {"not a save code", "PUT", "/cloud/save", nlohmann::json{{"baseVersion", 1}, {"save", "hello"}}.dump(), owner.Bearer(), 400},
      {"no base version", "PUT", "/cloud/save", nlohmann::json{{"save", testing::GoodSaveCode(4)}}.dump(), owner.Bearer(), 400},
      {"not JSON", "PUT", "/cloud/save", "{\"baseVersion\": 1,", owner.Bearer(), 400},
      {"stale version", "PUT", "/cloud/save", nlohmann::json{{"baseVersion", 0}, {"save", testing::GoodSaveCode(4)}}.dump(),
       owner.Bearer(), 409},
      {"version from the future", "PUT", "/cloud/save",
       nlohmann::json{{"baseVersion", 2}, {"save", testing::GoodSaveCode(4)}}.dump(), owner.Bearer(), 409},
      {"reused link code", "POST", "/cloud/join", nlohmann::json{{"code", used}}.dump(), "", 403},
      {"expired link code", "POST", "/cloud/join", nlohmann::json{{"code", expired}}.dump(), "", 403},
      {"unknown link code", "POST", "/cloud/join", nlohmann::json{{"code", "2345-6789"}}.dump(), "", 403},
      {"not a link code", "POST", "/cloud/join", nlohmann::json{{"code", "0000-OOOO"}}.dump(), "", 403},
      {"join without a code", "POST", "/cloud/join", "{}", "", 400},
      {"wrong method", "DELETE", "/cloud/save", "", owner.Bearer(), 405},
      {"unknown address", "GET", "/cloud/nothing", "", owner.Bearer(), 404},
  };
  for (const Case& c : cases) {
    const std::string before = saves->Everything();
    const HttpAnswer answer = Call(c.method, c.target, c.body, c.authorization);
    EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body;
    // A version conflict carries the stored save, so the device can catch up; every other refusal
    // carries an error text.
    EXPECT_TRUE(nlohmann::json::parse(answer.body).contains(c.status == 409 ? "save" : "error")) << c.name << ": " << answer.body;
    EXPECT_EQ(saves->Everything(), before) << c.name;
    // No refusal shows a secret back.
    EXPECT_EQ(answer.body.find(owner.secret), std::string::npos) << c.name;
    EXPECT_EQ(answer.body.find(other.secret), std::string::npos) << c.name;
  }
  EXPECT_EQ(Body(Call("GET", "/cloud/save", "", owner.Bearer()))["level"], 3);
}

class CloudRateLimitTest : public CloudSavesTest {
 protected:
  // Limits small enough to reach with a few calls, each over 60 seconds: three calls for an
  // account, and for joins as for new accounts two from one address and three in all.
  CloudRateLimitTest() : CloudSavesTest({{3, 60}, {2, 60}, {3, 60}, {2, 60}, {3, 60}}) {}
};

TEST_F(CloudRateLimitTest, AnAccountsCallsAreLimitedWrongSecretsIncludedAndTheRefusalChangesNothing) {
  const Device device = NewAccount();
  const Device bystander = NewAccount();
  EXPECT_EQ(Upload(device, 0, testing::GoodSaveCode(2)).status, 200);
  // A wrong secret still counts against the account it names: this is the second of its three
  // calls.
  EXPECT_EQ(Call("GET", "/cloud/save", "", Device{device.account, bystander.secret}.Bearer()).status, 401);
  clock.Advance(20);
  EXPECT_EQ(Call("GET", "/cloud/save", "", device.Bearer()).status, 200);
  const std::string before = saves->Everything();
  // The fourth call, 20 seconds into a window that began with the first one, so Retry-After is 60
  // - 20 = 40.
  const HttpAnswer refused = Upload(device, 1, testing::GoodSaveCode(3));
  EXPECT_EQ(refused.status, 429);
  ASSERT_EQ(refused.headers.size(), 1u);
  EXPECT_EQ(refused.headers[0], (std::pair<std::string, std::string>{"Retry-After", "40"}));
  EXPECT_EQ(saves->Everything(), before);
  // Other accounts are not held up, and the account's next window lets it in again.
  EXPECT_EQ(Call("GET", "/cloud/save", "", bystander.Bearer()).status, 404);
  clock.Advance(40);
  // Base version 1 is still right here, because the refused upload stored nothing.
  EXPECT_EQ(Upload(device, 1, testing::GoodSaveCode(3)).status, 200);
}

TEST_F(CloudRateLimitTest, JoinsAndNewAccountsAreLimitedPerAddressAndInAll) {
  // Two a minute from one address, three in all.
  EXPECT_EQ(Join("2345-6789", "192.0.2.1").status, 403);
  EXPECT_EQ(Join("2345-6789", "192.0.2.1").status, 403);
  EXPECT_EQ(Join("2345-6789", "192.0.2.1").status, 429);
  // Let through as the third join in all, which shows that the 429 before it was not counted in
  // the total. The next address has made no call yet and is refused only because the total is used
  // up.
  EXPECT_EQ(Join("2345-6789", "192.0.2.2").status, 403);
  EXPECT_EQ(Join("2345-6789", "192.0.2.3").status, 429);

  const std::string before = saves->Everything();
  // New accounts have counts of their own: the join limits are spent for this address, yet it may
  // still make two accounts.
  EXPECT_EQ(Call("POST", "/cloud/accounts", "", "", "192.0.2.1").status, 201);
  EXPECT_EQ(Call("POST", "/cloud/accounts", "", "", "192.0.2.1").status, 201);
  const std::string two = saves->Everything();
  EXPECT_NE(two, before);
  EXPECT_EQ(Call("POST", "/cloud/accounts", "", "", "192.0.2.1").status, 429);
  EXPECT_EQ(Call("POST", "/cloud/accounts", "", "", "192.0.2.2").status, 201);
  const std::string three = saves->Everything();
  const HttpAnswer refused = Call("POST", "/cloud/accounts", "", "", "192.0.2.3");
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.headers.at(0).first, "Retry-After");
  EXPECT_EQ(saves->Everything(), three);
  clock.Advance(60);
  EXPECT_EQ(Call("POST", "/cloud/accounts", "", "", "192.0.2.3").status, 201);
}

// Behind a reverse proxy on this machine each player is counted apart; from elsewhere the
// header is not believed.
TEST_F(CloudRateLimitTest, APeerOnLoopbackIsAProxyAndTheAddressItForwardedIsTheCallers) {
  auto join = [&](const std::string& peer, const std::string& forwarded) {
    HttpRequest req{"POST", "/cloud/join", "application/json", R"({"code": "2345-6789"})"};
    req.headers.emplace_back("x-forwarded-for", forwarded);
    req.remoteAddress = peer;
    return cloud->Handle(req).status;
  };
  EXPECT_EQ(join("127.0.0.1", "198.51.100.7"), 403);
  EXPECT_EQ(join("127.0.0.1", "203.0.113.9, 198.51.100.7"), 403);
  EXPECT_EQ(join("::1", "198.51.100.7"), 429);  // that player's third
  clock.Advance(60);
  // A caller elsewhere naming other addresses is still itself.
  EXPECT_EQ(join("192.0.2.50", "198.51.100.1"), 403);
  EXPECT_EQ(join("192.0.2.50", "198.51.100.2"), 403);
  // Only two joins were let through in this window, so the total of three isn't reached and the
  // refusal comes from the peer's own limit. Had the header counted, this would have been a new
  // address and let in.
  EXPECT_EQ(join("192.0.2.50", "198.51.100.3"), 429);
}

// The server's threads call at once: each call is counted once and no more are let through.
TEST(CloudRateLimitThreadsTest, JoinsFromManyThreadsAreCountedOnceEach) {
  testing::TempDir dir;
  ManualWallClock clock;
  CloudLimits limits;
  // Far above the 80 calls made here, so only the limit in all can refuse.
  limits.joinsPerAddress = {1000, 60};
  limits.joinsInAll = {40, 60};
  // Declared after the directory and the clock, so it is destroyed before either of them.
  CloudSaves cloud(std::make_unique<SqliteCloudSaveStore>(dir.Path() / "saves.sqlite"), &clock, limits);
  std::atomic<int> answered{0}, limited{0};
  std::vector<std::thread> callers;
  for (int i = 0; i < 8; ++i) {
    callers.emplace_back([&] {
      for (int call = 0; call < 10; ++call) {
        HttpRequest req{"POST", "/cloud/join", "application/json", R"({"code": "2345-6789"})"};
        req.remoteAddress = "192.0.2.1";
        (cloud.Handle(req).status == 429 ? limited : answered)++;
      }
    });
  }
  for (std::thread& caller : callers) caller.join();
  // Eight threads make ten calls each, 80 in one window, as the clock stands still. A count lost
  // between threads would let more than 40 through.
  EXPECT_EQ(answered, 40);
  EXPECT_EQ(limited, 40);
}

// A flood of keys is swept away once their windows end, but a key still in its window keeps its count.
TEST(RateLimiterTest, SweepingManyKeysKeepsTheWindowsStillRunning) {
  RateLimiter limiter;
  ManualWallClock clock;
  const RateLimiter::Rule rule{1, 60};
  // Take gives 0 when the call is let through, and otherwise the seconds until the window ends.
  EXPECT_EQ(limiter.Take("held", rule, clock.UtcNow()), 0);
  clock.Advance(30);
  // Enough keys to make the limiter sweep while the window of "held" is half over.
  for (int i = 0; i < 12'000; ++i) limiter.Take("flood " + std::to_string(i), rule, clock.UtcNow());
  clock.Advance(29);
  // At 59 seconds one is left to wait. If the sweep had dropped the key, this would be 0.
  EXPECT_EQ(limiter.Take("held", rule, clock.UtcNow()), 1);
  clock.Advance(31);
  // The flood's windows ran from second 30 to 90, and it is now 90: a window is over at exactly
  // its length. The call opens a new one, so the next must wait the full 60.
  EXPECT_EQ(limiter.Take("flood 7", rule, clock.UtcNow()), 0);
  EXPECT_EQ(limiter.Take("flood 7", rule, clock.UtcNow()), 60);
}

// Two stores on one file stand for two servers sharing it: of uploads racing on one base
// version, exactly one is stored.
// The store's own guarantees, on every kind of store.
class CloudSaveStoreTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!saves) GTEST_SKIP() << testing::kNoPostgres;
  }
  std::unique_ptr<testing::TestSaves> saves = testing::MakeTestSaves(GetParam());
};

INSTANTIATE_TEST_SUITE_P(Stores, CloudSaveStoreTest, ::testing::Values("sqlite", "postgres"),
                         StoreName);

TEST_P(CloudSaveStoreTest, OfUploadsRacingOnOneBaseVersionExactlyOneWins) {
  // Two separately opened stores on the same data, so a lock held inside one object would not be
  // enough to pass.
  const std::unique_ptr<CloudSaveStore> first = saves->Open(), second = saves->Open();
  CloudSaveStore& a = *first;
  CloudSaveStore& b = *second;
  a.AddAccount("0123456789abcdef0123456789abcdef", {{1, 2}, {}}, DateTime());
  // Each round starts from the version the round before it made: round 0 races on base 0 and
  // leaves version 1, which is the base of round 1.
  for (int round = 0; round < 5; ++round) {
    std::vector<std::thread> racers;
    std::atomic<int> won{0}, lost{0};
    for (int i = 0; i < 8; ++i) {
      // i is captured by value because the loop goes on changing it while the thread runs. Odd
      // racers use one store and even ones the other.
      racers.emplace_back([&, i] {
        CloudSaveStore& store = i % 2 ? a : b;
        const StoredCloudSave save{0, "racer " + std::to_string(i), "", i, "0"};
        const CloudSaveStore::Uploaded result = store.Upload("0123456789abcdef0123456789abcdef", round, save);
        (result.stored ? won : lost)++;
        if (!result.stored) {
          // A loser must already be shown the winner's version, not the base it raced on.
          EXPECT_EQ(result.current.version, round + 1);
        }
      });
    }
    // All racers must be done before the counters are read and before the next round takes its
    // base from this one.
    for (std::thread& racer : racers) racer.join();
    EXPECT_EQ(won, 1) << "round " << round;
    EXPECT_EQ(lost, 7) << "round " << round;
    EXPECT_EQ(a.Latest("0123456789abcdef0123456789abcdef")->version, round + 1);
  }
}

TEST_P(CloudSaveStoreTest, ALiveLinkCodeIsNotGivenTwice) {
  const std::unique_ptr<CloudSaveStore> opened = saves->Open();
  CloudSaveStore& store = *opened;
  const std::string first(32, 'a'), second(32, 'b');
  // The store is given the time with each call, so any fixed start will do and no clock is needed.
  const DateTime now;
  store.AddAccount(first, {{1}, {}}, now);
  store.AddAccount(second, {{2}, {}}, now);
  // The store is handed a digest and not the code itself, so equal codes are recognised by equal
  // digests.
  const cloud_secrets::Digest code = cloud_secrets::SaltedHash({}, "ABCD2345");
  EXPECT_TRUE(store.AddLinkCode(code, first, now, now.AddSeconds(600)));
  // Refused at second 10 because the code belongs to the first account until 600. The join at 20
  // still leads to that account, so the refusal left the earlier entry as it was.
  EXPECT_FALSE(store.AddLinkCode(code, second, now.AddSeconds(10), now.AddSeconds(610)));
  EXPECT_EQ(store.Join(code, now.AddSeconds(20), {{3}, {}}), first);
  // Once that one has run out, the same code may be given again.
  EXPECT_TRUE(store.AddLinkCode(code, second, now.AddSeconds(600), now.AddSeconds(1200)));
  // The code now leads to the second account, so the new entry has taken the place of the old one.
  EXPECT_EQ(store.Join(code, now.AddSeconds(601), {{4}, {}}), second);
}

TEST(CloudSecretsTest, LinkCodesAreNormalisedOrRefused) {
  EXPECT_EQ(cloud_secrets::NormalLinkCode("abcd-2345"), "ABCD2345");
  EXPECT_EQ(cloud_secrets::NormalLinkCode("ABCD2345"), "ABCD2345");
  // In turn: empty, one character short, one too many, a letter outside the alphabet, a space
  // where only a dash may stand, and a two-byte UTF-8 letter. The last has eight bytes without the
  // dash, so its length alone would not give it away.
  for (const char* bad : {"", "ABCD-234", "ABCD-23456", "ABCD-2I45", "ABCD 2345", "ABCD-23\xC3\x9F"}) {
    // An empty string is the sign of refusal, so callers need no separate flag.
    EXPECT_EQ(cloud_secrets::NormalLinkCode(bad), "") << bad;
  }
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) seen.insert(cloud_secrets::NewLinkCode());
  // A set drops duplicates, so a size of 100 means that no two of the new codes were equal.
  EXPECT_EQ(seen.size(), 100u);
}

}  // namespace
}  // namespace kindling
