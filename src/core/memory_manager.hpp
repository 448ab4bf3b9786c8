#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

// The low-memory guard, app-wide: on the platform's warning it saves progress and lowers the
// graphics quality by one step.
class MemoryManager : public Component {
 public:
  static inline MemoryManager* _instance = nullptr;

  void OnCreated() override;
  void OnDestroyed() override;
  void OnLowMemory() override;

  void LowMemory();

 private:
  bool _once = false;  // a warning raised while one is handled is ignored
};

}  // namespace kindling
