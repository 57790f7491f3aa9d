#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/replay/ReplayEvent.h"

/// Reads the stream ReplayEventWriter packs, one event at a time, checking every byte: a malformed
/// stream throws ReplayError naming what is wrong and where, never reads past its end.
class ReplayEventReader {
 public:
  /// The reader keeps a reference: `bytes` must outlive it.
  explicit ReplayEventReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

  /// The next input event (frame gaps are folded into `frame()`); false at the end of the stream.
  bool next(ReplayEvent& event);
  /// The frame the last event returned belongs to.
  [[nodiscard]] long long frame() const noexcept { return frame_; }
  [[nodiscard]] bool atEnd() const noexcept { return at_ >= bytes_.size(); }

  /// Most names a stream may define, and the longest one.
  static constexpr std::size_t kMaxNames = 15;
  static constexpr std::size_t kMaxNameLength = 32;

 private:
  struct Slot {
    int id = 0;
    /// Its latest positions, the last one first.
    std::vector<platform::Vector2> recent;
  };

  [[noreturn]] void fail(const std::string& what) const;
  std::uint8_t byte();
  std::uint64_t varint();
  platform::Vector2 position(Slot& slot);
  float fixed(std::int64_t sixteenths);
  float raw();
  int pointerId(int arg, Slot*& slot);
  std::string name(int arg);

  const std::vector<std::uint8_t>& bytes_;
  std::size_t at_ = 0;
  long long frame_ = 0;
  std::vector<Slot> slots_;
  std::vector<std::string> names_;
};
