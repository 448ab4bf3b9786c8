/*
 * Runs the collector server until an interrupt or termination signal arrives, then stops it and
 * returns 0. Options are parsed first, and a bad option or a failed start ends with a message and
 * 2.
 */
#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <iostream>
#include <stdexcept>
#include <string>

#include "commands.hpp"
#include "platform/net/collector_server.hpp"

namespace kindling::cli {
namespace {

CollectorOptions ParseServeOptions(std::span<char*> args) {
  CollectorOptions options;
  bool haveData = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string word = args[i];
    // Takes the next word and moves the loop's own index past it, so a value is never read as an
    // option.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw std::runtime_error(word + " needs a value");
      return args[++i];
    };
    if (word == "--port") {
      const std::string text = value();
      // The end check refuses text with a tail such as 80x, and the error code covers text without
      // a number or one too large for the field.
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), options.port);
      if (ec != std::errc() || end != text.data() + text.size() || options.port < 0 || options.port > 65535) {
        throw std::runtime_error("--port needs a port number from 0 (any free one) to 65535, not " + text);
      }
    } else if (word == "--data") {
      options.dataDir = value();
      haveData = true;
    } else if (word == "--host") {
      options.host = value();
    } else {
      throw std::runtime_error("serve: unknown option " + word);
    }
  }
  if (!haveData) throw std::runtime_error("serve needs --data DIR");
  return options;
}

}  // namespace

int RunServeCommand(std::span<char*> args) {
  try {
    const CollectorOptions options = ParseServeOptions(args);
    // Interrupts are taken by this thread alone, so stopping never runs inside a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before the server is built: new threads inherit the mask, so none of them can take
    // the signal in place of sigwait below.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    CollectorServer server(options);
    server.Start();
    // The first line tells a script (or a test that asked for port 0) where to connect.
    std::cout << "serving " << server.BaseUrl() << " from " << options.dataDir.string() << std::endl;
    int signal = 0;
    // Sleeps until one of the two blocked signals is pending and takes it off the queue, so its
    // default action of ending the process doesn't happen.
    sigwait(&stopSignals, &signal);
    server.Stop();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "serve: " << e.what() << '\n';
    return 2;
  }
}

}  // namespace kindling::cli
