#pragma once

#include <string>

namespace platform {

/// The preference store as components see it.
class Prefs {
 public:
  [[nodiscard]] static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  [[nodiscard]] static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
};

}  // namespace platform
