#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// Squeezes a replay's event stream for the file: each byte is coded bit by bit with a binary range
/// coder whose odds adapt to what followed the same previous byte so far, so the patterns of a run's
/// input (a stick rocked between a few places, a frame step after every move) cost a fraction of a
/// byte. Lossless; unpacking a hostile stream throws ReplayError and never reads or writes out of bounds.
class ReplayPacker {
 public:
  [[nodiscard]] static std::vector<std::uint8_t> Pack(const std::vector<std::uint8_t>& plain);
  /// `size` is the unpacked length the file states (at most `maxSize`); the packed bytes must hold
  /// exactly that much.
  [[nodiscard]] static std::vector<std::uint8_t> Unpack(const std::vector<std::uint8_t>& packed,
                                                        std::size_t size, std::size_t maxSize);
};
