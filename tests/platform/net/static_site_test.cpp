/*
 * Checks how StaticSite turns a request into an answer, calling Handle() directly with no socket
 * between. The fixture fills one folder to serve and another beside it that must stay unreachable,
 * with links leading to both. Nearly every file's text is its own, so the body of an answer tells
 * which file or packed form was picked. The tests then look at the type, caching, encoding and tag
 * that came with it.
 */
#include "platform/net/static_site.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "../temp_dir.hpp"

namespace kindling {
namespace {

// Gives an empty string when the header is absent, which the tests use to mean "not sent". The
// name is compared exactly, case included.
std::string HeaderOf(const HttpAnswer& answer, const std::string& name) {
  for (const auto& [key, value] : answer.headers) {
    if (key == name) return value;
  }
  return {};
}

class StaticSiteTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the site already exists when its files are
  // written and has to find them later. The .js has no .br form on purpose, and of the three links
  // only home.html stays inside the folder.
  StaticSiteTest() {
    Write("index.html", "<!doctype html>page");
    Write("service-worker.js", "worker");
    Write("kindling-web.0123abcd.wasm", "plain wasm");
    Write("kindling-web.0123abcd.wasm.gz", "gzip wasm");
    Write("kindling-web.0123abcd.wasm.br", "brotli wasm");
    Write("kindling-page.89abcdef.js", "plain js");
    Write("kindling-page.89abcdef.js.gz", "gzip js");
    Write("icons/icon-192.png", "png");
    Write(".hidden", "secret");
    std::ofstream(outside.File("secret.txt")) << "outside";
    std::filesystem::create_symlink(outside.File("secret.txt"), site.Path() / "leak.txt");
    std::filesystem::create_symlink(outside.Path(), site.Path() / "leakdir");
    std::filesystem::create_symlink(site.Path() / "index.html", site.Path() / "home.html");
  }
  void Write(const std::string& name, const std::string& text) {
    // Makes the folders in a name such as icons/icon-192.png first, since opening a file for
    // writing does not create them.
    std::filesystem::create_directories((site.Path() / name).parent_path());
    std::ofstream(site.File(name), std::ios::binary) << text;
  }
  HttpAnswer Get(const std::string& target, const std::string& acceptEncoding = "") const {
    HttpRequest req{"GET", target, "", ""};
    // An empty argument stands for a browser that sends no such header, not for one that sends it
    // empty.
    if (!acceptEncoding.empty()) req.headers.emplace_back("accept-encoding", acceptEncoding);
    return served.Handle(req);
  }

