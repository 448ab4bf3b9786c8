#pragma once

namespace kindling {

class Clock;

// All running value animations; stepped once per frame by the frame loop.
class Tweens {
 public:
  void Step(const Clock& clock);
  void KillAll();
};

}  // namespace kindling
