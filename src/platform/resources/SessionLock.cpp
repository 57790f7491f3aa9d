#include "platform/resources/SessionLock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

SessionLock::SessionLock(const std::string& path) : lockPath_(path + ".lock") {
  std::error_code ec;
  const std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // O_NOFOLLOW: a link planted at the lock's name is refused rather than created through.
  fd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    reason_ = "cannot open " + lockPath_ + ": " + std::strerror(errno);
    return;
  }
  int rc;
  do {
    rc = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    state_ = State::Held;
    return;
  }
  if (errno == EWOULDBLOCK) {
    state_ = State::InUse;
    reason_ = "another copy of the game is using " + path;
  } else {
    reason_ = "cannot lock " + lockPath_ + ": " + std::strerror(errno);
  }
  ::close(fd_);
  fd_ = -1;
}

SessionLock::~SessionLock() {
  // Closing drops the lock. The file is left: removing it would let a third copy lock a fresh file
  // while a second still holds the old one.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
