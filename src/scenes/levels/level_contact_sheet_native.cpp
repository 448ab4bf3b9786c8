// Captions use the bitmap font from Debian's libstb-dev, so the sheet is a native-only tool.
#include <algorithm>

#include "scenes/levels/level_preview.hpp"

namespace kindling {

namespace {
// Strip under each picture that has to hold both text lines, which start 4 and 23 pixels below it.
constexpr int kCaption = 40;
constexpr Rgb kSheet{40, 40, 44};
constexpr Rgb kText{235, 235, 235};
constexpr Rgb kSubText{175, 175, 180};

std::string KindLabel(CurrentLevelState kind) {
  switch (kind) {
    case CurrentLevelState::MatchSticksState: return "match sticks";
    case CurrentLevelState::RocketState: return "rockets";
    case CurrentLevelState::NailState: return "nails";
    case CurrentLevelState::Candle: return "candles";
    case CurrentLevelState::Jigsaw: return "jigsaw";
  }
  return "";
}
}  // namespace

// Fills the sheet row by row from the top left, in the order of `levels`. Columns and cell size
// are bounded first, so zero or negative values still give a positive size.
RasterImage RenderLevelContactSheet(const std::vector<LevelTemplate>& levels, int cellSize, int columns) {
  columns = std::max(1, columns);
  cellSize = std::clamp(cellSize, 64, 2048);
  int count = static_cast<int>(levels.size());
  // Rounds up so a part-filled last row counts: 7 levels in 3 columns need 3 rows. With no levels
  // one blank row remains.
  int rows = std::max(1, (count + columns - 1) / columns);
  int gap = 6;
  RasterImage sheet(columns * (cellSize + gap) + gap, rows * (cellSize + kCaption + gap) + gap, kSheet);
  for (int i = 0; i < count; ++i) {
    const LevelTemplate& level = levels[static_cast<std::size_t>(i)];
    int left = gap + (i % columns) * (cellSize + gap);
    // With cells of 256, level index 4 in 3 columns goes to column 1, row 1, at left 268 and top
    // 308.
    int top = gap + (i / columns) * (cellSize + kCaption + gap);
    sheet.Paste(RenderLevelPreview(level, cellSize), left, top);
    std::string title = "#" + std::to_string(level.number) + " " + level.name;
    std::string detail = KindLabel(level.currentLevelStateLevel) + ", " + std::to_string(level.slots.size()) + " pieces";
    sheet.DrawText(static_cast<float>(left + 4), static_cast<float>(top + cellSize + 4), title, 2.0f, kText);
    sheet.DrawText(static_cast<float>(left + 4), static_cast<float>(top + cellSize + 23), detail, 1.5f, kSubText);
  }
  return sheet;
}

}  // namespace kindling
