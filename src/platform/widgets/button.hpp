#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/scene/component.hpp"

namespace kindling {

// A pressable widget. Its rectangle is its object's; its look is the images and labels on
// it and under it, drawn with a press tint while IsPressed().
class Button final : public Component {
 public:
  bool interactable = true;
  // Nothing left to press it for (an upgrade at its maximum): shown with its finished look,
  // which must read differently from one that cannot be afforded yet.
  bool finished = false;

  void AddListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
  void RemoveAllListeners() { _listeners.clear(); }
  std::size_t ListenerCount() const { return _listeners.size(); }

  // Can a press reach it: interactable, on in the scene, and no canvas above it switched off.
  bool CanClick() const;
  // Calls every listener, in the order added, when CanClick(); returns whether it did.
  // Listeners added or removed by a listener take effect from the next click.
  bool Click();

  // Held down by a touch that began on it; input sets it, the renderer shows it.
  bool IsPressed() const { return _pressed; }
  void SetPressed(bool pressed) { _pressed = pressed; }

  void OnSwitchedOff() override { _pressed = false; }

 private:
  std::vector<std::function<void()>> _listeners;
  bool _pressed = false;
};

}  // namespace kindling
