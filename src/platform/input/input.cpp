#include "platform/input/input.hpp"

namespace kindling {
void Input::BeginFrame() {}
void Input::EndFrame() {}
}  // namespace kindling
