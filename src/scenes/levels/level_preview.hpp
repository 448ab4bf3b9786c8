#pragma once
#include <string>
#include <vector>

#include "scenes/levels/level_template.hpp"
#include "scenes/levels/raster_image.hpp"

namespace kindling {

// A top view of a template, far side up: pieces in their colours, the box and its queue line,
// the exit, the gathering arc, the finale and visitor walks and the marked points.
RasterImage RenderLevelPreview(const LevelTemplate& level, int size);

// Previews side by side with a caption each (number, name, kind, pieces). Native builds only.
RasterImage RenderLevelContactSheet(const std::vector<LevelTemplate>& levels, int cellSize, int columns);

}  // namespace kindling
