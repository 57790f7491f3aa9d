// libFuzzer target: what the game reads from the score service and from its own outbox. Whatever the
// bytes, a board holds at most its limit of entries with one-line names and only the service's own
// replay paths, a refusal's reason is one line, an address read back is http(s) with a port, and an
// outbox entry that reads writes back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/leaderboard/ServiceAddress.h"
#include "app/leaderboard/ServiceAnswers.h"
#include "app/leaderboard/SubmitOutbox.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

bool oneLine(const std::string& s) {
  for (const char c : s) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  if (const auto board = ServiceAnswers::ReadBoard(text, why)) {
    check(board->entries.size() <= ServiceAnswers::kMostEntries);
    for (const auto& e : board->entries) {
      check(oneLine(e.name) && e.rank >= 0 && e.points >= 0);
      check(e.replay.empty() || e.replay.rfind("/v1/replays/", 0) == 0);
    }
  }
  (void)ServiceAnswers::ReadTaken(text);
  check(oneLine(ServiceAnswers::Reason(400, text)));
  if (const auto address = ServiceAddress::Parse(text, why)) {
    check(address->scheme == "http" || address->scheme == "https");
    check(address->port >= 1 && address->port <= 65535 && !address->host.empty());
    check(oneLine(address->url("/v1/runs")));
  } else {
    check(!why.empty() && oneLine(why));
  }
  const std::vector<std::uint8_t> bytes(data, data + size);
  if (const auto entry = SubmitOutbox::Decode(bytes, why)) check(SubmitOutbox::Encode(*entry) == bytes);
  return 0;
}
