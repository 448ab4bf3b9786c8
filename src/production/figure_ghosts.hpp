#pragma once
#include <vector>

#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;

// The picture to come: a faint outline of each piece in its colour lies where the piece goes
// until the piece is laid over it.
class FigureGhosts : public Component {
 public:
  // Ghost i belongs to slot i.
  std::vector<SceneObject*> slots;
  std::vector<SceneObject*> ghosts;

  const char* DescribedName() const override { return "FigureGhosts"; }
  void Describe(nlohmann::json& out) const override;

  int Shown() const;
  // Pieces in place, kept by the slots' SlotGhost as they switch.
  int Laid() const { return _laid; }

 private:
  friend class SlotGhost;
  int _laid = 0;
};

// Sits on a slot and hides its outline while the slot holds its piece, so nothing is checked
// per frame.
class SlotGhost : public Component {
 public:
  SceneObject* ghost = nullptr;
  FigureGhosts* figure = nullptr;

  void OnSwitchedOn() override;
  void OnSwitchedOff() override;

 private:
  bool _counted = false;  // the figure counts this slot as laid
};

}  // namespace kindling
