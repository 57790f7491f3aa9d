/*
 * Exercises the animator's state machine frame by frame, with small behaviours and a recorder that
 * logs Enter, Update and Exit as text. Each test builds a controller, attaches it to an animator
 * through the fixture, steps the driver and checks state, parameters and event order. In a step
 * the transitions are examined before the update hooks run, so a parameter set by an update hook
 * takes effect one step later. Steps last 0.25 s and a state without a given length lasts 1 s,
 * which is where the expected numbers come from.
 */
#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/AnimatorTestSupport.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/core/Engine.h"
#include "platform/time/Time.h"

using namespace platform;
using namespace animtest;

namespace {

/// Counts down from a duration and then sets a trigger on every update, like the boss's timed states.
class TimedTrigger : public StateMachineBehaviour {
 public:
  // Copied to the countdown on entry, so a setup function has to change it before the state is
  // entered.
  float duration = 0.5f;
  float timeToSwitch = 0.0f;
  std::string trigger = "Go";
  void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { timeToSwitch = duration; }
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) override {
    // The trigger is set on the update after the countdown reaches zero, not on the one that
    // reaches it. With 0.5 s and steps of 0.25 s the first two updates count down and the third
    // sets it. It is set again on each further update until the state is left.
    if (timeToSwitch <= 0.0f) {
      animator.SetTrigger(trigger);
    } else {
      timeToSwitch -= Time::deltaTime();
    }
  }
};

/// Publishes its state's number on entry.
class PublishState : public StateMachineBehaviour {
 public:
  int number = 0;
  void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
    animator.SetInteger("StateNum", number);
  }
};

/// Its own update count, published so a test can read each animator's instance.
class CountUpdates : public StateMachineBehaviour {
 public:
  // A plain member, so it starts at zero for each behaviour instance and would expose an instance
  // shared between animators.
  int updates = 0;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) override {
    ++updates;
    animator.SetInteger("Count", updates);
  }
};

// Fails on entry with a message that the logging test looks for.
class ThrowOnEnter : public StateMachineBehaviour {
 public:
  void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override {
    throw std::runtime_error("enter failed");
  }
};

/// Clears "Golpe" once the shake has begun, as the cannon does with its camera.
class ShakeClearer : public Component {
 public:
  Ref<Animator> camera;
  void Update() override {
    // The next state has a name only while a transition is running, so this matches once the blend
    // into the shake has started. Clearing the bool earlier could take it away before the animator
    // had acted on it.
    if (camera->GetNextAnimatorStateInfo(0).IsName("CameraShakeAnim")) camera->SetBool("Golpe", false);
  }
};

/// Spawns a template from inside a state hook.
class SpawnOnEnter : public StateMachineBehaviour {
 public:
  PrefabRef prefab;
  void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override {
    // Runs while the animators are being stepped, so the new animator appears in the middle of
    // that pass.
    Instantiate(prefab, Vector3(0.0f), kIdentity);
  }
};

}  // namespace

