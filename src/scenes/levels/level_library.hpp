#pragma once
#include <map>
#include <optional>
#include <string>

#include "scenes/levels/level_template.hpp"

namespace kindling {

// The level templates of one folder (assets/levels), read by number on first use and kept.
// A missing or broken file is logged once with its "FILE: FIELD: PROBLEM" text and gives no
// template, so the game carries on without that level.
class LevelLibrary {
 public:
  explicit LevelLibrary(std::string folder);

  const LevelTemplate* Get(int number);
  std::string PathOf(int number) const;

 private:
  std::string _folder;
  std::map<int, std::optional<LevelTemplate>> _loaded;
};

}  // namespace kindling
