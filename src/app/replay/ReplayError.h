#pragma once

#include <stdexcept>

/// A replay that cannot be read or played; the message is one line saying why.
class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
