/*
 * Gives the app's text transfer a clipboard to work on; the window is borrowed, so it must outlive
 * the last copy or paste.
 */
#pragma once
#include "platform/services/text_transfer.hpp"

struct GLFWwindow;

namespace kindling::desktop {

// The desktop's clipboard, through the window.
class GlfwTextTransfer final : public TextTransfer {
 public:
  explicit GlfwTextTransfer(GLFWwindow* window) : _window(window) {}

 protected:
  bool DeviceGive(const std::string& text, const std::string& fileName) override;
  void DeviceAskPaste() override;

 private:
  GLFWwindow* _window;
};

}  // namespace kindling::desktop
