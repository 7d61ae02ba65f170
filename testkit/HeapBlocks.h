#pragma once
// The plain heap blocks a piece of work takes and gives back on this thread, counted by the
// test binary's own plain new and delete, which only forward to the C library (an arena's
// large aligned blocks go past them: the count is of small blocks). Include it in one
// source file of a test binary: it replaces that binary's operators. The sanitizer's build
// keeps its own (it serves forms of new these do not replace, and a block must go back to
// the allocator that gave it); there, tests of the count skip (kHeapBlocksCounted). Other
// sources of the same binary define LVTEST_HEAP_BLOCKS_REPLACED_ELSEWHERE before including it.
// The bytes in use are the C library's own count, of every thread.

#include <malloc.h>

#include <cstdlib>
#include <new>
#include <utility>

namespace lvtest {

#ifdef __SANITIZE_ADDRESS__
inline constexpr bool kHeapBlocksCounted = false;
#else
inline constexpr bool kHeapBlocksCounted = true;
#endif

namespace heap_detail {
inline thread_local bool t_counting = false;
inline thread_local long t_news = 0, t_deletes = 0;
}  // namespace heap_detail

// The blocks `work` takes and gives back.
template <typename Work>
std::pair<long, long> HeapBlocksOf(const Work& work) {
  using namespace heap_detail;
  t_news = t_deletes = 0;
  t_counting = true;
  work();
  t_counting = false;
  return {t_news, t_deletes};
}

// The bytes the C library's heap holds for the program, small blocks and mapped ones.
inline long HeapBytesInUse() {
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<long>(heap.uordblks + heap.hblkhd);
}

}  // namespace lvtest

#if !defined(__SANITIZE_ADDRESS__) && !defined(LVTEST_HEAP_BLOCKS_REPLACED_ELSEWHERE)
void* operator new(std::size_t size) {
  if (lvtest::heap_detail::t_counting) ++lvtest::heap_detail::t_news;
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  if (lvtest::heap_detail::t_counting && block) ++lvtest::heap_detail::t_deletes;
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
#endif
