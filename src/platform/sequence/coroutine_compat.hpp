#pragma once
// Emscripten 3.1.6 ships only the experimental coroutine header.
#if __has_include(<coroutine>) && !defined(__EMSCRIPTEN__)
#include <coroutine>
namespace kindling::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace kindling::coro
#else
#include <experimental/coroutine>
namespace kindling::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace kindling::coro
#endif
