/*
 * Turns a drawing made of lines, circles, points and grids into a finished level template, or into
 * an error text. BuildLevel hands the source to Expander, which lays the slots and notes for each
 * one the source line it came from. The slots are then centred, the layout is planned round them,
 * and the level is written out and read back before CheckLevelLayout judges it. WithSourceLines
 * uses the noted lines to trace slot indices in later messages back to the drawing.
 */
#include "scenes/levels/level_builder.hpp"

#include <cmath>
#include <numbers>

#include "scenes/levels/level_geometry.hpp"
#include "scenes/levels/level_layout_check.hpp"
#include "scenes/levels/level_layout_planner.hpp"
#include "scenes/levels/level_template_json.hpp"

namespace kindling {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kStickGap = 0.94f;   // sticks end to end leave a hairline between them
constexpr float kSquareGap = 0.92f;  // tiles leave a grout line
constexpr float kJigsawGap = 0.98f;  // jigsaw pieces interlock

// In a match-stick level the shape matters: a grid gives tiles, the rest sticks. A line in a
// jigsaw level still yields Jigsaw here and is refused later by Stroke.
PieceKind UsualPiece(CurrentLevelState kind, SourceShapeKind shape) {
  switch (kind) {
    case CurrentLevelState::MatchSticksState:
      return shape == SourceShapeKind::Grid ? PieceKind::Square : PieceKind::Stick;
    case CurrentLevelState::RocketState: return PieceKind::Rocket;
    case CurrentLevelState::NailState: return PieceKind::Nail;
    case CurrentLevelState::Candle: return PieceKind::Candle;
    case CurrentLevelState::Jigsaw: return PieceKind::Jigsaw;
  }
  return PieceKind::Stick;
}

bool IsRound(PieceKind p) { return p == PieceKind::Nail || p == PieceKind::Candle || p == PieceKind::Rocket; }

float RoundDiameter(PieceKind p) {
  switch (p) {
    case PieceKind::Nail: return kNailDiameter;
    case PieceKind::Candle: return kCandleDiameter;
    default: return kRocketDiameter;
  }
}

float UsualSpacing(PieceKind p) { return p == PieceKind::Nail ? 0.3f : 0.5f; }

// Keeps a reference to the source, which must outlive it. Run moves the results out, so one
// Expander serves one run.
class Expander {
 public:
  explicit Expander(const LevelSource& source) : _source(source) {}

  // A shape that fails does not stop the ones after it, so one run can report several mistakes;
  // passing the piece limit does stop them. On false the slots may hold a partial drawing.
  bool Run(std::vector<LevelSlot>& slots, std::vector<int>& lines, std::string& error) {
    for (const SourceShape& shape : _source.shapes) {
      if (!_tooMany) Expand(shape);
    }
    slots = std::move(_slots);
    lines = std::move(_lines);
    error = std::move(_error);
    return error.empty();
  }

 private:
  void Fail(int line, const std::string& problem) {
    if (!_error.empty()) _error += '\n';
    _error += _source.file + ":" + std::to_string(line) + ": " + problem;
  }

  // Scales drawing coordinates to world units. Stick length, spacing, piece size and grid cell do
  // not go through this and are used as written.
  GroundPoint Page(SourcePoint p) const { return {p.x * _source.unit, p.y * _source.unit}; }

  bool CheckPiece(const SourceShape& shape, PieceKind piece, std::optional<ColorTag> color) {
    if (!PieceFitsLevel(piece, _source.kind)) {
      Fail(shape.line, std::string("a ") + std::string(CurrentLevelStateName(_source.kind)) + " level has no " +
                           std::string(PieceKindName(piece)) + " pieces");
      return false;
    }
    if (color && piece == PieceKind::Square && !IsSquareColorTag(*color)) {
      Fail(shape.line, "square pieces take the Square... tags, not " + std::string(ColorTagName(*color)));
      return false;
    }
    if (color && piece == PieceKind::Stick && IsSquareColorTag(*color)) {
      Fail(shape.line, "sticks cannot take the tile tag " + std::string(ColorTagName(*color)));
      return false;
    }
    return true;
  }

