#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/services/analytics_sink.hpp"
#include "platform/services/line_store.hpp"

namespace kindling {

// Posts events to the collector in batches of JSON lines (POST, application/x-ndjson) through
// HttpClient::Current. What has not been stored yet waits in `pending` (a line store, so it
// survives a restart where the platform keeps files) and goes again later, at most kMaxPending
// of it: beyond that the oldest events are dropped and counted. A batch the collector refuses
// as malformed (400) is dropped, since sending it again cannot help. Nothing leaves the device
// before the player allowed it: until then events wait, and once refused none are kept. Each
// event gets an id of its own as it is kept (unique by a random tag for the run), so a batch sent
// again after a lost answer (503, a timeout) is the same events and the collector counts them once.
class CollectorSink : public AnalyticsSink {
 public:
  enum class Sharing { Undecided, Allowed, Refused };

  static constexpr std::size_t kBatch = 50;
  static constexpr std::size_t kMaxPending = 1000;
  // Real seconds between batches, and the longest wait after failures (it doubles up to it).
  static constexpr double kPostEverySeconds = 10.0;
  static constexpr double kMaxRetrySeconds = 300.0;
  static constexpr const char* kPendingName = "events-pending.jsonl";

  // An empty address is offline: the sink is not ready and takes nothing.
  CollectorSink(std::string eventsUrl, std::unique_ptr<LineStore> pending, int timeoutMs = 5000);
  ~CollectorSink() override;

  bool Ready() const override { return !_url.empty(); }
  // Who sends, without saying who the person is: a random id of this installation and one of
  // this run of the game, on every event from now on.
  void SetSender(std::string_view installId, std::string_view sessionId);
  void Send(const AnalyticsRecordView& record) override;
  // Once a frame with the real time: posts the next batch when one is due.
  void Tick(double realSeconds);
  // The next Tick posts whatever waits, without waiting for the batch timer.
  void PostSoon() { _nextPost = 0; }
  // The player's answer; Refused forgets what waits (an answer on its way changes nothing).
  void SetSharing(Sharing sharing);
  bool MaySend() const { return _sharing == Sharing::Allowed; }

  const std::string& Address() const { return _url; }
  bool InFlight() const { return _inFlight > 0; }
  std::size_t Pending() const { return _queue.size(); }
  std::uint64_t Stored() const { return _stored; }
  std::uint64_t Dropped() const { return _dropped; }
  // The last answer's status: -1 before the first post, 0 for none.
  int LastStatus() const { return _lastStatus; }
  void Describe(nlohmann::json& out) const;

 private:
  void Post(double realSeconds);
  void Answered(int status, std::size_t count, std::uint64_t endSequence, double realSeconds);
  void DropThrough(std::uint64_t endSequence);

  std::string _url;
  int _timeoutMs;
  std::unique_ptr<LineStore> _pending;
  std::deque<std::string> _queue;
  std::uint64_t _frontSequence = 0;  // the sequence number of _queue.front()
  std::size_t _inFlight = 0;         // events of the batch on its way, 0 when none
  double _nextPost = 0;
  double _retrySeconds = kPostEverySeconds;
  std::uint64_t _stored = 0;
  std::uint64_t _dropped = 0;
  int _lastStatus = -1;  // -1: nothing posted yet
  Sharing _sharing = Sharing::Undecided;
  bool _warned = false;
  // Answers may come after the sink is gone (a test, the end of the app); they then do nothing.
  std::shared_ptr<CollectorSink*> _self;
  std::uint64_t _idTag = std::mt19937_64{std::random_device{}()}();
  std::uint64_t _idCount = 0;
  std::string _sender;  // ,"install":"...","session":"..." or empty
};

}  // namespace kindling
