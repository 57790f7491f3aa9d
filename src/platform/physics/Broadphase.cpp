#include "platform/physics/Broadphase.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// Below this many boxes testing every pair is cheaper than sorting them.
constexpr std::size_t kBruteForceLimit = 32;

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

// How far the box centres spread along each axis: the sweep runs along the widest.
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

}  // namespace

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
  sweep(boxes, out);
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
    // From scratch: the same order the insertion sort below would reach (both are stable), without its
    // cost on a crowd in no order at all.
    order_.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) order_[i] = i;
    sweepAxis_ = A;
    std::stable_sort(order_.begin(), order_.end(), [&boxes](std::uint32_t x, std::uint32_t y) {
      return along<A>(boxes[x].min) < along<A>(boxes[y].min);
    });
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
