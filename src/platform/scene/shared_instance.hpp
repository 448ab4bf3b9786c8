#pragma once
#include "platform/scene/scene.hpp"

namespace kindling {

// The one-object-per-role pattern: a manager claims Instance in OnCreated and lets it go in
// OnDestroyed; a later copy destroys its own object.
template <class T>
class SharedInstance {
 public:
  static inline T* Instance = nullptr;

 protected:
  // True when `self` now holds the instance; false when another copy already does.
  static bool ClaimInstance(T& self) {
    if (Instance && Instance != &self) {
      Destroy(self.Object());
      return false;
    }
    Instance = &self;
    return true;
  }
  static void ReleaseInstance(T& self) {
    if (Instance == &self) Instance = nullptr;
  }
};

}  // namespace kindling