  // Expanding stops at the first piece past the limit, so a huge drawing costs no more than a
  // full one.
  void Add(LevelSlot slot, int line) {
    if (_tooMany) return;
    // Exactly kMaxLevelSlots pieces are accepted. The next one sets the flag, which also ends the
    // loops in Stroke and ExpandGrid and keeps this message from repeating.
    if (_slots.size() == kMaxLevelSlots) {
      _tooMany = true;
      Fail(line, "the drawing lays more than " + std::to_string(kMaxLevelSlots) + " pieces");
      return;
    }
    _slots.push_back(slot);
    _lines.push_back(line);
  }

  // How many pieces fill a span, at least `least`; never more than one past the limit, so
  // the count fits and a loop over it ends soon.
  static int PieceCount(float span, float step, int least) {
    // Rounding makes the pieces fill the span with no remainder: 2.6 at step 1 gives 3 pieces of
    // about 0.87 each. The clamp comes before the cast because a tiny step can give a number no
    // int holds.
    const double n = std::round(static_cast<double>(span) / static_cast<double>(step));
    // Written as a negated test so that NaN, from a zero span over a zero step, also falls back to
    // the minimum.
    if (!(n >= least)) return least;
    return static_cast<int>(std::min(n, static_cast<double>(kMaxLevelSlots + 1)));
  }

  void AddStick(GroundPoint a, GroundPoint b, ColorTag color, int line) {
    LevelSlot s;
    s.piece = PieceKind::Stick;
    s.color = color;
    // The slot sits midway between the ends, with its local x turned to run from a to b. Ends 1
    // apart give a stick 0.94 long.
    s.position = {(a.x + b.x) / 2, 0, (a.z + b.z) / 2};
    s.rotation = {0, YawOfAxisX({b.x - a.x, b.z - a.z}), 0};
    s.scale = {Distance(a, b) * kStickGap, 1, 1};
    Add(s, line);
  }

  void AddRound(GroundPoint p, PieceKind piece, float size, ColorTag color, int line, bool skipCrowded) {
    if (skipCrowded) {
      // Where two strokes meet, the second would put a piece on the first.
      float near = 0.5f * RoundDiameter(piece) * size;
      for (const LevelSlot& s : _slots) {
        if (s.piece == piece && Distance(Ground(s.position), p) < near) return;
      }
    }
    LevelSlot s;
    s.piece = piece;
    s.color = color;
    s.position = {p.x, 0, p.z};
    s.scale = {size, size, size};
    Add(s, line);
  }

  // Lays a stroke: sticks end to end, or round pieces spaced along it.
  void Stroke(const SourceShape& shape, PieceKind piece, const std::vector<GroundPoint>& points, bool closed) {
    if (piece == PieceKind::Square || piece == PieceKind::Jigsaw) {
      Fail(shape.line, std::string(PieceKindName(piece)) + " pieces are laid with a grid, not a stroke");
      return;
    }
    std::vector<GroundPoint> pts = points;
    // The first point is repeated at the end, unless the drawing already returns there, so the
    // closing side is laid like the others.
    if (closed && Distance(pts.front(), pts.back()) > 1e-4f) pts.push_back(pts.front());
    if (piece == PieceKind::Stick) {
      for (std::size_t i = 1; i < pts.size(); ++i) {
        float length = Distance(pts[i - 1], pts[i]);
        if (length < 1e-4f) continue;
        if (length < 0.4f * shape.stickLength) {
          Fail(shape.line, "a stroke piece of length " + std::to_string(length) + " is too short for a stick");
          return;
        }
        int n = PieceCount(length, shape.stickLength, 1);
        for (int k = 0; k < n && !_tooMany; ++k) {
          float t0 = static_cast<float>(k) / static_cast<float>(n), t1 = static_cast<float>(k + 1) / static_cast<float>(n);
          GroundPoint a{pts[i - 1].x + (pts[i].x - pts[i - 1].x) * t0, pts[i - 1].z + (pts[i].z - pts[i - 1].z) * t0};
          GroundPoint b{pts[i - 1].x + (pts[i].x - pts[i - 1].x) * t1, pts[i - 1].z + (pts[i].z - pts[i - 1].z) * t1};
          AddStick(a, b, shape.color, shape.line);
        }
      }
      return;
    }
    float spacing = shape.spacing > 0 ? shape.spacing : UsualSpacing(piece);
    for (std::size_t i = 1; i < pts.size(); ++i) {
      float length = Distance(pts[i - 1], pts[i]);
      // Each side lays its start and leaves its end to the next one: length 2 at spacing 0.5 gives
      // pieces at 0, 0.5, 1 and 1.5. The end of an open stroke is added after the loop.
      int n = PieceCount(length, spacing, 1);
      for (int k = 0; k < n && !_tooMany; ++k) {
        float t = static_cast<float>(k) / static_cast<float>(n);
        AddRound({pts[i - 1].x + (pts[i].x - pts[i - 1].x) * t, pts[i - 1].z + (pts[i].z - pts[i - 1].z) * t}, piece,
                 shape.size, shape.color, shape.line, true);
      }
    }
    if (!closed) AddRound(pts.back(), piece, shape.size, shape.color, shape.line, true);
  }

