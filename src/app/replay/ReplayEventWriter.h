#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/replay/ReplayEvent.h"

/// Packs input events into the replay's stream: a byte of kind and small argument per event, a pointer's
/// position as the number of one of its recent positions, or in sixteenths of a pixel (differences or
/// whole) where those are exact, raw floats where not; names once and then by number. ReplayEventReader
/// reads it back exactly; ReplayPacker squeezes it for the file.
class ReplayEventWriter {
 public:
  /// Adds the event, which belongs to the frame `frame`. False, and nothing written, for what the stream
  /// cannot hold exactly: an earlier frame, a sixteenth name, an odd name, a screen or position out of
  /// bounds.
  bool write(long long frame, const ReplayEvent& event);
  [[nodiscard]] bool accepts(long long frame, const ReplayEvent& event) const;

  static constexpr std::size_t kMaxNames = 15;
  static constexpr std::size_t kMaxNameLength = 32;

  [[nodiscard]] const std::vector<std::uint8_t>& bytes() const noexcept { return bytes_; }
  [[nodiscard]] std::vector<std::uint8_t> take() noexcept { return std::move(bytes_); }

 private:
  struct Slot {
    int id = 0;
    /// Its latest positions, the last one first.
    std::vector<platform::Vector2> recent;
  };

  void token(int kind, int arg);
  void varint(std::uint64_t v);
  void position(Slot& slot, platform::Vector2 at);
  void raw(float value);
  /// The name's number; a new name is written out after its token.
  int nameIndex(const std::string& name, bool& fresh);

  std::vector<std::uint8_t> bytes_;
  long long frame_ = 0;
  std::vector<Slot> slots_;
  std::vector<std::string> names_;
};
