/*
 * Tests a finished level for places, walks and camera poses that would not work, and returns one
 * "FIELD: PROBLEM" text per finding, or an empty list when there are none. LayoutChecker turns the
 * slots and the box into ground footprints once, then Run goes through the checks, which report
 * through Fail. Walks are cut into straight segments and measured against those footprints, with
 * kPathClearance as the smallest gap allowed. A finding does not end the run, though a single
 * check may stop at its first hit.
 */
#include "scenes/levels/level_layout_check.hpp"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "scenes/levels/level_geometry.hpp"

namespace kindling {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

bool Inside(GroundPoint p, const GroundShape& s) {
  if (s.round) return Distance(p, s.center) <= s.radius;
  // A segment from p to p is just the point, so the gap is 0 inside the rectangle or on its edge.
  return SegmentGap(p, p, s) <= 0;
}

float ShapeGap(const GroundShape& a, const GroundShape& b) {
  if (a.round && b.round) return std::max(0.0f, Distance(a.center, b.center) - a.radius - b.radius);
  // After this swap `a` is a rectangle, so its corners can be used, and `b` may be either kind.
  if (a.round) return ShapeGap(b, a);
  // Catches one shape lying wholly within the other, where no edges meet. Otherwise the edges of
  // `a` decide: a nail of radius 0.125 centred 0.8 along the box's long axis leaves 0.8 - 0.6 -
  // 0.125 = 0.075.
  if (Inside(b.center, a) || Inside(a.center, b)) return 0;
  auto c = a.Corners();
  float gap = 1e30f;
  for (std::size_t i = 0; i < 4; ++i) gap = std::min(gap, SegmentGap(c[i], c[(i + 1) % 4], b));
  return gap;
}

class LayoutChecker {
 public:
  explicit LayoutChecker(const LevelTemplate& level) : _level(level) {
    // _pieces[i] is the footprint of slots[i]; the messages rely on this shared index.
    for (const LevelSlot& s : level.slots) _pieces.push_back(ShapeOf(s));
    _box = ShapeOf(level.box);
  }

  std::vector<std::string> Run() {
    CheckBox();
    CheckWalks();
    CheckSpot(_level.superWorkerPosition, "superWorkerPosition");
    // Hired workers appear just in front of the super worker's spot.
    LevelPoint hired = _level.superWorkerPosition;
    hired.x -= 0.19f;
    hired.z -= 0.6f;
    CheckSpot(hired, "superWorkerPosition (where hired workers appear)");
    // The finale shows the next-level button as the eleventh piece catches fire; a smaller
    // burning picture would leave the player stuck.
    bool lit = _level.currentLevelStateLevel == CurrentLevelState::MatchSticksState ||
               _level.currentLevelStateLevel == CurrentLevelState::RocketState ||
               _level.currentLevelStateLevel == CurrentLevelState::Candle;
    if (lit && _level.slots.size() < 11)
      Fail("slots", "a picture that burns needs at least 11 pieces, or the finale never offers the next level");
    CheckSpot(_level.currentBurnStickPosition.position, "currentBurnStickPosition");
    CheckSpot(_level.paths.endTarget, "paths.endTarget");
    CheckCamera(_level.cameraPosition, "cameraPosition");
    CheckCamera(_level.cameraEndingPosition, "cameraEndingPosition");
    if (lit) CheckFinale();
    if (_level.rockets) {
      for (std::size_t i = 0; i < _level.rockets->pathTemplates.size(); ++i) {
        const LevelPath& path = _level.rockets->pathTemplates[i];
        if (path.empty()) {
          Fail("rockets.pathTemplates[" + std::to_string(i) + "]", "a flight needs at least one point");
          continue;
        }
        LevelPoint first = path.front();
        // The first point is measured as an offset from the rocket in all three axes, so (0, 2, 0)
        // fails although it is straight above.
        if (std::sqrt(first.x * first.x + first.y * first.y + first.z * first.z) > 1.0f)
          Fail("rockets.pathTemplates[" + std::to_string(i) + "][0]", "a flight must start at its rocket (within 1)");
      }
    }
    return std::move(_problems);
  }

