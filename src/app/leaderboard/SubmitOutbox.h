#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/replay/ReplayShelf.h"

/// The finished runs waiting to reach the score service: a few slots in the front end's replay store
/// ("scores-outbox-0" ...), one run each with the name it goes under, so a run that could not be sent
/// (no network, the service down) is still there at the next start. When every slot is taken the oldest
/// run gives way. A slot that does not read is reported through the store's `onDamaged` and left empty.
class SubmitOutbox {
 public:
  static constexpr std::size_t kSlots = 8;

  struct Entry {
    /// Order of arrival: the lowest is sent first.
    std::uint64_t order = 0;
    std::string name;
    std::vector<std::uint8_t> replay;
  };

  explicit SubmitOutbox(ReplayShelf::Store store);

  /// Keeps a run to send, at once in the store; false (and nothing kept) for a replay too large to keep.
  bool add(std::string name, std::vector<std::uint8_t> replay);
  /// The run to send next, or nullptr.
  [[nodiscard]] const Entry* front() const;
  /// The run sent (or refused) last is done with.
  void dropFront();
  [[nodiscard]] std::size_t size() const;

  [[nodiscard]] static std::vector<std::uint8_t> Encode(const Entry& entry);
  /// The entry in `bytes`, or nothing with `why` set.
  [[nodiscard]] static std::optional<Entry> Decode(const std::vector<std::uint8_t>& bytes, std::string& why);
  [[nodiscard]] static std::string SlotName(std::size_t slot);

 private:
  ReplayShelf::Store store_;
  std::vector<std::optional<Entry>> slots_;
  std::uint64_t next_ = 1;
};
