#include <cstdio>
#include <cstring>
#include <span>

#include "commands.hpp"

namespace {
void PrintUsage() {
  std::fputs(
      "usage: kindling-cli <command> ...\n"
      "  script [--store FILE] [--seed N] [--now ISO-8601] [--services URL] [SCRIPT|-]\n"
      "  play --minutes M [--store FILE] [--seed N] [--services URL] [--bot greedy] [--report-saves]\n"
      "  balance --bot greedy --minutes M --out DIR [--compare STORE_OR_AB_FILE [--case LETTER]] [--seed N] [--services URL]\n"
      "  level build SOURCE... --out DIR | level check FILE... | level preview FILE --png OUT\n"
      "  serve --data DIR [--site DIR] [--events ADDRESS] [--port P] [--host ADDRESS]   (the page, A/B file, remote values, events; serve --help)\n"
      "  save export|backups --store FILE | save import --store FILE [CODE|-] | save restore N --store FILE\n"
      "  explore --seed N --minutes M [--store FILE]   (a random player, checked after every step)\n"
      "  cloud enable|link|join LINK|status|sync [--keep local|cloud] --store FILE --services URL\n"
      "  events report --events sqlite:PATH|clickhouse://HOST:PORT/DATABASE.TABLE --day YYYY-MM-DD\n",
      stderr);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage();
    return 2;
  }
  std::span<char*> rest(argv + 2, static_cast<std::size_t>(argc - 2));
  if (std::strcmp(argv[1], "script") == 0) return kindling::cli::RunScriptCommand(rest);
  if (std::strcmp(argv[1], "play") == 0) return kindling::cli::RunPlayCommand(rest);
  if (std::strcmp(argv[1], "level") == 0) return kindling::cli::RunLevelCommand(rest);
  if (std::strcmp(argv[1], "serve") == 0) return kindling::cli::RunServeCommand(rest);
  if (std::strcmp(argv[1], "balance") == 0) return kindling::cli::RunBalanceCommand(rest);
  if (std::strcmp(argv[1], "save") == 0) return kindling::cli::RunSaveCommand(rest);
  if (std::strcmp(argv[1], "explore") == 0) return kindling::cli::RunExploreCommand(rest);
  if (std::strcmp(argv[1], "cloud") == 0) return kindling::cli::RunCloudCommand(rest);
  if (std::strcmp(argv[1], "events") == 0) return kindling::cli::RunEventsCommand(rest);
  PrintUsage();
  return 2;
}
