#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

/// Finds every overlapping pair among the boxes: every pair tested for a handful of boxes, otherwise the
/// boxes sorted along the axis they spread most on (from the order the last call left) and swept. The
/// game's crowds stay in the low hundreds (a level-9 run with every upgrade peaked under 200 colliders),
/// where this costs less than building a grid would.
class Broadphase {
 public:
  struct Box {
    Vector3 min;
    Vector3 max;
  };
  using Pair = std::pair<std::uint32_t, std::uint32_t>;

  /// Replaces `out` with the pairs (i < j) of boxes that overlap or touch, in no particular order. Boxes
  /// must be finite. Reuses its buffers, so steady use does not allocate.
  void findPairs(const std::vector<Box>& boxes, std::vector<Pair>& out);

 private:
  // A box kept beside its number so that the sweep reads candidates in a row.
  struct Slot {
    Box box;
    std::uint32_t index;
  };

  /// Sort and sweep along the axis the box centres spread most on.
  void sweep(const std::vector<Box>& boxes, std::vector<Pair>& out);
  template <int A>
  void sweepAlong(const std::vector<Box>& boxes, std::vector<Pair>& out);

  std::vector<Slot> slots_;  // boxes by their low face on sweepAxis_, as the last sweep left them
  int sweepAxis_ = -1;
};

}  // namespace platform
