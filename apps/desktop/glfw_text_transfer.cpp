/*
 * Copies text to the clipboard through GLFW and answers a paste request within the same call, with
 * empty text when GLFW returns null.
 */
#include "glfw_text_transfer.hpp"

#include <GLFW/glfw3.h>

namespace kindling::desktop {

bool GlfwTextTransfer::DeviceGive(const std::string& text, const std::string& /*fileName*/) {
  glfwSetClipboardString(_window, text.c_str());
  return true;
}

void GlfwTextTransfer::DeviceAskPaste() {
  const char* text = glfwGetClipboardString(_window);
  Arrive(text ? text : "");
}

}  // namespace kindling::desktop
