/*
 * Pins down how text is split into lines and words, and that files keep their bytes, with failures
 * told by the result and an error text.
 */
#include "platform/text/text_file.hpp"

#include <gtest/gtest.h>

#include "../temp_dir.hpp"

namespace kindling {
namespace {

using Lines = std::vector<std::string>;

TEST(TextFile, SplitsLinesAsGetlineDoes) {
  // A final newline ends the last line and does not start an empty one; a carriage return stays in
  // its line.
  const std::pair<std::string, Lines> cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\nb\n", {"a\r", "b"}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(SplitLines(text), lines) << text;
}

TEST(TextFile, SplitsWordsAtAnyRunOfBlanks) {
  const std::pair<std::string, Lines> cases[] = {
      {"", {}},
      {" \t\r\n", {}},
      {"press  PLAY", {"press", "PLAY"}},
      {"\tset\vkey\f1 \r", {"set", "key", "1"}},
      {"w\xC3\xA9rd", {"w\xC3\xA9rd"}},
  };
  for (const auto& [line, words] : cases) EXPECT_EQ(SplitWords(line), words) << line;
}

TEST(TextFile, WritesAndReadsBytesWhole) {
  testing::TempDir dir;
  const std::string path = dir.File("t.bin");
  std::string text(20000, 'x');
  // A NUL inside and a newline at the end would be lost by code that stops at NUL or reads by
  // lines.
  text[5] = '\0';
  text[19999] = '\n';
  std::string error;
  ASSERT_TRUE(WriteTextFile(path, text, error)) << error;
  EXPECT_EQ(ReadTextFile(path, error), text);
  EXPECT_FALSE(ReadTextFile(dir.File("missing"), error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  // Writing does not create missing folders.
  EXPECT_FALSE(WriteTextFile(dir.File("no/such/folder"), text, error));
}

}  // namespace
}  // namespace kindling