TEST_F(AnimatorFixture, TriggerStartsTransitionHooksRunInOrderAndTriggerIsConsumed) {
  AnimatorControllerBuilder b("Trig");
  b.Trigger("Go");
  b.State("A").Loop().Behaviour<Recording>(recorder("A"));
  b.State("B").Loop().Behaviour<Recording>(recorder("B"));
  // 0.5 s is two steps: the transition begins in one step, is halfway after the next and ends in
  // the one after that.
  b.Transition("A", "B").If("Go").Duration(0.5f);
  b.Transition("B", "A").If("Go");
  Animator& anim = animate(b.Build());

  // The default state can be read at once, but its Enter hook waits for the first step, as the
  // next check shows.
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("A"));  // before the first step
  driver.step();
  EXPECT_EQ(take(), (Events{"A.Enter"}));
  driver.step();
  EXPECT_EQ(take(), (Events{"A.Update"}));

  anim.SetTrigger("Go");
  driver.step();
  // The destination is entered when the transition begins.
  EXPECT_EQ(take(), (Events{"B.Enter", "A.Update"}));
  EXPECT_TRUE(anim.IsInTransition(0));
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("A"));
  EXPECT_TRUE(anim.GetNextAnimatorStateInfo(0).IsName("B"));
  // The destination starts at time 0 in the step that begins the transition. From the next step
  // on, both states advance and both get updates.
  EXPECT_FLOAT_EQ(anim.GetNextAnimatorStateInfo(0).normalizedTime, 0.0f);

  driver.step();
  EXPECT_EQ(take(), (Events{"A.Update", "B.Update"}));
  EXPECT_TRUE(anim.GetNextAnimatorStateInfo(0).IsName("B"));
  EXPECT_FLOAT_EQ(anim.GetNextAnimatorStateInfo(0).normalizedTime, 0.25f);

  driver.step();  // 0.5 s into the transition: it ends and the source is left
  // In the final step the source gets Exit in place of Update, while the destination is updated as
  // usual.
  EXPECT_EQ(take(), (Events{"A.Exit", "B.Update"}));
  EXPECT_FALSE(anim.IsInTransition(0));
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("B"));
  EXPECT_FALSE(anim.GetNextAnimatorStateInfo(0).IsName("B"));
  // The destination keeps the time it gathered while blending, 0.5 s of its 1 s, and does not
  // restart when it becomes current.
  EXPECT_FLOAT_EQ(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);

  // B -> A also waits for "Go", which the first transition consumed.
  driver.step(3);
  EXPECT_EQ(take(), (Events{"B.Update", "B.Update", "B.Update"}));
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("B"));
}

TEST_F(AnimatorFixture, TriggerNoTransitionUsesStaysSetUntilConsumedOrReset) {
  AnimatorControllerBuilder b;
  b.Trigger("Go").Bool("Ready");
  b.State("A");
  b.State("B");
  b.State("C");
  // No transition out of "A" looks at "Go", so the trigger can only wait there until "Ready" moves
  // the machine on to "B".
  b.Transition("A", "B").If("Ready");
  b.Transition("B", "C").If("Go");
  auto controller = b.Build();

  Animator& kept = animate(controller, "Kept");
  Animator& reset = animate(controller, "Reset");
  kept.SetTrigger("Go");
  reset.SetTrigger("Go");
  driver.step(3);
  // The controller is shared but parameter values belong to each animator, so this reset leaves
  // the trigger of "Kept" set.
  reset.ResetTrigger("Go");
  kept.SetBool("Ready", true);
  reset.SetBool("Ready", true);
  driver.step();
  EXPECT_TRUE(kept.GetCurrentAnimatorStateInfo(0).IsName("B"));
  EXPECT_TRUE(reset.GetCurrentAnimatorStateInfo(0).IsName("B"));
  // In "B" the waiting trigger finally has a transition that uses it, so "Kept" goes on to "C"
  // without a new SetTrigger. The other animator has nothing left to fire.
  driver.step(2);
  EXPECT_TRUE(kept.GetCurrentAnimatorStateInfo(0).IsName("C"));
  EXPECT_TRUE(reset.GetCurrentAnimatorStateInfo(0).IsName("B"));
}

