#pragma once

namespace kindling {

// Touches, the mouse as one touch, and keys. Drivers queue events; the frame loop turns them
// into this frame's state.
class Input {
 public:
  void BeginFrame();
  void EndFrame();
};

}  // namespace kindling
