#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

using namespace physics_test;
using Events = std::vector<std::string>;

TEST_F(PhysicsFixture, MovingBodyEntersOnceStaysQuietAndExitsOnce) {
  // A body crossing a static trigger at 10 units/s: 0.2 per step.
  scene([&] {
    box("Gate", Vector3(0, 0, 0), Vector3(1, 4, 1), true);
    body(box("Ball", Vector3(-2, 0, 0), Vector3(0.5f), false), Vector3(10, 0, 0));
  });
  Events seen;
  for (int i = 0; i < 30; ++i) {
    driver.step();
    for (auto& e : take()) seen.push_back(std::to_string(i) + " " + e);
  }
  // The load frame runs step 1. The ball's front face (-1.75) reaches the gate (-0.5) in step 7 (frame 5)
  // and its back face (-2.25) clears 0.5 in step 14 (frame 12).
  EXPECT_EQ(seen,
            (Events{"5 enter Gate<Ball", "5 enter Ball<Gate", "12 exit Gate<Ball", "12 exit Ball<Gate"}));
}
