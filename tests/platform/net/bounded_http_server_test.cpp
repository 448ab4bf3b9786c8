#include "platform/net/bounded_http_server.hpp"

#include <httplib.h>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kindling
