#pragma once
#include <string>

#include "core/money.hpp"
#include "core/save_code.hpp"

namespace kindling::testing {

// A save code the game's import takes, at `level` with `money`.
inline std::string GoodSaveCode(int level, double money = 1500) {
  return SaveCode::Encode({{"CurrentLevel", level}, {"TotalMoney", Money(money).ToJson()}});
}

}  // namespace kindling::testing
