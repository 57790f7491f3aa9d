/*
 * Turns typed bytes into a board name in stages: a byte limit, NFC composition by utf8proc, a
 * check of each code point, then trimming and the length limit. Lengths are counted on the
 * composed text and the result is cut from that text by byte offsets, so the name returned is the
 * normalised one, not the typed one.
 */
#include "app/scores/PlayerName.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace scores {

namespace {

// A name longer than this in bytes is refused before any Unicode work, whatever it holds.
constexpr std::size_t kMaxTypedBytes = 256;

bool IsSpace(utf8proc_int32_t c) {
  return utf8proc_category(c) == UTF8PROC_CATEGORY_ZS;
}

// Characters a name may not hold: controls, invisible formatting (bidirectional overrides among them),
// line and paragraph separators, surrogates, private use and unassigned code points.
bool IsRefused(utf8proc_int32_t c) {
  switch (utf8proc_category(c)) {
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
    case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_CO:
    case UTF8PROC_CATEGORY_CN:
      return true;
    default:
      return false;
  }
}

}  // namespace

PlayerName::Result PlayerName::Normalise(std::string_view typed) {
  if (typed.size() > kMaxTypedBytes) return {"", "name is longer than 20 characters"};
  utf8proc_uint8_t* mapped = nullptr;
  const utf8proc_ssize_t n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(typed.data()),
                                          static_cast<utf8proc_ssize_t>(typed.size()), &mapped,
                                          static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  if (n < 0) return {"", "name is not valid UTF-8"};
  // utf8proc_map allocates its buffer with malloc, so it needs free rather than delete; owned
  // releases it on each return below.
  const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(mapped, &std::free);

  struct Char {
    utf8proc_int32_t code;
    utf8proc_ssize_t at;
    utf8proc_ssize_t length;
  };
  std::vector<Char> chars;
  for (utf8proc_ssize_t at = 0; at < n;) {
    utf8proc_int32_t c = 0;
    const utf8proc_ssize_t len = utf8proc_iterate(mapped + at, n - at, &c);
    if (len <= 0) return {"", "name is not valid UTF-8"};
    // This runs before trimming, so a tab or newline at either end refuses the name, while plain
    // spaces there are dropped.
    if (IsRefused(c)) return {"", "name holds a control or formatting character"};
    chars.push_back({c, at, len});
    at += len;
  }
  size_t first = 0;
  size_t end = chars.size();
  while (first < end && IsSpace(chars[first].code)) ++first;
  while (end > first && IsSpace(chars[end - 1].code)) --end;
  if (first == end) return {"", "name is empty"};
  // Counts code points: "e" plus a combining acute was composed into one, but a mark with no
  // composed form counts by itself.
  if (end - first > kMaxCharacters) return {"", "name is longer than 20 characters"};
  // For " Ana " first is 1 and end is 4, so the bytes from offset 1 up to 4 are copied. Inner
  // spaces stay.
  const auto from = chars[first].at;
  const auto to = chars[end - 1].at + chars[end - 1].length;
  return {std::string(reinterpret_cast<const char*>(mapped) + from, static_cast<size_t>(to - from)), ""};
}

}  // namespace scores
