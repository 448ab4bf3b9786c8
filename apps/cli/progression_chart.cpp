// The balance chart: the amounts of each minute on a log scale (money, earning per stick, the
// three prices), under them the counts (workers, level, pictures), a run per line style.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "core/money.hpp"
#include "core/money_notation.hpp"
#include "progression.hpp"
#include "svg_writer.hpp"

namespace kindling::cli {
namespace {

constexpr double kWidth = 1200, kHeight = 900;
constexpr double kLeft = 90, kRight = 960;  // plot area; the legend right of it
constexpr double kAmountsTop = 80, kAmountsBottom = 540;
constexpr double kCountsTop = 600, kCountsBottom = 840;
// Indexed by run: the first is solid, and the third pattern also serves every run after the third.
constexpr std::array<const char*, 3> kDashes = {"", "9 6", "2 4"};

// One line of the chart. The value comes back as a double for integer fields too, so amounts and
// counts go through the same plotting code.
struct Series {
  const char* name;
  const char* colour;
  std::function<double(const ProgressionSample&)> value;
};

const std::array<Series, 5> kAmounts = {{
    {"money", "#c8930c", [](const ProgressionSample& s) { return s.money; }},
    {"earning per stick", "#2e8b57", [](const ProgressionSample& s) { return s.earningPerStick; }},
    {"profit price", "#c0392b", [](const ProgressionSample& s) { return s.profitPrice; }},
    {"speed price", "#2471a3", [](const ProgressionSample& s) { return s.speedPrice; }},
    {"hire price", "#7d3c98", [](const ProgressionSample& s) { return s.hirePrice; }},
}};
const std::array<Series, 3> kCounts = {{
    {"workers", "#e67e22", [](const ProgressionSample& s) { return s.workers; }},
    {"player level", "#16a085", [](const ProgressionSample& s) { return s.level; }},
    {"pictures", "#34495e", [](const ProgressionSample& s) { return s.pictures; }},
}};

// A round step giving at most `most` ticks over `span`.
double NiceStep(double span, int most) {
  // Rounds the raw step up to 1, 2, 5 or 10 times a power of ten: a span of 12 with most 5 gives
  // raw 2.4, power 1 and step 5. The span is held to at least 1 so the logarithm stays finite.
  const double raw = std::max(span, 1.0) / most;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double f : {1.0, 2.0, 5.0, 10.0}) {
    if (f * power >= raw) return f * power;
  }
  return 10 * power;
}

std::string AmountLabel(double amount) {
  std::array<char, Money::kMaxTextLength> text{};
  return std::string(WriteMoney(Money(amount), MoneyNotation::Suffixes, text));
}

}  // namespace

