#include "platform/physics/Broadphase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// Boxes up to this many cells go into the grid; larger ones are tested against every box.
constexpr std::int64_t kMaxCellsPerBox = 16;
// Below this many boxes testing every pair is cheaper than building the grid.
constexpr std::size_t kBruteForceLimit = 32;
// Below this many, sorting along one axis and sweeping is cheaper than building the grid; in the worst
// case (every box overlapping along that axis) it tests every pair, which is still cheap at this size.
constexpr std::size_t kSweepLimit = 256;
// Where the low corners' grid would hold more cells than this per box, boxes are hashed instead.
constexpr std::int64_t kDenseCellsPerBox = 8;
// Boxes too large for the low corners' grid that it still takes, beyond one in sixteen.
constexpr std::size_t kDenseLargeLimit = 16;
// Boxes sampled for the typical size.
constexpr std::size_t kSizeSamples = 1024;
constexpr std::int32_t kLargeBox = std::numeric_limits<std::int32_t>::min();  // below any clamped cell
constexpr float kCellLimit = 1073741824.0f;  // 2^30 cells each way keeps keys in 32 bits

bool overlaps(const Broadphase::Box& a, const Broadphase::Box& b) noexcept {
  // All six faces at once, with one branch for the answer: the outcome of each face is a coin toss
  // among neighbours, and a branch each mispredicts.
  const int x = static_cast<int>(a.min.x <= b.max.x) & static_cast<int>(b.min.x <= a.max.x);
  const int y = static_cast<int>(a.min.y <= b.max.y) & static_cast<int>(b.min.y <= a.max.y);
  const int z = static_cast<int>(a.min.z <= b.max.z) & static_cast<int>(b.min.z <= a.max.z);
  return (x & y & z) != 0;
}

// A coordinate of a point along an axis fixed when compiled; glm's run-time index is a switch.
template <int A>
float along(const Vector3& p) noexcept {
  if constexpr (A == 0) {
    return p.x;
  } else if constexpr (A == 1) {
    return p.y;
  } else {
    return p.z;
  }
}

// How far the box centres spread along each axis: the grid and the sweep both pick their axes by it.
Vector3 centreSpread(const std::vector<Broadphase::Box>& boxes) noexcept {
  Vector3 lo(std::numeric_limits<float>::max());
  Vector3 hi(std::numeric_limits<float>::lowest());
  for (const Broadphase::Box& b : boxes) {
    const Vector3 c = (b.min + b.max) * 0.5f;
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return hi - lo;
}

std::uint64_t keyOf(std::int32_t u, std::int32_t v) noexcept {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(u)) << 32u) | static_cast<std::uint32_t>(v);
}

std::uint32_t bucketOf(std::uint64_t key, unsigned bits) noexcept {
  return static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15ull) >> (64u - bits));
}

}  // namespace

std::int32_t Broadphase::cellOf(float coordinate) const noexcept {
  // Clamped first (the limits are whole numbers, so the result is the same), then floored by hand:
  // truncation steps down once for negative fractions, cheaper than std::floor on plain x86-64.
  const float f = std::clamp(coordinate * inverseCell_, -kCellLimit, kCellLimit);
  const auto t = static_cast<std::int32_t>(f);
  return t - static_cast<std::int32_t>(static_cast<float>(t) > f);
}

template <int U, int V>
void Broadphase::measure(const std::vector<Box>& boxes) {
  const std::size_t n = boxes.size();
  spans_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Box& b = boxes[i];
    spans_[i] = {cellOf(along<U>(b.min)), cellOf(along<V>(b.min)), cellOf(along<U>(b.max)),
                 cellOf(along<V>(b.max)), false};
  }
}

