#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kindling::cli {

// A small SVG document: shapes and texts appended in drawing order, numbers with one decimal,
// texts and attributes escaped.
class SvgWriter {
 public:
  SvgWriter(double width, double height);

  void Rect(double x, double y, double w, double h, std::string_view fill, std::string_view stroke = "none");
  // `dash` as an SVG dash array ("8 5"), empty for a solid line.
  void Line(double x1, double y1, double x2, double y2, std::string_view stroke, double width = 1,
            std::string_view dash = {});
  void Polyline(const std::vector<std::pair<double, double>>& points, std::string_view stroke, double width,
                std::string_view dash = {});
  // `anchor`: "start", "middle" or "end".
  void Text(double x, double y, std::string_view text, double size, std::string_view anchor = "start",
            std::string_view fill = "#222222", bool bold = false);

  // The whole document; the writer is done with.
  std::string Finish();

 private:
  void Number(double v);
  void Escaped(std::string_view text);

  std::string _out;
};

}  // namespace kindling::cli
