#pragma once

#include <map>
#include <string>

namespace platform {

/// Integers by key. The engine saves at the end of every frame that changed a key.
class PrefsStore {
 public:
  virtual ~PrefsStore() = default;

  [[nodiscard]] int getInt(const std::string& key, int defaultValue = 0) const;
  [[nodiscard]] bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
  void setInt(const std::string& key, int value);
  void deleteKey(const std::string& key);
  void deleteAll();
  [[nodiscard]] const std::map<std::string, int>& values() const noexcept { return values_; }
  [[nodiscard]] bool dirty() const noexcept { return dirty_; }

  /// Writes the values out if any changed since the last save.
  void saveIfDirty();

 protected:
  /// Persists `values_`; returns false (and logs) on failure, leaving the store dirty.
  virtual bool save() { return true; }
  std::map<std::string, int> values_;

 private:
  bool dirty_ = false;
};

/// Keeps values for the life of the process only.
class MemoryPrefsStore final : public PrefsStore {};

}  // namespace platform