  void Expand(const SourceShape& shape) {
    PieceKind piece = shape.piece.value_or(UsualPiece(_source.kind, shape.kind));
    switch (shape.kind) {
      case SourceShapeKind::Line: {
        if (!CheckPiece(shape, piece, shape.color)) return;
        std::vector<GroundPoint> pts;
        for (SourcePoint p : shape.points) pts.push_back(Page(p));
        Stroke(shape, piece, pts, shape.closed);
        return;
      }
      case SourceShapeKind::Circle: {
        if (!CheckPiece(shape, piece, shape.color)) return;
        float sweep = shape.toDegrees - shape.fromDegrees;
        bool full = std::fabs(std::fabs(sweep) - 360.0f) < 1e-3f;
        float radius = shape.radius * _source.unit;
        float arc = std::fabs(sweep) * kDegToRad * radius;
        float step = piece == PieceKind::Stick ? shape.stickLength
                                               : (shape.spacing > 0 ? shape.spacing : UsualSpacing(piece));
        // A full circle needs at least three corners to enclose anything. Radius 1 with sticks of
        // 0.5 has an arc of 6.28, which gives 13 corners and 13 sticks.
        int n = PieceCount(arc, step, full ? 3 : 1);
        GroundPoint c = Page(shape.center);
        std::vector<GroundPoint> pts;
        for (int k = 0; k <= n; ++k) {
          // Stroke closes the ring itself, so the last point, equal to the first, is left out. An
          // open arc keeps it: 6 intervals need 7 points.
          if (full && k == n) break;
          float a = (shape.fromDegrees + sweep * static_cast<float>(k) / static_cast<float>(n)) * kDegToRad;
          pts.push_back({c.x + radius * std::cos(a), c.z + radius * std::sin(a)});
        }
        Stroke(shape, piece, pts, full);
        return;
      }
      case SourceShapeKind::Points: {
        if (!CheckPiece(shape, piece, shape.color)) return;
        if (!IsRound(piece)) {
          Fail(shape.line, "points lay nails, candles or rockets; " + std::string(PieceKindName(piece)) +
                               " pieces need a line or a grid");
          return;
        }
        // Points are laid exactly where they are drawn, so crowding is not filtered here as it is
        // for strokes.
        for (SourcePoint p : shape.points) AddRound(Page(p), piece, shape.size, shape.color, shape.line, false);
        return;
      }
      case SourceShapeKind::Grid: ExpandGrid(shape, piece); return;
    }
  }

