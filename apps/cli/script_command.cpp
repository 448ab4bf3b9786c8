#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "commands.hpp"
#include "headless_game.hpp"
#include "platform/app/automation.hpp"

namespace kindling::cli {

int RunScriptCommand(std::span<char*> args) {
  std::vector<std::string> rest;
  try {
    SaveOutcome saves;
    HeadlessOptions options = ParseHeadlessOptions(args, rest);
    options.saves = &saves;
    if (rest.size() > 1) throw std::runtime_error("script takes one script file (or - for standard input)");
    std::ifstream file;
    std::istream* in = &std::cin;
    if (!rest.empty() && rest[0] != "-") {
      file.open(rest[0]);
      if (!file) throw std::runtime_error("cannot read script " + rest[0]);
      in = &file;
    }
    bool hadError = false;
    {
      HeadlessGame game(options);
      Automation automation(game.GetApp(), &game.Wall());
      for (std::string line; std::getline(*in, line);) {
        std::string out = automation.Execute(line);
        if (!out.empty()) std::cout << out << '\n' << std::flush;
        if (automation.QuitRequested()) break;
      }
      hadError = automation.HadError();
    }
    const bool savesFailed = !options.storePath.empty() && !saves.Report();
    return hadError || savesFailed ? 1 : 0;
  } catch (const StoreBusy& e) {
    std::cerr << "script: " << e.what() << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "script: " << e.what() << '\n';
    return 2;
  }
}

}  // namespace kindling::cli
