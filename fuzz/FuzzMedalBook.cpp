// libFuzzer target: the saved medals and lifetime stats. Whatever the text holds, reading it never
// crashes; what reads is written back small and reads back as the same book.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/medals/MedalBook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto book = MedalBook::Parse(text, error);
  if (!book) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::string written = book->Text();
  if (written.size() > 4096) std::abort();
  const auto again = MedalBook::Parse(written, error);
  if (!again || again->Text() != written) std::abort();
  return 0;
}
