#pragma once
// Memory blocks of one size that a thread frees and takes again. Formula evaluation makes
// and drops many small objects of a few fixed sizes (value matrices and their values); a
// block given back is kept for the next one of that size on the same thread, so that an
// evaluation repeated in a loop reuses the blocks of the one before instead of asking
// the allocator each time.
//
// A block may be given back on another thread than the one that took it: blocks are plain
// memory from ::operator new. At most kKept blocks wait on each thread; the rest, and all
// of them when the thread ends, go back to the allocator. Builds with AddressSanitizer
// keep nothing, so that a use after release is still caught.

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__) && !defined(LV_NO_RECYCLED_BLOCKS)
#define LV_NO_RECYCLED_BLOCKS
#endif

template <std::size_t Size>
class RecycledBlocks {
 public:
  static constexpr unsigned kKept = 64;

  static void* Take() {
#ifndef LV_NO_RECYCLED_BLOCKS
    Shelf& shelf = t_shelf;
    if (Node* node = shelf.head) {
      shelf.head = node->next;
      --shelf.count;
      return node;
    }
#endif
    return ::operator new(Size);
  }

  static void Give(void* block) noexcept {
#ifndef LV_NO_RECYCLED_BLOCKS
    Shelf& shelf = t_shelf;
    if (!shelf.closed && shelf.count < kKept) {
      if (!shelf.armed) {
        shelf.armed = true;
        thread_local Drain drain;  // empties the shelf when the thread ends
        (void)drain;
      }
      auto* node = static_cast<Node*>(block);
      node->next = shelf.head;
      shelf.head = node;
      ++shelf.count;
      return;
    }
#endif
    ::operator delete(block);
  }

 private:
  static_assert(Size >= sizeof(void*), "a block must hold a link");
  struct Node {
    Node* next;
  };
  // Trivially destructible, so that it stays usable while other objects of the thread
  // are destroyed after the shelf was drained.
  struct Shelf {
    Node* head;
    unsigned count;
    bool armed;
    bool closed;
  };
  struct Drain {
    Drain() = default;
    Drain(const Drain&) = delete;
    Drain& operator=(const Drain&) = delete;
    ~Drain() {
      Shelf& shelf = t_shelf;
      shelf.closed = true;
      while (Node* node = shelf.head) {
        shelf.head = node->next;
        ::operator delete(node);
      }
      shelf.count = 0;
    }
  };
  static inline thread_local constinit Shelf t_shelf{};
};
