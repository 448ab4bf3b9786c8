#pragma once
#include "core/money_notation.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class Button;
class Text;

// The settings panel's choice of how amounts are written. It applies the stored choice when the
// game screen is made; each press moves on to the next notation, stores it at once (a setting,
// not progress) and writes the screen's amounts again. The caption shows a sample amount in the
// notation chosen.
class NumberNotationSwitch : public Component {
 public:
  // Store key (int): 0 suffixes, 1 scientific, 2 engineering; anything else reads as suffixes.
  static constexpr const char* kNotationKey = "NumberNotation";

  Button* button = nullptr;
  Text* caption = nullptr;

  static MoneyNotation StoredNotation();

  void OnCreated() override;
  void Next();

  const char* DescribedName() const override { return "NumberNotation"; }
  void Describe(nlohmann::json& out) const override;

 private:
  void Show();
};

}  // namespace kindling
