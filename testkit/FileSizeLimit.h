#pragma once
// A full disk, as tests make one: a file size limit of the process with the signal that
// exceeding it would raise ignored, so that a write beyond the limit fails with EFBIG.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

namespace lvtest {

// While alive, no file of this process grows beyond `bytes`. Keep the scope to the write
// under test: the test's own output files are limited too.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_previous);
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, m_previous.rlim_max};
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~ScopedFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_handler);
  }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit m_previous{};
  void (*m_handler)(int) = nullptr;
};

}  // namespace lvtest