  // Cells are visited back and forth but placed by their true column, so the direction changes the
  // slot order and not the picture. A wrong tile colour ends this grid at that cell.
  void ExpandGrid(const SourceShape& shape, PieceKind piece) {
    if (piece == PieceKind::Stick) {
      Fail(shape.line, "a grid lays tiles or round pieces; draw sticks with line or circle");
      return;
    }
    if (!CheckPiece(shape, piece, std::nullopt)) return;
    GroundPoint origin = Page(shape.at);
    float cell = shape.cell;
    for (std::size_t r = 0; r < shape.rows.size() && !_tooMany; ++r) {
      const std::string& row = shape.rows[r];
      bool leftToRight = r % 2 == 0;  // one row out, the next one back, as a hand lays them
      for (std::size_t k = 0; k < row.size() && !_tooMany; ++k) {
        std::size_t c = leftToRight ? k : row.size() - 1 - k;
        char ch = row[c];
        if (ch == '.' || ch == ' ') continue;
        auto found = shape.palette.find(ch);
        // Characters missing from the palette, or mapped to no colour, leave a hole just like a
        // dot or a space.
        if (found == shape.palette.end() || !found->second) continue;
        ColorTag color = *found->second;
        int line = shape.rowLines[r];
        if (piece == PieceKind::Square && !IsSquareColorTag(color)) {
          Fail(line, std::string("'") + ch + "' is " + std::string(ColorTagName(color)) +
                         ", but square pieces take the Square... tags");
          return;
        }
        // The origin is the top left corner and rows run towards smaller z. From (0, 0) with cell
        // 0.5, row 1, column 2 lands at (1.25, -0.75).
        GroundPoint p{origin.x + (static_cast<float>(c) + 0.5f) * cell, origin.z - (static_cast<float>(r) + 0.5f) * cell};
        if (IsRound(piece)) {
          AddRound(p, piece, shape.size, color, line, false);
          continue;
        }
        float side = cell * (piece == PieceKind::Jigsaw ? kJigsawGap : kSquareGap);
        LevelSlot s;
        s.piece = piece;
        s.color = color;
        s.position = {p.x, 0, p.z};
        s.scale = {side, 1, side};
        Add(s, line);
      }
    }
  }

  const LevelSource& _source;
  std::vector<LevelSlot> _slots;
  // Parallel to _slots: _lines[i] is the source line of _slots[i], so Add must push to both or
  // neither.
  std::vector<int> _lines;
  std::string _error;
  bool _tooMany = false;
};

// Adds the source line to every "slots[N]" a message names, so a designer finds the stroke.
std::string WithSourceLines(const std::string& message, const std::vector<int>& lines) {
  std::string out;
  std::size_t start = 0;
  while (start < message.size()) {
    std::size_t end = message.find('\n', start);
    if (end == std::string::npos) end = message.size();
    std::string line = message.substr(start, end - start);
    std::size_t at = line.find("slots[");
    std::string note;
    while (at != std::string::npos) {
      std::size_t close = line.find(']', at);
      if (close == std::string::npos) break;
      std::size_t index = std::strtoul(line.c_str() + at + 6, nullptr, 10);
      if (index < lines.size()) note += (note.empty() ? " (slots[" : ", slots[") + std::to_string(index) +
                                        "] comes from line " + std::to_string(lines[index]);
      at = line.find("slots[", close);
    }
    if (!note.empty()) line += note + ")";
    if (!out.empty()) out += '\n';
    out += line;
    start = end + 1;
  }
  return out;
}

}  // namespace

LevelBuild BuildLevel(const LevelSource& source) {
  LevelBuild result;
  LevelTemplate level;
  level.number = source.number;
  level.name = source.name;
  level.currentLevelStateLevel = source.kind;
  level.isMaskCamera = source.maskCamera;
  level.box.pieces = source.boxPieces;
  std::vector<int> lines;
  if (!Expander(source).Run(level.slots, lines, result.error)) return result;
  if (level.slots.empty()) {
    result.error = source.file + ":-: the drawing lays no pieces";
    return result;
  }
  // Centre the figure on the origin so every level frames the same way.
  GroundPoint mid = BoundsOf(level.slots).Center();
  // The centre comes from the footprints' bounds, not the average position, so many pieces on one
  // side do not pull it over. Bounds from x = 2 to 6 shift each x by -4. Planning comes after this
  // so that it gets the centred positions.
  for (LevelSlot& s : level.slots) {
    s.position.x -= mid.x;
    s.position.z -= mid.z;
  }
  PlanLevelLayout(level);

  // Go through the stored form: what the game loads is exactly what was checked.
  LevelTemplateRead read = ReadLevelTemplate(WriteLevelTemplate(level), source.file);
  if (!read.level) {
    result.error = WithSourceLines(read.error, lines);
    return result;
  }
  // The checks run on the copy that was read back, and that same copy is returned.
  std::vector<std::string> problems = CheckLevelLayout(*read.level);
  if (!problems.empty()) {
    std::string joined;
    for (const std::string& p : problems) joined += (joined.empty() ? "" : "\n") + source.file + ": " + p;
    result.error = WithSourceLines(joined, lines);
    return result;
  }
  result.level = std::move(read.level);
  return result;
}

}  // namespace kindling