TEST_F(AnimatorFixture, BoolHeldByTheGameReplaysUntilCleared) {
  AnimatorControllerBuilder b("Camera");
  b.Bool("Golpe");
  b.State("Idle").Loop();
  b.State("CameraShakeAnim", 0.5f).Behaviour<Recording>(recorder("Shake"));
  b.Transition("Idle", "CameraShakeAnim").If("Golpe").Duration(0.25f);
  // The shake lasts 0.5 s, two steps, and the blend back takes a third step. With the bool still
  // set, the next shake starts as that blend ends, which gives the period of three frames.
  b.Transition("CameraShakeAnim", "Idle").ExitTime(1.0f).Duration(0.25f);
  auto controller = b.Build();

  Animator& cleared = animate(controller, "MainCamera");
  cleared.gameObject().AddComponent<ShakeClearer>().camera = Ref<Animator>(&cleared);
  Animator& held = animate(controller, "Held");
  driver.step();
  cleared.SetBool("Golpe", true);
  held.SetBool("Golpe", true);
  driver.step(12);

  // Both animators record under the label "Shake", so this is their combined count.
  const auto shakes = [&] { return std::count(events.begin(), events.end(), "Shake.Enter"); };
  EXPECT_FALSE(cleared.GetBool("Golpe"));
  EXPECT_TRUE(held.GetBool("Golpe"));  // a bool is not consumed by the transition
  // The cleared camera shook once; the held one starts a shake every third frame (frames 2, 5, 8, 11).
  EXPECT_EQ(shakes(), 1 + 4);
  // Drops the old entries so that the last check sees only shakes begun after the bool was
  // cleared. The eight steps, 2 s, let a shake that is still running finish.
  events.clear();
  held.SetBool("Golpe", false);
  driver.step(8);
  EXPECT_TRUE(cleared.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_TRUE(held.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_EQ(shakes(), 0);
}

TEST_F(AnimatorFixture, IfNotAndSeveralConditionsMustAllHold) {
  AnimatorControllerBuilder b;
  b.Bool("Alive", true).Int("StateNum", 1);
  b.State("A");
  b.State("B");
  // The conditions are joined by "and". The steps below make first only IfNot true, then only
  // Greater (2 > 1), and finally both.
  b.Transition("A", "B").IfNot("Alive").Greater("StateNum", 1.0f);
  Animator& anim = animate(b.Build());
  driver.step();
  anim.SetBool("Alive", false);
  driver.step();
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("A"));
  anim.SetBool("Alive", true);
  anim.SetInteger("StateNum", 2);
  driver.step();
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("A"));
  anim.SetBool("Alive", false);
  driver.step();
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("B"));
}

// ---------------------------------------------------------------- numeric conditions

struct NumericCase {
  // Also becomes the test's name suffix, so labels must be unique and made of letters, digits or
  // underscores.
  const char* label;
  // Selects the kind of parameter that is declared. For an int, the float value below is cast
  // before it is set.
  bool isInt;
  AnimatorConditionMode mode;
  float threshold;
  float value;
  bool fires;
};

// GoogleTest finds this overload through the argument's namespace and uses it in its output, which
// would otherwise show the struct as raw bytes.
void PrintTo(const NumericCase& c, std::ostream* os) {
  *os << c.label;
}

// Adds only the parameter interface to the existing fixture. TestWithParam would bring in a second
// Test base class.
class NumericConditionTest : public AnimatorFixture, public ::testing::WithParamInterface<NumericCase> {};

TEST_P(NumericConditionTest, FiresExactlyWhenTheComparisonHolds) {
  const NumericCase& c = GetParam();
  AnimatorControllerBuilder b;
  if (c.isInt) {
    b.Int("N");
  } else {
    b.Float("N");
  }
  b.State("A");
  b.State("B");
  auto t = b.Transition("A", "B");
  switch (c.mode) {
    case AnimatorConditionMode::Greater:
      t.Greater("N", c.threshold);
      break;
    case AnimatorConditionMode::Less:
      t.Less("N", c.threshold);
      break;
    case AnimatorConditionMode::Equals:
      t.Equals("N", c.threshold);
      break;
    // Stands for NotEqual. A new case with any other mode would also end up here, so it needs its
    // own label first.
    default:
      t.NotEqual("N", c.threshold);
      break;
  }
  Animator& anim = animate(b.Build());
  if (c.isInt) {
    anim.SetInteger("N", static_cast<int>(c.value));
  } else {
    anim.SetFloat("N", c.value);
  }
  // One step is enough: the first step enters "A" and already examines its transitions, and a
  // transition without a duration finishes at once. The value was set beforehand, so the default
  // of N plays no part.
  driver.step();
  EXPECT_EQ(anim.GetCurrentAnimatorStateInfo(0).IsName("B"), c.fires);
}

