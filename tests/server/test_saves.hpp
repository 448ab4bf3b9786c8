#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "server/cloud_save_store.hpp"

namespace kindling::testing {

// One empty save database for a test, in each kind of store: "sqlite" (a file in a folder of
// its own) or "postgres" (a schema of its own in the database KINDLING_POSTGRES names, dropped
// at the end). Every store it opens shares that database, as servers would.
class TestSaves {
 public:
  virtual ~TestSaves() = default;
  virtual std::unique_ptr<CloudSaveStore> Open() = 0;
  // The database as `serve --saves` takes it.
  virtual std::string Address() const = 0;
  // Every row of every table, as text: equal before and after a call that must change nothing.
  virtual std::string Everything() = 0;
};

// None for "postgres" when KINDLING_POSTGRES is not set.
std::unique_ptr<TestSaves> MakeTestSaves(std::string_view kind);

inline const char* kNoPostgres = "set KINDLING_POSTGRES to a PostgreSQL address (scripts/backends.sh) to run this";

}  // namespace kindling::testing
