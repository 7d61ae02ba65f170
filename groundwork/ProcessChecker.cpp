#include "groundwork/ProcessChecker.h"

#include "groundwork/StringUtil.h"
#include "platform/base/Process.h"

namespace groundwork {

bool CProcessChecker::FindAnotherApplicationInstance() {
  const DWORD self = platform::CurrentProcessId();
  const std::string executable = platform::ExecutablePath();
  if (executable.empty()) return false;
  for (const platform::ProcessEntry& entry : platform::ListProcesses()) {
    if (entry.pid != self && entry.executablePath == executable) return true;
  }
  return false;
}

bool CProcessChecker::IsAnotherApplicationInstance(DWORD processId) {
  if (processId == platform::CurrentProcessId()) return false;
  const std::string executable = platform::ExecutablePath();
  return !executable.empty() && platform::ProcessExecutablePath(processId) == executable;
}

DWORD CProcessChecker::GetProcessId() { return platform::CurrentProcessId(); }

std::u16string CProcessChecker::GetExecutableFilePath() { return FromUtf8(platform::ExecutablePath()); }

}  // namespace groundwork
