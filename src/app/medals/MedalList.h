#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The medals a player can earn, in the order the medals screen lists them. Each rewards something a
/// player does, not something the workshop sells. A medal's key names it in the saved book, in the
/// texts ("medal.<key>.name", "medal.<key>.about") and in its drawn icon ("medal-<key>").
class MedalList {
 public:
  enum class Id : std::uint8_t {
    FirstBoss,
    ThreeBosses,
    Level9,
    TenMinutes,
    Screws50,
    Points1000,
    FlawlessBoss,
    Untouchable,
    Ace,
    Veteran,
    DailyWeek,
    FullWorkshop,
  };
  static constexpr std::size_t kCount = 12;

  /// Every medal, in screen order.
  [[nodiscard]] static const std::array<Id, kCount>& All() noexcept;
  [[nodiscard]] static const char* Key(Id id) noexcept;
  [[nodiscard]] static std::optional<Id> FromKey(std::string_view key) noexcept;
  [[nodiscard]] static std::string NameKey(Id id);
  [[nodiscard]] static std::string AboutKey(Id id);
  /// The name of its drawn icon.
  [[nodiscard]] static std::string Sprite(Id id);
};
