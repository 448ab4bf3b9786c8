/*
 * Draws a level template as a flat picture seen from above, for checking a layout by eye. The
 * entry point at the bottom turns away templates lacking the slots or paths that the painter reads
 * without checking. The painter then fits a square frame round the layout, fixes one scale from
 * ground units to pixels, and paints in layers, each covering what lies under it. Small helpers
 * take ground coordinates and convert them at the last moment, so only they deal with pixels. The
 * canvas is larger than the requested picture and is shrunk at the end.
 */
#include "scenes/levels/level_preview.hpp"

#include <algorithm>
#include <cmath>

#include "scenes/levels/level_geometry.hpp"

namespace kindling {

namespace {

// Canvas pixels per output pixel along each side: a 400-pixel preview is painted at 1200 by 1200,
// and the shrinking softens its edges.
constexpr int kSupersample = 3;
constexpr Rgb kGround{132, 140, 118};
constexpr Rgb kQueue{250, 246, 210};
constexpr Rgb kGathering{150, 215, 250};
constexpr Rgb kFinale{255, 150, 60};
constexpr Rgb kVisitor{90, 230, 220};
constexpr Rgb kBox{150, 95, 45};
constexpr Rgb kBoxEdge{80, 45, 20};
constexpr Rgb kMarker{170, 70, 200};
constexpr Rgb kFlame{255, 225, 70};

Rgb Shade(Rgb c, float f) {
  // The clamp comes before the narrowing to a byte, so a factor above 1 stops at 255.
  auto s = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp(static_cast<float>(v) * f, 0.0f, 255.0f)); };
  return {s(c.r), s(c.g), s(c.b)};
}

// A darker edge for light colours, a lighter one for dark colours, so every piece has an outline.
Rgb Edge(Rgb c) {
  // The sum of the channels stands for brightness: {40, 40, 40} gives 120 and gets the grey edge,
  // while {200, 100, 50} gives 350 and gets {110, 55, 27}.
  int light = c.r + c.g + c.b;
  return light < 150 ? Rgb{110, 110, 110} : Shade(c, 0.55f);
}

class PreviewPainter {
 public:
  PreviewPainter(const LevelTemplate& level, int size) : _level(level), _size(size * kSupersample) {
    // The finale and visitor walks are left out of the frame, so their far ends do not shrink the
    // figure; of the finale only the strike point counts.
    GroundBox frame = BoundsOf(level.slots);
    frame.Include(ShapeOf(level.box).Bounds());
    for (const LevelPoint& p : level.paths.pathTowardsMatchStick) frame.Include(Ground(p));
    for (const LevelPoint& p : level.paths.exitBasePoint) frame.Include(Ground(p));
    for (const LevelPoint& p : level.finalDestinationPoints) frame.Include(Ground(p));
    frame.Include(Ground(level.paths.endTarget));
    frame.Include(Ground(level.currentBurnStickPosition.position));
    frame.Include(Ground(level.superWorkerPosition));
    frame = frame.Expanded(0.8f);
    // Square frame round the middle of it all.
    float span = std::max(frame.Width(), frame.Depth());
    GroundPoint mid = frame.Center();
    // The frame's top left corner on the ground, which becomes pixel (0, 0). With a span of 12 and
    // a 1200-pixel canvas the scale is 100 pixels per unit.
    _minX = mid.x - span / 2;
    _maxZ = mid.z + span / 2;
    _scale = static_cast<float>(_size) / span;
    _image = RasterImage(_size, _size, kGround);
  }

  RasterImage Paint() {
    // Walks come first, then the box, the pieces and the markers, so lines never hide a piece. The
    // front() and back() calls below rely on the checks in RenderLevelPreview; a path that is only
    // passed to Polyline may be empty.
    const LevelPaths& p = _level.paths;
    float thin = 0.06f;
    Polyline(_level.finalDestinationPoints, thin, kGathering, 0.12f);
    Segment(Ground(p.endTarget), Ground(_level.finalDestinationPoints.front()), thin, kGathering);
    Polyline(p.characterComingPath, thin, kFinale, 0);
    Polyline(p.characterBurningPath, thin, kFinale, 0);
    Polyline(p.characterTargetPath, thin, kFinale, 0);
    // The finale's paths are stored apart, so short segments join the end of one to the start of
    // the next and the walk shows as one line.
    Segment(Ground(_level.currentBurnStickPosition.position), Ground(p.characterTargetPath.front()), thin, kFinale);
    Segment(Ground(p.characterTargetPath.back()), Ground(p.characterFirePath.front()), thin, kFinale);
    Polyline(p.characterFirePath, thin, kFinale, 0);
    Segment(Ground(p.characterFirePath.back()), Ground(p.characterBackPath.front()), thin, kFinale);
    Polyline(p.characterBackPath, thin, kFinale, 0);
    Polyline(p.vipComingPath, thin, kVisitor, 0);
    Segment(Ground(p.vipComingPath.back()), Ground(p.vipGoingPath.front()), thin, kVisitor);
    Polyline(p.vipGoingPath, thin, kVisitor, 0);
    Polyline(p.pathTowardsMatchStick, thin, kQueue, 0.1f);
    Dot(Ground(p.pathTowardsMatchStick.front()), 0.2f, kQueue);
    // Joins the exit to the back of the line, the walk a worker makes after a drop.
    Segment(Ground(p.exitBasePoint.front()), Ground(p.pathTowardsMatchStick.back()), thin, kQueue);
    Cross(Ground(p.exitBasePoint.front()), 0.22f, kQueue);
    Diamond(Ground(p.endTarget), 0.25f, kGathering);
    RocketFlights();
    Box();
    for (std::size_t i = 0; i < _level.slots.size(); ++i) Piece(_level.slots[i], i);
    StrikePoint();
    Ring(Ground(_level.superWorkerPosition), 0.3f, kMarker);
    Cross(Ground(_level.centerPoint), 0.18f, kMarker);
    return _image.Shrunk(kSupersample);
  }

