/*
 * Keeps one inclusive range per key and corrects a map of values in place, listing what it altered
 * so the caller can tell whether to save.
 */
#include "platform/prefs/PrefsRules.h"

#include <algorithm>

namespace platform {

PrefsRules& PrefsRules::allow(const std::string& key, int min, int max) {
  // Sorting the bounds keeps min <= max, which std::clamp requires; a second call for a key
  // replaces its range.
  ranges_[key] = Range{std::min(min, max), std::max(min, max)};
  return *this;
}

const PrefsRules::Range* PrefsRules::rangeOf(const std::string& key) const {
  const auto it = ranges_.find(key);
  return it == ranges_.end() ? nullptr : &it->second;
}

std::vector<std::string> PrefsRules::clamp(std::map<std::string, int>& values) const {
  std::vector<std::string> changes;
  for (auto& [key, value] : values) {
    const Range* range = rangeOf(key);
    if (!range) continue;
    const int fixed = std::clamp(value, range->min, range->max);
    if (fixed == value) continue;
    changes.push_back("\"" + key + "\" was " + std::to_string(value) + ", now " + std::to_string(fixed));
    value = fixed;
  }
  return changes;
}

}  // namespace platform