 private:
  void Fail(const std::string& field, const std::string& problem) { _problems.push_back(field + ": " + problem); }

  // What the fire needs: the character's five walks, and the flights or the candles' order.
  void CheckFinale() {
    const LevelPaths& p = _level.paths;
    const std::pair<const LevelPath*, const char*> walks[] = {
        {&p.characterComingPath, "paths.characterComingPath"}, {&p.characterBurningPath, "paths.characterBurningPath"},
        {&p.characterTargetPath, "paths.characterTargetPath"}, {&p.characterFirePath, "paths.characterFirePath"},
        {&p.characterBackPath, "paths.characterBackPath"}};
    for (const auto& [walk, name] : walks) {
      if (walk->empty()) Fail(name, "the fire character needs this walk");
    }
    if (_level.currentLevelStateLevel == CurrentLevelState::RocketState &&
        (!_level.rockets || _level.rockets->pathTemplates.empty())) {
      Fail("rockets.pathTemplates", "a rocket picture needs at least one flight");
    }
    if (_level.currentLevelStateLevel == CurrentLevelState::Candle) {
      // Equal length, with no index out of range and none repeated, means each slot appears
      // exactly once. With three candles, {0, 2, 2} stops at the second 2.
      if (!_level.candles || _level.candles->lightingOrder.size() != _level.slots.size()) {
        Fail("candles.lightingOrder", "every candle must be in the lighting order");
        return;
      }
      std::vector<bool> seen(_level.slots.size(), false);
      for (int slot : _level.candles->lightingOrder) {
        // The sign is tested before the cast and the range before the lookup; a negative slot
        // would otherwise turn into a huge index.
        if (slot < 0 || static_cast<std::size_t>(slot) >= seen.size() || seen[static_cast<std::size_t>(slot)]) {
          Fail("candles.lightingOrder", "each candle's slot must appear once (" + std::to_string(slot) + ")");
          return;
        }
        seen[static_cast<std::size_t>(slot)] = true;
      }
    }
  }

  void CheckBox() {
    for (std::size_t i = 0; i < _pieces.size(); ++i) {
      if (ShapeGap(_box, _pieces[i]) < kPathClearance) {
        Fail("box.position", "the box stands on or against slots[" + std::to_string(i) + "]");
        // The first piece too close ends the search, so one misplaced box gives one message here.
        break;
      }
    }
    const LevelPath& line = _level.paths.pathTowardsMatchStick;
    if (!line.empty() && Distance(Ground(line[0]), _box.center) > 2.0f)
      Fail("paths.pathTowardsMatchStick[0]", "the pick-up place must be within 2 of the box");
  }

  // `field` names the walk's end point; the walk goes from `from` to `to`.
  void CheckSegment(GroundPoint from, GroundPoint to, const std::string& field, bool againstBox) {
    for (std::size_t i = 0; i < _pieces.size(); ++i) {
      if (SegmentGap(from, to, _pieces[i]) < kPathClearance) {
        Fail(field, "the walk there passes over slots[" + std::to_string(i) + "]");
        return;
      }
    }
    if (againstBox && SegmentGap(from, to, _box) < kPathClearance) Fail(field, "the walk there passes over the box");
  }

  // A path walked point by point, optionally entered from `start`.
  void CheckPath(const LevelPath& path, const std::string& field, const GroundPoint* start) {
    for (std::size_t i = 0; i < path.size(); ++i) {
      GroundPoint to = Ground(path[i]);
      std::string name = field + "[" + std::to_string(i) + "]";
      // With a start, a path of three points gives three segments; with none it gives two, and the
      // first point is covered by CheckPoint alone.
      if (i == 0 && start) CheckSegment(*start, to, name, true);
      if (i == 0) CheckPoint(to, name);
      if (i > 0) CheckSegment(Ground(path[i - 1]), to, name, true);
    }
  }

  // Measured against the pieces only; the box matters to walks, through CheckSegment.
  void CheckPoint(GroundPoint p, const std::string& field) {
    for (std::size_t i = 0; i < _pieces.size(); ++i) {
      if (SegmentGap(p, p, _pieces[i]) < kPathClearance) {
        Fail(field, "lies on slots[" + std::to_string(i) + "]");
        return;
      }
    }
  }

