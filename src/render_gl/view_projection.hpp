#pragma once
#include "platform/math/vec.hpp"
#include "render_gl/mat4.hpp"

namespace kindling {

class Camera;

// The camera's view and projection for a screen of `screenSize` pixels, its dolly and lens
// shift included: the one matrix the world is drawn through.
Mat4 ViewProjection(const Camera& camera, Vec2 screenSize);

}  // namespace kindling
