#include "platform/resources/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

SafeFile::ReadResult SafeFile::Read(const std::string& path) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (ec || status.type() == fs::file_type::not_found) return {ReadStatus::Missing, {}};
  if (status.type() != fs::file_type::regular) return {ReadStatus::Unreadable, {}};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {ReadStatus::Unreadable, {}};
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return {ReadStatus::Unreadable, {}};
  return {ReadStatus::Read, buffer.str()};
}

std::optional<std::string> SafeFile::WriteReplacing(const std::string& path, const std::string& text) {
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot write " + temp + ": " + std::strerror(errno);
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::string why = std::strerror(errno);
      ::close(fd);
      ::unlink(temp.c_str());
      return "cannot write " + temp + ": " + why;
    }
    written += static_cast<size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    const std::string why = std::strerror(errno);
    ::unlink(temp.c_str());
    return "cannot flush " + temp + ": " + why;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(temp.c_str());
    return "cannot replace " + path + ": " + why;
  }
  return std::nullopt;
}

std::optional<std::string> SafeFile::SetAside(const std::string& path, std::string& error) {
  std::error_code ec;
  const std::string stamp = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string aside = stamp;
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = stamp + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  return aside;
}

}  // namespace platform
