#include "platform/net/bounded_http_server.hpp"

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace kindling {
namespace {

TEST(BoundedHttpServerTest, HandlersSeeTheRequestsHeadersAndPeerAndAddHeadersOfTheirOwn) {
  BoundedHttpServer server({}, [](const HttpRequest& request) {
    HttpAnswer answer{200, "text/plain", std::string(request.Header("x-asked-for")) + "|" + request.remoteAddress};
    answer.headers.emplace_back("Cache-Control", "no-cache");
    return answer;
  });
  std::thread serving([&] { server.Run(); });
  httplib::Client client("127.0.0.1", server.Port());
  const httplib::Result result = client.Get("/", {{"X-Asked-For", "gzip"}});
  server.Stop();
  serving.join();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->body, "gzip|127.0.0.1");
  EXPECT_EQ(result->get_header_value("Cache-Control"), "no-cache");
}

TEST(BoundedHttpServerTest, ATargetsLowerBodyLimitHoldsForChunkedAndAnnouncedBodies) {
  HttpServerOptions options;
  options.limits.maxBodyBytes = 64 * 1024;
  options.limits.bodyLimitsByPrefix = {{"/small/", 1024}};
  std::atomic<int> handled{0};
  BoundedHttpServer server(options, [&](const HttpRequest& request) {
    ++handled;
    return HttpAnswer{200, "text/plain", std::to_string(request.body.size())};
  });
  std::thread serving([&] { server.Run(); });
  const std::string body(4096, 'x');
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
  EXPECT_EQ(handled, 2);
}

}  // namespace
}  // namespace kindling
