#include "production/camera_fit.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "core/game_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/rect_layout.hpp"
#include "production/employee_group_script.hpp"
#include "production/employee_manager.hpp"
#include "production/field_crops_script.hpp"
#include "production/field_manager.hpp"
#include "production/field_path_script.hpp"
#include "production/fields_script.hpp"
#include "production/match_box_animation.hpp"
#include "production/reload_box_base.hpp"
#include "production/reload_match_box.hpp"

namespace kindling {
namespace {
// A worker at the head of the line, standing.
constexpr Vec3 kWorkerHalfFoot{0.35f, 0.0f, 0.35f};
constexpr float kWorkerHeight = 1.4f;
constexpr int kFitSteps = 40;

const FieldsScript* ActiveField() {
  return FieldManager::Instance ? FieldManager::Instance->fieldsScript : nullptr;
}

// The corners' spread in view tangents (x / z, y / z) at a dolly; `ahead` is false when a
// corner is at or behind the eye.
struct Spread {
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  bool ahead = true;

  // How much of the area's span it takes up (1: just fits).
  float Fill(Vec2 span) const { return ahead ? std::max((hi.x - lo.x) / span.x, (hi.y - lo.y) / span.y) : 1e30f; }
};

struct ViewCorners {
  Vec3 at[8];
  float nearest = 1e30f;

