#pragma once
#include <string>

namespace kindling {

// One process per store file: an exclusive lock on `STORE.lock` beside it (never on the store
// itself, which SQLite locks for its own use). Whoever writes a store holds its lock for as long
// as the store is open; a reader (an export, a list of backups) needs none.
//
// The lock belongs to this process's open lock file and is not passed to programs it starts (the
// file is closed on exec). A parent that starts a child on the same store must Release() before
// the child opens it and Take() again once the child has ended. The lock file stays after a
// release: removing it would let two processes lock two different files of the same name.
// Native builds only; the browser keeps one tab per origin its own way.
class StoreLock {
 public:
  enum class Outcome {
    Taken,       // this process holds the lock now
    Busy,        // another process (or another StoreLock in this one) holds it
    Unavailable  // no lock file can be made (a read-only folder): nothing to hold, nothing held
  };

  explicit StoreLock(std::string storePath);
  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  // Never waits. Taking a lock already held is Taken.
  Outcome Take();
  void Release();
  bool Held() const { return _fd >= 0; }

  const std::string& LockPath() const { return _lockPath; }
  // What a second writer is told.
  std::string BusyMessage() const { return "the game is already running on " + _storePath; }

 private:
  std::string _storePath;
  std::string _lockPath;
  int _fd = -1;
};

}  // namespace kindling
