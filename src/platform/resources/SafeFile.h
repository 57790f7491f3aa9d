#pragma once

#include <optional>
#include <string>

namespace platform {

/// File operations that never lose what a player saved: whole-file reads that tell "missing" from
/// "unreadable", replacing writes through a flushed temporary file, and setting a bad file aside.
class SafeFile {
 public:
  enum class ReadStatus { Missing, Unreadable, Read };
  struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string text;
  };

  /// The whole file when it is a readable regular file; anything else at the path is Unreadable.
  [[nodiscard]] static ReadResult Read(const std::string& path);

  /// Writes `text` to a temporary file beside `path`, flushes it and renames it over `path`, so a crash
  /// leaves the old file or the new one, never a torn one. On failure returns the reason.
  [[nodiscard]] static std::optional<std::string> WriteReplacing(const std::string& path,
                                                                 const std::string& text);

  /// Renames `path` to `<path>.corrupt-<time>` (with "-2", "-3" ... when that name is taken, so an older
  /// copy is never replaced). Returns the new name, or none with `error` set.
  [[nodiscard]] static std::optional<std::string> SetAside(const std::string& path, std::string& error);
};

}  // namespace platform
