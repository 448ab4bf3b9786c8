/*
 * Starts real servers on the loopback address and checks what clients get back: headers, body
 * limits, connection caps and HEAD answers. Run blocks, so each server runs on a thread of its own
 * until Stop is called, and the thread is joined after that. The httplib client serves for
 * ordinary requests; RawConnection is used where the test must choose its source address, hold a
 * connection open or see the exact bytes.
 */
#include "platform/net/bounded_http_server.hpp"

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "raw_connection.hpp"

namespace kindling {
namespace {

using testing::RawConnection;

TEST(BoundedHttpServerTest, HandlersSeeTheRequestsHeadersAndPeerAndAddHeadersOfTheirOwn) {
  BoundedHttpServer server({}, [](const HttpRequest& request) {
    // The client sends X-Asked-For and the handler asks in lower case, so the lookup may not
    // depend on the case of the name.
    HttpAnswer answer{200, "text/plain", std::string(request.Header("x-asked-for")) + "|" + request.remoteAddress};
    answer.headers.emplace_back("Cache-Control", "no-cache");
    return answer;
  });
  std::thread serving([&] { server.Run(); });
  httplib::Client client("127.0.0.1", server.Port());
  const httplib::Result result = client.Get("/", {{"X-Asked-For", "gzip"}});
  // Stop has to come before join, or join would wait forever. Both come before the ASSERT, because
  // returning early with a thread still joinable would end the whole program.
  server.Stop();
  serving.join();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->body, "gzip|127.0.0.1");
  EXPECT_EQ(result->get_header_value("Cache-Control"), "no-cache");
}

TEST(BoundedHttpServerTest, ATargetsLowerBodyLimitHoldsForChunkedAndAnnouncedBodies) {
  HttpServerOptions options;
  options.limits.maxBodyBytes = 64 * 1024;
  // The body of 4096 bytes lies between the two limits, so the same body is refused under /small/
  // and taken elsewhere.
  options.limits.bodyLimitsByPrefix = {{"/small/", 1024}};
  // Atomic because the handler does not run on the test's own thread.
  std::atomic<int> handled{0};
  BoundedHttpServer server(options, [&](const HttpRequest& request) {
    ++handled;
    return HttpAnswer{200, "text/plain", std::to_string(request.body.size())};
  });
  std::thread serving([&] { server.Run(); });
  const std::string body(4096, 'x');
  // A body from a provider without a length goes out chunked, so the server learns its size only
  // as it arrives. It is sent in eight pieces of 512 bytes.
  auto chunked = [&](const char* path) {
    httplib::Client client("127.0.0.1", server.Port());
    return client.Post(
        path,
        [&](std::size_t offset, httplib::DataSink& sink) {
          if (offset < body.size()) {
            sink.write(body.data() + offset, 512);
          } else {
            sink.done();
          }
          return true;
        },
        "text/plain");
  };
  // A body given as a string is sent with a Content-Length, so the server knows its size before
  // reading it.
  auto announced = [&](const char* path) { return httplib::Client("127.0.0.1", server.Port()).Post(path, body, "text/plain"); };
  const httplib::Result chunkedSmall = chunked("/small/save"), announcedSmall = announced("/small/save");
  const httplib::Result chunkedOther = chunked("/other"), announcedOther = announced("/other");
  server.Stop();
  serving.join();
  for (const httplib::Result* refused : {&chunkedSmall, &announcedSmall}) {
    ASSERT_TRUE(*refused);
    EXPECT_EQ((*refused)->status, 413);
  }
  for (const httplib::Result* taken : {&chunkedOther, &announcedOther}) {
    ASSERT_TRUE(*taken);
    EXPECT_EQ((*taken)->status, 200);
    EXPECT_EQ((*taken)->body, "4096");
  }
  // Only the two accepted requests got as far as the handler.
  EXPECT_EQ(handled, 2);
}

// A server that answers every request with the caller's address, capped at 3 connections an address.
class PerAddressCapTest : public ::testing::Test {
 protected:
  // Not done in SetUp, because each test picks its own list of uncapped addresses.
  void Start(std::vector<std::string> uncapped) {
    HttpServerOptions options;
    // Far more than a test here opens at once, so only the cap for each address can come into
    // play.
    options.limits.maxConnections = 40;
    options.limits.maxConnectionsPerAddress = 3;
    options.limits.uncappedAddresses = std::move(uncapped);
    server = std::make_unique<BoundedHttpServer>(options, [](const HttpRequest& req) {
      return HttpAnswer{200, "text/plain", req.remoteAddress};
    });
    thread = std::thread([this] { server->Run(); });
  }
  ~PerAddressCapTest() override {
    // Needs Start to have run, since `server` is null until then.
    server->Stop();
    thread.join();
  }
  // Whether a request from this address is answered, and with that address.
  bool AnsweredFrom(const char* from) {
    // Connects from the given loopback address, so that one machine can play several callers.
    RawConnection client(server->Port(), from);
    client.Send("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    const std::string answer = client.Receive();
    return answer.starts_with("HTTP/1.1 200") && answer.ends_with(from);
  }
  std::unique_ptr<BoundedHttpServer> server;
  std::thread thread;
};

TEST_F(PerAddressCapTest, OneAddressCannotTakeEveryPlace) {
  Start({});
  std::vector<std::unique_ptr<RawConnection>> held;
  // These send no request: an open connection is enough to take a place.
  for (int i = 0; i < 3; ++i) held.push_back(std::make_unique<RawConnection>(server->Port(), "127.0.0.2"));
  RawConnection over(server->Port(), "127.0.0.2");
  EXPECT_TRUE(over.EndedByServer(std::chrono::milliseconds(500)));
  // A caller from another address is still served while the first one holds all of its three
  // places.
  EXPECT_TRUE(AnsweredFrom("127.0.0.1"));
  // Its places come back as its connections end.
  held.clear();
  bool answered = false;
  // The server notices the closed connections a little later, so this tries up to 20 times with 50
  // ms in between, about a second in all.
  for (int attempt = 0; attempt < 20 && !answered; ++attempt) {
    answered = AnsweredFrom("127.0.0.2");
    if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(answered);
}

TEST_F(PerAddressCapTest, AProxyInFrontIsNotCapped) {
  Start({"127.0.0.2"});
  std::vector<std::unique_ptr<RawConnection>> held;
  // Five is over the cap of three, and the request below makes a sixth connection from the same
  // address.
  for (int i = 0; i < 5; ++i) held.push_back(std::make_unique<RawConnection>(server->Port(), "127.0.0.2"));
  EXPECT_TRUE(AnsweredFrom("127.0.0.2"));
}

TEST_F(PerAddressCapTest, AHeadAnswerHasTheHeadersOfTheGetAnswerAndNoBody) {
  Start({});
  RawConnection client(server->Port());
  // Both requests go out at once on one connection, so whatever follows the HEAD answer's headers
  // must already belong to the GET answer.
  client.Send("HEAD / HTTP/1.1\r\nHost: x\r\n\r\nGET / HTTP/1.1\r\nHost: x\r\n\r\n");
  std::string both;
  // An answer may arrive in pieces, so this reads until the GET body shows up behind a blank line,
  // or until nothing more comes.
  for (std::string part; both.find("\r\n\r\n127.0.0.1") == std::string::npos && !(part = client.Receive()).empty();) both += part;
  const std::string head = both.substr(0, both.find("\r\n\r\n") + 4);
  EXPECT_NE(head.find("Content-Length: 9\r\n"), std::string::npos) << head;
  EXPECT_NE(head.find("Content-Type: text/plain\r\n"), std::string::npos) << head;
  // The next bytes are the GET answer's, not a body.
  EXPECT_EQ(both.substr(head.size()).rfind("HTTP/1.1 200", 0), 0u) << both;
}

}  // namespace
}  // namespace kindling