  // Has to come before the site served from it, because members are initialised in the order they
  // are declared.
  testing::TempDir site;
  testing::TempDir outside;
  StaticSite served{site.Path()};
};

TEST_F(StaticSiteTest, EachFileComesWithItsTypeAndHowLongItMayBeKept) {
  struct Case {
    const char* target;
    const char* type;
    const char* cache;
    const char* body;
  };
  // The name with hex digits in it may be kept for 31536000 seconds, which is 365 days, while
  // files with plain names have to be checked again at each use. What follows the question mark
  // plays no part in finding the file.
  const Case cases[] = {
      {"/", "text/html; charset=utf-8", "no-cache", "<!doctype html>page"},
      {"/index.html?scene=GamePlay", "text/html; charset=utf-8", "no-cache", "<!doctype html>page"},
      {"/service-worker.js", "text/javascript; charset=utf-8", "no-cache", "worker"},
      {"/kindling-web.0123abcd.wasm", "application/wasm", "public, max-age=31536000, immutable", "plain wasm"},
      {"/icons/icon-192.png", "image/png", "no-cache", "png"},
      // A link inside the folder is followed.
      {"/home.html", "text/html; charset=utf-8", "no-cache", "<!doctype html>page"},
  };
  for (const Case& c : cases) {
    const HttpAnswer answer = Get(c.target);
    EXPECT_EQ(answer.status, 200) << c.target;
    EXPECT_EQ(answer.contentType, c.type) << c.target;
    EXPECT_EQ(HeaderOf(answer, "Cache-Control"), c.cache) << c.target;
    EXPECT_EQ(answer.body, c.body) << c.target;
    EXPECT_EQ(HeaderOf(answer, "Content-Encoding"), "") << c.target;
  }
}

TEST_F(StaticSiteTest, ThePrecompressedFormIsChosenByWhatTheBrowserTakes) {
  struct Case {
    const char* target;
    const char* acceptEncoding;
    const char* encoding;
    const char* body;
  };
  // Brotli wins over gzip even when named last. Encoding names match in any case, and q=0 means
  // the browser refuses that one, so "GZIP;q=0.5, br;q=0" gets gzip. A file with no packed form
  // goes out plain.
  const Case cases[] = {
      {"/kindling-web.0123abcd.wasm", "gzip, deflate, br", "br", "brotli wasm"},
      {"/kindling-web.0123abcd.wasm", "gzip", "gzip", "gzip wasm"},
      {"/kindling-web.0123abcd.wasm", "GZIP;q=0.5, br;q=0", "gzip", "gzip wasm"},
      {"/kindling-web.0123abcd.wasm", "identity", "", "plain wasm"},
      {"/kindling-web.0123abcd.wasm", "", "", "plain wasm"},
      // No brotli form of this one: gzip it is.
      {"/kindling-page.89abcdef.js", "br, gzip", "gzip", "gzip js"},
      {"/index.html", "br, gzip", "", "<!doctype html>page"},
  };
  for (const Case& c : cases) {
    const HttpAnswer answer = Get(c.target, c.acceptEncoding);
    EXPECT_EQ(answer.status, 200) << c.acceptEncoding;
    EXPECT_EQ(HeaderOf(answer, "Content-Encoding"), c.encoding) << c.target << " " << c.acceptEncoding;
    EXPECT_EQ(answer.body, c.body) << c.target << " " << c.acceptEncoding;
    // The type is the file's, not the packing's, and caches keep the forms apart.
    EXPECT_NE(answer.contentType, "application/octet-stream") << c.target;
    // Needed on the plain answers too, or a cache could hand one form to a browser that asked for
    // another.
    EXPECT_EQ(HeaderOf(answer, "Vary"), "Accept-Encoding");
  }
}

TEST_F(StaticSiteTest, NothingOutsideTheFolderOrHiddenInItIsReachable) {
  // Covers climbing out with plain and with escaped dots, slashes and backslashes, hidden names,
  // links that lead outside, a folder, an empty path part, an escaped zero byte, a broken escape
  // and a target without its leading slash. An escaped slash is refused even where the path would
  // end inside the folder, as in /icons/..%2Findex.html.
  for (const char* target :
       {"/missing.js", "/../" , "/..", "/icons/../../secret.txt", "/%2e%2e/secret.txt", "/icons%2f..%2f..%2fsecret.txt",
        "/icons/..%2Findex.html", "/icons%5c..%5cindex.html", "/.hidden", "/%2ehidden", "/leak.txt", "/leakdir/secret.txt",
        "/icons", "/icons//icon-192.png", "/index.html%00.png", "/bad%zzescape", "relative.html"}) {
    const HttpAnswer answer = Get(target);
    EXPECT_EQ(answer.status, 404) << target;
    // The outer file's text is "outside" and the hidden one's is "secret". As "secret" is also in
    // some targets, the answer may not repeat the path either.
    EXPECT_EQ(answer.body.find("outside"), std::string::npos) << target;
    EXPECT_EQ(answer.body.find("secret"), std::string::npos) << target;
  }
}

TEST_F(StaticSiteTest, ARevisitOfAnUnchangedFileIsAnsweredWithoutIt) {
  const HttpAnswer first = Get("/index.html");
  const std::string tag = HeaderOf(first, "ETag");
  ASSERT_FALSE(tag.empty());
  HttpRequest again{"GET", "/index.html", "", ""};
  // The header may list several tags, so the file's own is put second to see that the whole list
  // is read.
  again.headers.emplace_back("if-none-match", "\"other\", " + tag);
  const HttpAnswer unchanged = served.Handle(again);
  EXPECT_EQ(unchanged.status, 304);
  EXPECT_TRUE(unchanged.body.empty());
  EXPECT_EQ(HeaderOf(unchanged, "Cache-Control"), "no-cache");
  // Each packed form has a tag of its own, so a cache never takes one for another.
  EXPECT_NE(HeaderOf(Get("/kindling-web.0123abcd.wasm", "br"), "ETag"), HeaderOf(Get("/kindling-web.0123abcd.wasm"), "ETag"));
  // A new build's file is sent whole.
  Write("index.html", "<!doctype html>a new page");
  // Moves the file's time on by 2 s, since a rewrite this soon after the first could otherwise
  // carry the same time. The request still has the old tag, which must no longer match.
  std::filesystem::last_write_time(site.Path() / "index.html", std::filesystem::last_write_time(site.Path() / "index.html") + std::chrono::seconds(2));
  const HttpAnswer changed = served.Handle(again);
  EXPECT_EQ(changed.status, 200);
  EXPECT_EQ(changed.body, "<!doctype html>a new page");
}

TEST_F(StaticSiteTest, OnlyReadsAreAnswered) {
  HttpRequest post{"POST", "/index.html", "text/plain", "x"};
  EXPECT_EQ(served.Handle(post).status, 405);
  // A missing folder is reported when the site is built, not later as a 404 for each file.
  EXPECT_THROW(StaticSite(site.Path() / "nowhere"), std::runtime_error);
}

}  // namespace
}  // namespace kindling
