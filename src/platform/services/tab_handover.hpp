#pragma once

namespace kindling {

// Where the game may be open in several tabs of one browser and only one plays, the tab that
// waits can take play over. The web app installs the page's; elsewhere there is none.
class TabHandover {
 public:
  static inline TabHandover* Current = nullptr;

  // Asks the playing tab to save and stop, then plays here from that save.
  virtual void PlayHere() = 0;

 protected:
  ~TabHandover() = default;
};

}  // namespace kindling
