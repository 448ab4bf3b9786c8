#pragma once

namespace kindling {

// What the tutorial hints tell analytics: the hire hint was shown (the analytics side sends
// that once per installation) and the level tutorial was finished. Analytics implements this
// and registers itself in Current while it lives; without it nothing is sent.
class TutorialEvents {
 public:
  static inline TutorialEvents* Current = nullptr;

  virtual void LogTutorialStarted() = 0;
  virtual void LogTutorialCompleted() = 0;

 protected:
  ~TutorialEvents() = default;
};

}  // namespace kindling
