#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class FigureGhosts;
class Text;

// The picture under way: its name and how many of its pieces lie in place ("24 / 43"), so a
// player sees what is being built and how far it is.
class PictureProgress : public Component {
 public:
  Text* nameText = nullptr;
  Text* countText = nullptr;

  // Follows the active figure; the labels change only when the count does.
  void OnLateFrame() override;

  int Laid() const { return _laid; }
  int Slots() const { return _slots; }

  const char* DescribedName() const override { return "PictureProgress"; }
  void Describe(nlohmann::json& out) const override;

 private:
  int _laid = -1;
  int _slots = -1;
  const std::string* _name = nullptr;
  const FigureGhosts* _laidCount = nullptr;  // the active figure's, which counts its laid pieces
};

}  // namespace kindling
