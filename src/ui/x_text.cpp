/*
 * Writes the same multiplier label to both texts and skips one that is null.
 */
#include "ui/x_text.hpp"

#include <string>

#include "platform/widgets/text.hpp"

namespace kindling {

void XText::SetTexts(int value) const {
  const std::string label = "x" + std::to_string(value);
  if (disableText) disableText->text = label;
  if (enableText) enableText->text = label;
}

}  // namespace kindling
