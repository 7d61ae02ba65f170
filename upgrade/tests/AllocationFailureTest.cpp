// Reading a file's version while allocations fail, one after the other: whatever was read
// is freed on the way out. The sanitizer build's leak check shows that nothing is lost.
//
// This binary's operator new can be told to fail the n-th allocation of the calling
// thread, which every library of the process then meets (they take operator new from the
// program).

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "upgrade/Upgrade.h"
#include "upgrade/tests/OldFiles.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

thread_local long t_allocationsBeforeFailure = 0;  // 0: none fails
thread_local bool t_failed = false;

void* Allocate(std::size_t size) {
  if (t_allocationsBeforeFailure > 0 && --t_allocationsBeforeFailure == 0) {
    t_failed = true;
    throw std::bad_alloc();
  }
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}

// Fails the n-th allocation of this thread within the scope.
class CFailingAllocation {
 public:
  explicit CFailingAllocation(long n) {
    t_failed = false;
    t_allocationsBeforeFailure = n;
  }
  ~CFailingAllocation() { t_allocationsBeforeFailure = 0; }
  CFailingAllocation(const CFailingAllocation&) = delete;
  CFailingAllocation& operator=(const CFailingAllocation&) = delete;
  bool Failed() const { return t_failed; }
};

TEST(UpgradeAllocationFailure, TheVersionReadFreesItsDocumentsOnEveryFailure) {
  using namespace upgradetest;
  const std::u16string bare = MakeBare("alloc.xml", ContentsXml("20070912", "2", "<Documents count=\"0\"/>"));
  long failures = 0;
  for (long n = 1;; ++n) {
    std::u16string version = u"kept", format = u"kept";
    bool failed = false;
    {
      CFailingAllocation failing(n);
      Upgrade::GetFileVersion(bare.c_str(), version, format);
      failed = failing.Failed();
    }
    if (!failed) {
      EXPECT_EQ(format, u"20070912");
      break;
    }
    ++failures;
    ASSERT_LT(n, 100000) << "the read never completes";
  }
  EXPECT_GT(failures, 3);
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
