#pragma once

namespace kindling {

class Text;

// The two labels of a multiplier ("x3") seen on a switch in its off and on looks.
struct XText {
  Text* disableText = nullptr;
  Text* enableText = nullptr;

  void SetTexts(int value) const;
};

}  // namespace kindling
