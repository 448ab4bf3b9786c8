#pragma once

namespace kindling {

// The screen under a full-screen advertisement, told when one comes up and when it goes: its
// buttons take no presses meanwhile, and nothing new comes up under the advertisement. The
// gameplay screen's panel owner implements it and registers itself in Current while it lives.
class AdCover {
 public:
  static inline AdCover* Current = nullptr;

  virtual void SetAdvertisementShowing(bool showing) = 0;

 protected:
  ~AdCover() = default;
};

}  // namespace kindling
