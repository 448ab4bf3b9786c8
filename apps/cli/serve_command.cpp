#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "commands.hpp"
#include "platform/net/bounded_http_server.hpp"
#include "platform/net/collector_server.hpp"
#include "platform/net/static_site.hpp"
#include "server/cloud_saves.hpp"
#include "server/open_cloud_save_store.hpp"

namespace kindling::cli {
namespace {

constexpr const char* kHelp =
    "usage: kindling-cli serve --data DIR [--site DIR] [--events ADDRESS] [--saves ADDRESS] [--port P]\n"
    "                          [--host ADDRESS] [--proxy ADDRESS]...\n"
    "\n"
    "The game's own server: one port for the page and the services it talks to.\n"
    "  --data DIR     the designer's folder: ab.json and remote.json as they are,\n"
    "                 events.sqlite for the analytics batches and saves.sqlite for the\n"
    "                 cloud saves (both made when absent)\n"
    "  --site DIR     also serve the built web game from DIR (build-web/site): the page\n"
    "                 then finds its services on this same address\n"
    "  --events ADDRESS  where the analytics batches go instead of DIR/events.sqlite:\n"
    "                 sqlite:PATH, or clickhouse://HOST:PORT/DATABASE.TABLE (its HTTP port;\n"
    "                 the table is made when missing; read it with FINAL, so an event sent\n"
    "                 twice counts once). A batch is acknowledged only once stored: while\n"
    "                 the store is out of reach the game is told 503 and sends it again\n"
    "  --saves ADDRESS   where the cloud saves go instead of DIR/saves.sqlite: sqlite:PATH, or\n"
    "                 postgresql://USER:PASSWORD@HOST:PORT/DATABASE (tables made when missing;\n"
    "                 any number of servers may share it; 503 while it is out of reach)\n"
    "  --port P       the port (default 8080; 0 takes any free one)\n"
    "  --host ADDRESS the address to listen on (default 127.0.0.1; 0.0.0.0 or :: for all)\n"
    "  --proxy ADDRESS a reverse proxy in front (as its connections arrive, e.g. 127.0.0.1):\n"
    "                 not held to the 64 connections one address may have open (of 512)\n"
    "\n"
    "  GET  /ab.json, /remote.json      from --data, 404 when absent\n"
    "  POST /events                     analytics batches (JSON lines), 1 MB at most\n"
    "  POST /cloud/accounts             a new anonymous cloud-save account and its secret\n"
    "  GET, PUT /cloud/save             the account's save (256 KB at most; the last 5 kept)\n"
    "  POST /cloud/link, /cloud/join    a one-use link code (10 minutes) and joining by it\n"
    "  GET  /kindling-services.json     tells a page from this server to use it\n"
    "  GET  /anything-else              the file from --site (404 without it)\n"
    "\n"
    "Cloud-save rate limits (429 with Retry-After past them; each server counts its own):\n"
    "  60 calls a minute per account; new accounts 5 a minute per address and 60 in all;\n"
    "  joins 5 a minute per address and 30 in all. Behind a reverse proxy on this machine\n"
    "  (a peer on loopback) the address is the last one in X-Forwarded-For.\n"
    "\n"
    "The first line printed is the address served. SIGINT or SIGTERM stops it.\n"
    "Put TLS in front with a reverse proxy; docs/deploy.md tells how to run it for players.\n";

struct ServeOptions {
  std::string host = "127.0.0.1";
  int port = 8080;
  std::filesystem::path dataDir;
  std::optional<std::filesystem::path> siteDir;
  std::string eventsAddress;
  std::string savesAddress;
  ConnectionLimits limits;
};

ServeOptions ParseServeOptions(std::span<char*> args) {
  ServeOptions options;
  bool haveData = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string word = args[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw std::runtime_error(word + " needs a value");
      return args[++i];
    };
    if (word == "--port") {
      const std::string text = value();
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), options.port);
      if (ec != std::errc() || end != text.data() + text.size() || options.port < 0 || options.port > 65535) {
        throw std::runtime_error("--port needs a port number from 0 (any free one) to 65535, not " + text);
      }
    } else if (word == "--data") {
      options.dataDir = value();
      haveData = true;
    } else if (word == "--site") {
      options.siteDir = value();
    } else if (word == "--events") {
      options.eventsAddress = value();
    } else if (word == "--saves") {
      options.savesAddress = value();
    } else if (word == "--host") {
      options.host = value();
    } else if (word == "--proxy") {
      options.limits.uncappedAddresses.push_back(value());
    } else {
      throw std::runtime_error("unknown option " + word + " (see serve --help)");
    }
  }
  if (!haveData) throw std::runtime_error("serve needs --data DIR (see serve --help)");
  return options;
}

// The parts of the server, each answering the paths it owns.
struct ServedParts {
  Collector collector;
  CloudSaves cloud;
  std::optional<StaticSite> site;
};

// A page that finds this on its own origin uses that origin for its services.
HttpAnswer ServicesHere() { return {200, "application/json", "{\"sameOrigin\":true}\n", {{"Cache-Control", "no-cache"}}}; }

// The one place that picks the part for a request, by its path.
HttpAnswer Dispatch(ServedParts& parts, const HttpRequest& req) {
  const std::string_view target = req.target;
  const std::string_view path = target.substr(0, target.find('?'));
  if (req.method == "OPTIONS") return {204, "", ""};
  if (Collector::Serves(path)) return parts.collector.Handle(req);
  if (CloudSaves::Serves(path)) return parts.cloud.Handle(req);
  if (path == "/kindling-services.json") return ServicesHere();
  if (parts.site) return parts.site->Handle(req);
  return {404, "application/json", "{\"error\": \"no such address\"}"};
}

}  // namespace

int RunServeCommand(std::span<char*> args) {
  for (const char* arg : args) {
    if (std::string_view(arg) == "--help" || std::string_view(arg) == "-h") {
      std::cout << kHelp;
      return 0;
    }
  }
  try {
    const ServeOptions options = ParseServeOptions(args);
    // Interrupts are taken by this thread alone, so stopping never runs inside a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    ServedParts parts{Collector(options.dataDir, options.eventsAddress), CloudSaves(OpenCloudSaveStore(options.savesAddress, options.dataDir)),
                      {}};
    if (options.siteDir) parts.site.emplace(*options.siteDir);
    ConnectionLimits limits = options.limits;
    limits.bodyLimitsByPrefix = {{"/cloud/", CloudSaves::kMaxBodyBytes}};
    BoundedHttpServer server({options.host, options.port, limits, Collector::CrossOriginHeaders()},
                             [&parts](const HttpRequest& req) { return Dispatch(parts, req); });
    std::thread serving([&server] { server.Run(); });
    // The first line tells a script (or a test that asked for port 0) where to connect.
    std::cout << "serving " << server.BaseUrl() << " from " << options.dataDir.string() << " (events in "
              << parts.collector.EventsPlace() << ", saves in " << CloudSavePlace(options.savesAddress, options.dataDir) << ")";
    if (options.siteDir) std::cout << " and the site in " << options.siteDir->string();
    std::cout << std::endl;
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
    serving.join();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "serve: " << e.what() << '\n';
    return 2;
  }
}

}  // namespace kindling::cli
