#pragma once
#include <cstdint>
#include <type_traits>

#include "platform/scene/component.hpp"

namespace kindling {

// A component type the code looks for by type (GetComponent<T>, Scene::ForEachActiveOf<T>):
// a small number handed out on its first use and the test whether a component is one. Type
// tests are slow next to the rest of a frame, so the scene and its objects keep their answers.
struct ComponentKind {
  int index;
  bool (*isA)(const Component& component);

  // This kind's bit in a 64-bit set of kinds; 0 (nothing kept) for kinds past the 64th.
  std::uint64_t Bit() const { return index < 64 ? std::uint64_t{1} << index : 0; }
};

int NextComponentKindIndex();

namespace detail {
template <class T>
const ComponentKind& KindOfPlain() {
  static const ComponentKind kind{NextComponentKindIndex(),
                                  [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }};
  return kind;
}
}  // namespace detail

// `const T` is the same kind as `T`.
template <class T>
const ComponentKind& KindOf() {
  return detail::KindOfPlain<std::remove_cv_t<T>>();
}

}  // namespace kindling