 private:
  // Image rows grow downward, so z is flipped to put the far side on top. With _minX = -6, _maxZ =
  // 6 and a scale of 100, the point (0, 5) lands on pixel (600, 100).
  RasterPoint Px(GroundPoint g) const { return {(g.x - _minX) * _scale, (_maxZ - g.z) * _scale}; }
  // At least one canvas pixel, so thin lines and small dots do not vanish when a large layout
  // gives a small scale.
  float Len(float world) const { return std::max(1.0f, world * _scale); }

  void Segment(GroundPoint a, GroundPoint b, float width, Rgb c) { _image.DrawLine(Px(a), Px(b), Len(width), c); }
  void Dot(GroundPoint g, float radius, Rgb c) { _image.FillCircle(Px(g), Len(radius), c); }
  void Ring(GroundPoint g, float radius, Rgb c) {
    _image.FillCircle(Px(g), Len(radius), c);
    // The hole is painted in the ground colour, so it also covers whatever was drawn beneath the
    // ring.
    _image.FillCircle(Px(g), Len(radius * 0.55f), kGround);
  }
  void Cross(GroundPoint g, float r, Rgb c) {
    Segment({g.x - r, g.z - r}, {g.x + r, g.z + r}, 0.07f, c);
    Segment({g.x - r, g.z + r}, {g.x + r, g.z - r}, 0.07f, c);
  }
  void Diamond(GroundPoint g, float r, Rgb c) {
    // The corners go round the outline in order, as a convex fill needs.
    RasterPoint q[4] = {Px({g.x, g.z + r}), Px({g.x + r, g.z}), Px({g.x, g.z - r}), Px({g.x - r, g.z})};
    _image.FillConvex(q, c);
  }
  void Polyline(const LevelPath& path, float width, Rgb c, float dots) {
    for (std::size_t i = 1; i < path.size(); ++i) Segment(Ground(path[i - 1]), Ground(path[i]), width, c);
    // Passing 0 for the dots draws the line alone; a path with a single point then leaves no mark.
    if (dots > 0)
      for (const LevelPoint& pt : path) Dot(Ground(pt), dots, c);
  }

  void Rect(const GroundShape& s, float shrink, Rgb c) {
    GroundShape t = s;
    // The shrink is taken off every side, and the floor keeps a small piece from turning inside
    // out when the shrink exceeds its half size.
    t.halfLength = std::max(0.01f, t.halfLength - shrink);
    t.halfWidth = std::max(0.01f, t.halfWidth - shrink);
    auto corners = t.Corners();
    RasterPoint q[4] = {Px(corners[0]), Px(corners[1]), Px(corners[2]), Px(corners[3])};
    _image.FillConvex(q, c);
  }

  void Box() {
    GroundShape s = ShapeOf(_level.box);
    Rect(s, 0, kBoxEdge);
    Rect(s, 0.08f, kBox);
  }

