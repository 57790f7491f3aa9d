/*
 * Turns replay bytes into base64 text and back, and gives ReplayShelf the callbacks that load,
 * save, remove and set aside those texts in browser storage. Names become storage keys through
 * keyOf(), so the callbacks agree on where a replay lies. Saving and removing ask holdsSave_ each
 * time they run, so a change of holder counts without building a new Store.
 */
#include "app/web/BrowserReplays.h"

#include "app/web/BrowserStorage.h"
#include "platform/log/Debug.h"

namespace {

constexpr const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string keyOf(const std::string& name) {
  return "cannon-run.replays." + name;
}

}  // namespace

std::string BrowserReplays::Base64(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  // Rounds up to whole groups of three: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Missing bytes count as zero. The two bytes 77 and 97 give n = 0x4D6100, whose digits 19, 22
    // and 4 are "TWE", and '=' fills the fourth place.
    const std::uint32_t n = (static_cast<std::uint32_t>(bytes[i]) << 16) |
                            (i + 1 < bytes.size() ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0u) |
                            (i + 2 < bytes.size() ? static_cast<std::uint32_t>(bytes[i + 2]) : 0u);
    out.push_back(kDigits[(n >> 18) & 63]);
    out.push_back(kDigits[(n >> 12) & 63]);
    out.push_back(i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=');
    out.push_back(i + 2 < bytes.size() ? kDigits[n & 63] : '=');
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> BrowserReplays::FromBase64(const std::string& text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t n = 0;
    int pad = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      std::uint32_t v = 0;
      // Padding may stand only in the last two places of the last group, and no digit may follow
      // it, so "AB=C" is refused. The search covers exactly 64 characters, which keeps the
      // string's closing null from matching.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++pad;
      } else if (const char* at = std::char_traits<char>::find(kDigits, 64, c); at != nullptr && pad == 0) {
        v = static_cast<std::uint32_t>(at - kDigits);
      } else {
        return std::nullopt;
      }
      n = (n << 6) | v;
    }
    // Padding was shifted in as zero bits, so the real bytes keep their places: "TWE=" gives back
    // 77 and 97, and the third byte is skipped.
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
    if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
  }
  return out;
}

// Several of the callbacks capture this, so the BrowserReplays must outlive every Store made here.
ReplayShelf::Store BrowserReplays::store() {
  ReplayShelf::Store s;
  s.load = [](const std::string& name) -> std::optional<std::vector<std::uint8_t>> {
    const BrowserStorage::Item item = BrowserStorage::Get(keyOf(name));
    if (item.status != BrowserStorage::Status::Found) return std::nullopt;
    if (auto bytes = FromBase64(item.value)) return bytes;
    // Not base64 at all: the reader refuses it and it is set aside.
    return std::vector<std::uint8_t>{};
  };
  s.onDamaged = [](const std::string& name, const std::string& why) {
    const BrowserStorage::Item item = BrowserStorage::Get(keyOf(name));
    const auto aside = BrowserStorage::SetAside(keyOf(name), item.value);
    platform::Debug::Log("replays: " + keyOf(name) + " does not read (" + why + ")" +
                         (aside ? "; set aside as " + *aside : "; left as it is"));
  };
  s.save = [this](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // An empty holdsSave_ counts as permission. The limit is on the raw bytes; the stored text is
    // a third longer, up to 699052 characters for 524288 bytes.
    if ((holdsSave_ && !holdsSave_()) || bytes.size() > kMaxStoredBytes) return;
    if (BrowserStorage::Set(keyOf(name), Base64(bytes)) != BrowserStorage::Write::Stored) {
      platform::Debug::Log("replays: the browser would not store " + keyOf(name));
    }
  };
  s.writable = [this] { return !holdsSave_ || holdsSave_(); };
  s.remove = [this](const std::string& name) {
    if (!holdsSave_ || holdsSave_()) BrowserStorage::Remove(keyOf(name));
  };
  return s;
}
