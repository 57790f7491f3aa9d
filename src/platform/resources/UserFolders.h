#pragma once

#include <optional>
#include <string>

namespace platform {

/// Where a program keeps a user's files, by the XDG base-directory rules: `$XDG_DATA_HOME`,
/// `$XDG_CONFIG_HOME` and `$XDG_STATE_HOME` when they hold an absolute path (a relative one is invalid
/// and ignored), else the usual folder under `$HOME`. Without either there is no such place: none is
/// returned and nothing is written, rather than a folder made wherever the program was started.
class UserFolders {
 public:
  [[nodiscard]] static std::optional<std::string> DataHome();
  [[nodiscard]] static std::optional<std::string> ConfigHome();
  [[nodiscard]] static std::optional<std::string> StateHome();

 private:
  static std::optional<std::string> find(const char* variable, const char* underHome);
};

}  // namespace platform
