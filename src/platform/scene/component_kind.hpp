#pragma once
#include <type_traits>

#include "platform/scene/component.hpp"

namespace kindling {

// A component type the code walks by type (Scene::ForEachActiveOf<T>) and the test whether a
// component is one. Type tests are slow next to the rest of a frame, so the scene keeps their
// answers.
struct ComponentKind {
  bool (*isA)(const Component& component);
};

namespace detail {
template <class T>
const ComponentKind& KindOfPlain() {
  static const ComponentKind kind{[](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }};
  return kind;
}
}  // namespace detail

// `const T` is the same kind as `T`.
template <class T>
const ComponentKind& KindOf() {
  return detail::KindOfPlain<std::remove_cv_t<T>>();
}

}  // namespace kindling
