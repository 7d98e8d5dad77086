// Replaces the global operator new and delete of a test program to remember the largest single
// allocation, so that tests can show that no buffer is sized from a size an archive declares.
// Include it in exactly one source file of a test program: it defines the replacements.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace lintwick::test {

inline std::atomic<std::size_t> largest_allocation{0};

// The largest allocation made while `action` runs.
template <typename Action>
std::size_t LargestAllocationOf(Action action) {
  largest_allocation = 0;
  action();
  return largest_allocation.load();
}

inline void* WatchedAllocate(std::size_t size) {
  std::size_t largest = largest_allocation.load();
  while (size > largest && !largest_allocation.compare_exchange_weak(largest, size)) {
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

}  // namespace lintwick::test

void* operator new(std::size_t size) {
  return lintwick::test::WatchedAllocate(size);
}
void* operator new[](std::size_t size) {
  return lintwick::test::WatchedAllocate(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
