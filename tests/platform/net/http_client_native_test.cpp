/*
 * Runs the native HTTP client against a small server inside the test process. Requests work in the
 * background, but their callbacks run inside Poll on the thread that calls it, so the tests poll
 * as a frame loop would. Each request that gets no usable answer must still call back, with status
 * 0, an empty body and an error text. Destroying the client drops whatever is unfinished.
 */
#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/http_activity.hpp"
#include "platform/net/http_client.hpp"

namespace kindling {
namespace {

// A server on 127.0.0.1 with one route per way an answer can go wrong.
class TestServer {
 public:
  // Routes are set up before the server thread starts. The constructor returns once the server is
  // running, so neither a request nor stop() can come too early.
  TestServer() {
    _server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    _server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no", "text/plain");
    });
    _server.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(4096, 'x'), "text/plain"); });
    _server.Get("/silent", [](const httplib::Request&, httplib::Response& res) {
      // Longer than the 200 ms limit one test sets, so that request times out, but short enough
      // not to hold up the suite.
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      res.set_content("late", "text/plain");
    });
    // Bytes keep coming, each well within the read timeout, but the whole takes too long.
    _server.Get("/drip", [](const httplib::Request&, httplib::Response& res) {
      // Each call waits 50 ms and sends one byte. Offsets 0 to 40 give 41 bytes, and with the
      // closing call the answer takes about 2.1 seconds, far beyond the 500 ms limit used on it.
      res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (offset > 40) {
          sink.done();
          return true;
        }
        return sink.write("x", 1);
      });
    });
    _server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      // Returns the content type along with the body, so one comparison covers both.
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    // Binding comes before the thread starts, so the port is known by the time Url is called.
    port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TestServer() {
    // Stopping makes the listening call return. Without it the join would wait forever, and
    // destroying an unjoined thread would end the program.
    _server.stop();
    _thread.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
  int port = 0;

 private:
  httplib::Server _server;
  std::thread _thread;
};

// Polls like a frame loop until every answer is in (the bound only stops a broken client from
// hanging the suite).
void PollUntil(HttpClient& client, const std::vector<HttpResponse>& answers, std::size_t count) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The callbacks fill the vector during Poll on this same thread, so its size can be read without
  // a lock.
  while (answers.size() < count && std::chrono::steady_clock::now() < giveUp) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST(HttpClientNativeTest, AnswersArriveOnlyThroughPollOnTheCallingThread) {
  TestServer server;
  auto client = OpenHttpClient();
  std::vector<HttpResponse> answers;
  std::vector<std::thread::id> threads;
  auto done = [&](const HttpResponse& r) {
    answers.push_back(r);
    threads.push_back(std::this_thread::get_id());
  };
  client->Get(server.Url("/ok"), done);
  client->Get(server.Url("/missing"), done);
  client->Post(server.Url("/echo"), "application/x-ndjson", "{\"a\":1}\n", done);
  // Gives the quick local answers time to arrive, so an empty list means they are being held back
  // and are not just late.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(answers.empty()) << "nothing is delivered before Poll";
  PollUntil(*client, answers, 3);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(HttpRequestsInFlight(), 0) << "a headless frame would wait for nothing";
  for (std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  // Requests may finish in any order, so the answers are sorted by body: "application...",
  // "hello", "no".
  std::sort(answers.begin(), answers.end(), [](const HttpResponse& a, const HttpResponse& b) { return a.body < b.body; });
  EXPECT_EQ(answers[0].status, 200);
  EXPECT_EQ(answers[0].body, "application/x-ndjson|{\"a\":1}\n");
  EXPECT_EQ(answers[1].body, "hello");
  EXPECT_EQ(answers[2].status, 404);
  EXPECT_EQ(answers[2].body, "no");
}

TEST(HttpClientNativeTest, NoAnswerHasStatusZeroAndSaysWhy) {
  TestServer server;
  // The server in the lambda is gone when its address is returned, so nothing listens there. The
  // outer server is already bound and thus cannot hold the same port.
  const std::string refused = [] {
    TestServer gone;
    return gone.Url("/ok");
  }();
  auto client = OpenHttpClient();
  struct Case {
    std::string url;
    HttpLimits limits;
  };
  // The limits are a time in milliseconds and a size in bytes: 4096 bytes break the limit of 1000,
  // while the two slow routes run out of time. The last two fail by refused connection and by
  // unsupported scheme.
  const std::vector<Case> cases = {
      {server.Url("/big"), {5000, 1000}},
      {server.Url("/silent"), {200, 1 << 20}},
      {server.Url("/drip"), {500, 1 << 20}},
      {refused, {}},
      {"ftp://127.0.0.1/ok", {}},
  };
  // Sized in advance so each callback can write to its own slot, whatever the order of arrival.
  // The second vector grows by one per answer and tells PollUntil when to stop.
  std::vector<HttpResponse> answers(cases.size());
  std::vector<HttpResponse> order;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    client->Get(cases[i].url, [&answers, &order, i](const HttpResponse& r) {
      answers[i] = r;
      order.push_back(r);
    }, cases[i].limits);
  }
  PollUntil(*client, order, cases.size());
  ASSERT_EQ(order.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(answers[i].status, 0) << cases[i].url;
    EXPECT_TRUE(answers[i].body.empty()) << cases[i].url;
    EXPECT_FALSE(answers[i].error.empty()) << cases[i].url;
  }
}

TEST(HttpClientNativeTest, DestroyingTheClientAbandonsWhatIsStillRunning) {
  TestServer server;
  bool called = false;
  {
    auto client = OpenHttpClient();
    // The client is destroyed at the end of this block, well before the 600 ms answer is due. The
    // callback refers to a local variable, so a late call could reach it after its lifetime.
    client->Get(server.Url("/silent"), [&](const HttpResponse&) { called = true; }, {5000, 1 << 20});
  }
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace kindling
