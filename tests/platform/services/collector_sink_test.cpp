#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../net/fake_http_client.hpp"
#include "platform/services/collector_sink.hpp"

namespace kindling {
namespace {

AnalyticsRecord Event(int i) { return {"2024-05-01T12:00:00.0000000+02:00", "e" + std::to_string(i), "placement", ""}; }

// The event names in a posted body, one a line.
std::vector<std::string> Names(const std::string& body) {
  std::vector<std::string> names;
  std::size_t start = 0;
  for (std::size_t end; (end = body.find('\n', start)) != std::string::npos; start = end + 1) {
    const auto record = ParseJsonLine(std::string_view(body).substr(start, end - start));
    names.push_back(record ? record->name : "?");
  }
  return names;
}

class CollectorSinkTest : public ::testing::Test {
 protected:
  std::unique_ptr<CollectorSink> Sink() {
    auto pending = std::make_unique<MemoryLineStore>(CollectorSink::kMaxPending);
    pendingLines = pending.get();
    auto sink = std::make_unique<CollectorSink>("http://127.0.0.1:9/events", std::move(pending));
    sink->SetSharing(CollectorSink::Sharing::Allowed);
    return sink;
  }
  // Answers the oldest request still waiting, as the next frame would deliver it.
  void Answer(int status) {
    for (std::size_t i = 0; i < http.requests.size(); ++i) {
      if (http.requests[i].answered) continue;
      http.Reply(i, HttpResponse{status, status == 200 ? "{\"stored\": 1}" : "", status == 0 ? "refused" : "", ""});
      http.Poll();
      return;
    }
    ADD_FAILURE() << "no request waits for an answer";
  }
  // The requests not answered yet.
  std::vector<const FakeHttpClient::Request*> Waiting() const {
    std::vector<const FakeHttpClient::Request*> out;
    for (const auto& r : http.requests) {
      if (!r.answered) out.push_back(&r);
    }
    return out;
  }
  FakeHttpClient http;
  MemoryLineStore* pendingLines = nullptr;
};

TEST_F(CollectorSinkTest, PostsBatchesOfJsonLinesAndForgetsThemOnceStored) {
  auto sink = Sink();
  for (int i = 0; i < 3; ++i) sink->Send(Event(i));
  sink->Tick(0.0);
  ASSERT_EQ(Waiting().size(), 1u);
  EXPECT_EQ(Waiting()[0]->url, "http://127.0.0.1:9/events");
  EXPECT_EQ(Waiting()[0]->contentType, "application/x-ndjson");
  EXPECT_EQ(Names(Waiting()[0]->body), (std::vector<std::string>{"e0", "e1", "e2"}));
  sink->Send(Event(3));  // while the batch is on its way
  sink->Tick(1.0);
  EXPECT_EQ(Waiting().size(), 1u) << "one batch at a time";
  Answer(200);
  EXPECT_EQ(sink->Stored(), 3u);
  EXPECT_EQ(pendingLines->Lines().size(), 1u);
  sink->Tick(1.0);
  ASSERT_EQ(Waiting().size(), 1u);
  EXPECT_EQ(Names(Waiting()[0]->body), (std::vector<std::string>{"e3"}));
}

TEST_F(CollectorSinkTest, WhatWasNotStoredIsKeptAndSentAgainLaterEvenAfterARestart) {
  auto sink = Sink();
  sink->SetSender("0123456789abcdef0123456789abcdef", "fedcba9876543210fedcba9876543210");
  for (std::size_t i = 0; i < CollectorSink::kBatch + 5; ++i) sink->Send(Event(static_cast<int>(i)));
  sink->Tick(0.0);
  ASSERT_EQ(Names(Waiting()[0]->body).size(), CollectorSink::kBatch);
  const std::string firstTry = Waiting()[0]->body;
  EXPECT_NE(firstTry.find(R"(","install":"0123456789abcdef0123456789abcdef","session":"fedcba9876543210fedcba9876543210","name":"e0")"),
            std::string::npos) << firstTry.substr(0, 160);
  Answer(0);  // no answer: refused, timed out
  sink->Tick(CollectorSink::kPostEverySeconds - 1);
  EXPECT_TRUE(Waiting().empty()) << "waits before trying again";
  sink->Tick(CollectorSink::kPostEverySeconds);
  ASSERT_EQ(Waiting().size(), 1u);
  // The same events with the same ids, so a collector that stored the first try counts them once.
  EXPECT_EQ(Waiting()[0]->body, firstTry);
  EXPECT_EQ(firstTry.rfind("{\"id\":\"", 0), 0u) << firstTry.substr(0, 80);

  // The app ends with the second try on its way; the next start sends them first.
  std::vector<std::string> kept = pendingLines->Lines();
  sink.reset();
  Answer(200);  // an answer for a sink that is gone does nothing
  auto pending = std::make_unique<MemoryLineStore>(CollectorSink::kMaxPending);
  pending->Replace(kept);
  CollectorSink next("http://127.0.0.1:9/events", std::move(pending));
  next.SetSharing(CollectorSink::Sharing::Allowed);
  EXPECT_EQ(next.Pending(), static_cast<std::size_t>(CollectorSink::kBatch + 5));
  next.Send(Event(99));
  next.Tick(0.0);
  ASSERT_EQ(Waiting().size(), 1u);
  EXPECT_EQ(Names(Waiting()[0]->body).front(), "e0");
}

TEST_F(CollectorSinkTest, ABatchRefusedAsMalformedIsDroppedAndTheQueueIsBounded) {
  auto sink = Sink();
  sink->Send(Event(0));
  sink->Tick(0.0);
  Answer(400);
  EXPECT_EQ(sink->Pending(), 0u);
  EXPECT_EQ(sink->Dropped(), 1u);

  for (std::size_t i = 0; i < CollectorSink::kMaxPending + 10; ++i) sink->Send(Event(static_cast<int>(i)));
  EXPECT_EQ(sink->Pending(), CollectorSink::kMaxPending);
  EXPECT_EQ(pendingLines->Lines().size(), CollectorSink::kMaxPending);
  EXPECT_EQ(sink->Dropped(), 11u);
  sink->Tick(100.0);
  EXPECT_EQ(Names(Waiting()[0]->body).front(), "e10") << "the oldest went first";
}

// Events dropped from the front while a batch is out must not make its answer drop newer ones.
TEST_F(CollectorSinkTest, AnAnswerRemovesOnlyTheEventsOfItsBatch) {
  auto sink = Sink();
  for (std::size_t i = 0; i < CollectorSink::kMaxPending; ++i) sink->Send(Event(static_cast<int>(i)));
  sink->Tick(0.0);
  for (int i = 0; i < 20; ++i) sink->Send(Event(5000 + i));  // pushes 20 of the batch out
  Answer(200);
  EXPECT_EQ(sink->Pending(), CollectorSink::kMaxPending - (CollectorSink::kBatch - 20));
}

TEST_F(CollectorSinkTest, WithoutAnAddressItIsOffline) {
  CollectorSink offline("", std::make_unique<MemoryLineStore>(10));
  EXPECT_FALSE(offline.Ready());
}

TEST_F(CollectorSinkTest, NothingIsPostedBeforeSharingIsAllowedAndNothingKeptOnceRefused) {
  auto pending = std::make_unique<MemoryLineStore>(CollectorSink::kMaxPending);
  MemoryLineStore* lines = pending.get();
  CollectorSink sink("http://127.0.0.1:9/events", std::move(pending));
  for (int i = 0; i < 3; ++i) sink.Send(Event(i));
  sink.Tick(100.0);
  EXPECT_TRUE(http.requests.empty());
  EXPECT_EQ(lines->Lines().size(), 3u);
  sink.SetSharing(CollectorSink::Sharing::Allowed);
  sink.Tick(100.0);
  ASSERT_EQ(Waiting().size(), 1u);
  // Refused with a batch on its way: what waited is gone, and its late answer changes nothing.
  sink.Send(Event(3));
  sink.SetSharing(CollectorSink::Sharing::Refused);
  EXPECT_EQ(sink.Pending(), 0u);
  EXPECT_TRUE(lines->Lines().empty());
  Answer(200);
  sink.Send(Event(4));
  sink.PostSoon();
  sink.Tick(200.0);
  EXPECT_EQ(sink.Pending(), 0u);
  EXPECT_TRUE(lines->Lines().empty());
  EXPECT_EQ(http.requests.size(), 1u);
}

}  // namespace
}  // namespace kindling
