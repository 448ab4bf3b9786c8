#pragma once
#include "platform/audio/recent_log.hpp"
#include "platform/services/analytics_sink.hpp"

namespace kindling {

// The last events, kept for the automation state and tests; a run of any length holds a fixed
// amount of them.
class RecordedEvents : public AnalyticsSink {
 public:
  static constexpr std::size_t kKept = 40;
  // Written over the oldest slot's texts, which keep their buffers.
  void Send(const AnalyticsRecordView& record) override {
    AnalyticsRecord& slot = _events.Push();
    slot.time.assign(record.time);
    slot.name.assign(record.name);
    slot.parameter.assign(record.parameter);
    slot.value.assign(record.value);
  }
  const RecentLog<AnalyticsRecord, kKept>& Events() const { return _events; }

 private:
  RecentLog<AnalyticsRecord, kKept> _events;
};

}  // namespace kindling
