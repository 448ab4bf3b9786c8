#include "platform/store/store_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace kindling {

StoreLock::StoreLock(std::string storePath) : _storePath(std::move(storePath)), _lockPath(_storePath + ".lock") {}

StoreLock::~StoreLock() { Release(); }

StoreLock::Outcome StoreLock::Take() {
  if (Held()) return Outcome::Taken;
  int fd = ::open(_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // Another user's lock file may be readable only; a lock needs no more.
  if (fd < 0 && errno == EACCES) fd = ::open(_lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Outcome::Unavailable;
  int locked;
  while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (locked != 0) {
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? Outcome::Busy : Outcome::Unavailable;
  }
  _fd = fd;
  return Outcome::Taken;
}

void StoreLock::Release() {
  if (!Held()) return;
  ::close(_fd);  // closing the only descriptor of the open file drops its lock
  _fd = -1;
}

}  // namespace kindling
