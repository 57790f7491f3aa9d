#include "platform/resources/BackgroundFileWriter.h"

#include <algorithm>
#include <chrono>

#include "platform/resources/SafeFile.h"

namespace platform {

namespace {
constexpr std::chrono::milliseconds kFirstPause{500};
constexpr std::chrono::milliseconds kLongestPause{30000};
}  // namespace

BackgroundFileWriter::BackgroundFileWriter(std::string path) : path_(std::move(path)) {
#ifndef __EMSCRIPTEN__
  thread_ = std::thread([this] { run(); });
#endif
}

BackgroundFileWriter::~BackgroundFileWriter() {
  flush();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void BackgroundFileWriter::submit(std::string text) {
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(text);
    ++submitted_;
  }
#ifdef __EMSCRIPTEN__
  flush();
#else
  wake_.notify_all();
#endif
}

void BackgroundFileWriter::flush() {
#ifdef __EMSCRIPTEN__
  // No threads here: write in place.
  std::optional<std::string> text;
  std::uint64_t ticket = 0;
  {
    std::lock_guard lock(mutex_);
    text.swap(pending_);
    ticket = submitted_;
  }
  if (!text) return;
  auto error = SafeFile::WriteReplacing(path_, *text);
  std::lock_guard lock(mutex_);
  attempted_ = ticket;
  ++finished_;
  if (error && !pending_) pending_ = std::move(text);
  status_.error = std::move(error);
  if (!status_.error) ++status_.written;
#else
  std::unique_lock lock(mutex_);
  const std::uint64_t ticket = submitted_;
  if (!pending_ && !writing_ && attempted_ >= ticket) return;
  // The newest text was tried and failed: wait for one more attempt, made without the pause.
  const bool retry = attempted_ >= ticket;
  const std::uint64_t finishedBefore = finished_;
  hurry_ = true;
  wake_.notify_all();
  settled_.wait(lock, [&] { return retry ? finished_ > finishedBefore : attempted_ >= ticket; });
#endif
}

BackgroundFileWriter::Status BackgroundFileWriter::status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

void BackgroundFileWriter::run() {
  std::chrono::milliseconds pause{0};
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || pending_.has_value(); });
    if (!pending_) return;  // stopping with nothing left
    if (pause.count() > 0 && !hurry_ && !stopping_) {
      // After a failure, wait out the pause unless someone needs the file now.
      wake_.wait_for(lock, pause, [&] { return stopping_ || hurry_; });
    }
    std::string text = std::move(*pending_);
    pending_.reset();
    const std::uint64_t ticket = submitted_;
    writing_ = true;
    hurry_ = false;
    lock.unlock();
    std::optional<std::string> error = SafeFile::WriteReplacing(path_, text);
    lock.lock();
    writing_ = false;
    attempted_ = ticket;
    ++finished_;
    const bool failed = error.has_value();
    if (failed) {
      // Keep the text for the next attempt unless a newer one came meanwhile.
      if (!pending_) pending_ = std::move(text);
      pause = pause.count() == 0 ? kFirstPause : std::min(pause * 2, kLongestPause);
      status_.error = std::move(error);
    } else {
      pause = std::chrono::milliseconds{0};
      status_.error.reset();
      ++status_.written;
    }
    settled_.notify_all();
    if (stopping_ && failed) return;  // the last attempt failed: nothing more can be done
  }
}

}  // namespace platform