  void Piece(const LevelSlot& slot, std::size_t index) {
    GroundShape s = ShapeOf(slot);
    // Each piece is painted twice, first in its edge colour and then smaller in its own, which
    // leaves the outline showing.
    Rgb c = ColorTagPreviewRgb(slot.color);
    switch (slot.piece) {
      case PieceKind::Stick: {
        // A touch wider than life so thin sticks still read at contact-sheet size.
        GroundShape body = s;
        body.halfWidth = std::max(body.halfWidth, 0.075f);
        Rect(body, 0, Edge(c));
        Rect(body, 0.025f, c);
        GroundPoint axis = YawToAxisX(s.yawDegrees);
        // The head sits 0.06 inside the stick's end with a radius of 0.1, so it sticks out 0.04
        // beyond it.
        GroundPoint head{s.center.x + axis.x * (s.halfLength - 0.06f), s.center.z + axis.z * (s.halfLength - 0.06f)};
        Dot(head, 0.1f, Edge(c));
        return;
      }
      case PieceKind::Square:
        Rect(s, 0, Edge(c));
        Rect(s, std::min(s.halfLength, s.halfWidth) * 0.12f, c);
        return;
      case PieceKind::Jigsaw: {
        // Knobs on alternate sides make the tiles read as a puzzle.
        GroundPoint ax = YawToAxisX(s.yawDegrees);
        // The tile's other axis, a quarter turn from the first.
        GroundPoint az{-ax.z, ax.x};
        float r = s.halfLength * 0.3f;
        // Even pieces have knobs toward +ax and -az, odd ones toward -ax and +az.
        bool flip = index % 2 == 1;
        GroundPoint k1{s.center.x + ax.x * s.halfLength * (flip ? -1.0f : 1.0f),
                       s.center.z + ax.z * s.halfLength * (flip ? -1.0f : 1.0f)};
        GroundPoint k2{s.center.x + az.x * s.halfWidth * (flip ? 1.0f : -1.0f),
                       s.center.z + az.z * s.halfWidth * (flip ? 1.0f : -1.0f)};
        // Both edges go down before any fill. On a square tile of half length 1 the body's fill
        // reaches 0.8 and a knob's fill starts at 0.79, so they merge without a dark line between
        // them.
        Rect(s, s.halfLength * 0.1f, Edge(c));
        Dot(k1, r, Edge(c));
        Dot(k2, r, Edge(c));
        Rect(s, s.halfLength * 0.2f, c);
        Dot(k1, r * 0.7f, c);
        Dot(k2, r * 0.7f, c);
        return;
      }
      case PieceKind::Nail:
        // The rim is a fixed grey, whatever the nail's colour.
        Dot(s.center, s.radius, Rgb{90, 90, 95});
        Dot(s.center, s.radius * 0.7f, c);
        return;
      case PieceKind::Candle:
        Dot(s.center, s.radius, Edge(c));
        Dot(s.center, s.radius * 0.8f, c);
        Dot(s.center, s.radius * 0.3f, kFlame);
        return;
      case PieceKind::Rocket:
        Dot(s.center, s.radius, Edge(c));
        Dot(s.center, s.radius * 0.8f, c);
        Dot(s.center, s.radius * 0.3f, Rgb{245, 245, 245});
        return;
    }
  }

  void StrikePoint() {
    const LevelPose& pose = _level.currentBurnStickPosition;
    GroundPoint at = Ground(pose.position);
    // The pose faces along its forward (+z turned by the yaw).
    float yaw = pose.rotation.y * 3.14159265f / 180.0f;
    GroundPoint f{std::sin(yaw), std::cos(yaw)};
    GroundPoint side{-f.z, f.x};
    RasterPoint tri[3] = {Px({at.x + f.x * 0.4f, at.z + f.z * 0.4f}),
                          Px({at.x - f.x * 0.25f + side.x * 0.25f, at.z - f.z * 0.25f + side.z * 0.25f}),
                          Px({at.x - f.x * 0.25f - side.x * 0.25f, at.z - f.z * 0.25f - side.z * 0.25f})};
    _image.FillConvex(tri, Rgb{230, 60, 30});
  }

  void RocketFlights() {
    if (!_level.rockets) return;
    const auto& templates = _level.rockets->pathTemplates;
    // One flight per template, from the first rockets, seen from above.
    for (std::size_t i = 0; i < templates.size() && i < _level.slots.size(); ++i) {
      // Template points are offsets from the rocket's own slot, so the slot's position is added;
      // height is dropped in a view from above.
      GroundPoint base = Ground(_level.slots[i].position);
      const LevelPath& path = templates[i];
      for (std::size_t k = 1; k < path.size(); ++k)
        Segment({base.x + path[k - 1].x, base.z + path[k - 1].z}, {base.x + path[k].x, base.z + path[k].z}, 0.05f,
                Rgb{235, 235, 235});
    }
  }

  // Held by reference, so the template must outlive the painter.
  const LevelTemplate& _level;
  // Side of the enlarged canvas in pixels, not of the picture returned.
  int _size;
  float _minX = 0, _maxZ = 0, _scale = 1;
  RasterImage _image;
};

}  // namespace

RasterImage RenderLevelPreview(const LevelTemplate& level, int size) {
  // Covers the paths whose first or last point Paint takes, and the slots the frame is built from.
  if (level.slots.empty() || level.paths.pathTowardsMatchStick.empty() || level.paths.exitBasePoint.empty() ||
      level.finalDestinationPoints.empty() || level.paths.characterTargetPath.empty() ||
      level.paths.characterFirePath.empty() || level.paths.characterBackPath.empty() ||
      level.paths.vipComingPath.empty() || level.paths.vipGoingPath.empty())
    return RasterImage(size, size, kGround);  // only loaded templates are drawn in full
  // The size is held between 16 and 4096, so the canvas is at most 12288 pixels a side.
  return PreviewPainter(level, std::clamp(size, 16, 4096)).Paint();
}

}  // namespace kindling