// Greater and Less are strict, which the threshold cases pin down: 2 against 2 fires neither. The
// float Equals case uses 0.5, which has an exact binary form, so rounding cannot upset it.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumericConditionTest,
    ::testing::Values(
        NumericCase{"IntEqualsHit", true, AnimatorConditionMode::Equals, 2, 2, true},
        NumericCase{"IntEqualsMiss", true, AnimatorConditionMode::Equals, 2, 3, false},
        NumericCase{"IntGreaterHit", true, AnimatorConditionMode::Greater, 2, 3, true},
        NumericCase{"IntGreaterAtThreshold", true, AnimatorConditionMode::Greater, 2, 2, false},
        NumericCase{"IntLessHit", true, AnimatorConditionMode::Less, 2, 1, true},
        NumericCase{"IntLessAtThreshold", true, AnimatorConditionMode::Less, 2, 2, false},
        NumericCase{"IntNotEqualHit", true, AnimatorConditionMode::NotEqual, 2, -1, true},
        NumericCase{"IntNotEqualMiss", true, AnimatorConditionMode::NotEqual, 2, 2, false},
        NumericCase{"FloatGreaterHit", false, AnimatorConditionMode::Greater, 0.5f, 0.75f, true},
        NumericCase{"FloatGreaterAtThreshold", false, AnimatorConditionMode::Greater, 0.5f, 0.5f, false},
        NumericCase{"FloatLessHit", false, AnimatorConditionMode::Less, 40, 39.9f, true},
        NumericCase{"FloatLessMiss", false, AnimatorConditionMode::Less, 40, 40, false},
        NumericCase{"FloatEqualsHit", false, AnimatorConditionMode::Equals, 0.5f, 0.5f, true}),
    [](const ::testing::TestParamInfo<NumericCase>& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------- exit time and durations

TEST_F(AnimatorFixture, ExitTimeWaitsForTheSourceStatesNormalisedTime) {
  AnimatorControllerBuilder b;
  b.State("Appear", 2.0f);
  b.State("Idle").Loop();
  // 0.75 of 2 s is 1.5 s, reached on the sixth step. With no condition, the exit time alone fires
  // the transition.
  b.Transition("Appear", "Idle").ExitTime(0.75f);
  Animator& anim = animate(b.Build());
  driver.step(2);  // 0.5 s of 2
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Appear"));
  // Two steps give 0.5 s / 2 s = 0.25, so the first step already advances the default state. A
  // state entered through a transition instead stays at 0 for the step that enters it.
  EXPECT_FLOAT_EQ(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  driver.step(3);  // 1.25 s
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Appear"));
  driver.step();  // 1.5 s = 0.75
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorFixture, ExitTimeOfALoopingStateIsMetAgainInEachLoop) {
  AnimatorControllerBuilder b;
  b.Bool("Go");
  b.State("Loop").Loop();
  b.State("Done");
  // Both parts must hold in the same step. For a looping state the exit time is passed at 0.5,
  // 1.5, 2.5 and so on, so a condition that turns true late waits for the next pass.
  b.Transition("Loop", "Done").If("Go").ExitTime(0.5f);
  Animator& anim = animate(b.Build());
  driver.step(4);  // normalised 1.0
  anim.SetBool("Go", true);
  driver.step();  // 1.25: past 0.5 overall, but not yet within this loop
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Loop"));
  driver.step();  // 1.5
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Done"));
}

TEST_F(AnimatorFixture, AStepLongerThanALoopStillMeetsTheExitTime) {
  AnimatorControllerBuilder b;
  b.State("Short", 0.2f).Loop();
  b.State("Done");
  // The step covers normalised time 0 to 1.25, and 0.9 lies inside it. Comparing only the position
  // within the loop at the end of the step, 0.25, would miss it.
  b.Transition("Short", "Done").ExitTime(0.9f);
  Animator& anim = animate(b.Build());
  driver.step();  // 0.25 s = 1.25 loops: the loop's 0.9 was passed inside this step
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Done"));
}

TEST_F(AnimatorFixture, ZeroDurationSwitchesWithinTheStep) {
  AnimatorControllerBuilder b;
  b.Trigger("Go");
  b.State("A").Behaviour<Recording>(recorder("A"));
  b.State("B").Behaviour<Recording>(recorder("B"));
  b.Transition("A", "B").If("Go");
  Animator& anim = animate(b.Build());
  driver.step();
  take();
  anim.SetTrigger("Go");
  driver.step();
  // Even when the switch takes no time, the destination is entered before the source is left.
  // Neither state is updated in this step, and B's first update comes in the next.
  EXPECT_EQ(take(), (Events{"B.Enter", "A.Exit"}));
  EXPECT_FALSE(anim.IsInTransition(0));
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("B"));
  EXPECT_FLOAT_EQ(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  // With no transition running, the next state's info is empty rather than a copy of the current
  // state.
  EXPECT_EQ(anim.GetNextAnimatorStateInfo(0).name, "");
  driver.step();
  EXPECT_EQ(take(), (Events{"B.Update"}));
}

// ---------------------------------------------------------------- behaviours

TEST_F(AnimatorFixture, BehavioursDriveTheMachineWithTimersAndParameters) {
  AnimatorControllerBuilder b("Boss");
  b.Int("StateNum", 7).Trigger("Go").Trigger("Back");
  b.State("Idle")
      .Loop()
      .Behaviour<PublishState>([](PublishState& p) { p.number = 1; })
      .Behaviour<TimedTrigger>();
  b.State("Fire")
      .Loop()
      .Behaviour<PublishState>([](PublishState& p) { p.number = 2; })
      .Behaviour<TimedTrigger>([](TimedTrigger& t) {
        // Zero makes the first update after entry set "Back", so "Fire" lasts as short a time as
        // this behaviour allows.
        t.duration = 0.0f;
        t.trigger = "Back";
      });
  b.Transition("Idle", "Fire").If("Go");
  b.Transition("Fire", "Idle").If("Back");
  Animator& anim = animate(b.Build());

  // Before the first step the parameter holds the controller's default, since PublishState has not
  // been entered yet.
  EXPECT_EQ(anim.GetInteger("StateNum"), 7);
  driver.step();  // enters Idle, draws 0.5 s
  EXPECT_EQ(anim.GetInteger("StateNum"), 1);
  driver.step(3);  // 0.5 -> 0.25 -> 0 -> sets "Go"
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  driver.step();  // the trigger set in the last update fires now
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Fire"));
  EXPECT_EQ(anim.GetInteger("StateNum"), 2);
  driver.step();  // a zero duration sets "Back" on the first update
  // The update that sets "Back" runs after this step's transition check, so the machine leaves
  // "Fire" only in the following step.
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Fire"));
  driver.step();
  // Entering "Idle" again runs its Enter hook again, so the published number returns to 1.
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_EQ(anim.GetInteger("StateNum"), 1);
}

TEST_F(AnimatorFixture, TwoAnimatorsOfOneControllerHaveTheirOwnBehaviours) {
  AnimatorControllerBuilder b;
  b.Int("Count");
  b.State("A").Loop().Behaviour<CountUpdates>();
  auto controller = b.Build();
  Animator& first = animate(controller, "First");
  Animator& second = animate(controller, "Second");
  driver.step(3);  // enter + 2 updates each
  // A disabled animator is skipped, not reset: when enabled again it resumes in "A" without
  // another Enter. "First" counts 2 + 3 + 1 = 6 updates and "Second" 2 + 1 = 3.
  second.enabled = false;
  driver.step(3);
  second.enabled = true;
  driver.step();
  EXPECT_EQ(first.GetInteger("Count"), 6);
  EXPECT_EQ(second.GetInteger("Count"), 3);
}

TEST_F(AnimatorFixture, AThrowingHookIsLoggedAndTheStepGoesOn) {
  AnimatorControllerBuilder b;
  b.Trigger("Go");
  b.State("A").Behaviour<Recording>(recorder("A"));
  // The throwing behaviour comes first, so the recorded "B.Enter" shows that an exception does not
  // stop the later behaviours of the same state.
  b.State("B").Behaviour<ThrowOnEnter>().Behaviour<Recording>(recorder("B"));
  b.Transition("A", "B").If("Go");
  Animator& anim = animate(b.Build());
  driver.step();
  anim.SetTrigger("Go");
  driver.step();
  EXPECT_TRUE(driver.log().contains("enter failed"));
  // The transition is completed as well: "A" still receives its Exit although entering "B" threw.
  EXPECT_EQ(take(), (Events{"A.Enter", "B.Enter", "A.Exit"}));
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("B"));
}

TEST_F(AnimatorFixture, AnyStateTransitionsComeFirstAndMayRefuseToRestartTheirState) {
  // Makes two controllers that differ only in whether "Hit" may restart itself, each with its own
  // recorder label so that entries can be counted apart.
  const auto build = [this](bool toSelf) {
    AnimatorControllerBuilder b;
    b.Bool("Hurt");
    b.State("A").Loop();
    b.State("B").Loop();
    b.State("Hit").Loop().Behaviour<Recording>(recorder(toSelf ? "Again" : "Once"));
    // Competes with the any-state transition for the same bool. If it were tried first, the
    // machine would spend a step in "B" and "Again" would reach only three entries.
    b.Transition("A", "B").If("Hurt");
    b.AnyStateTransition("Hit").If("Hurt").CanTransitionToSelf(toSelf);
    return b.Build();
  };
  Animator& again = animate(build(true), "Again");
  Animator& once = animate(build(false), "Once");
  driver.step();
  again.SetBool("Hurt", true);
  once.SetBool("Hurt", true);
  driver.step(4);
  EXPECT_TRUE(again.GetCurrentAnimatorStateInfo(0).IsName("Hit"));
  EXPECT_TRUE(once.GetCurrentAnimatorStateInfo(0).IsName("Hit"));
  // "Hurt" is a bool and stays set, so "Hit" is entered again in each of the four steps. With self
  // transitions refused it is entered once and then keeps running.
  EXPECT_EQ(std::count(events.begin(), events.end(), "Again.Enter"), 4);
  EXPECT_EQ(std::count(events.begin(), events.end(), "Once.Enter"), 1);
}

// ---------------------------------------------------------------- parameters

TEST_F(AnimatorFixture, UnknownOrMistypedParametersAreIgnoredWithOneLinePerName) {
  AnimatorControllerBuilder b;
  b.Bool("Golpe").Int("StateNum", 4);
  b.State("A");
  auto controller = b.Build();
  Animator& one = animate(controller, "One");
  Animator& two = animate(controller, "Two");
  Animator& none = animate(nullptr, "None");

  one.SetBool("Nope", true);
  // A different call with the same unknown name adds no line, as the warning is remembered by
  // name. The four uses on "One" log one line and the single use on "Two" logs another. Reads of
  // an unknown name return 0 or false.
  one.SetTrigger("Nope");
  EXPECT_EQ(one.GetInteger("Nope"), 0);
  EXPECT_FALSE(one.GetBool("Nope"));
  two.SetFloat("Nope", 1.0f);
  EXPECT_EQ(driver.log().count("Parameter 'Nope' does not exist."), 2);  // once per animator

  one.SetInteger("Golpe", 1);
  one.SetInteger("Golpe", 1);
  EXPECT_EQ(driver.log().count("Parameter 'Golpe' is not an int."), 1);
  // A write of the wrong type is dropped, not converted, so the bool keeps its default of false.
  EXPECT_FALSE(one.GetBool("Golpe"));
  EXPECT_EQ(one.GetInteger("StateNum"), 4);

  // Without a controller there are no parameters at all, so a name that exists for the other two
  // animators is unknown here. The write and the read share one line.
  none.SetBool("Golpe", true);
  EXPECT_FALSE(none.GetBool("Golpe"));
  EXPECT_EQ(driver.log().count("Parameter 'Golpe' does not exist."), 1);
  EXPECT_EQ(none.GetCurrentAnimatorStateInfo(0).name, "");
  driver.step(2);  // an animator without a controller just waits

  EXPECT_EQ(one.GetNextAnimatorStateInfo(1).name, "");
  EXPECT_TRUE(driver.log().contains("Layer index 1 does not exist; only layer 0 does."));
}

TEST_F(AnimatorFixture, AnotherControllerRestartsFromItsDefaultState) {
  AnimatorControllerBuilder first;
  first.Int("N", 1);
  first.State("A").Behaviour<Recording>(recorder("A"));
  AnimatorControllerBuilder second;
  second.Int("N", 2);
  second.State("X").Behaviour<Recording>(recorder("X"));
  Animator& anim = animate(first.Build());
  driver.step(2);
  anim.SetInteger("N", 5);
  // The change shows up on the very next read, without a step: N is the new default 2 and not the
  // 5 set before, although both controllers use the same name.
  anim.controller = second.Build();
  EXPECT_EQ(anim.GetInteger("N"), 2);
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("X"));
  driver.step();
  // The old state gets no Exit when its controller is replaced. The new default state is entered
  // on the next step, as on a fresh start.
  EXPECT_EQ(take(), (Events{"A.Enter", "A.Update", "X.Enter"}));
}

