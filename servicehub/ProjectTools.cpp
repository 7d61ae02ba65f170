// Tools of the project: unique names, new-tool data, removal, single-tool files and the
// files of templates named by their name.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "core/catalog/DataDefinitions.h"
#include "core/document/DocumentSummary.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/DebugHelper.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/FileUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/SafeFiles.h"
#include "servicehub/ProjectService.h"
#include "servicehub/ProjectServiceInternal.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ServicehubStrings.h"

namespace servicehub {

// The mode is switched before the parent check, so a null parent still gives fragment mode, just
// without an alias for id 0. The key of the parent is mapped to 0, so references to it do not
// carry its running key.
CFragmentScope::CFragmentScope(int flags, CDocument* parent) {
  CRuntimeManager& manager = CRuntimeManager::Instance();
  manager.IsFragment(/*fragment=*/true, flags);
  if (!parent) return;
  const ULONG key = CRuntimeManager::GetRunningKey(parent);
  manager.SetRunningObjectAlias(key, 0);
  if (flags != 1) manager.SetRunningObject(key, parent);
}

CFragmentScope::~CFragmentScope() {
  CRuntimeManager& manager = CRuntimeManager::Instance();
  manager.ClearRunningObjects();
  manager.IsFragment(/*fragment=*/false, 4);
}

// Every failure returns an empty path and removes the folder if it was already made. On success
// the caller owns the file and its folder and must hand the path to RemoveBuiltInTemplate.
std::u16string WriteBuiltInTemplate() {
  void* data = nullptr;
  int size = 0;
  if (!groundwork::GetResourceData("IDT_PROJECT", "BINARY", "lv.exe", &data, &size) || !data || size <= 0) return {};
  const std::u16string temp = groundwork::GetTempFileDir();
  if (temp.empty()) return {};
  // A folder of its own, so that no file of another open or another instance is replaced.
  std::string folder = groundwork::ToNativePath(temp) + "template-XXXXXX";
  // mkdtemp writes the chosen name over the six X characters in place, so `folder` holds the real
  // name only from here on.
  if (!::mkdtemp(folder.data())) return {};
  const std::string path = folder + "/Project.lvt";
  // O_EXCL and O_NOFOLLOW make the open fail rather than write into an existing file or through a
  // link; 0600 keeps the copy to this user.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    groundwork::DeleteFolder(groundwork::FromUtf8(folder));
    return {};
  }
  const bool written = platform::WriteAll(fd, static_cast<const char*>(data), static_cast<std::size_t>(size));
  // close comes first in the condition so that the descriptor is released even after a failed
  // write, and an error reported only at close also counts as a failed write.
  if (::close(fd) != 0 || !written) {
    RemoveBuiltInTemplate(groundwork::FromUtf8(path));
    return {};
  }
  return groundwork::FromUtf8(path);
}

// The file goes before its folder. An empty path is accepted, so a caller may pass the path of a
// template that was never written.
void RemoveBuiltInTemplate(const std::u16string& path) {
  if (path.empty()) return;
  groundwork::DeleteFile(path);
  groundwork::DeleteFolder(groundwork::ExtractFilePath(path));
}

}  // namespace servicehub

// Gives the document a name no other document of the project has, ignoring case, and then adds it.
// Without an open project nothing happens: the document is neither renamed nor added.
void CProjectService::AddDocToProject(CDocument* document) {
  if (!document) {
    DebugHlpr_MASSERT("pDoc", "ProjectServiceImpl", 1504);
    return;
  }
  if (!m_project) return;
  CDocuments* documents = m_project->GetDocs();
  const std::u16string base = document->GetName();
  std::u16string candidate = base;
  const auto taken = [&](const std::u16string& name) {
    for (uint32_t i = 0; CDocument* other = documents->GetAt(i); ++i)
      if (groundwork::StringsEqual(name.c_str(), other->GetName(), /*caseSensitive=*/false)) return true;
    return false;
  };
  // The number is put after the original name each time, not after the last candidate. With "Plan"
  // and "plan 1" in the project, a new "Plan" fails as "Plan" and as "Plan 1" and becomes "Plan
  // 2".
  for (int n = 1; taken(candidate); ++n) candidate = base + u" " + groundwork::BaseIntToStr(n, 10);
  document->SetName(candidate.c_str());
  documents->Add(document);
}

// Creation and modification get the same time and user. A document without a summary still gets
// its owner.
void CProjectService::NewDocumentInit(CDocument* document, double time, const std::u16string& userName) {
  if (!document) return;
  CDocumentSummary* summary = document->GetSummary();
  if (summary) {
    summary->SetCreated(time);
    summary->SetModified(time);
  }
  document->SetOwner(userName.c_str());
  if (summary) {
    summary->SetCreatedBy(userName.c_str());
    summary->SetModifiedBy(userName.c_str());
  }
}

