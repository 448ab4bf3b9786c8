#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "core/money.hpp"
#include "core/save_code.hpp"

namespace kindling::testing {

// A save code the game's import takes, at `level` with `money`.
inline std::string GoodSaveCode(int level, double money = 1500) {
  return SaveCode::Encode({{"CurrentLevel", level}, {"TotalMoney", Money(money).ToJson()}});
}

// Every row of every table of the save store, as text: equal before and after a call that must
// change nothing.
inline std::string EverythingIn(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.string().c_str(), &db);
  std::string rows;
  for (const char* query : {"SELECT id, created FROM accounts ORDER BY id",
                            "SELECT id, account, hex(salt), hex(hash) FROM devices ORDER BY id",
                            "SELECT account, version, code, saved_at, level, money FROM saves ORDER BY account, version",
                            "SELECT hex(hash), account, expires_ticks, used FROM link_codes ORDER BY hash"}) {
    sqlite3_exec(
        db, query,
        [](void* out, int columns, char** values, char**) {
          auto& text = *static_cast<std::string*>(out);
          for (int i = 0; i < columns; ++i) text += std::string(values[i] ? values[i] : "NULL") + "|";
          text += "\n";
          return 0;
        },
        &rows, nullptr);
    rows += "--\n";
  }
  sqlite3_close(db);
  return rows;
}

}  // namespace kindling::testing
