// libFuzzer target: the desktop settings file. Whatever it holds, the settings start with a volume in
// 0..1, and a change saved and read again comes back as it was; what is written holds the settings' own
// keys only, so a file of any size or depth never grows at a save.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "FuzzScratch.h"

#include "app/desktop/DesktopSettings.h"
#include "platform/resources/SafeFile.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = scratchFolder() / ("cannon-fuzz-settings-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string file = (dir / "settings.json").string();
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  bool muted = false;
  float volume = 0.0f;
  {
    DesktopSettings settings(file);
    if (!settings.writable()) std::abort();
    if (!std::isfinite(settings.volume()) || settings.volume() < 0.0f || settings.volume() > 1.0f)
      std::abort();
    settings.setMuted(!settings.muted());
    settings.stepVolume(size % 2 ? 1 : -1);
    if (!settings.saveIfChanged()) std::abort();
    muted = settings.muted();
    volume = settings.volume();
  }
  const platform::SafeFile::ReadResult written = platform::SafeFile::Read(file);
  if (written.status != platform::SafeFile::ReadStatus::Read || written.text.size() > 64) std::abort();
  DesktopSettings again(file);
  if (again.muted() != muted || std::fabs(again.volume() - volume) > 0.006f) std::abort();
  return 0;
}
