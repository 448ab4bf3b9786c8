/*
 * Spawns a program and leaves a detached thread to wait for its exit, so the caller gets its
 * result as soon as the spawn is done.
 */
#include "platform/services/detached_process.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/log/log.hpp"

extern char** environ;

namespace kindling {

bool StartDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  // The spawn call wants writable, null-terminated strings, so the pointers refer to this copy,
  // which must not change once they are taken.
  std::vector<std::string> args = argv;
  std::vector<char*> pointers;
  for (std::string& arg : args) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  pid_t child = 0;
  const int error = posix_spawnp(&child, args[0].c_str(), nullptr, nullptr, pointers.data(), environ);
  // posix_spawnp returns the error number itself rather than setting errno.
  if (error != 0) {
    Log::Warning("cannot start " + args[0] + ": " + std::strerror(error));
    return false;
  }
  // Someone must collect the child's exit, or it lingers until the game ends.
  std::thread([child] {
    int status = 0;
    // A signal can interrupt the wait, which is then taken up again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace kindling
