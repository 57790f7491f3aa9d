// libFuzzer target: the body of a score submission, straight from the network. Whatever the bytes, the
// parser answers with a request or a one-line reason; an accepted request holds a name the board may
// store (normalised again it stays the same) and a replay within the limit.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/scores/PlayerName.h"
#include "app/scores/SubmitRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  scores::SubmitRequest::Limits limits;
  limits.maxBodyBytes = 32 * 1024;
  limits.maxReplayBytes = 8 * 1024;
  std::string error;
  const auto request = scores::SubmitRequest::Parse(body, limits, error);
  if (!request) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  if (request->replay.empty() || request->replay.size() > limits.maxReplayBytes) std::abort();
  const scores::PlayerName::Result again = scores::PlayerName::Normalise(request->name);
  if (!again.ok() || again.name != request->name) std::abort();
  return 0;
}