void Broadphase::findPairs(const std::vector<Box>& boxes, std::vector<Pair>& out) {
  out.clear();
  const std::size_t n = boxes.size();
  if (n < 2) return;
  if (n <= kBruteForceLimit) {
    for (std::uint32_t i = 0; i < n; ++i) {
      for (std::uint32_t j = i + 1; j < n; ++j) {
        if (overlaps(boxes[i], boxes[j])) out.emplace_back(i, j);
      }
    }
    return;
  }
  if (n <= kSweepLimit) {
    sweep(boxes, out);
    return;
  }

  // The grid lies across the two axes along which the box centres spread most.
  const Vector3 spread = centreSpread(boxes);
  int dropped = 1;
  if (spread.x < spread[dropped]) dropped = 0;
  if (spread.z < spread[dropped]) dropped = 2;
  axisU_ = dropped == 0 ? 1 : 0;
  axisV_ = dropped == 2 ? 1 : 2;
  const int u = axisU_;
  const int v = axisV_;

  // Which cell size is chosen changes only the cost, never the pairs, so a large crowd's sizes are read
  // from an even sample of it.
  const std::size_t samples = std::min(n, kSizeSamples);
  sizes_.resize(samples);
  for (std::size_t k = 0; k < samples; ++k) {
    const Box& b = boxes[k * n / samples];
    sizes_[k] = std::max(b.max[u] - b.min[u], b.max[v] - b.min[v]);
  }
  auto middle = sizes_.begin() + static_cast<std::ptrdiff_t>(samples / 2);
  std::nth_element(sizes_.begin(), middle, sizes_.end());
  const float median = *middle;
  auto high = sizes_.begin() + static_cast<std::ptrdiff_t>(samples - 1 - samples / 32);
  std::nth_element(middle, high, sizes_.end());
  const float widest = std::max(spread[u], spread[v]);
  auto cellFor = [&](float size) { return std::max({size, widest / kCellLimit * 4.0f, 1e-4f}); };
  auto measureAll = [&] {
    if (dropped == 0) {
      measure<1, 2>(boxes);
    } else if (dropped == 1) {
      measure<0, 2>(boxes);
    } else {
      measure<0, 1>(boxes);
    }
  };

  // The low corners' grid wants cells as wide as all but the largest few boxes, so that almost every box
  // meets only the cells next to its own.
  inverseCell_ = 1.0f / cellFor(*high);
  const bool dense = dropped == 0   ? denseGrid<1, 2>(boxes, out)
                     : dropped == 1 ? denseGrid<0, 2>(boxes, out)
                                    : denseGrid<0, 1>(boxes, out);
  if (dense) return;
  // Hashed cells twice the median box keep a typical box within four cells and a cell's population small.
  inverseCell_ = 1.0f / cellFor(median * 2.0f);
  measureAll();
  hashedGrid(boxes, out);
}

