#include "platform/resources/UserFolders.h"

#include <cstdlib>

namespace platform {

std::optional<std::string> UserFolders::DataHome() {
  return find("XDG_DATA_HOME", "/.local/share");
}

std::optional<std::string> UserFolders::ConfigHome() {
  return find("XDG_CONFIG_HOME", "/.config");
}

std::optional<std::string> UserFolders::StateHome() {
  return find("XDG_STATE_HOME", "/.local/state");
}

std::optional<std::string> UserFolders::find(const char* variable, const char* underHome) {
  if (const char* xdg = std::getenv(variable); xdg && *xdg == '/') return std::string(xdg);
  // A relative HOME would be as arbitrary as the folder the game was started in.
  if (const char* home = std::getenv("HOME"); home && *home == '/') return std::string(home) + underHome;
  return std::nullopt;
}

}  // namespace platform
