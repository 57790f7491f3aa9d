#pragma once

#include <string>
#include <utility>

namespace platform {

class GameObject;

/// A scene object's name. It reads as the std::string it is; giving the object a new name goes through
/// assignment, which tells the engine, so finding objects by name stays a look-up. Edits in place (append,
/// clear, writing a character ...) would pass the engine by and are not offered.
class ObjectName : public std::string {
 public:
  ObjectName(GameObject& owner, std::string text) : std::string(std::move(text)), owner_(owner) {}
  ObjectName(const ObjectName&) = delete;

  ObjectName& operator=(const ObjectName& other) { return *this = static_cast<const std::string&>(other); }
  ObjectName& operator=(std::string text);
  ObjectName& operator=(const char* text) { return *this = std::string(text); }

  [[nodiscard]] const char& operator[](size_type i) const { return std::string::operator[](i); }
  template <class... A>
  ObjectName& operator+=(A&&...) = delete;
  template <class... A>
  ObjectName& append(A&&...) = delete;
  template <class... A>
  ObjectName& assign(A&&...) = delete;
  template <class... A>
  ObjectName& insert(A&&...) = delete;
  template <class... A>
  ObjectName& erase(A&&...) = delete;
  template <class... A>
  ObjectName& replace(A&&...) = delete;
  template <class... A>
  void resize(A&&...) = delete;
  void clear() = delete;
  void push_back(char) = delete;
  void pop_back() = delete;
  void swap(std::string&) = delete;

 private:
  GameObject& owner_;
};

}  // namespace platform