  void CheckSpot(LevelPoint p, const std::string& field) { CheckPoint(Ground(p), field); }

  void CheckWalks() {
    const LevelPaths& p = _level.paths;
    CheckPath(p.pathTowardsMatchStick, "paths.pathTowardsMatchStick", nullptr);
    CheckPath(p.exitBasePoint, "paths.exitBasePoint", nullptr);
    if (!p.exitBasePoint.empty() && !p.pathTowardsMatchStick.empty()) {
      // After the exit a worker walks to the back of the line.
      CheckSegment(Ground(p.exitBasePoint[0]), Ground(p.pathTowardsMatchStick.back()),
                   "paths.pathTowardsMatchStick[" + std::to_string(p.pathTowardsMatchStick.size() - 1) + "]", true);
    }
    GroundPoint end = Ground(p.endTarget);
    CheckPath(_level.finalDestinationPoints, "finalDestinationPoints", &end);
    // The finale character walks its paths one after another; after striking it stands at the strike point.
    CheckPath(p.characterComingPath, "paths.characterComingPath", nullptr);
    const GroundPoint* prev = nullptr;
    // Declared outside the if because `prev` still points at it during the next call. When the
    // coming path is empty `prev` stays null, and the burning path is checked without an entry
    // walk.
    GroundPoint last;
    if (!p.characterComingPath.empty()) {
      last = Ground(p.characterComingPath.back());
      prev = &last;
    }
    CheckPath(p.characterBurningPath, "paths.characterBurningPath", prev);
    GroundPoint strike = Ground(_level.currentBurnStickPosition.position);
    CheckPath(p.characterTargetPath, "paths.characterTargetPath", &strike);
    // An empty path leaves the character where it was, so the next walk starts from the previous
    // end: without target and fire paths, the way back starts at the strike point.
    GroundPoint targetEnd = p.characterTargetPath.empty() ? strike : Ground(p.characterTargetPath.back());
    CheckPath(p.characterFirePath, "paths.characterFirePath", &targetEnd);
    GroundPoint fireEnd = p.characterFirePath.empty() ? targetEnd : Ground(p.characterFirePath.back());
    CheckPath(p.characterBackPath, "paths.characterBackPath", &fireEnd);
    CheckPath(p.vipComingPath, "paths.vipComingPath", nullptr);
    GroundPoint vipStand = p.vipComingPath.empty() ? GroundPoint{} : Ground(p.vipComingPath.back());
    CheckPath(p.vipGoingPath, "paths.vipGoingPath", p.vipComingPath.empty() ? nullptr : &vipStand);
  }

  void CheckCamera(const LevelPose& pose, const std::string& field) {
    const LevelPoint& at = pose.position;
    // This test also keeps `len` above zero for the division below.
    if (at.y <= 0.5f) {
      Fail(field + ".position", "the camera must be above the ground");
      return;
    }
    // Forward of a pitch-then-yaw turn; the pivot sits at the centre of the picture.
    float pitch = pose.rotation.x * kDegToRad, yaw = pose.rotation.y * kDegToRad;
    float fx = std::sin(yaw) * std::cos(pitch), fy = -std::sin(pitch), fz = std::cos(yaw) * std::cos(pitch);
    // Compares the viewing direction with the direction from the camera to the origin; up to 35
    // degrees apart is accepted, a dot of about 0.82 or more. At (0, 8, -5) with pitch 60 and yaw
    // 0, forward is (0, -0.87, 0.5) and the dot is about 0.999.
    float len = std::sqrt(at.x * at.x + at.y * at.y + at.z * at.z);
    float dot = -(fx * at.x + fy * at.y + fz * at.z) / len;
    if (dot < std::cos(35.0f * kDegToRad)) Fail(field + ".rotation", "the camera does not look at the picture");
  }

  const LevelTemplate& _level;
  std::vector<GroundShape> _pieces;
  GroundShape _box;
  std::vector<std::string> _problems;
};

}  // namespace

std::vector<std::string> CheckLevelLayout(const LevelTemplate& level) { return LayoutChecker(level).Run(); }

}  // namespace kindling
