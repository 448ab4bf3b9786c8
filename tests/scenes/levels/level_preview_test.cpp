/*
 * Checks the level preview in two ways: by counting coloured pixels in an image rendered in
 * memory, and by running the command line tool as a separate process and looking at its exit
 * status, its output and the PNG it writes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "level_test_support.hpp"
#include "scenes/levels/level_geometry.hpp"
#include "scenes/levels/level_preview.hpp"

namespace kindling {
namespace {

namespace fs = std::filesystem;

TEST(LevelPreview, PiecesShowInTheirColoursWhereTheyLie) {
  LevelTemplate level = test::BuildFromText(test::kFrameSource);
  RasterImage image = RenderLevelPreview(level, 400);
  ASSERT_EQ(image.Width(), 400);
  // Find the blue tile by its colour: it sits inside the red frame, left of the queue line.
  int blue = 0, red = 0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      Rgb c = image.At(x, y);
      // The comparison is exact, so a pixel of any blended shade is not counted.
      blue += c == ColorTagPreviewRgb(ColorTag::SquareBlue);
      red += c == ColorTagPreviewRgb(ColorTag::Red);
    }
  }
  EXPECT_GT(blue, 100);
  EXPECT_GT(red, 100);
}

struct CliRun {
  int status = -1;
  std::string output;
};

// Runs the tool's level command through the shell, with its error output joined to the normal
// output so that messages from both can be searched.
CliRun RunCli(const std::string& args) {
  CliRun run;
  std::string command = std::string(KINDLING_CLI_PATH) + " level " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  // The status stays -1 when the command cannot be started, which matches none of the expected
  // exit codes.
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  int raw = pclose(pipe);
  // The raw value holds more than the exit code, which is valid only after a normal exit; a
  // process ended by a signal gives -1.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

TEST(LevelPreview, CommandLineDrawsChecksAndRefusesBadInput) {
  fs::path dir = fs::temp_directory_path() / ("kindling_level_cli_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string asset = std::string(KINDLING_ASSETS_DIR) + "/levels/level_33.json";

  CliRun preview = RunCli("preview " + asset + " --png " + (dir / "p.png").string() + " --size 128");
  EXPECT_EQ(preview.status, 0) << preview.output;
  std::ifstream png(dir / "p.png", std::ios::binary);
  char magic[8] = {};
  png.read(magic, 8);
  // The first eight bytes of a PNG file are its fixed signature.
  EXPECT_EQ(std::string(magic, 8), std::string("\x89PNG\r\n\x1a\n", 8));

  EXPECT_EQ(RunCli("check " + asset).status, 0);
  std::ofstream(dir / "level_2.json") << "{\"format\": 1}";
  CliRun bad = RunCli("check " + (dir / "level_2.json").string());
  // Status 1 stands for a file with bad content, while the wrong arguments at the end give 2.
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("level_2.json: number: missing"), std::string::npos) << bad.output;

  std::ofstream(dir / "broken.txt") << "number 2\nname X\nkind Candle\nline Red\n";
  CliRun build = RunCli("build " + (dir / "broken.txt").string() + " --out " + dir.string());
  EXPECT_EQ(build.status, 1);
  EXPECT_NE(build.output.find("broken.txt:4: block has no 'end'"), std::string::npos) << build.output;

  EXPECT_EQ(RunCli("").status, 2);
  EXPECT_EQ(RunCli("preview " + asset).status, 2);  // no --png
  EXPECT_EQ(RunCli("check --out x " + asset).status, 2);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kindling
