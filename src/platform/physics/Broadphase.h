#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

/// Finds every overlapping pair among many boxes in time near linear in their number: a uniform grid over
/// the two axes along which the boxes spread most, its cells sized from the typical box. Where the boxes
/// fill their area, each box sits in the one cell of its low corner and meets the boxes of the cells next
/// to it, in one flat array sorted by cell; boxes too large for that look through every cell they cover.
/// Sparse layouts hash each box into every cell it covers instead, and boxes much larger than a cell are
/// tested against every box. A few hundred boxes or fewer are sorted along their widest axis and swept,
/// which costs less than setting up the grid.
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
  struct Entry {
    std::uint64_t cell;
    std::uint32_t box;
  };
  struct Span {
    std::int32_t u0, v0, u1, v1;
    bool large;  // kept out of the grid
  };
  // The cell of a box's low corner; u is kLargeBox for a box too large for the flat grid.
  struct Corner {
    std::int32_t u, v;
  };
  // A box in the flat grid, kept beside its number so that neighbours are read in a row.
  struct Slot {
    Box box;
    std::uint32_t index;
  };

  [[nodiscard]] std::int32_t cellOf(float coordinate) const noexcept;
  /// Fills spans_ with each box's cells along the grid's axes U and V.
  template <int U, int V>
  void measure(const std::vector<Box>& boxes);
  /// Sort and sweep along one axis, for a few hundred boxes at most.
  void sweep(const std::vector<Box>& boxes, std::vector<Pair>& out);
  template <int A>
  void sweepAlong(const std::vector<Box>& boxes, std::vector<Pair>& out);
  /// The grid of low corners across axes U and V; false, having found nothing, where it would hold far
  /// more cells than boxes or too many boxes are too large for it.
  template <int U, int V>
  bool denseGrid(const std::vector<Box>& boxes, std::vector<Pair>& out);
  /// The grid of every covered cell, hashed, for boxes spread thinly over a wide area.
  void hashedGrid(const std::vector<Box>& boxes, std::vector<Pair>& out);

  int axisU_ = 0;
  int axisV_ = 2;
  float inverseCell_ = 1.0f;
  std::vector<float> sizes_;
  std::vector<Span> spans_;
  std::vector<std::uint32_t> large_;
  std::vector<Entry> entries_;
  std::vector<Entry> sorted_;
  std::vector<std::uint32_t> bucketStart_;
  std::vector<std::uint32_t> cellStart_;  // by cell of the flat grid: where its boxes begin in slots_
  std::vector<Slot> slots_;
  // The flat grid's cells that hold a box, as (row, column), in row order.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> occupied_;
  std::vector<Corner> corners_;       // by box
  std::vector<std::uint32_t> order_;  // boxes by their low face on sweepAxis_, as the last sweep left them
  int sweepAxis_ = -1;
};

}  // namespace platform