  ViewCorners(const Bounds3& box, const Transform& eye) {
    const Quat toView = eye.Rotation().Inverse();
    for (int i = 0; i < 8; ++i) {
      at[i] = toView * (box.Corner(i) - eye.Position());
      nearest = std::min(nearest, at[i].z);
    }
  }
  Spread At(float dolly) const {
    Spread s;
    for (const Vec3& p : at) {
      const float z = p.z + dolly;
      if (z <= 1e-3f) {
        s.ahead = false;
        return s;
      }
      const Vec2 t{p.x / z, p.y / z};
      s.lo = {std::min(s.lo.x, t.x), std::min(s.lo.y, t.y)};
      s.hi = {std::max(s.hi.x, t.x), std::max(s.hi.y, t.y)};
    }
    return s;
  }
  // The dolly at which the corners fill `target` of the span, within [lo, hi].
  float DollyFilling(float target, Vec2 span, float lo, float hi) const {
    if (At(lo).Fill(span) <= target) return lo;
    for (int step = 0; step < kFitSteps; ++step) {
      const float mid = 0.5f * (lo + hi);
      (At(mid).Fill(span) > target ? lo : hi) = mid;
    }
    return hi;
  }
};
// A widget's placed rectangle as it would be with its own scale at `scale`, about its pivot.
Rect AtScale(const Rect& placed, const SceneObject& widget, float scale) {
  const Vec3 own = widget.transform.LocalScale();
  if (own.x <= 0 || own.y <= 0) return placed;
  const RectLayout* layout = widget.GetComponent<RectLayout>();
  const Vec2 pivot = layout ? layout->pivot : Vec2{0.5f, 0.5f};
  const Vec2 at{placed.x + pivot.x * placed.width, placed.y + pivot.y * placed.height};
  const Vec2 size{placed.width / own.x * scale, placed.height / own.y * scale};
  return {at.x - pivot.x * size.x, at.y - pivot.y * size.y, size.x, size.y};
}

// A worker-sized figure standing at a point.
Bounds3 Standing(Vec3 at) {
  Bounds3 b;
  b.Include(at - kWorkerHalfFoot);
  b.Include(at + kWorkerHalfFoot + Vec3{0, kWorkerHeight, 0});
  return b;
}

}  // namespace

void CameraFit::OnCreated() { NamedWorldBounds::Current = this; }

void CameraFit::OnDestroyed() {
  if (NamedWorldBounds::Current == this) NamedWorldBounds::Current = nullptr;
}

void CameraFit::Measure(const FieldsScript& field) const {
  _measured = &field;
  _figure = {};
  _crewPlaces.clear();
  if (const FieldCropsScript* figure = field.fieldCropsScript) {
    for (const SceneObject* slot : figure->singleCrops) _figure.Include(WorldBoundsOf(*slot, false));
    // The first workers take the places in turn; the rest leave the picture.
    for (const SceneObject* place : figure->finalDestinationPoints) {
      if (_crewPlaces.size() >= static_cast<std::size_t>(EmployeeGroupScript::kCircleShares)) break;
      if (place) _crewPlaces.push_back(Standing(place->transform.Position()));
    }
  }
  _lineHead = {};
  _finaleSpots = {};
  if (const FieldPathScript* paths = field.fieldPathScript) {
    if (!paths->pathTowardsMatchStick.empty()) _lineHead = Standing(paths->pathTowardsMatchStick.front()->transform.Position());
    for (const std::vector<SceneObject*>* walk : {&paths->characterBurningPath, &paths->characterBackPath}) {
      if (!walk->empty() && walk->back()) _finaleSpots.Include(Standing(walk->back()->transform.Position()));
    }
  }
}

Bounds3 CameraFit::BoxLanded(const FieldsScript& field) const {
  if (!field.reloadBoxBase) return {};
  // The box as it is (its tray slides out), set down where it lands after its drop.
  Bounds3 box = WorldBoundsOf(field.reloadBoxBase->Object(), true);
  // A match box's tray slides out on its own after the drop; count it open.
  const auto* matchBox = dynamic_cast<const ReloadMatchBox*>(field.reloadBoxBase);
  const SceneObject* tray = matchBox && matchBox->matchAnimation ? matchBox->matchAnimation->matchBoxInner : nullptr;
  if (tray && !box.Empty()) {
    Bounds3 open = WorldBoundsOf(*tray, true);
    const Vec3 travel = tray->transform.Rotation() * Vec3{0, 0, MatchBoxAnimation::kTrayOpenZ - tray->transform.LocalPosition().z};
    if (!open.Empty()) box.Include(Bounds3{open.min + travel, open.max + travel});
  }
  if (!box.Empty()) {
    const float lift = box.min.y;
    box.min.y -= lift;
    box.max.y -= lift;
  }
  return box;
}

Bounds3 CameraFit::AtTheEnd(const FieldsScript& field, int crew) const {
  Bounds3 shown = _figure;
  shown.Include(BoxLanded(field));
  const std::size_t places = std::min(_crewPlaces.size(), static_cast<std::size_t>(std::max(crew, 0)));
  for (std::size_t i = 0; i < places; ++i) shown.Include(_crewPlaces[i]);
  return shown;
}

Bounds3 CameraFit::WithFinale(const FieldsScript& field, int crew) const {
  Bounds3 shown = AtTheEnd(field, crew);
  shown.Include(_finaleSpots);
  return shown;
}

Bounds3 CameraFit::WithBeside(const FieldsScript& field) const {
  Bounds3 shown = _figure;
  shown.Include(_lineHead);
  shown.Include(BoxLanded(field));
  return shown;
}

Rect CameraFit::WorldArea(Vec2 screenSize) const {
  float bottom = 0, top = screenSize.y, left = 0, right = screenSize.x;
  // A column of panels down one side leaves the world the other side.
  bool columnAtSide = false;
  if (sideColumn) {
    const Rect column = RectLayout::Place(*sideColumn, screenSize).Screen();
    columnAtSide = column.width < screenSize.x * 0.75f;
    if (columnAtSide) {
      if (column.x + column.width * 0.5f >= screenSize.x * 0.5f) {
        right = std::min(right, column.x);
      } else {
        left = std::max(left, column.x + column.width);
      }
    }
  }
  // The bars count only where they lie over the world.
  const auto across = [&](const Rect& r) { return r.x < right && r.x + r.width > left; };
  for (const SceneObject* bar : topBars) {
    if (!bar) continue;
    if (const Rect r = RectLayout::Place(*bar, screenSize).Screen(); across(r)) top = std::min(top, r.y);
  }
  if (bottomPanel) {
    if (const Rect panel = RectLayout::Place(*bottomPanel, screenSize).Screen(); across(panel))
      bottom = std::max(bottom, panel.y + panel.height);
  }
  {
    const float middle = 0.5f * (top + bottom);
    const auto leaveOut = [&](const SceneObject& button, bool atLargest) {
      const Rect placed = RectLayout::Place(button, screenSize).Screen();
      const Rect r = atLargest ? AtScale(placed, button, offersLargestScale) : placed;
      if (!across(r)) return;
      if (r.y + 0.5f * r.height >= middle) {
        top = std::min(top, r.y);
      } else {
        bottom = std::max(bottom, r.y + r.height);
      }
    };
    for (const SceneObject* button : offers) {
      if (button) leaveOut(*button, true);
    }
    for (const SceneObject* button : offersWhileShown) {
      if (button && button->IsOnInScene()) leaveOut(*button, false);
    }
  }
  for (const SceneObject* cover : covers) {
    if (!cover || !cover->IsOnInScene()) continue;
    const Rect r = RectLayout::Place(*cover, screenSize).Screen();
    if (r.y >= top || r.y + r.height <= bottom || !across(r)) continue;
    const float below = r.y - bottom, above = top - (r.y + r.height);
    if (above >= below) {
      bottom = std::max(bottom, r.y + r.height);
    } else {
      top = std::min(top, r.y);
    }
  }
  if (top <= bottom || right <= left) return {0, 0, screenSize.x, screenSize.y};
  // Whole pixels: an offer's pulse, scaled out and back, moves an edge by rounding alone.
  left = std::round(left);
  right = std::round(right);
  bottom = std::round(bottom);
  top = std::round(top);
  return {left, bottom, right - left, top - bottom};
}

Rect CameraFit::CurrentWorldArea(Vec2 screenSize) {
  _areaWidgets.clear();
  const auto watch = [this](const SceneObject* o, bool ownScale) {
    if (o) _areaWidgets.push_back({o, ownScale});
  };
  watch(sideColumn, true);
  watch(bottomPanel, true);
  for (const SceneObject* o : topBars) watch(o, true);
  // Offers count at their largest, whatever their own scale is now.
  for (const SceneObject* o : offers) watch(o, false);
  for (const SceneObject* o : offersWhileShown) watch(o, true);
  for (const SceneObject* o : covers) watch(o, true);
  if (_areaWatch.Changed(_areaWidgets, screenSize) || _areaOffersScale != offersLargestScale) {
    _areaOffersScale = offersLargestScale;
    _area = WorldArea(screenSize);
  }
  return _area;
}

void CameraFit::Fit(Camera& camera, const Bounds3& figure, const Bounds3& shown, Rect area, Vec2 screenSize,
                    float figureShare, bool figureInMiddle) {
  if (figure.Empty() || camera.orthographic || screenSize.x <= 0 || screenSize.y <= 0) return;
  const float margin = kMargin * std::min(area.width, area.height);
  area = {area.x + margin, area.y + margin, area.width - 2 * margin, area.height - 2 * margin};
  if (area.width <= 1 || area.height <= 1) return;

  const Bounds3 base = shown.Empty() ? figure : shown;
  const ViewCorners picture(figure, camera.GetTransform());
  // The area in view tangents: the screen spans 2 * tan(fov / 2) (times the aspect).
  const float tanHalf = std::tan(camera.fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
  const Vec2 half{tanHalf * screenSize.x / screenSize.y, tanHalf};
  const Vec2 span{2.0f * half.x * area.width / screenSize.x, 2.0f * half.y * area.height / screenSize.y};

  // Closer than a quarter of the way to the nearest point bends the picture too much; far
  // enough always fits.
  const auto dollyFor = [&](const ViewCorners& all) {
    const float nearest = std::min(all.nearest, picture.nearest);
    const float closest = std::max(camera.nearClip, nearest * 0.25f) - nearest;
    const float farthest = std::max(closest + 1.0f, 50.0f * std::max(1.0f, std::fabs(nearest)));
    return std::pair{all.DollyFilling(1.0f, span, closest, farthest), picture.DollyFilling(figureShare, span, closest, farthest)};
  };
  ViewCorners all(base, camera.GetTransform());
  auto [dolly, pictureDolly] = dollyFor(all);
  if (figureInMiddle) {
    // Everything mirrored across the figure's middle frames the figure in the middle of the
    // width, where that leaves the figure its share. Only sideways: mirrored in depth too, the
    // crew in front would take as much room behind, and a wide screen, short, lost the share.
    const float middle = (figure.min.x + figure.max.x) * 0.5f;
    Bounds3 mirrored = base;
    mirrored.Include(Vec3{2 * middle - base.max.x, base.min.y, base.min.z});
    mirrored.Include(Vec3{2 * middle - base.min.x, base.max.y, base.max.z});
    const ViewCorners both(mirrored, camera.GetTransform());
    const auto [bothDolly, bothPictureDolly] = dollyFor(both);
    if (picture.At(bothDolly).Fill(span) >= figureShare) {
      all = both;
      dolly = bothDolly;
      pictureDolly = bothPictureDolly;
    }
  }
  // Where the box stands far off a small picture, the picture keeps its share and the box
  // is cut by the edge.
  if (picture.At(dolly).Fill(span) < figureShare) dolly = pictureDolly;
  camera.dolly = dolly;

  // The lens moves the middle of everything shown onto the area's middle, as far as the
  // picture stays whole inside the area (NDC, -1..1).
  const Spread everything = all.At(dolly);
  const Spread whole = picture.At(dolly);
  const Vec2 areaLo{area.x / screenSize.x * 2.0f - 1.0f, area.y / screenSize.y * 2.0f - 1.0f};
  const Vec2 areaHi{(area.x + area.width) / screenSize.x * 2.0f - 1.0f, (area.y + area.height) / screenSize.y * 2.0f - 1.0f};
  auto shiftFor = [figureInMiddle](float lo, float hi, float figureLo, float figureHi, float from, float to, float h) {
    if (figureInMiddle) {
      const float allLeast = from - lo / h, allMost = to - hi / h;
      if (allLeast <= allMost) return std::clamp(0.5f * (from + to) - 0.5f * (figureLo + figureHi) / h, allLeast, allMost);
    }
    const float centred = 0.5f * (from + to) - 0.5f * (lo + hi) / h;
    const float least = from - figureLo / h, most = to - figureHi / h;
    return least <= most ? std::clamp(centred, least, most) : 0.5f * (least + most);
  };
  camera.lensShift = {shiftFor(everything.lo.x, everything.hi.x, whole.lo.x, whole.hi.x, areaLo.x, areaHi.x, half.x),
                      shiftFor(everything.lo.y, everything.hi.y, whole.lo.y, whole.hi.y, areaLo.y, areaHi.y, half.y)};
}

void CameraFit::OnLateFrame() {
  const FieldsScript* field = ActiveField();
  if (!camera || !field) return;
  if (field != _measured) Measure(*field);
  FitInputs now;
  now.field = field;
  now.cameraStamp = camera->GetTransform().WorldStamp();
  // The box's drop moves its root; the tray sliding out inside it is within the margin.
  now.boxStamp = field->reloadBoxBase ? field->reloadBoxBase->Object().transform.WorldStamp() : 0;
  now.screen = App::Current().screenSize;
  now.area = CurrentWorldArea(now.screen);
  now.finished = field->fieldCropsScript && field->fieldCropsScript->isCompleted;
  // Only a level that burns sends the character: the fire button does nothing on the others.
  now.finale = now.finished && GameManager::Instance && GameManager::Instance->isFireButtonAlreadyClick;
  now.crew = now.finished && EmployeeManager::Instance ? EmployeeManager::Instance->activeEmployeeCount : 0;
  now.fieldOfView = camera->fieldOfView;
  if (now == _fitted) return;
  _fitted = now;
  if (!now.finished) {
    Fit(*camera, _figure, WithBeside(*field), now.area, now.screen);
    return;
  }
  // The burning picture is what the player waited for: in the middle, the character beside it.
  const Bounds3 shown = now.finale ? WithFinale(*field, now.crew) : AtTheEnd(*field, now.crew);
  Fit(*camera, _figure, shown, now.area, now.screen, kEndFigureShare, now.finale);
}

Bounds3 CameraFit::WorldBoundsNamed(std::string_view name) const {
  if (name != "figure") return {};
  const FieldsScript* field = ActiveField();
  if (!field) return {};
  if (field != _measured) Measure(*field);
  return _figure;
}

void CameraFit::Describe(nlohmann::json& out) const {
  out["dolly"] = camera ? camera->dolly : 0.0f;
  out["lensShift"] = camera ? nlohmann::json{camera->lensShift.x, camera->lensShift.y} : nlohmann::json::array();
  const Rect area = WorldArea(App::Current().screenSize);
  out["worldArea"] = {{"x", area.x}, {"y", App::Current().screenSize.y - area.y - area.height}, {"w", area.width}, {"h", area.height}};
}

}  // namespace kindling