// ---------------------------------------------------------------- frame loop

TEST_F(AnimatorFixture, TimeScaleZeroFreezesTheAnimator) {
  AnimatorControllerBuilder b;
  b.Trigger("Go");
  b.State("A")
      .Loop()
      .Position({{0.0f, Vector3(0.0f)}, {1.0f, Vector3(4.0f, 0.0f, 0.0f)}})
      .Behaviour<Recording>(recorder("A"));
  b.State("B");
  b.Transition("A", "B").If("Go");
  Animator& anim = animate(b.Build());
  // Two steps are 0.5 s, half of the track from x = 0 to x = 4, which gives the x of 2 checked
  // below.
  driver.step(2);
  take();
  Time::setTimeScale(0.0f);
  // Parameters can still be set while time stands still. The trigger is kept through the five
  // frozen steps and fires on the first step after the scale returns to 1.
  anim.SetTrigger("Go");
  driver.step(5);
  EXPECT_TRUE(take().empty());
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("A"));
  EXPECT_FLOAT_EQ(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  EXPECT_FLOAT_EQ(anim.transform().localPosition().x, 2.0f);
  Time::setTimeScale(1.0f);
  driver.step();
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("B"));
}

TEST_F(AnimatorFixture, AnimatorsStepInTheOrderTheirObjectsWereCreated) {
  const auto build = [this](const std::string& label) {
    AnimatorControllerBuilder b;
    b.State("A").Loop().Behaviour<Recording>(recorder(label));
    return b.Build();
  };
  auto& early = driver.engine().CreateObject("Early");
  auto& late = driver.engine().CreateObject("Late");
  // The components are added in the opposite order to the objects, so the expected events can come
  // only from the order in which the objects were created.
  late.AddComponent<Animator>().controller = build("Late");
  early.AddComponent<Animator>().controller = build("Early");
  driver.step(2);
  EXPECT_EQ(take(), (Events{"Early.Enter", "Late.Enter", "Early.Update", "Late.Update"}));
  EXPECT_EQ(driver.engine().module<AnimatorSystem>().animatorCount(), 2u);
}