// Removal goes through the parent's collection and is silently skipped when the document has no
// parent, the collection is locked or the document is not in it.
void CProjectService::DeleteDocFromProject(CDocument* document) {
  CDocument* parent = document ? document->GetParent() : nullptr;
  if (!parent) return;
  CDocuments* documents = parent->GetDocs();
  if (!documents || documents->IsLocked() || !documents->Contains(document)) return;
  documents->Remove(document);
}

int CProjectService::SaveDocToFile(CDocument* document, const char16_t* path) {
  return SaveToolFile(document, path, nullptr);
}

// Writes the document into an in-memory storage first and builds the package only from valid XML,
// so a failure while writing the document never reaches the target. A null document keeps
// fsNotSaved, which shows no message. No related documents are passed on to the package.
int CProjectService::SaveToolFile(CDocument* document, const char16_t* path, const std::string* definitions) {
  const std::u16string target = path ? path : u"";
  int result = fsNotSaved;
  if (document) {
    try {
      CXmlStorage2 storage;
      storage.NewDoc();
      {
        // Mode, alias and running objects are restored whatever the save throws.
        servicehub::CFragmentScope fragment(1, document->GetParent());
        document->Save(&storage);
      }
      result = storage.IsValidXml() ? WriteProjectPackage(target.c_str(), &storage, m_packageFileVersion.c_str(),
                                                          m_projectSource.c_str(), nullptr, definitions)
                                    : fsInvalidXml;
    } catch (...) {
      result = fsMoveFailed;
      // An exception brings no reason from the system, so one left from an earlier save is dropped
      // before the message is built.
      servicehub::ForgetSaveFailure();
    }
  }
  // A full or unwritable temporary folder is said as such: the program goes on.
  if (result != fsSaved && result != fsNotSaved) ShowError(SaveFailureMessage(result, target));
  if (IsUnrecoverableError(result)) m_saveFailed = true;
  return result;
}

// The definitions come from the project, which is either the document itself or its direct parent;
// with neither, the tool is saved without them. A given `selection` takes precedence over
// `itemType`.
int CProjectService::SaveDocAndCustomDataDefToFile(CDocument* document, const char16_t* path, const char16_t* itemType,
                                                   std::map<std::u16string, std::set<std::u16string>>* selection) {
  auto* project = dynamic_cast<CProjectDocument*>(document);
  if (!project && document) project = dynamic_cast<CProjectDocument*>(document->GetParent());
  bool any = false;
  std::string definitions;
  if (project) {
    definitions = selection ? CreateLVD(project, *selection, any) : CreateLVD(project, itemType ? itemType : u"", any);
  }
  // `any` stays false when there is nothing to carry; the text is then dropped, and the null
  // pointer below means a package without definitions.
  if (!any) definitions.clear();
  // The definitions go into the package before it takes the target's place.
  return SaveToolFile(document, path, definitions.empty() ? nullptr : &definitions);
}

// Looks in the workgroup, personal and locale folders in turn and falls back to the built-in
// template; the first existing file wins. An empty name or one with an extension is returned as it
// is. The folder settings are joined without a separator, so they must end in one: "/srv/t/" and
// "Plan" give "/srv/t/Plan.lvt". If all steps fail, the answer is a path that does not exist.
std::u16string CProjectService::GetPathFromTemplateName(const std::u16string& name) {
  std::u16string answer = name;
  if (name.empty() || !groundwork::ExtractFileExt(name).empty()) return answer;
  auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  if (!settings) return answer;
  settings->BeginUpdate();
  const char16_t* workgroup = settings->GetString(u"\\General\\Folders", u"WorkgroupTemplates", u"");
  if (workgroup && *workgroup) answer = std::u16string(workgroup) + name + u".lvt";
  if (!groundwork::FileExists(answer)) {
    const std::u16string personalDefault = groundwork::GetSpecialFolder(26) + u"Corvanta/Lumivane/Templates/";
    const char16_t* personal =
        settings->GetString(u"\\General\\Folders", u"PersonalTemplates", personalDefault.c_str());
    if (personal && *personal) answer = std::u16string(personal) + name + u".lvt";
  }
  if (!groundwork::FileExists(answer)) {
    const std::u16string locale = groundwork::GetLocaleResourcePath(true);
    if (!locale.empty()) answer = locale + u"Templates/" + name + u".lvt";
  }
  if (!groundwork::FileExists(answer)) {
    // The built-in template goes into a private file of its own: no file of the user is
    // replaced. NewProject removes it once opened.
    const std::u16string builtIn = servicehub::WriteBuiltInTemplate();
    if (!builtIn.empty()) {
      // The previous template is removed only once the new one is written, so a failed write
      // leaves m_builtInTemplate pointing at the earlier file.
      servicehub::RemoveBuiltInTemplate(m_builtInTemplate);
      m_builtInTemplate = builtIn;
      answer = builtIn;
    }
  }
  settings->EndUpdate();
  return answer;
}
