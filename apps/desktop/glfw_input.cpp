/*
 * Feeds a GLFW window's events to the app. ConnectWindow stores the app's address in the window's
 * user pointer and sets captureless callbacks, which fetch it back through AppOf. Mouse positions
 * pass through ToScreen and keys through KeyName before they are queued on the app's input; focus
 * and minimising go to the app directly.
 */
#include "glfw_input.hpp"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "platform/app/app.hpp"
#include "platform/input/key_names.hpp"

namespace kindling::desktop {
namespace {
// Valid only after ConnectWindow has set the user pointer, and while that App is alive.
App& AppOf(GLFWwindow* window) { return *static_cast<App*>(glfwGetWindowUserPointer(window)); }

// Cursor positions are window units from the top left; the game wants framebuffer pixels
// from the bottom left.
Vec2 ToScreen(GLFWwindow* window, double x, double y) {
  int w = 0, h = 0, fw = 0, fh = 0;
  glfwGetWindowSize(window, &w, &h);
  glfwGetFramebufferSize(window, &fw, &fh);
  // A window without width or height keeps scale 1 instead of dividing by zero. A 450x800 window
  // with a 900x1600 framebuffer scales by 2, so (100, 50) becomes (200, 1500).
  const double sx = w > 0 ? static_cast<double>(fw) / w : 1.0;
  const double sy = h > 0 ? static_cast<double>(fh) / h : 1.0;
  return {static_cast<float>(x * sx), static_cast<float>(fh - y * sy)};
}

Vec2 CursorPoint(GLFWwindow* window) {
  double x = 0, y = 0;
  glfwGetCursorPos(window, &x, &y);
  return ToScreen(window, x, y);
}

constexpr std::string_view kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                         "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr std::string_view kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
}  // namespace

std::string_view KeyName(int key) {
  // GLFW numbers the letters in a row, and the digits too, so the distance from the first key is
  // the table index: GLFW_KEY_C is 2, "C".
  if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return kLetters[key - GLFW_KEY_A];
  if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) return kDigits[key - GLFW_KEY_0];
  switch (key) {
    case GLFW_KEY_LEFT: return keys::kLeftArrow;
    case GLFW_KEY_RIGHT: return keys::kRightArrow;
    case GLFW_KEY_UP: return keys::kUpArrow;
    case GLFW_KEY_DOWN: return keys::kDownArrow;
    case GLFW_KEY_SPACE: return keys::kSpace;
    case GLFW_KEY_ESCAPE: return keys::kEscape;
    case GLFW_KEY_ENTER: return keys::kReturn;
    case GLFW_KEY_BACKSPACE: return keys::kBackspace;
    default: return {};
  }
}

void ConnectWindow(GLFWwindow* window, App& app) {
  glfwSetWindowUserPointer(window, &app);
  glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
    if (button < 0 || button >= Input::kMouseButtons) return;
    const Vec2 p = CursorPoint(w);
    if (action == GLFW_PRESS) AppOf(w).input.QueueMouseDown(button, p);
    if (action == GLFW_RELEASE) AppOf(w).input.QueueMouseUp(button, p);
  });
  glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) { AppOf(w).input.QueueMouseMove(ToScreen(w, x, y)); });
  glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int) {
    const std::string_view name = KeyName(key);
    if (name.empty()) return;
    // GLFW_REPEAT matches neither test, so a held key queues a single down.
    if (action == GLFW_PRESS) AppOf(w).input.QueueKeyDown(name);
    if (action == GLFW_RELEASE) AppOf(w).input.QueueKeyUp(name);
  });
  glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) {
    AppOf(w).Focus(focused != 0);
  });
  glfwSetWindowIconifyCallback(window, [](GLFWwindow* w, int iconified) { AppOf(w).Pause(iconified != 0); });
}

}  // namespace kindling::desktop