TEST_F(AnimatorFixture, AnAnimatorSpawnedByAHookJoinsInTheNextFrame) {
  AnimatorControllerBuilder spawned;
  spawned.State("S").Loop().Behaviour<Recording>(recorder("Spawned"));
  auto spawnedController = spawned.Build();
  // The factory captures the controller itself, so each instance gets an animator that uses the
  // same one.
  auto prefab = MakePrefab("Effect", [spawnedController](GameObject& root) {
    root.AddComponent<Animator>().controller = spawnedController;
  });
  AnimatorControllerBuilder b;
  b.State("A")
      .Loop()
      .Behaviour<SpawnOnEnter>([prefab](SpawnOnEnter& s) { s.prefab = prefab; })
      .Behaviour<Recording>(recorder("A"));

  // The lambda captures by reference and reads the builder when the scene is loaded, so `b` must
  // still be alive then. Loading also runs a first animator step, since "A.Enter" is recorded
  // without a call to step().
  driver.registerScene("Fixture", [&](Engine& e) {
    e.CreateObject("Spawner").AddComponent<Animator>().controller = b.Build();
  });
  driver.loadScene("Fixture");
  EXPECT_EQ(take(), (Events{"A.Enter"}));
  // The clone already exists in the frame that spawned it, but its animator has recorded nothing:
  // it is entered only in the next step.
  EXPECT_TRUE(driver.engine().Find("Effect(Clone)"));
  driver.step();
  EXPECT_EQ(take(), (Events{"A.Update", "Spawned.Enter"}));
  driver.engine().Destroy(*driver.engine().Find("Effect(Clone)"));
  driver.step();  // the removal takes effect at the end of this frame
  // Discards what was recorded in the frame of the removal, so the last check covers only a frame
  // in which the clone is gone.
  take();
  driver.step();
  EXPECT_EQ(take(), (Events{"A.Update"}));
  EXPECT_EQ(driver.engine().module<AnimatorSystem>().animatorCount(), 1u);
}