template <int U, int V>
bool Broadphase::denseGrid(const std::vector<Box>& boxes, std::vector<Pair>& out) {
  // A box spanning at most two cells each way meets only boxes whose low corner lies in its own cell or
  // in the eight around it: cellOf is monotonic, so an overlap puts the corners' cells at most one apart.
  // Larger boxes stay out of the grid and look through every cell that could hold such a corner.
  const std::size_t n = boxes.size();
  std::int32_t uLo = std::numeric_limits<std::int32_t>::max();
  std::int32_t vLo = uLo;
  std::int32_t uHi = std::numeric_limits<std::int32_t>::min();
  std::int32_t vHi = uHi;
  std::size_t small = 0;
  std::size_t large = 0;
  corners_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Box& b = boxes[i];
    const std::int32_t u0 = cellOf(along<U>(b.min));
    const std::int32_t v0 = cellOf(along<V>(b.min));
    const std::int32_t u1 = cellOf(along<U>(b.max));
    const std::int32_t v1 = cellOf(along<V>(b.max));
    if (static_cast<std::int64_t>(u1) - u0 > 1 || static_cast<std::int64_t>(v1) - v0 > 1) {
      corners_[i] = {kLargeBox, 0};
      ++large;
      continue;
    }
    corners_[i] = {u0, v0};
    ++small;
    uLo = std::min(uLo, u0);
    uHi = std::max(uHi, u0);
    vLo = std::min(vLo, v0);
    vHi = std::max(vHi, v0);
  }
  // Large boxes meet one another pair by pair; a crowd of them goes to the hashed grid, which holds boxes
  // of a few cells.
  if (small == 0 || large > kDenseLargeLimit + n / 16) return false;
  const std::int64_t rows = static_cast<std::int64_t>(uHi) - uLo + 1;
  const std::int64_t columns = static_cast<std::int64_t>(vHi) - vLo + 1;
  if (rows * columns > static_cast<std::int64_t>(n) * kDenseCellsPerBox + 64) return false;
  const auto cells = static_cast<std::size_t>(rows * columns);
  const auto width = static_cast<std::size_t>(columns);
  auto cellIndex = [&](std::int32_t cu, std::int32_t cv) {
    return static_cast<std::size_t>(cu - uLo) * width + static_cast<std::size_t>(cv - vLo);
  };

  // Counting sort of the small boxes by the cell of their low corner.
  cellStart_.assign(cells + 1, 0);
  large_.clear();
  for (std::uint32_t i = 0; i < n; ++i) {
    const Corner& c = corners_[i];
    if (c.u == kLargeBox) {
      large_.push_back(i);
    } else {
      ++cellStart_[cellIndex(c.u, c.v)];
    }
  }
  for (std::size_t c = 1; c < cells; ++c) cellStart_[c] += cellStart_[c - 1];
  cellStart_[cells] = static_cast<std::uint32_t>(small);
  slots_.resize(small);
  for (std::uint32_t i = 0; i < n; ++i) {
    const Corner& c = corners_[i];
    // cellStart_[c] starts where cell c ends and walks back while filling, ending where it begins.
    if (c.u != kLargeBox) slots_[--cellStart_[cellIndex(c.u, c.v)]] = Slot{boxes[i], i};
  }

  // Whether two neighbours meet is a coin toss, so every candidate is written and only a meeting one is
  // kept: no branch on the answer. `out` grows ahead of the writes and is cut to what was kept at the end.
  std::size_t kept = out.size();
  auto meet = [&](const Slot& a, std::uint32_t from, std::uint32_t to) {
    if (from >= to) return;
    if (out.size() < kept + (to - from)) out.resize(std::max(out.size() * 2, kept + (to - from)));
    Pair* pairs = out.data();
    for (std::uint32_t q = from; q < to; ++q) {
      const Slot& b = slots_[q];
      pairs[kept] = {std::min(a.index, b.index), std::max(a.index, b.index)};
      kept += static_cast<std::size_t>(overlaps(a.box, b.box));
    }
  };
  // Most cells of a crowd are empty, and which ones cannot be predicted: the occupied ones are listed
  // without a branch, so the pass below meets no empty cell.
  occupied_.resize(cells);
  std::size_t held = 0;
  for (std::uint32_t cu = 0; cu < static_cast<std::uint32_t>(rows); ++cu) {
    const std::size_t row = cu * width;
    for (std::uint32_t cv = 0; cv < static_cast<std::uint32_t>(width); ++cv) {
      occupied_[held] = {cu, cv};
      held += cellStart_[row + cv] != cellStart_[row + cv + 1];
    }
  }
  // Each pair once: a box meets the later boxes of its own cell, the next cell along its row and the three
  // cells of the next row; every other neighbour meets it from its own side.
  const auto lastRow = static_cast<std::size_t>(rows) - 1;
  for (std::size_t k = 0; k < held; ++k) {
    const std::size_t cu = occupied_[k].first;
    const std::size_t cv = occupied_[k].second;
    const std::size_t c = cu * width + cv;
    const std::uint32_t begin = cellStart_[c];
    const std::uint32_t end = cellStart_[c + 1];
    const std::size_t vNext = std::min(cv + 1, width - 1);
    const std::uint32_t alongEnd = cellStart_[cu * width + vNext + 1];
    std::uint32_t nextBegin = 0;
    std::uint32_t nextEnd = 0;
    if (cu != lastRow) {
      nextBegin = cellStart_[(cu + 1) * width + (cv == 0 ? 0 : cv - 1)];
      nextEnd = cellStart_[(cu + 1) * width + vNext + 1];
    }
    for (std::uint32_t p = begin; p < end; ++p) {
      meet(slots_[p], p + 1, alongEnd);
      meet(slots_[p], nextBegin, nextEnd);
    }
  }

  for (std::size_t k = 0; k < large_.size(); ++k) {
    const std::uint32_t i = large_[k];
    const Slot self{boxes[i], i};
    // Small boxes whose low corner could lie under this box, within the grid.
    const std::int64_t u0 =
        std::max<std::int64_t>(static_cast<std::int64_t>(cellOf(along<U>(self.box.min))) - 1, uLo);
    const std::int64_t u1 = std::min<std::int64_t>(cellOf(along<U>(self.box.max)), uHi);
    const std::int64_t v0 =
        std::max<std::int64_t>(static_cast<std::int64_t>(cellOf(along<V>(self.box.min))) - 1, vLo);
    const std::int64_t v1 = std::min<std::int64_t>(cellOf(along<V>(self.box.max)), vHi);
    if (v0 <= v1) {
      for (std::int64_t cu = u0; cu <= u1; ++cu) {
        const std::size_t row = static_cast<std::size_t>(cu - uLo) * width;
        meet(self, cellStart_[row + static_cast<std::size_t>(v0 - vLo)],
             cellStart_[row + static_cast<std::size_t>(v1 - vLo) + 1]);
      }
    }
    // Large boxes among themselves: few, so each against the rest.
    for (std::size_t m = k + 1; m < large_.size(); ++m) {
      const std::uint32_t j = large_[m];
      if (overlaps(boxes[i], boxes[j])) {
        if (out.size() == kept) out.resize(out.size() * 2 + 1);
        out[kept++] = {std::min(i, j), std::max(i, j)};
      }
    }
  }
  out.resize(kept);
  return true;
}

