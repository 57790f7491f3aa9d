/*
 * Checks what animation tracks write to a transform, frame by frame. A test builds a controller,
 * attaches it with the fixture's animate(), steps the headless driver and reads the transform
 * back. Frames last a quarter second, so positions and scales can be worked out by hand and
 * compared exactly; rotations are compared by angle within a small tolerance.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/AnimatorTestSupport.h"

using namespace platform;
using namespace animtest;

namespace {

/// Angle in degrees between two rotations.
float angleBetween(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped. Rounding can push
  // the dot of equal rotations just above 1, where acos gives NaN; the clamp prevents that.
  const float d = std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return glm::degrees(2.0f * std::acos(d));
}

// Samples after each step, so the first entry is the pose one frame on, not the starting one.
std::vector<float> xs(AnimatorFixture& f, Animator& anim, int frames) {
  std::vector<float> out;
  for (int i = 0; i < frames; ++i) {
    f.driver.step();
    out.push_back(anim.transform().localPosition().x);
  }
  return out;
}

}  // namespace

TEST_F(AnimatorFixture, LoopingTrackRepeatsAndANonLoopingOneHoldsItsLastKey) {
  const std::vector<Keyframe<Vector3>> keys{{0.0f, Vector3(0.0f)}, {1.0f, Vector3(4.0f, 0.0f, 0.0f)}};
  AnimatorControllerBuilder looping;
  looping.State("Spin").Loop().Position(keys);
  AnimatorControllerBuilder once;
  // No length is given, so the state lasts until its last key at 1 s. A frame moves x by 1; the
  // fourth lands on 1 s, which the loop shows as 0 and the slide as 4.
  once.State("Slide").Position(keys);
  Animator& a = animate(looping.Build(), "Looping");
  Animator& b = animate(once.Build(), "Once");
  std::vector<float> loopX;
  std::vector<float> onceX;
  for (int i = 0; i < 7; ++i) {
    driver.step();
    loopX.push_back(a.transform().localPosition().x);
    onceX.push_back(b.transform().localPosition().x);
  }
  EXPECT_EQ(loopX, (std::vector<float>{1, 2, 3, 0, 1, 2, 3}));
  EXPECT_EQ(onceX, (std::vector<float>{1, 2, 3, 4, 4, 4, 4}));
  EXPECT_FLOAT_EQ(b.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.75f);  // keeps counting past the end
}

TEST_F(AnimatorFixture, KeysBeforeTheFirstAndAfterTheLastHoldTheirValues) {
  AnimatorControllerBuilder b;
  // The 2 s length outlasts the keys. At 0.75 s, the third frame, x is halfway from 2 to 6, so 4.
  b.State("Pulse", 2.0f).Position({{0.5f, Vector3(2.0f, 0.0f, 0.0f)}, {1.0f, Vector3(6.0f, 0.0f, 0.0f)}});
  Animator& anim = animate(b.Build());
  EXPECT_EQ(xs(*this, anim, 6), (std::vector<float>{2, 2, 4, 6, 6, 6}));
}

TEST_F(AnimatorFixture, OnlyTrackedPropertiesAreWritten) {
  AnimatorControllerBuilder b;
  b.State("Move").Loop().Position({{0.0f, Vector3(0.0f, 1.0f, 0.0f)}});
  Animator& anim = animate(b.Build());
  Transform& t = anim.transform();
  const Quaternion turned = Euler(0.0f, 90.0f, 0.0f);
  t.setLocalRotation(turned);
  t.setLocalScale(Vector3(2.0f));
  driver.step(2);
  EXPECT_EQ(t.localPosition(), Vector3(0.0f, 1.0f, 0.0f));
  EXPECT_LT(angleBetween(t.localRotation(), turned), 1e-3f);
  EXPECT_EQ(t.localScale(), Vector3(2.0f));
}

TEST_F(AnimatorFixture, RotationTracksInterpolateEulerAnglesAndQuaternions) {
  AnimatorControllerBuilder euler;
  euler.State("Turn").EulerRotation({{0.0f, Vector3(0.0f)}, {1.0f, Vector3(0.0f, 360.0f, 0.0f)}});
  AnimatorControllerBuilder quat;
  // The end key is the same rotation written with the opposite sign: the short way is still 90 degrees.
  quat.State("Turn").Rotation({{0.0f, kIdentity}, {1.0f, -Euler(0.0f, 90.0f, 0.0f)}});
  AnimatorControllerBuilder scale;
  scale.State("Grow").Scale({{0.0f, Vector3(1.0f)}, {1.0f, Vector3(3.0f)}});
  Animator& e = animate(euler.Build(), "Euler");
  Animator& q = animate(quat.Build(), "Quaternion");
  Animator& s = animate(scale.Build(), "Scale");
  driver.step(2);  // halfway
  // Per-angle interpolation turns half of a full turn, which a quaternion blend of the end keys could not.
  EXPECT_LT(angleBetween(e.transform().localRotation(), Euler(0.0f, 180.0f, 0.0f)), 1e-2f);
  EXPECT_LT(angleBetween(q.transform().localRotation(), Euler(0.0f, 45.0f, 0.0f)), 1e-2f);
  EXPECT_EQ(s.transform().localScale(), Vector3(2.0f));
}

TEST_F(AnimatorFixture, TransitionBlendsSharedPropertiesAndLetsOthersFollowTheirState) {
  AnimatorControllerBuilder b;
  b.Trigger("Go");
  b.State("Rest").Loop().Position({{0.0f, Vector3(0.0f)}});
  b.State("Away").Loop().Position({{0.0f, Vector3(8.0f, 0.0f, 0.0f)}}).Scale({{0.0f, Vector3(3.0f)}});
  // The first step after the trigger starts the blend at weight 0; later ones add 0.25 s of 1 s
  // each, so x goes 0, 8 × 0.25 = 2, and so on. Scale has a track in Away alone and must end at
  // that track's 3.
  b.Transition("Rest", "Away").If("Go").Duration(1.0f);
  Animator& anim = animate(b.Build());
  driver.step();
  anim.SetTrigger("Go");
  EXPECT_EQ(xs(*this, anim, 5), (std::vector<float>{0, 2, 4, 6, 8}));
  EXPECT_FALSE(anim.IsInTransition(0));
  EXPECT_EQ(anim.transform().localScale(), Vector3(3.0f));
}
