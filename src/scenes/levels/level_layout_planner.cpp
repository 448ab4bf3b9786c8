#include "scenes/levels/level_layout_planner.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kindling {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Phone screens stand upright: a 60-degree vertical view at 9:16.
constexpr float kTanHalfVertical = 0.57735f;
constexpr float kTanHalfHorizontal = 0.57735f * 9.0f / 16.0f;

constexpr int kQueuePoints = 12;
constexpr float kQueueSpacing = 0.75f;
constexpr int kGatheringPoints = 12;
// The line's distance from the picture's right edge, and the box's in front of its head.
constexpr float kLineGap = 1.0f;
constexpr float kBoxAhead = 0.9f;

LevelPoint At(GroundPoint p) { return {p.x, 0, p.z}; }
LevelPoint At(float x, float z) { return {x, 0, z}; }

// Liang-Barsky: does the segment enter the box's inside?
bool SegmentHitsBox(GroundPoint a, GroundPoint b, const GroundBox& box) {
  float t0 = 0, t1 = 1;
  float dx = b.x - a.x, dz = b.z - a.z;
  auto clip = [&](float p, float q) {
    if (std::fabs(p) < 1e-9f) return q > 0;
    float r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  if (!clip(-dx, a.x - box.minX) || !clip(dx, box.maxX - a.x) || !clip(-dz, a.z - box.minZ) ||
      !clip(dz, box.maxZ - a.z))
    return false;
  return t1 - t0 > 1e-4f;
}

// Position along the box's outline, counter-clockwise from (minX, minZ), of the outline point nearest p.
float OutlineParameter(GroundPoint p, const GroundBox& box) {
  float w = box.Width(), d = box.Depth();
  GroundPoint c{std::clamp(p.x, box.minX, box.maxX), std::clamp(p.z, box.minZ, box.maxZ)};
  float toLeft = c.x - box.minX, toRight = box.maxX - c.x, toBottom = c.z - box.minZ, toTop = box.maxZ - c.z;
  float least = std::min({toLeft, toRight, toBottom, toTop});
  if (least == toBottom) return c.x - box.minX;
  if (least == toRight) return w + (c.z - box.minZ);
  if (least == toTop) return w + d + (box.maxX - c.x);
  return 2 * w + d + (box.maxZ - c.z);
}

float PathLength(GroundPoint from, const std::vector<GroundPoint>& path) {
  float total = 0;
  for (GroundPoint p : path) {
    total += Distance(from, p);
    from = p;
  }
  return total;
}

std::vector<GroundPoint> WayRound(GroundPoint from, GroundPoint to, const GroundBox& keepOut, bool forward) {
  GroundBox outer = keepOut.Expanded(0.4f);
  std::array<GroundPoint, 4> corners = {GroundPoint{outer.minX, outer.minZ}, GroundPoint{outer.maxX, outer.minZ},
                                        GroundPoint{outer.maxX, outer.maxZ}, GroundPoint{outer.minX, outer.maxZ}};
  float w = keepOut.Width(), d = keepOut.Depth(), perimeter = 2 * (w + d);
  std::array<float, 4> at = {0, w, w + d, 2 * w + d};
  float tFrom = OutlineParameter(from, keepOut), tTo = OutlineParameter(to, keepOut);
  auto ahead = [&](float t) {  // distance along the chosen direction from tFrom
    float delta = forward ? t - tFrom : tFrom - t;
    return std::fmod(delta + 2 * perimeter, perimeter);
  };
  float span = ahead(tTo);
  std::vector<std::pair<float, GroundPoint>> passed;
  for (std::size_t k = 0; k < 4; ++k) {
    float a = ahead(at[k]);
    if (a > 1e-4f && a < span - 1e-4f) passed.emplace_back(a, corners[k]);
  }
  std::sort(passed.begin(), passed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<GroundPoint> chain{from};
  for (auto& [a, corner] : passed) chain.push_back(corner);
  chain.push_back(to);
  // Cut corners that the walk does not need.
  std::vector<GroundPoint> route;
  std::size_t i = 0;
  while (i + 1 < chain.size()) {
    std::size_t j = chain.size() - 1;
    while (j > i + 1 && SegmentHitsBox(chain[i], chain[j], keepOut)) --j;
    route.push_back(chain[j]);
    i = j;
  }
  return route;
}

LevelPose CameraLooking(GroundPoint target, float pitchDegrees, float distance) {
  float p = pitchDegrees * kDegToRad;
  LevelPose pose;
  pose.position = {target.x, distance * std::sin(p), target.z - distance * std::cos(p)};
  pose.rotation = {pitchDegrees, 0, 0};
  return pose;
}

// How far back a camera at this pitch must stand to see the whole box on an upright screen.
float FramingDistance(const GroundBox& view, float pitchDegrees) {
  float p = pitchDegrees * kDegToRad;
  float byWidth = (view.Width() / 2) / kTanHalfHorizontal;
  float byDepth = (view.Depth() / 2) * std::sin(p) / kTanHalfVertical;
  return std::max({byWidth, byDepth, 8.0f}) * 1.1f;
}

void AppendRoute(LevelPath& path, GroundPoint from, GroundPoint to, const GroundBox& keepOut) {
  for (GroundPoint p : RouteAround(from, to, keepOut)) path.push_back(At(p));
}

}  // namespace

std::vector<GroundPoint> RouteAround(GroundPoint from, GroundPoint to, const GroundBox& keepOut) {
  if (!SegmentHitsBox(from, to, keepOut)) return {to};
  std::vector<GroundPoint> a = WayRound(from, to, keepOut, true);
  std::vector<GroundPoint> b = WayRound(from, to, keepOut, false);
  return PathLength(from, a) <= PathLength(from, b) ? a : b;
}

void PlanLevelLayout(LevelTemplate& level) {
  const GroundBox figure = BoundsOf(level.slots);
  const GroundBox keepOut = figure.Expanded(0.5f);
  const GroundPoint mid = figure.Center();
  LevelPaths& paths = level.paths;
  paths = LevelPaths{};

  // The line runs up the right edge, away from the camera, and the box stands in front of its
  // head: close beside the picture, so a small one still fills the screen with the box in view.
  // Turned round, the box's tray slides out toward the camera, clear of the line.
  float queueX = figure.maxX + kLineGap;
  float queueZ = figure.minZ + 1.0f;
  for (int i = 0; i < kQueuePoints; ++i) paths.pathTowardsMatchStick.push_back(At(queueX, queueZ + kQueueSpacing * i));
  level.box.position = At(queueX, queueZ - kBoxAhead);
  level.box.rotation = {0, 180, 0};  // long side to the line
  switch (level.currentLevelStateLevel) {
    case CurrentLevelState::RocketState: level.box.kind = BoxKind::RocketBox; break;
    case CurrentLevelState::NailState:
    case CurrentLevelState::Jigsaw: level.box.kind = BoxKind::NailBox; break;
    default: level.box.kind = BoxKind::MatchBox; break;
  }

  // After a drop a worker steps out to the right, between the picture and the line and behind
  // the box, then walks to the back of the line.
  paths.exitBasePoint = {At(figure.maxX + kLineGap / 2, std::max(mid.z, queueZ - kBoxAhead + kBoxWidth / 2 + 0.4f))};

  // At the end the crew walks to the front right corner and spreads along an arc round the front
  // and the left of the picture, far enough out that the arc's chords miss its corners.
  paths.endTarget = At(queueX + 0.2f, queueZ - kBoxAhead - 1.8f);
  float ax = figure.Width() / 2 * 1.42f + 1.0f, az = figure.Depth() / 2 * 1.42f + 1.0f;
  level.finalDestinationPoints.clear();
  for (int k = 0; k < kGatheringPoints; ++k) {
    float angle = (-60.0f - 15.0f * static_cast<float>(k)) * kDegToRad;
    level.finalDestinationPoints.push_back(At(mid.x + ax * std::cos(angle), mid.z + az * std::sin(angle)));
  }
  level.centerPoint = At(mid);

  // The finale comes in from the front left, strikes the match left of the picture and carries
  // the flame round to the piece laid first, which burns first.
  GroundPoint enter{figure.minX - 10.0f, figure.minZ - 3.0f};
  GroundPoint pickUp{figure.minX - 3.5f, mid.z - 1.0f};
  GroundPoint strike{figure.minX - 2.5f, mid.z};
  GroundPoint wait{figure.minX - 1.6f, mid.z};
  // The flame's walks go round the box as well, which stands close beside the picture.
  GroundBox walkKeepOut = keepOut;
  walkKeepOut.Include(ShapeOf(level.box).Bounds().Expanded(0.5f));
  GroundPoint light = Ground(level.slots.front().position);
  for (const GroundBox& ring : {figure.Expanded(0.7f), walkKeepOut.Expanded(0.2f)}) {
    // From inside, step out to the nearest edge of the ring.
    light = {std::clamp(light.x, ring.minX, ring.maxX), std::clamp(light.z, ring.minZ, ring.maxZ)};
    float toLeft = light.x - ring.minX, toRight = ring.maxX - light.x;
    float toBottom = light.z - ring.minZ, toTop = ring.maxZ - light.z;
    float least = std::min({toLeft, toRight, toBottom, toTop});
    if (least == toLeft) light.x = ring.minX;
    else if (least == toRight) light.x = ring.maxX;
    else if (least == toBottom) light.z = ring.minZ;
    else light.z = ring.maxZ;
    if (!walkKeepOut.Contains(light)) break;
  }
  paths.characterComingPath = {At(enter), At(pickUp)};
  paths.characterBurningPath = {At(figure.minX - 3.0f, mid.z - 0.5f), At(strike)};
  paths.characterTargetPath = {At(wait)};
  AppendRoute(paths.characterFirePath, wait, light, walkKeepOut);
  // Back to the strike point, the last step toward the picture, to watch it burn where the
  // camera keeps it in view.
  AppendRoute(paths.characterBackPath, light, wait, walkKeepOut);
  paths.characterBackPath.push_back(At(strike.x - 0.6f, strike.z));
  paths.characterBackPath.push_back(At(strike));
  level.currentBurnStickPosition.position = At(strike);
  level.currentBurnStickPosition.rotation = {0, 90, 0};  // facing the picture

  // The visitor walks in from the front left and waves from in front of the picture.
  GroundPoint vipEnter{figure.minX - 9.0f, figure.minZ - 5.0f};
  GroundPoint vipStand{figure.minX + std::min(1.5f, figure.Width() * 0.25f), figure.minZ - 2.2f};
  paths.vipComingPath = {At(vipEnter)};
  AppendRoute(paths.vipComingPath, vipEnter, vipStand, keepOut);
  GroundPoint vipLeave{figure.minX - 9.0f, figure.minZ - 3.5f};
  AppendRoute(paths.vipGoingPath, vipStand, vipLeave, keepOut);

  level.superWorkerPosition = At(mid.x, figure.maxZ + 2.0f);

  // Cameras hang under the pivot on the centre point, so their poses are relative to it.
  GroundBox view = figure;
  view.Include(Ground(paths.pathTowardsMatchStick.back()));
  view.Include(ShapeOf(level.box).Bounds());
  view.Include(Ground(paths.endTarget));
  view = view.Expanded(0.8f);
  GroundPoint viewMid{view.Center().x - mid.x, view.Center().z - mid.z};
  level.cameraPosition = CameraLooking(viewMid, 50.0f, FramingDistance(view, 50.0f));
  level.cameraEndingPosition = CameraLooking({0, 0}, 70.0f, FramingDistance(figure.Expanded(1.0f), 70.0f));

  if (level.currentLevelStateLevel == CurrentLevelState::RocketState) {
    // A few fan-shaped flights, reused in turn so neighbouring rockets part ways.
    LevelRockets rockets;
    rockets.fireDelay = 0.1f;
    const std::array<GroundPoint, 4> drift = {GroundPoint{-3.0f, 2.0f}, GroundPoint{3.0f, 2.5f},
                                              GroundPoint{-1.5f, 4.0f}, GroundPoint{2.0f, 3.5f}};
    for (GroundPoint d : drift) {
      rockets.pathTemplates.push_back({{0, 0, 0},
                                       {0, 1.5f, 0},
                                       {d.x * 0.25f, 5.0f, d.z * 0.25f},
                                       {d.x * 0.6f, 10.0f, d.z * 0.6f},
                                       {d.x, 16.0f, d.z}});
    }
    level.rockets = std::move(rockets);
  } else {
    level.rockets.reset();
  }
  if (level.currentLevelStateLevel == CurrentLevelState::Candle) {
    LevelCandles candles;
    candles.delay = 0.05f;
    for (std::size_t i = 0; i < level.slots.size(); ++i) candles.lightingOrder.push_back(static_cast<int>(i));
    level.candles = std::move(candles);
  } else {
    level.candles.reset();
  }
}

}  // namespace kindling
