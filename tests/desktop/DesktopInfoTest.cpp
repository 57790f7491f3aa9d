/*
 * Checks that the version, the help text, the manual page and the command-line parser agree with
 * one another. The list from DesktopInfo::Flags() drives two of the tests: what it holds must
 * appear in the help and in docs/cannon.6, and ParseDesktopOptions must accept it with a sample
 * value. The expected version and the manual are read from the source tree while the tests run, so
 * that tree has to be in place.
 */
#include "app/desktop/DesktopInfo.h"

#include <gtest/gtest.h>

#include "app/desktop/DesktopOptions.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened comes back as an empty string, not as an error, so callers have to
// check the text before they rely on it.
std::string sourceFile(const std::string& relative) {
  const fs::path file = fs::path(CANNON_SOURCE_RESOURCES).parent_path() / relative;
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// "--no-sound" as roff writes it in the manual page: "\-\-no\-sound".
std::string roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '-') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

TEST(DesktopInfo, VersionIsTheProjectVersionOfTheBuild) {
  std::smatch m;
  const std::string cmake = sourceFile("CMakeLists.txt");
  // The group takes digits and dots only, so "VERSION 1.2.3 LANGUAGES" yields "1.2.3". It has to
  // be an ASSERT because m[1] is used right after.
  ASSERT_TRUE(std::regex_search(cmake, m, std::regex(R"(project\(CannonRun VERSION ([0-9.]+))")));
  EXPECT_EQ(DesktopInfo::Version(), m[1].str());
  EXPECT_EQ(DesktopInfo::VersionText(), "cannon (Cannon Run) " + m[1].str() + "\n");
}

TEST(DesktopInfo, HelpAndManualPageNameEveryFlagAndTheFiles) {
  const std::string help = DesktopInfo::HelpText("/p/prefs.json", "/c/settings.json", "/s/cannon.log");
  const std::string manual = sourceFile("docs/cannon.6");
  ASSERT_FALSE(manual.empty());
  EXPECT_EQ(help.rfind("Usage: cannon ", 0), 0u);
  for (const FlagHelp& flag : DesktopInfo::Flags()) {
    // With the newline in front and the space behind, "--log" taking FILE is looked up as "\n
    // --log FILE ", so a mention in running text or a longer flag does not count.
    const std::string line = "  " + flag.names + (flag.argument.empty() ? "" : " " + flag.argument);
    EXPECT_NE(help.find("\n" + line + " "), std::string::npos) << flag.names;
    EXPECT_FALSE(flag.text.empty()) << flag.names;
    // Each name of the flag has its own entry in the manual page.
    for (const std::string& name :
         {flag.names.substr(0, flag.names.find(',')), flag.names.substr(flag.names.rfind(' ') + 1)}) {
      // "-h, --help" is cut into "-h" and "--help". With a single name both searches give npos,
      // and npos + 1 wraps to 0, so the whole name is simply checked twice.
      EXPECT_NE(manual.find(roff(name)), std::string::npos) << name << " is missing from docs/cannon.6";
    }
  }
  EXPECT_NE(help.find("/p/prefs.json\n"), std::string::npos);
  EXPECT_NE(help.find("/c/settings.json\n"), std::string::npos);
  EXPECT_NE(help.find("/s/cannon.log "), std::string::npos);
  for (const char* key : {"M ", "F11", "Escape", "space"})
    EXPECT_NE(help.find(key), std::string::npos) << key;
}

TEST(DesktopInfo, EveryFlagTheHelpListsIsOneTheCommandLineTakes) {
  // A sample value for each kind of argument the help names.
  const std::map<std::string, std::vector<std::string>> samples = {
      {"", {}},
      {"WxH", {"400x700"}},
      {"FILE", {"/tmp/cannon-help-sample"}},
      {"N", {"3"}},
      {"NAME", {"Taller"}},
      {"SECONDS FILE.png", {"1.5", "/tmp/cannon-help-sample.png"}},
      {"es|en", {"en"}},
      {"URL", {"http://127.0.0.1:8090"}},
  };
  for (const FlagHelp& flag : DesktopInfo::Flags()) {
    const auto sample = samples.find(flag.argument);
    ASSERT_NE(sample, samples.end()) << flag.names << " takes " << flag.argument << ": add a sample here";
    std::stringstream names(flag.names);
    std::string name;
    while (std::getline(names, name, ',')) {
      // Splitting "-h, --help" at the comma leaves " --help" with its leading space, which the
      // parser would not know as a flag.
      name.erase(0, name.find_first_not_of(' '));
      std::vector<std::string> args{name};
      args.insert(args.end(), sample->second.begin(), sample->second.end());
      EXPECT_NO_THROW((void)ParseDesktopOptions(args)) << name;
      if (!sample->second.empty()) {
        EXPECT_THROW((void)ParseDesktopOptions({name}), DesktopUsageError) << name << " without its value";
      }
    }
  }
}
