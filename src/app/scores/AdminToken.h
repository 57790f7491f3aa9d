#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace scores {

/// The administrator's secret for removing runs: read from a file or from the environment, never built
/// in, never logged, compared in constant time. Without one, removal is switched off.
class AdminToken {
 public:
  static constexpr const char* kEnvironment = "CANNON_SCORES_ADMIN_TOKEN";
  static constexpr std::size_t kMinLength = 16;

  AdminToken() = default;
  explicit AdminToken(std::string secret) : secret_(std::move(secret)) {}

  /// From `file` when given (its first line), else from CANNON_SCORES_ADMIN_TOKEN, else none. Throws
  /// std::runtime_error for an unreadable file or a secret shorter than kMinLength.
  [[nodiscard]] static AdminToken Load(const std::optional<std::string>& file);

  [[nodiscard]] bool configured() const noexcept { return !secret_.empty(); }
  /// Whether an `Authorization: Bearer ...` header's value carries the secret.
  [[nodiscard]] bool Accepts(std::string_view authorization) const;

 private:
  std::string secret_;
};

}  // namespace scores
