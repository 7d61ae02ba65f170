#pragma once
// Tells whether another process runs the same executable file as the current one, so
// that state shared by all running copies of the program is handled by one of them.
// Processes that cannot be inspected are skipped; the answer may be stale when used.

#include <string>

#include "platform/base/WinTypes.h"

class IProcessChecker {
 public:
  virtual ~IProcessChecker() = default;
  // True when some other running process has the same executable path.
  virtual bool FindAnotherApplicationInstance() = 0;
  // True when the process is not the current one and has the same executable path.
  virtual bool IsAnotherApplicationInstance(DWORD processId) = 0;
  virtual DWORD GetProcessId() = 0;
  // The full path of the current executable; empty when it cannot be read.
  virtual std::u16string GetExecutableFilePath() = 0;
};

namespace groundwork {

// Reads the processes of the machine, all of them, from procfs.
class CProcessChecker : public IProcessChecker {
 public:
  bool FindAnotherApplicationInstance() override;
  bool IsAnotherApplicationInstance(DWORD processId) override;
  DWORD GetProcessId() override;
  std::u16string GetExecutableFilePath() override;
};

}  // namespace groundwork
