#pragma once
// Picks the coroutine header the toolchain has: <coroutine>, or <experimental/coroutine> on
// toolchains (the browser build's libc++) that only ship the experimental one.

#if __has_include(<coroutine>)
#include <coroutine>
namespace lf::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace lf::coro
#else
#include <experimental/coroutine>
namespace lf::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace lf::coro
#endif
