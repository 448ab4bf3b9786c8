/*
 * Queues analytics events as JSON lines and delivers them over HTTP, one batch at a time. Send
 * puts each event in both the memory queue and the pending store; Tick decides when Post may run,
 * and Answered settles the batch and sets the next post time. Events are numbered by position,
 * _frontSequence being the number of the queue's front, so an answer finds its own events even
 * after the front has moved.
 */
#include "platform/services/collector_sink.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log/log.hpp"
#include "platform/net/http_client.hpp"

namespace kindling {
namespace {

constexpr const char* kContentType = "application/x-ndjson";
// The collector answers with a line such as {"stored": 50}.
constexpr std::size_t kMaxAnswerBytes = 4096;

}  // namespace

CollectorSink::CollectorSink(std::string eventsUrl, std::unique_ptr<LineStore> pending, int timeoutMs)
    : _url(std::move(eventsUrl)), _timeoutMs(timeoutMs), _pending(std::move(pending)), _self(std::make_shared<CollectorSink*>(this)) {
  // What an earlier run could not deliver goes first.
  for (std::string& line : _pending->Lines()) {
    if (ParseJsonLine(line)) {
      _queue.push_back(std::move(line));
    } else {
      Log::Warning("analytics: a kept event that does not read was dropped");
    }
  }
  while (_queue.size() > kMaxPending) {
    _queue.pop_front();
    ++_frontSequence;
  }
}

CollectorSink::~CollectorSink() { *_self = nullptr; }

void CollectorSink::Send(const AnalyticsRecordView& record) {
  if (_sharing == Sharing::Refused) return;
  std::string line = ToJsonLine(record);
  // {"id":"<32 hex digits>", then the record's own members (the keys stay in sorted order). The
  // id is the second it was made, this run's random tag and a count, so a store's index of ids
  // grows at a few places rather than everywhere.
  char id[48];
  // The text is 41 characters (7, then 8 + 16 + 8 digits, then 2), so it fits with its terminator.
  // The masks matter because %08llx sets only a minimum width.
  std::snprintf(id, sizeof id, "{\"id\":\"%08llx%016llx%08llx\",", static_cast<unsigned long long>(std::time(nullptr)) & 0xffffffffULL,
                static_cast<unsigned long long>(_idTag), static_cast<unsigned long long>(++_idCount) & 0xffffffffULL);
  line.replace(0, 1, id);
  // Goes in just before the comma that ends `id`, at index 40; the line stays well formed because
  // _sender is empty or begins with a comma of its own.
  line.insert(std::strlen(id) - 1, _sender);
  _pending->Append(line);
  _queue.push_back(std::move(line));
  if (_queue.size() > kMaxPending) {
    _queue.pop_front();
    ++_frontSequence;
    if (_dropped++ == 0) Log::Warning("analytics: the collector is out of reach; the oldest kept events are dropped");
  }
}

void CollectorSink::SetSender(std::string_view installId, std::string_view sessionId) {
  _sender = ",\"install\":\"" + std::string(installId) + "\",\"session\":\"" + std::string(sessionId) + "\"";
}

void CollectorSink::SetSharing(Sharing sharing) {
  if (sharing == _sharing) return;
  _sharing = sharing;
  if (sharing != Sharing::Refused) return;
  // Numbers are never reused: with front 100 and 30 events waiting the front becomes 130, so a
  // late answer for a batch ending at 130 removes nothing queued since.
  _frontSequence += _queue.size();
  _queue.clear();
  _pending->Replace({});
}

void CollectorSink::Tick(double realSeconds) {
  if (_sharing != Sharing::Allowed || _inFlight > 0 || _queue.empty() || _url.empty() || realSeconds < _nextPost) return;
  Post(realSeconds);
}

void CollectorSink::Post(double realSeconds) {
  HttpClient* client = HttpClient::Current;
  if (!client) {
    // Having no client counts as a failed post: the events stay queued and the retry wait grows.
    Answered(0, 0, 0, realSeconds);
    return;
  }
  const std::size_t count = std::min(kBatch, _queue.size());
  std::string body;
  for (std::size_t i = 0; i < count; ++i) {
    body += _queue[i];
    body += '\n';
  }
  // One past the batch's last event: front 100 and count 50 give 150. If Send drops 5 old events
  // meanwhile, the front is 105 and DropThrough removes just the remaining 45.
  const std::uint64_t end = _frontSequence + count;
  _inFlight = count;
  std::weak_ptr<CollectorSink*> self = _self;
  HttpLimits limits;
  limits.timeoutMs = _timeoutMs;
  limits.maxBodyBytes = kMaxAnswerBytes;
  client->Post(
      _url, kContentType, std::move(body),
      [self, count, end, realSeconds](const HttpResponse& response) {
        const std::shared_ptr<CollectorSink*> alive = self.lock();
        if (!alive || !*alive) return;
        CollectorSink& sink = **alive;
        if (response.status != 200 && response.status != 400 && !sink._warned) {
          Log::Warning("analytics: the collector did not store a batch (" +
                       (response.status == 0 ? response.error : "status " + std::to_string(response.status)) +
                       "); kept for later");
        }
        sink.Answered(response.status, count, end, realSeconds);
      },
      limits);
}

void CollectorSink::Answered(int status, std::size_t count, std::uint64_t endSequence, double realSeconds) {
  _inFlight = 0;
  _lastStatus = status;
  if (status == 200) {
    _stored += count;
    _warned = false;
    _retrySeconds = kPostEverySeconds;
    DropThrough(endSequence);
  } else if (status == 400) {
    Log::Error("analytics: the collector refused a batch of " + std::to_string(count) + " events as malformed");
    _dropped += count;
    DropThrough(endSequence);
  } else {
    // Unreachable, busy or broken: wait longer each time, up to a few minutes.
    _warned = true;
    // Counted from when the batch was posted, not from its answer. Failures in a row wait 10, 20,
    // 40, 80, 160 and then 300 seconds, until a 200 resets the wait.
    _nextPost = realSeconds + _retrySeconds;
    _retrySeconds = std::min(_retrySeconds * 2.0, kMaxRetrySeconds);
    return;
  }
  // Events still queued may go at the next Tick, so a backlog drains batch after batch.
  _nextPost = _queue.empty() ? realSeconds + kPostEverySeconds : realSeconds;
}

void CollectorSink::DropThrough(std::uint64_t endSequence) {
  while (!_queue.empty() && _frontSequence < endSequence) {
    _queue.pop_front();
    ++_frontSequence;
  }
  _pending->Replace({_queue.begin(), _queue.end()});
}

void CollectorSink::Describe(nlohmann::json& out) const {
  out["address"] = _url;
  out["pending"] = _queue.size();
  out["inFlight"] = _inFlight;
  out["stored"] = _stored;
  out["dropped"] = _dropped;
  out["lastStatus"] = _lastStatus;
  out["sharing"] = _sharing == Sharing::Allowed ? "allowed" : _sharing == Sharing::Refused ? "refused" : "undecided";
}

}  // namespace kindling
