#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/messaging/MessageCenter.h"
#include "platform/messaging/Notification.h"
#include "platform/time/Time.h"

/// Records the frame of every notification it watches, for tests that check when something was posted.
struct NotificationRecorder : platform::Component {
  std::vector<std::string> watch;
  std::vector<int> frames;
  void Start() override {
    for (const auto& n : watch) platform::MessageCenter::Default().AddObserver(*this, n);
  }
  bool receive(const std::string& name, const platform::Notification&) override {
    for (const auto& n : watch) {
      if (n == name) {
        frames.push_back(platform::Time::frameCount());
        return true;
      }
    }
    return false;
  }
};
