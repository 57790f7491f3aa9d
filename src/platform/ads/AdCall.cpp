/*
 * Formats a recorded call as one line; without arguments the brackets stay, as in IsLoaded#3().
 */
#include "platform/ads/AdCall.h"

namespace platform {

std::string AdCall::text() const {
  std::string out = operation + "#" + std::to_string(target) + "(";
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i) out += ", ";
    out += arguments[i];
  }
  return out + ")";
}

}  // namespace platform
