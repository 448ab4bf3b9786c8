#pragma once
#include "platform/services/analytics_record.hpp"

namespace kindling {

// Where analytics events go: the local log, the collector, the record the automation shows.
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  // While false the sink takes nothing: an event raised meanwhile never reaches it.
  virtual bool Ready() const { return true; }
  virtual void Send(const AnalyticsRecordView& record) = 0;
};

}  // namespace kindling
