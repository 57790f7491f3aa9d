#pragma once

#include <string>

namespace platform {

class Component;

/// What the message centre hands to a named operation. The sender is valid for the delivery only.
struct Notification {
  Component* sender = nullptr;
  std::string name;
};

}  // namespace platform
