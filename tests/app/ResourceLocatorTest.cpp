/*
 * Checks how the resource folder is found from the folder that holds the executable. Each test
 * builds small directory trees under the temporary folder, asks FindResourcesDir, and compares the
 * path or looks for a file through it. No game is started, and the trees are removed at the end.
 */
#include "app/packaged/ResourceLocator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path freshDir(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("cannon-locator-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Results are compared as text, so links in the temporary path are resolved first. The folder
  // must exist by now, because canonical throws on a missing path.
  return fs::canonical(dir);
}

}  // namespace

TEST(ResourceLocator, BuildTreeThenInstallThenTheUsualPlace) {
  struct Case {
    const char* what;
    bool beside;     // <exe>/resources
    bool installed;  // <exe>/../share/cannon-run/resources
    bool besideIsFile;
    const char* expected;  // relative to the prefix
  };
  const Case cases[] = {
      {"build tree", true, false, false, "bin/resources"},
      {"install", false, true, false, "share/cannon-run/resources"},
      {"both: the build tree wins", true, true, false, "bin/resources"},
      {"neither: the usual place, for messages", false, false, false, "bin/resources"},
      {"a file named resources is not a folder", false, true, true, "share/cannon-run/resources"},
  };
  for (const Case& c : cases) {
    const fs::path prefix = freshDir("case");
    fs::create_directories(prefix / "bin");
    if (c.beside) fs::create_directories(prefix / "bin" / "resources");
    // A plain file takes the name, so a lookup that tests mere existence would stop here and fail
    // the case. It needs `beside` to be false, as a folder of that name would already be in the
    // way.
    if (c.besideIsFile) std::ofstream(prefix / "bin" / "resources") << "x";
    if (c.installed) fs::create_directories(prefix / "share" / "cannon-run" / "resources");
    EXPECT_EQ(ResourceLocator::FindResourcesDir((prefix / "bin").string()), (prefix / c.expected).string())
        << c.what;
    fs::remove_all(prefix);
  }
}

TEST(ResourceLocator, InstallMovedElsewhereOrReachedThroughALinkStillFindsItsResources) {
  const fs::path root = freshDir("moved");
  fs::create_directories(root / "a" / "bin");
  fs::create_directories(root / "a" / "share" / "cannon-run" / "resources");
  std::ofstream(root / "a" / "share" / "cannon-run" / "resources" / "datos.json") << "{}";
  // Moving the finished tree shows that the lookup depends on the folder passed in and not on
  // where the tree was created.
  fs::rename(root / "a", root / "b");
  const std::string found = ResourceLocator::FindResourcesDir((root / "b" / "bin").string());
  EXPECT_EQ(found, (root / "b" / "share" / "cannon-run" / "resources").string());
  EXPECT_TRUE(fs::exists(fs::path(found) / "datos.json"));

  // Reached through a link to the prefix: the resources are found through the same link.
  fs::create_directory_symlink(root / "b", root / "link");
  // Only the file's presence is checked, which leaves the spelling of the returned path open.
  EXPECT_TRUE(fs::exists(fs::path(ResourceLocator::FindResourcesDir((root / "link" / "bin").string())) /
                         "datos.json"));

  // A relative executable folder (a program started as ./bin/cannon) works the same from its parent.
  const fs::path cwd = fs::current_path();
  fs::current_path(root / "b");
  // The answer may be relative, so it has to be tested before the working folder is put back.
  EXPECT_TRUE(fs::exists(fs::path(ResourceLocator::FindResourcesDir("bin")) / "datos.json"));
  // The working folder belongs to the whole process; it is restored for later tests and before the
  // tree holding it is deleted.
  fs::current_path(cwd);
  fs::remove_all(root);
}
