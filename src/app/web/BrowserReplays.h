#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/replay/ReplayShelf.h"

/// The web game's kept replays in the browser's storage, one value a replay under
/// `cannon-run.replays.<name>` (base64, as storage keeps text), and the daily bests beside them. Only the
/// tab that holds the save writes; a replay over 512 KB is not stored (the site's storage is small); a
/// value that does not read is set aside like any damaged save.
class BrowserReplays {
 public:
  using HoldsSave = std::function<bool()>;
  static constexpr std::size_t kMaxStoredBytes = 512u * 1024u;

  explicit BrowserReplays(HoldsSave holdsSave) : holdsSave_(std::move(holdsSave)) {}

  [[nodiscard]] ReplayShelf::Store store();

  [[nodiscard]] static std::string Base64(const std::vector<std::uint8_t>& bytes);
  /// None when `text` is not base64.
  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> FromBase64(const std::string& text);

 private:
  HoldsSave holdsSave_;
};
