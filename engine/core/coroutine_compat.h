#pragma once
// The one place that picks the coroutine header: g++ and recent libc++ have <coroutine>, the
// browser toolchain's libc++ 13 keeps it under <experimental/coroutine>.

#if __has_include(<coroutine>)
#include <coroutine>
namespace sr::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace sr::co
#else
#include <experimental/coroutine>
namespace sr::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace sr::co
#endif
