#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorControllerBuilder.h"
#include "platform/backend/HeadlessDriver.h"

namespace animtest {

using namespace platform;

/// Writes "<label>.Enter", "<label>.Update", "<label>.Exit" to a shared list.
class Recording : public StateMachineBehaviour {
 public:
  std::vector<std::string>* events = nullptr;
  std::string label;
  void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override {
    events->push_back(label + ".Enter");
  }
  void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override {
    events->push_back(label + ".Update");
  }
  void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { events->push_back(label + ".Exit"); }
};

/// Frames of a quarter second, so state times add up exactly.
struct AnimatorFixture : ::testing::Test {
  HeadlessDriver driver{EngineSettings{}, 0.25f};
  std::vector<std::string> events;

  Animator& animate(std::shared_ptr<const AnimatorController> controller,
                    const std::string& name = "Animated") {
    auto& object = driver.engine().CreateObject(name);
    auto& animator = object.AddComponent<Animator>();
    animator.controller = std::move(controller);
    return animator;
  }

  /// Configures a Recording behaviour: `.Behaviour<Recording>(recorder("A"))`.
  auto recorder(const std::string& label) {
    return [this, label](Recording& r) {
      r.events = &events;
      r.label = label;
    };
  }

  /// The events since the last call.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(events);
    return out;
  }
};

using Events = std::vector<std::string>;

}  // namespace animtest
