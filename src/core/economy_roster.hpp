#pragma once

namespace kindling {

// What the economy asks of the worker roster: how many workers it may hold and one more of
// them. The roster implements this and registers itself in Current while it lives; until
// then hiring spawns nobody and knows no cap.
class EconomyRoster {
 public:
  static inline EconomyRoster* Current = nullptr;

  virtual int MaxEmployeesSpawn() const = 0;
  virtual void SpawnEmployee(int count) = 0;

 protected:
  ~EconomyRoster() = default;
};

}  // namespace kindling
