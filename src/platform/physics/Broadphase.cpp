#include "platform/physics/Broadphase.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// Below this many boxes testing every pair is cheaper than sorting them; the game's few dozen, spread
// along the track, meet far fewer candidates swept than paired.
constexpr std::size_t kBruteForceLimit = 8;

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
  if (slots_.size() != n || sweepAxis_ != A) {
    // From scratch: the same order the insertion sort below would reach (both are stable), without its
    // cost on a crowd in no order at all.
    slots_.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) slots_[i] = Slot{boxes[i], i};
    sweepAxis_ = A;
    std::stable_sort(slots_.begin(), slots_.end(),
                     [](const Slot& x, const Slot& y) { return along<A>(x.box.min) < along<A>(y.box.min); });
  } else {
    // The boxes as they are now, in the order the last call left, which boxes moving a little between
    // steps leave nearly right: an insertion sort by the low face mends it. The slots hold the boxes
    // themselves, so the sort and the sweep read them in a row.
    for (Slot& slot : slots_) slot.box = boxes[slot.index];
    for (std::size_t i = 1; i < n; ++i) {
      const float key = along<A>(slots_[i].box.min);
      if (!(along<A>(slots_[i - 1].box.min) > key)) continue;
      const Slot moving = slots_[i];
      std::size_t j = i;
      for (; j > 0 && along<A>(slots_[j - 1].box.min) > key; --j) slots_[j] = slots_[j - 1];
      slots_[j] = moving;
    }
  }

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
