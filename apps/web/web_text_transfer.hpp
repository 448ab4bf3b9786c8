#pragma once
#include "platform/services/text_transfer.hpp"

namespace kindling::web {

// The page's clipboard, download and file picker (kindling-page.js). The clipboard and the
// picker answer later, through kindling_text_arrived.
class WebTextTransfer final : public TextTransfer {
 public:
  bool CanOpenFiles() const override { return true; }

 protected:
  bool DeviceGive(const std::string& text, const std::string& fileName) override;
  void DeviceAskPaste() override;
  void DeviceAskFile() override;
};

}  // namespace kindling::web
