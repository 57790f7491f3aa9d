#pragma once

#include <string>

namespace platform {

/// An advisory lock held for a whole session on `<file>.lock`, so two copies of the game never write the
/// same file. The lock goes with the process, even when it is killed; the lock file itself stays.
class SessionLock {
 public:
  enum class State { Held, InUse, Failed };

  /// Tries once, without waiting, to lock `<path>.lock` (creating it and its folder when absent).
  explicit SessionLock(const std::string& path);
  ~SessionLock();
  SessionLock(const SessionLock&) = delete;
  SessionLock& operator=(const SessionLock&) = delete;

  [[nodiscard]] State state() const noexcept { return state_; }
  [[nodiscard]] bool held() const noexcept { return state_ == State::Held; }
  /// Why the lock is not held (another copy has it, or the lock file cannot be made); empty when held.
  [[nodiscard]] const std::string& reason() const noexcept { return reason_; }
  [[nodiscard]] const std::string& lockPath() const noexcept { return lockPath_; }

 private:
  std::string lockPath_;
  std::string reason_;
  State state_ = State::Failed;
  int fd_ = -1;
};

}  // namespace platform
