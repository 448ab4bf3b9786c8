/*
 * Builds an SVG document by appending to one string. The constructor opens the root element, the
 * shape and text calls add to it in painting order, and Finish closes it and hands the string
 * over. Numbers and attribute texts pass through two helpers that keep the markup well formed.
 */
#include "svg_writer.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace kindling::cli {

SvgWriter::SvgWriter(double width, double height) {
  _out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  Number(width);
  _out += "\" height=\"";
  Number(height);
  _out += "\" viewBox=\"0 0 ";
  Number(width);
  _out += ' ';
  Number(height);
  _out += "\" font-family=\"sans-serif\">\n";
}

void SvgWriter::Number(double v) {
  std::array<char, 32> text{};
  // Off-chart values are held far out rather than written as "inf".
  const double held = std::isfinite(v) ? std::fmax(-1e6, std::fmin(1e6, v)) : 0.0;
  // Fixed notation with a dot in any locale: 386.67 becomes 386.7 and 2e9 becomes 1000000.0, while
  // infinities and NaN become 0.0. The longest result, -1000000.0, fits the buffer easily, so the
  // error code isn't checked.
  const auto end = std::to_chars(text.data(), text.data() + text.size(), held, std::chars_format::fixed, 1).ptr;
  _out.append(text.data(), end);
}

void SvgWriter::Escaped(std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': _out += "&amp;"; break;
      case '<': _out += "&lt;"; break;
      case '>': _out += "&gt;"; break;
      case '"': _out += "&quot;"; break;
      case '\'': _out += "&apos;"; break;
      // Works byte by byte; the bytes of a multi-byte UTF-8 character match none of the cases and
      // are copied unchanged.
      default: _out += c;
    }
  }
}

void SvgWriter::Rect(double x, double y, double w, double h, std::string_view fill, std::string_view stroke) {
  _out += "<rect x=\"";
  Number(x);
  _out += "\" y=\"";
  Number(y);
  _out += "\" width=\"";
  Number(w);
  _out += "\" height=\"";
  Number(h);
  _out += "\" fill=\"";
  Escaped(fill);
  _out += "\" stroke=\"";
  Escaped(stroke);
  _out += "\"/>\n";
}

void SvgWriter::Line(double x1, double y1, double x2, double y2, std::string_view stroke, double width,
                     std::string_view dash) {
  Polyline({{x1, y1}, {x2, y2}}, stroke, width, dash);
}

void SvgWriter::Polyline(const std::vector<std::pair<double, double>>& points, std::string_view stroke, double width,
                         std::string_view dash) {
  _out += "<polyline fill=\"none\" stroke=\"";
  Escaped(stroke);
  _out += "\" stroke-width=\"";
  Number(width);
  // Each piece closes the quote of the attribute before it and leaves its own open, so this
  // optional one can be left out without breaking the tag.
  if (!dash.empty()) {
    _out += "\" stroke-dasharray=\"";
    Escaped(dash);
  }
  _out += "\" points=\"";
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) _out += ' ';
    Number(points[i].first);
    _out += ',';
    Number(points[i].second);
  }
  _out += "\"/>\n";
}

void SvgWriter::Text(double x, double y, std::string_view text, double size, std::string_view anchor,
                     std::string_view fill, bool bold) {
  _out += "<text x=\"";
  Number(x);
  _out += "\" y=\"";
  Number(y);
  _out += "\" font-size=\"";
  Number(size);
  _out += "\" text-anchor=\"";
  Escaped(anchor);
  _out += "\" fill=\"";
  Escaped(fill);
  // Leaves the last quote open like the other pieces; the next append closes it.
  if (bold) _out += "\" font-weight=\"bold";
  _out += "\">";
  Escaped(text);
  _out += "</text>\n";
}

// Moves the text out, so it must be the last call on the writer.
std::string SvgWriter::Finish() {
  _out += "</svg>\n";
  return std::move(_out);
}

}  // namespace kindling::cli
