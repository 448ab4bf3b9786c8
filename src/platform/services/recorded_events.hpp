#pragma once
#include "platform/audio/recent_log.hpp"
#include "platform/services/analytics_sink.hpp"

namespace kindling {

// The last events, kept for the automation state and tests; a run of any length holds a fixed
// amount of them.
class RecordedEvents : public AnalyticsSink {
 public:
  static constexpr std::size_t kKept = 40;
  void Send(const AnalyticsRecord& record) override { _events.Add(record); }
  const RecentLog<AnalyticsRecord, kKept>& Events() const { return _events; }

 private:
  RecentLog<AnalyticsRecord, kKept> _events;
};

}  // namespace kindling
