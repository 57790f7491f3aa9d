#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/replay/Replay.h"

/// The replays a player keeps: the last run and the best run by points. Each is kept as its file's bytes
/// under a name ("last", "best") in a store the front end gives (a folder on the desktop, the browser's
/// storage on the web). What the store hands back is read as hostile: a replay that does not read is
/// reported through `onDamaged` (for the store to set it aside) and counts as none.
class ReplayShelf {
 public:
  /// Where the bytes live. `load` gives none for a missing entry; `save` must not block a frame.
  struct Store {
    std::function<std::optional<std::vector<std::uint8_t>>(const std::string& name)> load;
    std::function<void(const std::string& name, const std::vector<std::uint8_t>& bytes)> save;
    std::function<void(const std::string& name, const std::string& why)> onDamaged;
    /// Optional: forgets an entry.
    std::function<void(const std::string& name)> remove;
    /// Optional: whether a save now would be kept (this copy of the game holds the progress).
    std::function<bool()> writable;
  };
  struct Kept {
    std::vector<std::uint8_t> bytes;
    RunRecorder::Run run;
  };

  static constexpr const char* kLast = "last";
  static constexpr const char* kBest = "best";

  /// Reads what the store keeps.
  explicit ReplayShelf(Store store);

  /// A run just ended: it becomes the last, and the best when it has more points than the best (a tie
  /// keeps the earlier run). Both go to the store at once.
  void add(const Replay& replay);

  [[nodiscard]] const std::optional<Kept>& last() const noexcept { return last_; }
  [[nodiscard]] const std::optional<Kept>& best() const noexcept { return best_; }

 private:
  std::optional<Kept> read(const std::string& name);

  Store store_;
  std::optional<Kept> last_;
  std::optional<Kept> best_;
};
