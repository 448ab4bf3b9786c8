#pragma once
#include "platform/render/mesh_bounds.hpp"

namespace kindling {

// Registers the shape library's sizes as the MeshBoundsSource, once; every driver calls it
// before the first frame so that `locate` and the camera fit measure the drawn shapes.
void UseMeshLibraryBounds();

}  // namespace kindling
