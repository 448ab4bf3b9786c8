#pragma once
#include <string_view>

struct GLFWwindow;

namespace kindling {
class App;
}

namespace kindling::desktop {

// Routes the window's mouse, keys, focus, minimising and resizing into the app.
void ConnectWindow(GLFWwindow* window, App& app);
// Our name for a GLFW key; empty for keys the game has no name for.
std::string_view KeyName(int glfwKey);

}  // namespace kindling::desktop
