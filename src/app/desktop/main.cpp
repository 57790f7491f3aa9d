// cannon: Cannon Run in a window. `cannon --help` lists the flags and the controls.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop/DesktopGame.h"
#include "app/desktop/DesktopInfo.h"
#include "app/desktop/DesktopLog.h"
#include "app/desktop/DesktopOptions.h"
#include "app/desktop/DesktopSettings.h"
#include "app/desktop/StartupClock.h"
#include "platform/log/TextExcerpt.h"
#include "platform/prefs/FilePrefsStore.h"

int main(int argc, char** argv) {
  StartupClock::Launch();
  DesktopOptions options;
  try {
    options = ParseDesktopOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const DesktopUsageError& e) {
    // A usage error quotes what was typed: cut and cleaned so a binary argument stays one line.
    std::fprintf(stderr, "cannon: %s\n", platform::TextExcerpt::Of(e.what(), 240).c_str());
    return 2;
  }
  if (options.help) {
    // Without HOME there is no place for them: the help says so rather than show an empty name.
    const auto place = [](const std::string& path) {
      return path.empty() ? std::string("(none: HOME is not set)") : path;
    };
    const std::string prefs = options.prefsFile.value_or(platform::FilePrefsStore::defaultPath());
    const std::string log = options.logFile.value_or(DesktopLog::defaultPath());
    std::fputs(DesktopInfo::HelpText(place(prefs), place(DesktopSettings::defaultPath()), place(log)).c_str(),
               stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(DesktopInfo::VersionText().c_str(), stdout);
    return 0;
  }
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv[0], ec);
  try {
    DesktopGame game(std::move(options), exe.parent_path().string());
    return game.run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cannon: %s\n", e.what());
    return 1;
  }
}
