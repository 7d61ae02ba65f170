#pragma once
// Helpers that the sources of the project service share.

#include <string>

#include "core/model/ObjectCollection.h"
#include "core/model/RuntimeManager.h"

namespace servicehub {

// The file's extension with its dot, in lower case; empty without one.
std::u16string LowerExtension(const std::u16string& path);

// The related-documents folder of this process, and the one an upgrade fills (UTF-16, with
// a final '/'; empty when the application-data folder is unusable).
std::u16string ProcessRelatedFolder();
std::u16string UpgradeRelatedFolder();

// The message with the first "%s1" (else "%s") replaced by the value (a name or path),
// isolated.
std::u16string FillPlaceholder(std::u16string text, const std::u16string& value);

// Clears the reason of the last failed save (a failure that the system did not explain).
void ForgetSaveFailure();

// Whether a file can be made in the private temporary folder.
bool TempFolderUsable();

// The objects destroyed while this lives record no change.
class CChangesLock {
 public:
  CChangesLock() { CRuntimeManager::Instance().GetChanges()->Lock(); }
  ~CChangesLock() { CRuntimeManager::Instance().GetChanges()->Unlock(); }
  CChangesLock(const CChangesLock&) = delete;
  CChangesLock& operator=(const CChangesLock&) = delete;
};

}  // namespace servicehub

class CDocument;

namespace servicehub {

// The package version of the project files this program writes.
inline constexpr char kPackageVersion[] = "3";

// Fragment mode for one document written or read on its own, its parent standing for the
// stream's reference id 0; left again (running objects and aliases cleared) on every way
// out. Flags 1 keep the stored GUIDs when writing; 2 give read objects fresh ones and
// register the parent as the running object of id 0.
class CFragmentScope {
 public:
  CFragmentScope(int flags, CDocument* parent);
  ~CFragmentScope();
  CFragmentScope(const CFragmentScope&) = delete;
  CFragmentScope& operator=(const CFragmentScope&) = delete;
};

// Writes the built-in blank project package into a new private file "Project.lvt" of its
// own folder; empty when the program carries none or it cannot be written.
std::u16string WriteBuiltInTemplate();
// Removes such a file with its folder.
void RemoveBuiltInTemplate(const std::u16string& path);

}  // namespace servicehub

namespace servicehub {
// The file name of a downloaded document: the address's last segment with "%20" read as
// a space, without control characters or characters that file names cannot hold; never
// empty, "." or "..".
std::u16string SafeDownloadName(const std::u16string& url);
}  // namespace servicehub
