#pragma once

namespace kindling {

// What the level asks of the VIP visitor: to get ready when the level is activated, and to
// leave when the figure is complete. The visitor's panel implements this and registers itself
// in Current while it lives; without it a level has no visitor.
class LevelVisitor {
 public:
  static inline LevelVisitor* Current = nullptr;

  virtual void InitializeVip() = 0;
  virtual void CheckVip() = 0;

 protected:
  ~LevelVisitor() = default;
};

}  // namespace kindling
