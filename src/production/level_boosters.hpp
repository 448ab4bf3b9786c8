#pragma once

namespace kindling {

// What level activation asks of the booster manager: start the level's boosters once the
// figure is there. The booster manager implements this and registers itself in Current while
// it lives; without it a level has no boosters.
class LevelBoosters {
 public:
  static inline LevelBoosters* Current = nullptr;

  virtual void CustomStart() = 0;

 protected:
  ~LevelBoosters() = default;
};

}  // namespace kindling
