// libFuzzer target: the progress store. Whatever bytes are in the progress file, the store starts (from
// the file or from nothing, with the bad file set aside), its values keep to the game's ranges, and what
// it writes back is a file it reads again as the same values.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "FuzzScratch.h"

#include "data/PrefKeys.h"
#include "platform/prefs/FilePrefsStore.h"
#include "platform/resources/SafeFile.h"

namespace fs = std::filesystem;

using platform::FilePrefsStore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = scratchFolder() / ("cannon-fuzz-prefs-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string file = (dir / "prefs.json").string();
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const platform::PrefsRules rules = PrefKeys::Rules();
  std::map<std::string, int> expected;
  {
    FilePrefsStore store(file);
    if (!store.writable()) std::abort();  // a plain file is always either read or set aside
    store.setRules(rules);
    for (const auto& [key, value] : store.values()) {
      if (const auto* range = rules.rangeOf(key); range && (value < range->min || value > range->max))
        std::abort();
    }
    // A coin and a level change, as a run and the workshop make them, then the save at quit.
    store.setInt(PrefKeys::kCoins,
                 store.getInt(PrefKeys::kCoins) == 0 ? 1 : store.getInt(PrefKeys::kCoins) - 1);
    store.saveIfDirty();
    store.flush();
    if (store.saveProblem()) std::abort();
    expected = store.values();
  }
  const platform::SafeFile::ReadResult back = platform::SafeFile::Read(file);
  std::map<std::string, int> reread;
  std::string error;
  if (back.status != platform::SafeFile::ReadStatus::Read ||
      !FilePrefsStore::Parse(back.text, reread, error) || reread != expected) {
    std::abort();
  }
  return 0;
}
