#pragma once
#include <memory>
#include <string>

#include "platform/services/analytics_sink.hpp"
#include "platform/services/line_store.hpp"

namespace kindling {

// The local event log: one JSON line an event in a bounded line store (a file in the user
// data folder on the desktop, a ring in the browser's storage).
class JsonLinesLog : public AnalyticsSink {
 public:
  explicit JsonLinesLog(std::unique_ptr<LineStore> lines) : _lines(std::move(lines)) {}
  void Send(const AnalyticsRecordView& record) override {
    WriteJsonLine(record, _line);
    _lines->Append(_line);
  }
  const LineStore& Lines() const { return *_lines; }

 private:
  std::unique_ptr<LineStore> _lines;
  std::string _line;  // kept, so writing a line reuses its buffer
};

}  // namespace kindling
