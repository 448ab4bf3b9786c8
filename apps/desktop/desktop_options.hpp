#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kindling::desktop {

struct DesktopOptions {
  std::string startScene;   // empty: the game's start scene
  std::string storePath;    // empty: the user data folder
  std::string screenshot;   // write the first playable frame here, then quit
  std::string playableScene;  // the scene whose first frame counts as playable; empty: "GamePlay" when the game has it
  double timeoutSeconds = 60;  // give up waiting for that scene
  std::vector<std::string> printLines;  // protocol lines answered on stdout with the screenshot
  std::vector<std::string> doLines;     // protocol lines run on the playable frame; the shot follows a second later
  int width = 450, height = 800;
  int fps = 60;
  std::optional<std::string> services;  // base address of the game's services for this run
};

// Throws std::runtime_error with a message for a bad argument.
DesktopOptions ParseDesktopOptions(std::span<char*> args);
const char* DesktopUsage();

}  // namespace kindling::desktop
