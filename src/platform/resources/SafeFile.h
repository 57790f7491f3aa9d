#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

/// File operations that never lose what a player saved: whole-file reads that tell "missing" from
/// "unreadable", replacing writes through a flushed temporary file, and setting a bad file aside.
class SafeFile {
 public:
  enum class ReadStatus { Missing, Unreadable, TooLarge, Read };
  struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string text;
  };

  /// The whole file when it is a readable regular file of at most `maxBytes`; anything else at the path
  /// (a folder, a device, a fifo) is Unreadable and is never opened, so it cannot block or flood memory.
  [[nodiscard]] static ReadResult Read(const std::string& path, std::size_t maxBytes = kDefaultMaxBytes);

  /// Writes `text` to a fresh temporary file beside `path` (a unique name, created exclusively, so a link
  /// planted there is never followed), flushes it, renames it over `path` and flushes the folder, so a
  /// crash or a power cut leaves the old file or the new one, never a torn one. On failure returns the
  /// reason and leaves no temporary file.
  [[nodiscard]] static std::optional<std::string> WriteReplacing(const std::string& path,
                                                                 const std::string& text);

  /// Removes temporary files that a killed writer left beside `path` (only names WriteReplacing makes
  /// for it, never a player's own "prefs.json.tmpl"); returns how many went. Call it only while no other
  /// writer of `path` can be at work (holding its lock).
  static int RemoveStaleTemporaries(const std::string& path);
  /// Whether `name` is a temporary file WriteReplacing makes for `fileName`.
  [[nodiscard]] static bool IsTemporaryOf(const std::string& name, const std::string& fileName);

  /// Renames `path` to `<path>.corrupt-<time>` (with "-2", "-3" ... when that name is taken, so an older
  /// copy is never replaced). Returns the new name, or none with `error` set.
  [[nodiscard]] static std::optional<std::string> SetAside(const std::string& path, std::string& error);

  /// Reads of saved files stop here: a settings or progress file is a few hundred bytes.
  static constexpr std::size_t kDefaultMaxBytes = 1u << 20;
};

}  // namespace platform
