#pragma once
// StoreLock: the claim of one process on a store file. A running game and the store
// command's writes take an exclusive advisory lock on "<store>.lock" beside the file and keep
// it until they end, so a second writer is refused instead of writing beside the game (two
// writing connections at once are what trips SQLite's WAL-reset fault on Debian). The OS
// drops the lock when the process ends, however it ends. Readers take no lock.

#include <memory>
#include <string>

namespace sr::app {

class StoreLock {
 public:
  enum class Outcome { Locked, InUse, Failed };

  // Tries once, without waiting. Locked: the returned lock is held until it is destroyed.
  // InUse: another process holds it. Failed: `error` names the lock file and the cause.
  // Creates the store's folder when missing.
  static std::unique_ptr<StoreLock> tryLock(const std::string& storePath, Outcome& outcome, std::string* error);

  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  static std::string lockPathFor(const std::string& storePath) { return storePath + ".lock"; }

 private:
  explicit StoreLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace sr::app
