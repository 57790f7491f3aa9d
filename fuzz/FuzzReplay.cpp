// libFuzzer target: the replay reader and player. Any bytes are either refused with one ReplayError line
// or read into a replay whose every event can be applied; a file that reads is then played for a few
// frames. The checksum is sealed again over the mutated bytes too, so the fuzzer reaches the fields
// behind it instead of stopping at the checksum every time.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/replay/ReplayError.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayPlayer.h"
#include "platform/log/Debug.h"

namespace {

void readAndPlay(const std::vector<std::uint8_t>& bytes) {
  try {
    const Replay replay = ReplayFile::Decode(bytes);
    platform::EngineSettings settings;
    settings.resourcesDir = CANNON_SOURCE_RESOURCES;
    ReplayPlayer player(replay, settings);
    for (int i = 0; i < 20 && player.step(); ++i) {
    }
    (void)player.finish();
  } catch (const ReplayError& e) {
    if (std::string(e.what()).find('\n') != std::string::npos) std::abort();  // one line only
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  readAndPlay(bytes);
  if (bytes.size() >= 10) {
    const std::uint32_t crc = ReplayFile::Crc32(bytes.data(), bytes.size() - 4);
    for (int i = 0; i < 4; ++i)
      bytes[bytes.size() - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    readAndPlay(bytes);
  }
  return 0;
}