// One pass over the samples finds the ranges, the scales are fixed from them, and only then is
// anything plotted. SVG paints in document order, so the grid goes in before the lines that must
// lie over it.
std::string ProgressionSvg(const std::vector<ProgressionRun>& runs, const std::string& title) {
  SvgWriter svg(kWidth, kHeight);
  svg.Rect(0, 0, kWidth, kHeight, "#ffffff");
  svg.Text(kLeft, 40, title, 22, "start", "#222222", true);

  // These starting values keep the scales valid without samples: lastMinute and most are divisors'
  // sources and must not be 0, and an infinite low marks that no positive amount was seen.
  int lastMinute = 1;
  double low = INFINITY, high = 0, most = 1;
  for (const ProgressionRun& run : runs) {
    for (const ProgressionSample& s : run.samples) {
      lastMinute = std::max(lastMinute, s.minute);
      for (const Series& series : kAmounts) {
        const double v = series.value(s);
        // A logarithm has no place for zero or negative amounts, so they don't widen the range.
        // The comma operator puts both updates under the one condition.
        if (v > 0 && std::isfinite(v)) low = std::min(low, v), high = std::max(high, v);
      }
      for (const Series& series : kCounts) most = std::max(most, series.value(s));
    }
  }
  // Whole decades round what was seen; a flat or empty run still gets one.
  const double lowDecade = std::isfinite(low) ? std::floor(std::log10(low)) : 0;
  // Amounts from 20 to 1500 give decades 1 to 4. A flat 100 gives 2 for both ends, so the top is
  // raised to 3 and amountY never divides by zero.
  const double highDecade = std::max(lowDecade + 1, high > 0 ? std::ceil(std::log10(high)) : 1);
  const auto x = [&](double minute) { return kLeft + (kRight - kLeft) * minute / lastMinute; };
  // Amounts below the lowest decade, zero included, are drawn on the bottom edge. With decades 1
  // to 4, an amount of 100 lies a third of the way up: 540 - 460 / 3, about 386.7. The subtraction
  // is there because y grows downwards in SVG.
  const auto amountY = [&](double v) {
    const double decade = std::log10(std::max(v, std::pow(10.0, lowDecade)));
    return kAmountsBottom - (kAmountsBottom - kAmountsTop) * (decade - lowDecade) / (highDecade - lowDecade);
  };
  const double countStep = NiceStep(most, 5);
  // The top is a whole number of steps, so the highest grid line falls on the frame: a largest
  // count of 12 with step 5 gives 15.
  const double countTop = std::ceil(most / countStep) * countStep;
  const auto countY = [&](double v) { return kCountsBottom - (kCountsBottom - kCountsTop) * v / countTop; };

  // Grids and axes.
  const double decadeStep = std::ceil((highDecade - lowDecade) / 12);
  // The step keeps the grid to at most 13 lines: 3 decades get one line each, 30 decades one in
  // three. The small slack keeps rounding from dropping the last line.
  for (double d = lowDecade; d <= highDecade + 1e-9; d += decadeStep) {
    const double y = amountY(std::pow(10.0, d));
    svg.Line(kLeft, y, kRight, y, "#e5e5e5");
    svg.Text(kLeft - 8, y + 5, AmountLabel(std::pow(10.0, d)), 13, "end", "#555555");
  }
  for (double c = 0; c <= countTop + 1e-9; c += countStep) {
    const double y = countY(c);
    svg.Line(kLeft, y, kRight, y, "#e5e5e5");
    svg.Text(kLeft - 8, y + 5, std::to_string(static_cast<long long>(c)), 13, "end", "#555555");
  }
  // Unlike the counts, the time axis ends at the last minute itself, not at a whole step: 47
  // minutes have step 5, a last tick at 45 and the frame's edge at 47.
  const double minuteStep = NiceStep(lastMinute, 10);
  for (double m = 0; m <= lastMinute + 1e-9; m += minuteStep) {
    svg.Line(x(m), kAmountsBottom, x(m), kAmountsBottom + 5, "#555555");
    svg.Line(x(m), kCountsBottom, x(m), kCountsBottom + 5, "#555555");
    svg.Text(x(m), kCountsBottom + 22, std::to_string(static_cast<long long>(m)), 13, "middle", "#555555");
  }
  // Drawn after the grid so the frame covers the ends of its lines; the fill is none so the grid
  // stays visible. The comparison is exact because top is a copy of one of the two constants.
  for (double top : {kAmountsTop, kCountsTop}) {
    const double bottom = top == kAmountsTop ? kAmountsBottom : kCountsBottom;
    svg.Rect(kLeft, top, kRight - kLeft, bottom - top, "none", "#999999");
  }
  svg.Text((kLeft + kRight) / 2, kCountsBottom + 48, "game minutes", 14, "middle", "#333333");
  svg.Text(kLeft, kAmountsTop - 10, "amounts (log scale)", 14, "start", "#333333");
  svg.Text(kLeft, kCountsTop - 10, "counts", 14, "start", "#333333");

  // The lines: a style a run, a colour a series.
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const char* dash = kDashes[std::min(r, kDashes.size() - 1)];
    for (const Series& series : kAmounts) {
      std::vector<std::pair<double, double>> points;
      for (const ProgressionSample& s : runs[r].samples) points.emplace_back(x(s.minute), amountY(series.value(s)));
      svg.Polyline(points, series.colour, 2.5, dash);
    }
    for (const Series& series : kCounts) {
      std::vector<std::pair<double, double>> points;
      for (const ProgressionSample& s : runs[r].samples) points.emplace_back(x(s.minute), countY(series.value(s)));
      svg.Polyline(points, series.colour, 2.5, dash);
      // The last value at the line's end, so a small count reads beside a large one.
      if (!runs[r].samples.empty()) {
        const double last = series.value(runs[r].samples.back());
        // There is one point per sample, so the check above also covers points.back(). A run that
        // reaches the last minute gets its label at x 966, in the gap before the legend at 985.
        svg.Text(points.back().first + 6, points.back().second + 4, std::to_string(static_cast<long long>(last)), 12,
                 "start", series.colour);
      }
    }
  }

  // The legend: the series, then the runs.
  double y = kAmountsTop + 10;
  // Each call moves y down one row, so the order of the calls is the order of the legend.
  auto entry = [&](const char* colour, const char* dash, const std::string& text) {
    svg.Line(kRight + 25, y, kRight + 65, y, colour, 3, dash);
    svg.Text(kRight + 75, y + 5, text, 14);
    y += 26;
  };
  for (const Series& series : kAmounts) entry(series.colour, "", series.name);
  for (const Series& series : kCounts) entry(series.colour, "", series.name);
  y += 20;
  // Runs are shown in one neutral colour with their dash, and the series above in their colour
  // with a solid line, because colour tells the series and dash tells the run.
  for (std::size_t r = 0; r < runs.size(); ++r) entry("#333333", kDashes[std::min(r, kDashes.size() - 1)], runs[r].name);
  return svg.Finish();
}

}  // namespace kindling::cli
