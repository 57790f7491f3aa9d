/*
 * Compares Broadphase::findPairs with a plain check of every pair, over many random layouts and
 * over crowds that change between calls. Both sides must agree exactly: each overlapping pair
 * once, lower index first, with touching boxes counted as overlapping. The order findPairs reports
 * in is left free, so its result is sorted before comparing. Broadphase objects are reused from
 * call to call on purpose, because what one call leaves behind must not affect the next result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/physics/Broadphase.h"

using namespace platform;
using Pairs = std::vector<Broadphase::Pair>;

namespace {

// The comparisons include equality, so boxes sharing only a face, edge or corner overlap, and so
// do two equal points.
bool overlaps(const Broadphase::Box& a, const Broadphase::Box& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
         a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// The loops yield pairs with i < j in ascending order, which is the order the sorted result has,
// so the lists can be compared directly.
Pairs bruteForce(const std::vector<Broadphase::Box>& boxes) {
  Pairs out;
  for (std::uint32_t i = 0; i < boxes.size(); ++i) {
    for (std::uint32_t j = i + 1; j < boxes.size(); ++j) {
      if (overlaps(boxes[i], boxes[j])) out.emplace_back(i, j);
    }
  }
  return out;
}

// Sizes are full edge lengths, drawn separately for each axis.
struct Layout {
  const char* label;
  int count;
  Vector3 area;  // centres uniformly inside [-area/2, area/2]
  float sizeMin, sizeMax;
  float largeShare;     // share of boxes 50 times larger
  Vector3 apart{0.0f};  // every other box this far off, making two crowds
};

}  // namespace

TEST(PhysicsBroadphase, FindsExactlyThePairsThatBruteForceFinds) {
  const Layout layouts[] = {
      {"few boxes", 10, Vector3(4, 4, 4), 0.5f, 1.5f, 0.0f},
      {"spread on x-z", 2000, Vector3(100, 0, 100), 0.5f, 2.0f, 0.0f},
      {"a long track along z", 1500, Vector3(11, 2, 400), 0.5f, 1.0f, 0.0f},
      {"a column along y", 800, Vector3(0.5f, 200, 0.5f), 0.5f, 1.0f, 0.0f},
      {"crowded", 600, Vector3(10, 10, 10), 1.0f, 3.0f, 0.0f},
      {"with large volumes", 1000, Vector3(80, 5, 80), 0.5f, 1.0f, 0.05f},
      {"points", 500, Vector3(3, 0, 3), 0.0f, 0.0f, 0.0f},
      {"all alike", 100, Vector3(0), 1.0f, 1.0f, 0.0f},
      {"far from the origin", 800, Vector3(50, 0, 50), 0.5f, 2.0f, 0.0f},
      {"a small crowd on x-z", 120, Vector3(20, 0, 20), 0.5f, 2.0f, 0.0f},
      {"a short track along z", 200, Vector3(3, 1, 80), 0.5f, 1.0f, 0.0f},
      {"a short column along y", 90, Vector3(0.5f, 40, 0.5f), 0.5f, 1.0f, 0.0f},
      {"a few with large volumes", 250, Vector3(40, 5, 40), 0.5f, 1.0f, 0.05f},
      {"a few points", 60, Vector3(1, 0, 1), 0.0f, 0.0f, 0.0f},
      {"a large crowd on x-z", 6000, Vector3(150, 0, 150), 1.0f, 1.0f, 0.0f},
      {"sizes from small to several cells", 3000, Vector3(90, 4, 90), 0.1f, 6.0f, 0.0f},
      {"a crowd with a few large volumes", 3000, Vector3(100, 5, 100), 0.5f, 1.0f, 0.02f},
      {"a crowd with many large volumes", 1000, Vector3(80, 5, 80), 0.5f, 1.0f, 0.2f},
      {"two crowds far apart", 2000, Vector3(40, 0, 40), 0.5f, 2.0f, 0.0f, Vector3(5000, 0, 3000)},
      {"two crowds with large volumes", 1200, Vector3(30, 0, 30), 0.5f, 1.0f, 0.03f, Vector3(0, 0, 900)},
      {"a thin row of cells", 700, Vector3(300, 0, 1), 0.8f, 1.2f, 0.0f},
  };
  // A fixed seed, drawn on through all layouts: adding or reordering one changes the boxes of
  // those after it.
  std::mt19937 rng(7);
  // Shared by all layouts, so each call starts with what a crowd of another size and shape left
  // behind.
  Broadphase broadphase;
  Pairs found;
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.label);
    std::uniform_real_distribution<float> unit(-0.5f, 0.5f);
    std::uniform_real_distribution<float> size(l.sizeMin, l.sizeMax);
    std::uniform_real_distribution<float> share(0.0f, 1.0f);
    // The shift hangs on the label's text, so renaming that layout would drop it. At 1e5 a float
    // moves in steps of about 0.008; both sides see the same rounded boxes, so they must still
    // agree exactly.
    const Vector3 shift =
        std::string(l.label) == "far from the origin" ? Vector3(1e5f, 0, -1e5f) : Vector3(0);
    std::vector<Broadphase::Box> boxes;
    for (int i = 0; i < l.count; ++i) {
      const Vector3 c =
          shift + Vector3(unit(rng), unit(rng), unit(rng)) * l.area + (i % 2 ? l.apart : Vector3(0));
      Vector3 half = Vector3(size(rng), size(rng), size(rng)) * 0.5f;
      if (share(rng) < l.largeShare) half *= 50.0f;
      boxes.push_back({c - half, c + half});
    }
    // Boxes meeting face to face must be found too.
    if (l.count >= 2) {
      // Box 1 is set against box 0's +x face with the same y and z spans. Copying the coordinate
      // makes the two faces exactly equal, with no rounding gap.
      boxes[1].min.x = boxes[0].max.x;
      boxes[1].max.x = boxes[0].max.x + 1.0f;
      boxes[1].min.y = boxes[0].min.y;
      boxes[1].max.y = boxes[0].max.y;
      boxes[1].min.z = boxes[0].min.z;
      boxes[1].max.z = boxes[0].max.z;
    }
    broadphase.findPairs(boxes, found);
    std::sort(found.begin(), found.end());
    const Pairs expected = bruteForce(boxes);
    EXPECT_EQ(found.size(), expected.size());
    EXPECT_TRUE(found == expected);
    // Asked for separately, so the touching pair would be missed here even if brute force left it
    // out too.
    EXPECT_TRUE(std::binary_search(found.begin(), found.end(), Broadphase::Pair{0, 1}));
  }
}

TEST(PhysicsBroadphase, FewerThanTwoBoxesMakeNoPairs) {
  Broadphase broadphase;
  // Starts with a stale pair, to show that findPairs replaces the list even when it has nothing to
  // compare.
  Pairs found{{0, 1}};
  broadphase.findPairs({}, found);
  EXPECT_TRUE(found.empty());
  broadphase.findPairs({{Vector3(0), Vector3(1)}}, found);
  EXPECT_TRUE(found.empty());
}

// The broadphase keeps an order from one call to the next; it must not lose pairs when boxes move, swap
// places, or come and go between calls.
TEST(PhysicsBroadphase, KeepsFindingThePairsAsBoxesMoveAndComeAndGo) {
  // A crowd that is swept, and one large enough for the grid, at the same density.
  const struct {
    // The square's side is twice half, so both crowds have 150 / 20² = 600 / 40² = 0.375 boxes per
    // unit of area.
    int count;
    float half;
  } crowds[] = {{150, 10.0f}, {600, 20.0f}};
  for (const auto& crowd : crowds) {
    SCOPED_TRACE(crowd.count);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> place(-crowd.half, crowd.half);
    std::uniform_real_distribution<float> drift(-0.6f, 0.6f);
    std::vector<Broadphase::Box> boxes;
    for (int i = 0; i < crowd.count; ++i) {
      const Vector3 c(place(rng), 0.0f, place(rng));
      boxes.push_back({c - Vector3(0.5f, 2.0f, 0.5f), c + Vector3(0.5f, 2.0f, 0.5f)});
    }
    // One per crowd, kept for all 40 steps, so an order left by one step meets the changed boxes
    // of the next.
    Broadphase broadphase;
    Pairs found;
    for (int step = 0; step < 40; ++step) {
      SCOPED_TRACE(step);
      for (Broadphase::Box& b : boxes) {
        // Up to 0.6 each way against a width of 1, so pairs form and part from step to step. All
        // boxes share one y span, which leaves x and z to decide.
        const Vector3 d(drift(rng), 0.0f, drift(rng));
        b.min += d;
        b.max += d;
      }
      // Removing from the middle moves every later box down one index, so a remembered index then
      // means another box.
      if (step % 7 == 3) boxes.erase(boxes.begin() + step);
      if (step % 9 == 5) boxes.push_back(boxes.front());
      // Every box changes index while the count stays the same, so the size alone does not reveal
      // the change.
      if (step == 20) std::reverse(boxes.begin(), boxes.end());
      if (step == 30) {
        // Stretched across x, so the widest axis changes.
        for (Broadphase::Box& b : boxes) {
          b.min.x *= 10.0f;
          b.max.x *= 10.0f;
        }
      }
      broadphase.findPairs(boxes, found);
      std::sort(found.begin(), found.end());
      const Pairs expected = bruteForce(boxes);
      // Without any expected pair, the comparison below could pass on two empty lists.
      ASSERT_FALSE(expected.empty());
      EXPECT_TRUE(found == expected);
    }
  }
}
