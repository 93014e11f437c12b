#pragma once

// The coroutine library types the engine uses, from <coroutine> where the standard library has it
// and from <experimental/coroutine> where it has only that (libc++ 13, as in Debian's emscripten).
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
