#include "app/packaged/ResourceLocator.h"

#include <filesystem>

namespace fs = std::filesystem;

#ifndef CANNON_RESOURCES_FROM_BINDIR
#define CANNON_RESOURCES_FROM_BINDIR "../share/cannon-run/resources"
#endif

std::string ResourceLocator::FindResourcesDir(const std::string& executableDir) {
  const fs::path exe(executableDir.empty() ? "." : executableDir);
  const fs::path buildTree = exe / "resources";
  // An install, by the way from its programs' folder to its resources (GNUInstallDirs may move both).
  const fs::path installed = exe / CANNON_RESOURCES_FROM_BINDIR;
  std::error_code ec;
  if (fs::is_directory(buildTree, ec)) return buildTree.string();
  if (fs::is_directory(installed, ec)) {
    const fs::path tidy = fs::weakly_canonical(installed, ec);
    return ec ? installed.string() : tidy.string();
  }
  return buildTree.string();
}
