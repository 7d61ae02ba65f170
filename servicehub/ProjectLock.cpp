// The lock file of the open project and the hold on its file.
#include <fcntl.h>
#include <unistd.h>

#include "groundwork/FileUtil.h"
#include "groundwork/StringUtil.h"
#include "servicehub/ProjectService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"

void CProjectService::CreateLockFile() {
  if (m_readOnly || m_viewer || m_lockFilePath.empty()) return;
  auto* session = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
  if (!session || !session->IsAvailable()) return;
  const char16_t* name = session->GetName();
  CLockFile(m_lockFilePath).Write(name ? name : u"");
  m_readOnlyUpdate->Stop();
  m_readOnlyUpdate->Start(m_lockFilePath);
}

void CProjectService::LockProject(const std::u16string& path) {
  UnlockProject();
  if (path.empty()) return;
  // Others may still read and write the file; Linux offers no way to keep them from
  // deleting or replacing it.
  m_hold = ::open(groundwork::ToNativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

void CProjectService::UnlockProject() {
  if (m_hold < 0) return;
  ::close(m_hold);
  m_hold = -1;
}
