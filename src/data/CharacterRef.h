#pragma once

#include <string>

#include "data/Character.h"

/// A shared, read-only reference to a stats record, or none. Using none throws, so a reader that meets a
/// missing record abandons its step with a logged error instead of reading garbage.
class CharacterRef {
 public:
  CharacterRef() = default;
  CharacterRef(const Character* record, std::string requested)
      : record_(record), requested_(std::move(requested)) {}

  [[nodiscard]] const Character* get() const noexcept { return record_; }
  explicit operator bool() const noexcept { return record_ != nullptr; }
  const Character& operator*() const { return checked(); }
  const Character* operator->() const { return &checked(); }
  friend bool operator==(const CharacterRef& a, const CharacterRef& b) noexcept {
    return a.record_ == b.record_;
  }

 private:
  const Character& checked() const;

  const Character* record_ = nullptr;
  std::string requested_;
};
