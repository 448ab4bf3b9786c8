#pragma once
#include <string_view>

namespace kindling {

// A player for balancing runs and smoke tests: takes the plain welcome-back reward once it has
// read it for a moment, buys the cheapest upgrade it can afford as soon as it can, levels up when the level bar is full (taking the plain reward), and at a level's
// end presses whatever leads on to the next level (the reward's close button, fire when there
// is a finale to start, else skip, then next level). It presses the screen's own buttons, so it
// goes through exactly what a player's taps would.
class GreedyBot {
 public:
  // One look at the screen; call once a frame. Presses at most one button and returns its
  // object's name, or an empty view when it pressed nothing.
  std::string_view Step();

  int Upgrades() const { return _upgrades; }
  int LevelEndPresses() const { return _levelEndPresses; }
  int LevelUps() const { return _levelUps; }
  int WelcomeBacksTaken() const { return _welcomeBacks; }

  // Frames the welcome-back panel is read before its reward is taken: long enough for timed
  // saves to find it open.
  static constexpr int kReadingFrames = 600;

 private:
  int _upgrades = 0;
  int _levelEndPresses = 0;
  int _levelUps = 0;
  int _welcomeBacks = 0;
  int _readingFrames = 0;
};

}  // namespace kindling
