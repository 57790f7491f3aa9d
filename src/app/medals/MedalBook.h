#pragma once

#include <bitset>
#include <optional>
#include <string>

#include "app/medals/LifetimeStats.h"
#include "app/medals/MedalList.h"

/// The medals a player has earned and their lifetime stats, as one small JSON text of the front end's
/// own (the game's progress keys are never touched, so erasing the progress leaves it). Read as a
/// hostile file: bounded in size and depth, every value checked.
class MedalBook {
 public:
  /// Far more than the book ever writes (about a kilobyte).
  static constexpr std::size_t kMaxBytes = 64u * 1024u;

  /// Reads what `Text()` wrote; none with `error` set when it is anything else (too long, not JSON, a
  /// count of the wrong kind). Unknown keys and medals of a later version are skipped.
  [[nodiscard]] static std::optional<MedalBook> Parse(const std::string& text, std::string& error);
  [[nodiscard]] std::string Text() const;

  [[nodiscard]] bool has(MedalList::Id id) const noexcept { return earned_.test(index(id)); }
  /// Earns a medal; true only the first time.
  bool earn(MedalList::Id id) noexcept;
  [[nodiscard]] std::size_t earnedCount() const noexcept { return earned_.count(); }
  /// Both books in one: every medal either earned, each count and best the higher of the two.
  [[nodiscard]] MedalBook mergedWith(const MedalBook& other) const;

  LifetimeStats stats;

  friend bool operator==(const MedalBook& a, const MedalBook& b) {
    return a.earned_ == b.earned_ && a.stats == b.stats;
  }

 private:
  static std::size_t index(MedalList::Id id) noexcept { return static_cast<std::size_t>(id); }

  std::bitset<MedalList::kCount> earned_;
};
