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
constexpr float kCellLimit = 1073741824.0f;  // 2^30 cells each way keeps keys in 32 bits

bool overlaps(const Broadphase::Box& a, const Broadphase::Box& b) noexcept {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
         a.min.z <= b.max.z && b.min.z <= a.max.z;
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
  return static_cast<float>(t) > f ? t - 1 : t;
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

  // Cells twice the median box keep a typical box within four cells and a cell's population small.
  sizes_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    sizes_[i] = std::max(boxes[i].max[u] - boxes[i].min[u], boxes[i].max[v] - boxes[i].min[v]);
  }
  auto middle = sizes_.begin() + static_cast<std::ptrdiff_t>(n / 2);
  std::nth_element(sizes_.begin(), middle, sizes_.end());
  const float widest = std::max(spread[u], spread[v]);
  const float cell = std::max({*middle * 2.0f, widest / kCellLimit * 4.0f, 1e-4f});
  inverseCell_ = 1.0f / cell;

  spans_.resize(n);
  large_.clear();
  std::size_t count = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    Span& s = spans_[i];
    s = {cellOf(boxes[i].min[u]), cellOf(boxes[i].min[v]), cellOf(boxes[i].max[u]), cellOf(boxes[i].max[v]),
         false};
    const std::int64_t du = static_cast<std::int64_t>(s.u1) - s.u0 + 1;
    const std::int64_t dv = static_cast<std::int64_t>(s.v1) - s.v0 + 1;
    if (du <= 0 || dv <= 0 || du * dv > kMaxCellsPerBox) {
      s.large = true;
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
  const std::size_t n = boxes.size();
  // Along the axis on which the box centres spread most.
  const Vector3 spread = centreSpread(boxes);
  int a = 0;
  if (spread.y > spread[a]) a = 1;
  if (spread.z > spread[a]) a = 2;

  // Insertion sort by the low face, starting from the last call's order: boxes move little between
  // steps, so that order is nearly right already.
  if (order_.size() != n || sweepAxis_ != a) {
    order_.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) order_[i] = i;
    sweepAxis_ = a;
  }
  for (std::size_t i = 1; i < n; ++i) {
    const std::uint32_t box = order_[i];
    const float key = boxes[box].min[a];
    std::size_t j = i;
    for (; j > 0 && boxes[order_[j - 1]].min[a] > key; --j) order_[j] = order_[j - 1];
    order_[j] = box;
  }

  for (std::size_t p = 0; p < n; ++p) {
    const std::uint32_t i = order_[p];
    const Box& first = boxes[i];
    for (std::size_t q = p + 1; q < n; ++q) {
      const std::uint32_t j = order_[q];
      if (boxes[j].min[a] > first.max[a]) break;  // this and every later box start beyond it
      if (overlaps(first, boxes[j])) out.emplace_back(std::min(i, j), std::max(i, j));
    }
  }
}

}  // namespace platform
