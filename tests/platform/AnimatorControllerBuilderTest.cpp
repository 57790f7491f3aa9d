/*
 * Checks how AnimatorControllerBuilder turns chained declarations by name into a controller whose
 * states, parameters and transitions refer to each other by index. The first two tests read a
 * built controller back, including its default state and transition order. The last one feeds the
 * builder one inconsistency at a time and expects Build to refuse it with a readable message.
 * Declaration calls only collect data, and the refusals come from Build.
 */
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/animation/AnimatorControllerBuilder.h"

using namespace platform;

TEST(AnimatorControllerBuilder, ResolvesNamesDefaultsAndTransitionOrder) {
  AnimatorControllerBuilder b("Boss");
  b.Int("StateNum", 3).Float("Speed", 0.5f).Bool("Alive", true).Trigger("Go");
  b.State("Appear", 2.0f);
  b.State("Idle").Loop();
  // Overrides the fallback to the first declared state, which would be "Appear" here.
  b.DefaultState("Idle");
  b.Transition("Idle", "Appear").If("Go").Duration(0.25f);
  b.Transition("Appear", "Idle").ExitTime(1.0f);
  // A second transition out of "Idle", there to show that declaration order is kept: the one to
  // "Appear" must remain first in the list.
  b.Transition("Idle", "Idle").Equals("StateNum", 9.0f);
  b.AnyStateTransition("Appear").IfNot("Alive").CanTransitionToSelf(false);
  auto c = b.Build();

  EXPECT_EQ(c->name(), "Boss");
  EXPECT_EQ(c->states()[static_cast<size_t>(c->defaultState())].name, "Idle");
  EXPECT_EQ(c->parameters()[static_cast<size_t>(c->findParameter("StateNum"))].defaultInt, 3);
  // Lookups report an unknown name as -1, so a result has to be checked before it is cast to
  // size_t and used as an index.
  EXPECT_EQ(c->findParameter("Missing"), -1);
  const int idle = c->findState("Idle");
  ASSERT_EQ(c->transitionsFrom(idle).size(), 2u);
  // transitionsFrom returns indices into transitions(), not the transitions themselves, hence the
  // double lookup.
  const AnimatorTransition& first = c->transitions()[static_cast<size_t>(c->transitionsFrom(idle)[0])];
  EXPECT_EQ(first.to, c->findState("Appear"));
  EXPECT_FLOAT_EQ(first.duration, 0.25f);
  // Without an ExitTime call the transition depends on its conditions alone.
  EXPECT_FALSE(first.hasExitTime);
  ASSERT_EQ(c->anyStateTransitions().size(), 1u);
  EXPECT_FALSE(c->anyStateTransitions()[0].canTransitionToSelf);
  // Any-state transitions live in their own list and have no source, which is stored as -1. That
  // is why "Idle" still counts only two transitions.
  EXPECT_EQ(c->anyStateTransitions()[0].from, -1);
}

TEST(AnimatorControllerBuilder, FirstStateIsTheDefaultUnlessNamed) {
  AnimatorControllerBuilder b;
  b.State("First");
  b.State("Second");
  EXPECT_EQ(b.Build()->defaultState(), 0);
}

TEST(AnimatorControllerBuilder, InconsistentDataIsRefusedWithAOneLineReason) {
  struct Case {
    // A fragment that must occur somewhere in the message. The shared prefix is checked separately
    // in the loop.
    const char* expected;
    std::function<void(AnimatorControllerBuilder&)> setup;
  };
  const Case cases[] = {
      {"has no states", [](AnimatorControllerBuilder&) {}},
      {"transition 'A' -> 'Nowhere': no state 'Nowhere'",
       [](AnimatorControllerBuilder& b) { b.Transition("A", "Nowhere").ExitTime(1.0f); }},
      {"transition 'Ghost' -> 'A': no state 'Ghost'",
       [](AnimatorControllerBuilder& b) { b.Transition("Ghost", "A").ExitTime(1.0f); }},
      {"no parameter 'Golpe'", [](AnimatorControllerBuilder& b) { b.Transition("A", "A").If("Golpe"); }},
      {"IfNot cannot test 'T', a trigger",
       [](AnimatorControllerBuilder& b) { b.Trigger("T").Transition("A", "A").IfNot("T"); }},
      {"Greater cannot test 'Flag', a bool",
       [](AnimatorControllerBuilder& b) { b.Bool("Flag").Transition("A", "A").Greater("Flag", 1.0f); }},
      {"If cannot test 'N', an int",
       [](AnimatorControllerBuilder& b) { b.Int("N").Transition("A", "A").If("N"); }},
      {"needs a condition or an exit time", [](AnimatorControllerBuilder& b) { b.Transition("A", "A"); }},
      {"duration must be",
       [](AnimatorControllerBuilder& b) { b.Transition("A", "A").ExitTime(1).Duration(-1); }},
      {"exit time must be", [](AnimatorControllerBuilder& b) { b.AnyStateTransition("A").ExitTime(NAN); }},
      {"parameter 'N' twice", [](AnimatorControllerBuilder& b) { b.Int("N").Bool("N"); }},
      {"state 'A' twice", [](AnimatorControllerBuilder& b) { b.State("A"); }},
      {"state 'Z': length must be a finite number of seconds > 0, not 0",
       [](AnimatorControllerBuilder& b) { b.State("Z", 0.0f); }},
      {"no default state 'Missing'", [](AnimatorControllerBuilder& b) { b.DefaultState("Missing"); }},
      {"both an Euler and a quaternion rotation track",
       [](AnimatorControllerBuilder& b) {
         // Both tracks would drive the same rotation, so a state may carry only one of the two
         // kinds.
         b.State("R").EulerRotation({{0.0f, Vector3(0.0f)}}).Rotation({{0.0f, kIdentity}});
       }},
      {"position keys must have finite times in increasing order",
       [](AnimatorControllerBuilder& b) {
         // Each time is finite on its own, but 0.25 after 0.5 breaks the increasing order.
         b.State("P").Position({{0.5f, Vector3(0.0f)}, {0.25f, Vector3(1.0f)}});
       }},
      {"has an empty behaviour factory",
       [](AnimatorControllerBuilder& b) { b.State("E").Behaviour(StateBehaviourFactory{}); }},
  };
  for (const Case& c : cases) {
    AnimatorControllerBuilder b("Broken");
    // Gives each case a valid state "A", so that the only fault is the one its setup adds. The
    // first case needs an empty builder, and "state 'A' twice" relies on this earlier "A".
    // Wrapping the text in std::string compares characters, not pointers.
    if (std::string(c.expected) != "has no states") b.State("A");
    // Runs outside the try block on purpose: an exception thrown by a declaration call would not
    // be caught here and would fail the test, so the error has to come from Build.
    c.setup(b);
    try {
      (void)b.Build();
      // Records a failure without leaving the loop, so the remaining cases are still tried.
      ADD_FAILURE() << "built despite: " << c.expected;
    } catch (const std::invalid_argument& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
      // rfind with position 0 can match only at the start, so this is a prefix test: the message
      // must open with the controller's name.
      EXPECT_EQ(what.rfind("AnimatorController 'Broken'", 0), 0u) << what;
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
  }
}
