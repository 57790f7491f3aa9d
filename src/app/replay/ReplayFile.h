#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/replay/Replay.h"

/// The replay file: "CNRP", a format number, the game's version, the start state, the recorded result,
/// the input events (their length, then packed by ReplayPacker) and a CRC-32 of everything before it,
/// little-endian throughout. Reading
/// treats the file as hostile: every field is bounded, the whole event stream is checked, and anything
/// wrong is one ReplayError line (a damaged file, a newer format, another version of the game).
class ReplayFile {
 public:
  /// 2: events packed (1 kept them as they were, ten times the size).
  static constexpr std::uint16_t kFormat = 2;
  /// Larger files are refused unread (hours of busy play are well under this).
  static constexpr std::size_t kMaxBytes = 4u << 20u;
  /// The longest event stream a file may unpack to.
  static constexpr std::size_t kMaxEventBytes = 4u << 20u;

  /// The version of the game this build is, as replays record it.
  [[nodiscard]] static std::string GameVersion();

  [[nodiscard]] static std::vector<std::uint8_t> Encode(const Replay& replay);
  /// Reads and checks a replay; throws ReplayError. `gameVersion` is what it must have been recorded by
  /// (this build's by default).
  [[nodiscard]] static Replay Decode(const std::vector<std::uint8_t>& bytes);
  [[nodiscard]] static Replay Decode(const std::vector<std::uint8_t>& bytes, const std::string& gameVersion);

  /// The whole file, refused when missing or too large.
  [[nodiscard]] static std::vector<std::uint8_t> ReadBytes(const std::string& path);

  /// The CRC-32 (the zip/PNG one) of `size` bytes.
  [[nodiscard]] static std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) noexcept;
};
