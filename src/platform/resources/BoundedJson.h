#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

/// JSON that comes from outside the game (saves, settings, records, packaged data), parsed only when its
/// arrays and objects nest no deeper than a bound. The parser itself copes with any depth, but writing
/// such a value back or tearing it down recurses once a level, and a small file of a hundred thousand
/// brackets would take the stack with it.
class BoundedJson {
 public:
  /// Far beyond anything the game writes (its files nest four levels at most).
  static constexpr int kMaxDepth = 64;

  class TooDeep : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  /// The deepest nesting of arrays and objects in `text`, counting only brackets outside strings; stops
  /// counting once past `limit`.
  [[nodiscard]] static int Depth(std::string_view text, int limit = kMaxDepth);

  /// nlohmann::json::parse of `text`; throws TooDeep (before parsing) when it nests deeper than
  /// `maxDepth`, and nlohmann's own exceptions for everything else.
  [[nodiscard]] static nlohmann::json Parse(const std::string& text, int maxDepth = kMaxDepth);
};

}  // namespace platform
