#pragma once

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace scores {

/// A status and a JSON body, for any front of the service to send.
struct Reply {
  int status = 200;
  nlohmann::json body = nlohmann::json::object();
  /// Set for a refusal: the same line as the body's "error".
  std::string reason;

  [[nodiscard]] static Reply Refuse(int status, std::string reason) {
    Reply r;
    r.status = status;
    r.body = {{"error", reason}};
    r.reason = std::move(reason);
    return r;
  }
};

}  // namespace scores
