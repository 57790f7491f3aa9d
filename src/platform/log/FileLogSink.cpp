/*
 * Appends lines to one open file, counting bytes in written_; construction and any write that
 * would pass the limit go through startAfresh, which resets the count.
 */
#include "platform/log/FileLogSink.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace platform {

namespace fs = std::filesystem;

FileLogSink::FileLogSink(std::string path, std::uintmax_t limit) : path_(std::move(path)), limit_(limit) {
  std::error_code ec;
  const fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (!startAfresh()) {
    throw std::runtime_error("cannot write the log file " + path_ + " (" + std::strerror(errno) + ")");
  }
}

FileLogSink::~FileLogSink() {
  if (file_) std::fclose(file_);
}

bool FileLogSink::startAfresh() {
  // Windows will not rename a file still open here, so it is closed first.
  if (file_) std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  if (fs::exists(path_, ec)) fs::rename(path_, path_ + ".1", ec);
  file_ = std::fopen(path_.c_str(), "wb");
  written_ = 0;
  return file_ != nullptr;
}

void FileLogSink::write(const std::string& line) {
  if (!file_) return;
  // With limit 100 and 90 written, a 10-byte line needs 11 with its newline, so a fresh file is
  // started first. An oversized line still goes into an empty file.
  if (written_ + line.size() + 1 > limit_ && written_ > 0 && !startAfresh()) return;
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
  written_ += line.size() + 1;
}

}  // namespace platform
