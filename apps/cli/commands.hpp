#pragma once
#include <span>
#include <string_view>

namespace kindling::cli {

// Each sub-command gets the words after its own name and returns the process exit status.
int RunScriptCommand(std::span<char*> args);
int RunPlayCommand(std::span<char*> args);
int RunLevelCommand(std::span<char*> args);
int RunServeCommand(std::span<char*> args);
int RunBalanceCommand(std::span<char*> args);
int RunSaveCommand(std::span<char*> args);
int RunExploreCommand(std::span<char*> args);
int RunCloudCommand(std::span<char*> args);
int RunEventsCommand(std::span<char*> args);

}  // namespace kindling::cli
