/*
 * Takes the lock with a non-blocking flock on a file beside the store and ties it to a descriptor
 * that the StoreLock object owns.
 */
#include "app/store_lock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sr::app {

std::unique_ptr<StoreLock> StoreLock::tryLock(const std::string& storePath, Outcome& outcome, std::string* error) {
  const std::string lockPath = lockPathFor(storePath);
  auto fail = [&](const std::string& why) -> std::unique_ptr<StoreLock> {
    outcome = Outcome::Failed;
    if (error) *error = "\"" + lockPath + "\": " + why;
    return nullptr;
  };
  // A bare file name has an empty parent path, and then there is no folder to create.
  std::filesystem::path folder = std::filesystem::path(storePath).parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail("cannot create the folder: " + ec.message());
  }
  // O_CLOEXEC keeps a program started by this process from inheriting the descriptor and, with it,
  // the lock.
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return fail(std::strerror(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since close() may overwrite errno.
    const int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK) {
      outcome = Outcome::InUse;
      return nullptr;
    }
    return fail(std::strerror(code));
  }
  outcome = Outcome::Locked;
  return std::unique_ptr<StoreLock>(new StoreLock(fd));
}

StoreLock::~StoreLock() {
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

}  // namespace sr::app
