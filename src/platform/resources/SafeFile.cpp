#include "platform/resources/SafeFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string folderOf(const std::string& path) {
  const fs::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

std::string errnoText() {
  return std::strerror(errno);
}

// A name no other writer (another copy of the game, another thread) picks: pid, a counter and the clock.
std::string temporaryName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  const auto ticks =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + "-" +
         std::to_string(ticks % 1000000007ull);
}

}  // namespace

SafeFile::ReadResult SafeFile::Read(const std::string& path, std::size_t maxBytes) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return {ReadStatus::Missing, {}};
  if (ec || status.type() != fs::file_type::regular) return {ReadStatus::Unreadable, {}};
  // O_NONBLOCK: if the path was swapped for a fifo since the check, the open must not hang.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable, {}};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {ReadStatus::Unreadable, {}};
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return {ReadStatus::TooLarge, {}};
  }
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return {ReadStatus::Unreadable, {}};
    }
    if (n == 0) break;
    // The file may grow while it is read: the cap holds for what is read, not only for what stat said.
    if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      return {ReadStatus::TooLarge, {}};
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return {ReadStatus::Read, std::move(text)};
}

std::optional<std::string> SafeFile::WriteReplacing(const std::string& path, const std::string& text) {
  std::error_code ec;
  const std::string folder = folderOf(path);
  fs::create_directories(folder, ec);
  std::string temp;
  int fd = -1;
  // O_EXCL never follows a link at the name; a clash (a planted file, a link) just tries another name.
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = temporaryName(path);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return "cannot write in " + folder + ": " + errnoText();
  }
  if (fd < 0) return "cannot create a temporary file in " + folder;
  const auto fail = [&](const std::string& what) {
    const std::string why = errnoText();
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return what + ": " + why;
  };
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write " + path);
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return fail("cannot flush " + path);
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail("cannot flush " + path);
  if (std::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace " + path);
  // The rename lives in the folder: flush it too, or a power cut may bring the old file back.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
  return std::nullopt;
}

bool SafeFile::IsTemporaryOf(const std::string& name, const std::string& fileName) {
  // Exactly what temporaryName() makes: "<file>.tmp-<pid>-<counter>-<ticks>", three runs of digits.
  const std::string prefix = fileName + ".tmp-";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  int runs = 0;
  bool inRun = false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    const char c = name[i];
    if (c >= '0' && c <= '9') {
      if (!inRun) ++runs;
      inRun = true;
    } else if (c == '-' && inRun && runs < 3) {
      inRun = false;
    } else {
      return false;
    }
  }
  return runs == 3 && inRun;
}

int SafeFile::RemoveStaleTemporaries(const std::string& path) {
  const fs::path target(path);
  const std::string fileName = target.filename().string();
  std::error_code ec;
  int removed = 0;
  fs::directory_iterator it(folderOf(path), ec);
  if (ec) return 0;
  for (const fs::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    if (!IsTemporaryOf(name, fileName)) continue;
    // Files and links only (unlink removes a link, never its target); a folder of that name stays.
    const auto type = entry.symlink_status(ec).type();
    if (ec || (type != fs::file_type::regular && type != fs::file_type::symlink)) continue;
    if (::unlink(entry.path().c_str()) == 0) ++removed;
  }
  return removed;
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
