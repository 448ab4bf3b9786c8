/*
 * Checks how web addresses are split into scheme, host, port and request target, and which are
 * refused.
 */
#include "platform/net/http_url.hpp"

#include <gtest/gtest.h>

namespace kindling {
namespace {

TEST(HttpUrlTest, SplitsHttpAndHttpsAddresses) {
  struct Case {
    const char* url;
    bool secure;
    const char* host;
    int port;
    const char* target;
  };
  // A missing port becomes 80 or 443 by scheme, a missing path becomes "/", and the fragment is
  // dropped. An IPv6 host keeps its brackets.
  for (const Case& c : {Case{"http://127.0.0.1:8080/ab.json", false, "127.0.0.1", 8080, "/ab.json"},
                        Case{"https://example.test", true, "example.test", 443, "/"},
                        Case{"http://h/p?q=1#frag", false, "h", 80, "/p?q=1"},
                        Case{"http://h?q", false, "h", 80, "/?q"},
                        Case{"http://[::1]:9/x", false, "[::1]", 9, "/x"}}) {
    const auto url = ParseHttpUrl(c.url);
    ASSERT_TRUE(url) << c.url;
    EXPECT_EQ(url->secure, c.secure) << c.url;
    EXPECT_EQ(url->host, c.host) << c.url;
    EXPECT_EQ(url->port, c.port) << c.url;
    EXPECT_EQ(url->target, c.target) << c.url;
  }
}

TEST(HttpUrlTest, RefusesEverythingElse) {
  // Ports 0 and 65536 lie just outside the valid range, and the scheme must be in lower case.
  for (const char* url : {"", "ftp://h/x", "file:///etc/passwd", "HTTP://h/", "http://", "http://:80/", "http://user:pw@h/",
                          "http://h:0/", "http://h:65536/", "http://h:8o/", "http://h/a b", "http://h\r\nX: y/", "http://[::1/"}) {
    EXPECT_FALSE(ParseHttpUrl(url)) << url;
  }
}

}  // namespace
}  // namespace kindling
