#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "scenes/levels/level_template.hpp"

namespace kindling {

// A level as a designer writes it (assets/level_sources/*.txt): header lines and drawing blocks.
// Page coordinates: x to the right, y up the page, in stick lengths (times `unit`).

struct SourcePoint {
  float x = 0, y = 0;
  bool operator==(const SourcePoint&) const = default;
};

enum class SourceShapeKind { Line, Circle, Points, Grid };

struct SourceShape {
  SourceShapeKind kind = SourceShapeKind::Line;
  int line = 0;  // where the block starts in the source, for messages
  std::optional<PieceKind> piece;  // unset: the level kind's usual piece
  ColorTag color = ColorTag::Red;  // line, circle, points
  std::vector<SourcePoint> points;  // line, points
  bool closed = false;              // line
  SourcePoint center;               // circle
  float radius = 0, fromDegrees = 0, toDegrees = 360;
  float spacing = 0;      // gap between round pieces along a line or circle; 0: the piece's default
  float stickLength = 1;  // sticks along a line or circle
  float size = 1;         // scale of round pieces
  float cell = 0.5f;      // grid
  SourcePoint at;         // grid: top-left corner
  std::vector<std::string> rows;                       // grid, top row first
  std::map<char, std::optional<ColorTag>> palette;     // grid: the palette in force; nullopt = empty
  std::vector<int> rowLines;                           // grid: source line of each row
};

struct LevelSource {
  std::string file;
  int number = 0;
  std::string name;
  CurrentLevelState kind = CurrentLevelState::MatchSticksState;
  bool maskCamera = false;
  int boxPieces = 5;
  float unit = 1;
  std::vector<SourceShape> shapes;
};

struct LevelSourceRead {
  std::optional<LevelSource> source;
  std::string error;  // "FILE:LINE: PROBLEM", one per line
};

LevelSourceRead ReadLevelSource(const std::string& text, const std::string& file);
LevelSourceRead ReadLevelSourceFile(const std::string& path);

}  // namespace kindling
