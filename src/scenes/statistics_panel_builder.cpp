/*
 * Adds a name label and a value label for each statistic to the panel's window and gives the value
 * labels to a StatisticsPanel component, which holds them by row.
 */
#include "scenes/statistics_panel_builder.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/widgets/text.hpp"
#include "ui/statistics_panel.hpp"

namespace kindling {
namespace {
constexpr float kLineStep = 80.0f;
}  // namespace

void BuildStatisticsPanel(SceneObject& panel, const LayoutLabel& label) {
  SceneObject* window = panel.FindChild(panel.name + "Window");
  // Without a window nothing is added, not even the component.
  if (!window) return;
  auto& lines = panel.AddComponent<StatisticsPanel>();
  for (int i = 0; i < StatisticsPanel::kRows; ++i) {
    const std::string index = std::to_string(i);
    Text& name = label(*window, "statisticsName" + index, StatisticsPanel::kNames[i], "statisticsName");
    Text& value = label(*window, "statisticsValue" + index, "", "statisticsValue");
    name.alignment = TextAlignment::Left;
    value.alignment = TextAlignment::Right;
    for (Text* line : {&name, &value}) {
      Transform& t = line->Object().transform;
      // Every row starts at the layout's position for its kind and moves down by its index: row 0
      // stays, row 3 drops 240.
      t.SetLocalPosition(t.LocalPosition() - Vec3{0, kLineStep * static_cast<float>(i), 0});
    }
    lines.values[i] = &value;
  }
}

}  // namespace kindling
