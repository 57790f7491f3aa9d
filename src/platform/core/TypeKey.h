#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

class Component;

namespace detail {
/// One address per class: the class's type id without asking RTTI.
template <class T>
inline const char kTypeKey = 0;
/// Which exact component classes are (true) or are not (false) a T, learned on first sight.
template <class T>
inline std::vector<std::pair<const void*, bool>> kIsA;
/// The component as a T, or nullptr (Component::as, callable before Component is complete).
template <class T>
T* castComponent(Component* c) noexcept;
/// The frame hooks a component class overrides (Component.h).
template <class T>
constexpr std::uint8_t frameHooksOf() noexcept;
}  // namespace detail

}  // namespace platform
