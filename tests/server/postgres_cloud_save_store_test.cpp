#include "server/postgres_cloud_save_store.hpp"

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "../platform/temp_dir.hpp"
#include "server/cloud_saves.hpp"
#include "server/open_cloud_save_store.hpp"
#include "test_saves.hpp"

namespace kindling {
namespace {

// Port 1: nothing listens there. The password is written plainly, percent-encoded, and as a parameter.
TEST(PostgresCloudSaves, WhileTheDatabaseIsOutOfReachCallsGet503AndNoMessageHoldsThePassword) {
  for (const char* address : {"postgresql://kindling:hunter2pw@127.0.0.1:1/saves", "postgres://kindling:hunter%32pw@127.0.0.1:1/saves",
                              "postgresql://kindling@127.0.0.1:1/saves?password=hunter2pw&sslmode=disable"}) {
    PostgresCloudSaveStore store(address);
    try {
      store.Latest(std::string(32, 'a'));
      ADD_FAILURE() << "no failure from " << address;
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.find("hunter"), std::string::npos) << message;
      EXPECT_NE(message.find("127.0.0.1"), std::string::npos) << message;
    }
    CloudSaves cloud(std::make_unique<PostgresCloudSaveStore>(address));
    HttpRequest made{"POST", "/cloud/accounts", "application/json", ""};
    made.remoteAddress = "192.0.2.1";
    const HttpAnswer answer = cloud.Handle(made);
    EXPECT_EQ(answer.status, 503) << address;
    EXPECT_EQ(answer.body.find("hunter"), std::string::npos);
  }
}

TEST(PostgresCloudSaves, TheAddressIsShownWithoutItsPassword) {
  const std::pair<const char*, const char*> cases[] = {
      {"postgresql://kindling:hunter2pw@db.example:5432/saves", "postgresql://kindling@db.example:5432/saves"},
      {"postgresql://kindling@db.example/saves?password=hunter2pw&sslmode=require", "postgresql://kindling@db.example/saves?sslmode=require"},
      {"postgresql://db.example", "postgresql://db.example"},
      {"postgres://:hunter2pw@db.example/saves", "postgres://@db.example/saves"},
  };
  for (const auto& [address, shown] : cases) EXPECT_EQ(PostgresCloudSaveStore::WithoutPassword(address), shown);
  testing::TempDir dir;
  EXPECT_EQ(CloudSavePlace("", dir.Path()), (dir.Path() / "saves.sqlite").string());
  EXPECT_EQ(CloudSavePlace("postgresql://kindling:hunter2pw@db.example/saves", dir.Path()), "postgresql://kindling@db.example/saves");
  try {
    OpenCloudSaveStore("mysql://kindling:hunter2pw@db.example/saves", dir.Path());
    ADD_FAILURE() << "an unknown kind of address was taken";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()).find("hunter"), std::string::npos) << e.what();
  }
}

// The database ending the server's connection (a restart, a failover) costs no call.
TEST(PostgresCloudSaves, AConnectionTheDatabaseEndedIsMadeAgain) {
  const std::unique_ptr<testing::TestSaves> saves = testing::MakeTestSaves("postgres");
  if (!saves) GTEST_SKIP() << testing::kNoPostgres;
  const std::unique_ptr<CloudSaveStore> store = saves->Open();
  const std::string account(32, 'a');
  store->AddAccount(account, {{1}, {}}, DateTime());
  PGconn* admin = PQconnectdb(std::getenv("KINDLING_POSTGRES"));
  PGresult* ended = PQexec(admin, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = 'kindling-serve'");
  EXPECT_EQ(PQntuples(ended), 1);
  PQclear(ended);
  PQfinish(admin);
  EXPECT_TRUE(store->Upload(account, 0, {0, "code", "", 1, "0"}).stored);
  EXPECT_EQ(store->Devices(account).size(), 1u);
}

}  // namespace
}  // namespace kindling
