#pragma once
#include <string>
#include <utility>

#include "platform/widgets/graphic.hpp"

namespace kindling {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// A label drawn in its rectangle. Labels sit on buttons and panels and let taps through to
// them, so they are no tap target unless asked.
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  explicit Text(std::string initial) : Text() { text = std::move(initial); }

  std::string text;
  float fontSize = 36.0f;  // in canvas units
  TextAlignment alignment = TextAlignment::Center;
  // A rim round every glyph, in canvas units (0: none), so the label reads on any ground.
  float outlineWidth = 0.0f;
  Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  // A line wider than the rectangle is drawn smaller until it fits (amounts that grow long),
  // instead of breaking or spilling.
  bool shrinkToFit = false;
};

}  // namespace kindling
