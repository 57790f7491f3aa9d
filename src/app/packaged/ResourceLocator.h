#pragma once

#include <string>

/// Where the packaged resources of a front end live, found relative to its executable so that a build
/// tree and an installed copy (moved anywhere) both work without flags.
class ResourceLocator {
 public:
  /// `<executableDir>/resources` when that folder exists (a build tree), else
  /// `<executableDir>/../share/cannon-run/resources` when that one exists (an install), else the first,
  /// so that messages about missing files name the usual place.
  [[nodiscard]] static std::string FindResourcesDir(const std::string& executableDir);
};
