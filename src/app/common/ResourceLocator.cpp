/*
 * Looks for the resources folder beside the executable first, then under ../share/cannon-run; with
 * neither present it still returns the first path, so a result does not prove the folder exists.
 */
#include "app/common/ResourceLocator.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string ResourceLocator::FindResourcesDir(const std::string& executableDir) {
  const fs::path exe(executableDir.empty() ? "." : executableDir);
  const fs::path buildTree = exe / "resources";
  const fs::path installed = exe / ".." / "share" / "cannon-run" / "resources";
  std::error_code ec;
  if (fs::is_directory(buildTree, ec)) return buildTree.string();
  if (fs::is_directory(installed, ec)) {
    const fs::path tidy = fs::weakly_canonical(installed, ec);
    return ec ? installed.string() : tidy.string();
  }
  return buildTree.string();
}