void Broadphase::hashedGrid(const std::vector<Box>& boxes, std::vector<Pair>& out) {
  const std::size_t n = boxes.size();
  const int u = axisU_;
  const int v = axisV_;
  large_.clear();
  std::size_t count = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    Span& s = spans_[i];
    const std::int64_t du = static_cast<std::int64_t>(s.u1) - s.u0 + 1;
    const std::int64_t dv = static_cast<std::int64_t>(s.v1) - s.v0 + 1;
    s.large = du <= 0 || dv <= 0 || du * dv > kMaxCellsPerBox;
    if (s.large) {
      large_.push_back(i);
    } else {
      count += static_cast<std::size_t>(du * dv);
    }
  }
  entries_.resize(count);
  std::size_t at = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const Span& s = spans_[i];
    if (s.large) continue;
    for (std::int32_t cu = s.u0; cu <= s.u1; ++cu) {
      for (std::int32_t cv = s.v0; cv <= s.v1; ++cv) entries_[at++] = {keyOf(cu, cv), i};
    }
  }

  // Counting sort into hashed buckets: linear, and equal cells end up side by side.
  unsigned bits = 4;
  while ((std::size_t{1} << bits) < count) ++bits;
  const std::size_t buckets = std::size_t{1} << bits;
  bucketStart_.assign(buckets + 1, 0);
  for (const Entry& e : entries_) ++bucketStart_[bucketOf(e.cell, bits) + 1];
  for (std::size_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
  sorted_.resize(count);
  for (const Entry& e : entries_) {
    // bucketStart_[b] walks forward while filling, ending where bucket b + 1 began.
    sorted_[bucketStart_[bucketOf(e.cell, bits)]++] = e;
  }

  std::uint32_t begin = 0;
  for (std::size_t b = 0; b < buckets; ++b) {
    const std::uint32_t end = bucketStart_[b];
    for (std::uint32_t p = begin; p < end; ++p) {
      for (std::uint32_t q = p + 1; q < end; ++q) {
        if (sorted_[p].cell != sorted_[q].cell) continue;
        const std::uint32_t i = sorted_[p].box;
        const std::uint32_t j = sorted_[q].box;
        const Box& a = boxes[i];
        const Box& c = boxes[j];
        if (!overlaps(a, c)) continue;
        // Two boxes share every cell their overlap covers; report them only from the cell holding the
        // overlap's lowest corner.
        const std::int32_t ou = cellOf(std::max(a.min[u], c.min[u]));
        const std::int32_t ov = cellOf(std::max(a.min[v], c.min[v]));
        if (keyOf(ou, ov) != sorted_[p].cell) continue;
        out.emplace_back(std::min(i, j), std::max(i, j));
      }
    }
    begin = end;
  }

  for (std::uint32_t i : large_) {
    for (std::uint32_t j = 0; j < n; ++j) {
      if (j == i) continue;
      if (spans_[j].large && j < i) continue;  // each pair of large boxes once
      if (overlaps(boxes[i], boxes[j])) out.emplace_back(std::min(i, j), std::max(i, j));
    }
  }
}

void Broadphase::sweep(const std::vector<Box>& boxes, std::vector<Pair>& out) {
  // Along the axis on which the box centres spread most.
  const Vector3 spread = centreSpread(boxes);
  int a = 0;
  if (spread.y > spread[a]) a = 1;
  if (spread.z > spread[a]) a = 2;
  if (a == 0) {
    sweepAlong<0>(boxes, out);
  } else if (a == 1) {
    sweepAlong<1>(boxes, out);
  } else {
    sweepAlong<2>(boxes, out);
  }
}

template <int A>
void Broadphase::sweepAlong(const std::vector<Box>& boxes, std::vector<Pair>& out) {
  const std::size_t n = boxes.size();
  // Insertion sort by the low face, starting from the last call's order: boxes move little between
  // steps, so that order is nearly right already.
  if (order_.size() != n || sweepAxis_ != A) {
    order_.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) order_[i] = i;
    sweepAxis_ = A;
  }
  for (std::size_t i = 1; i < n; ++i) {
    const std::uint32_t box = order_[i];
    const float key = along<A>(boxes[box].min);
    std::size_t j = i;
    for (; j > 0 && along<A>(boxes[order_[j - 1]].min) > key; --j) order_[j] = order_[j - 1];
    order_[j] = box;
  }
  // Copied in that order, so each box's candidates are read in a row.
  slots_.resize(n);
  for (std::size_t p = 0; p < n; ++p) slots_[p] = Slot{boxes[order_[p]], order_[p]};

  for (std::size_t p = 0; p < n; ++p) {
    const Slot& first = slots_[p];
    const float reach = along<A>(first.box.max);
    for (std::size_t q = p + 1; q < n; ++q) {
      const Slot& other = slots_[q];
      if (along<A>(other.box.min) > reach) break;  // this and every later box start beyond it
      if (overlaps(first.box, other.box)) {
        out.emplace_back(std::min(first.index, other.index), std::max(first.index, other.index));
      }
    }
  }
}

}  // namespace platform
