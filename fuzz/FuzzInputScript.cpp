// libFuzzer target: the input-script parser. Any text either parses into events sorted by time with
// finite values, or is refused with one line; nothing else (no crash, no other exception, no hang).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/controls/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const std::vector<InputEvent> events = InputScript::Parse(text, "fuzz");
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (!std::isfinite(events[i].time) || events[i].time < 0) std::abort();
      if (i > 0 && events[i].time < events[i - 1].time) std::abort();
    }
  } catch (const InputScriptError& e) {
    if (std::string(e.what()).find('\n') != std::string::npos) std::abort();  // one line only
  }
  return 0;
}
