/*
 * Passes text out to the device and brings answers back through a single slot: an ask leads to
 * Arrive, at once or later, and Take empties the slot.
 */
#include "platform/services/text_transfer.hpp"

#include <utility>

namespace kindling {

bool TextTransfer::Give(const std::string& text, const std::string& fileName) {
  _given = text;
  return DeviceGive(text, fileName);
}

bool TextTransfer::DeviceGive(const std::string& /*text*/, const std::string& /*fileName*/) { return true; }

void TextTransfer::AskPaste() {
  // An offered text answers one ask of either kind and is then used up.
  if (_offered) {
    Arrive(*std::exchange(_offered, std::nullopt));
  } else {
    DeviceAskPaste();
  }
}

void TextTransfer::AskFile() {
  if (_offered) {
    Arrive(*std::exchange(_offered, std::nullopt));
  } else {
    DeviceAskFile();
  }
}

std::optional<std::string> TextTransfer::Take() {
  if (!_arrived) return std::nullopt;
  return std::exchange(_arrived, std::nullopt);
}

}  // namespace kindling
