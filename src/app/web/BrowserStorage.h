#pragma once

#include <optional>
#include <string>

/// The browser's localStorage, item by item. Private modes and full quotas make it throw; every call
/// here reports that instead of failing.
class BrowserStorage {
 public:
  enum class Status { Found, Missing, Unavailable };
  struct Item {
    Status status = Status::Missing;
    std::string value;
  };

  /// What a write came to: stored, refused because the site's storage is full (it may free up), or
  /// refused for good (no storage in this mode).
  enum class Write { Stored, Full, Refused };

  [[nodiscard]] static Item Get(const std::string& key);
  static Write Set(const std::string& key, const std::string& value);
  static void Remove(const std::string& key);
  /// Moves a damaged value to `<key>.corrupt-<ms>`, where it is kept for a look but never read again.
  /// Returns that key, or nothing when the browser would not store the copy: the value then stays put.
  [[nodiscard]] static std::optional<std::string> SetAside(const std::string& key, const std::string& value);
  /// Asks the browser to keep this site's storage under storage pressure (best effort, no answer).
  static void AskToPersist();
};
