#pragma once

#include <string>

#include "data/Character.h"
#include "platform/core/Ref.h"

/// A shared, read-only reference to a stats record, or none. Using none throws, so a reader that meets a
/// missing record abandons its step with a logged error instead of reading garbage. A record of a scene's
/// table reads as none once the table's object has been removed, since the record went with it.
class CharacterRef {
 public:
  CharacterRef() = default;
  /// `table` is the object that owns the record's table; the null id for a table the caller owns.
  CharacterRef(const Character* record, std::string requested, platform::ObjectId table = {})
      : record_(record), table_(table), requested_(std::move(requested)) {}

  [[nodiscard]] const Character* get() const noexcept {
    return record_ && (table_.isNull() || platform::detail::isAlive(table_)) ? record_ : nullptr;
  }
  explicit operator bool() const noexcept { return get() != nullptr; }
  const Character& operator*() const { return checked(); }
  const Character* operator->() const { return &checked(); }
  friend bool operator==(const CharacterRef& a, const CharacterRef& b) noexcept { return a.get() == b.get(); }

 private:
  const Character& checked() const;

  const Character* record_ = nullptr;
  platform::ObjectId table_{};
  std::string requested_;
};
