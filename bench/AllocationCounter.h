#pragma once

// Counts the heap allocations of the benchmark program that includes it, so a benchmark can report
// allocations per frame or per query. Include it in exactly one source file of a program: it
// replaces the global operator new and delete (malloc-backed on purpose) and, with glibc and no
// sanitizer (which owns malloc then), malloc, calloc and realloc, which pass on to glibc's own.
//
// AllocationCount() counts operator new; MallocCount() every allocation of the heap, the C
// libraries' (Box2D's, for one) and operator new's alike (0 where malloc is not counted).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#define UPDRAFT_COUNT_MALLOC 0
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#if defined(__has_feature)
#if !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer) && !__has_feature(memory_sanitizer)
#undef UPDRAFT_COUNT_MALLOC
#define UPDRAFT_COUNT_MALLOC 1
#endif
#else
#undef UPDRAFT_COUNT_MALLOC
#define UPDRAFT_COUNT_MALLOC 1
#endif
#endif

namespace bench {

inline std::atomic<std::uint64_t> allocations{0};
inline std::atomic<std::uint64_t> mallocs{0};

inline std::uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
inline std::uint64_t MallocCount() { return mallocs.load(std::memory_order_relaxed); }
inline constexpr bool kCountsMalloc = UPDRAFT_COUNT_MALLOC;

}  // namespace bench

#if UPDRAFT_COUNT_MALLOC
// glibc's allocator under its exported names: memory from either side is freed by the same free.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* p, std::size_t size);

extern "C" void* malloc(std::size_t size) {
  bench::mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
  bench::mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
  bench::mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
#endif

void* operator new(std::size_t size) {
  bench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  bench::allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
