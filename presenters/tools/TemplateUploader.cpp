#include "presenters/tools/TemplateUploader.h"

#include <memory>

#include "dashlink/Proxies.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/FileUtil.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/dialogs/IndeterminateProgressDialog.h"
#include "presenters/dialogs/TessarinSaveDialog.h"
#include "presenters/workflows/ServerJobs.h"

namespace presenters {
namespace {

constexpr char16_t kTemplateRootId[] = u"22222222-2222-2222-2222-222222222222";
constexpr char16_t kTemplateExtension[] = u".lvt";
constexpr char16_t kFolderPrefix[] = u"template-";
constexpr char16_t kFallbackFileName[] = u"template.lvt";

// The chosen name as a file name of one folder: no separators, never "", "." or "..".
std::u16string SafeBaseName(std::u16string name) {
  groundwork::ReplaceInvalidFileCharacters(name, u"_");
  if (name.empty() || name == u"." || name == u"..") return kFallbackFileName;
  return name;
}

// A file in a new private folder (0700) of the temporary folder; the file and the folder
// are removed when it ends. Throws std::runtime_error when the folder cannot be made.
class CPrivateTemplateFile {
 public:
  explicit CPrivateTemplateFile(const std::u16string& name)
      : m_folder(groundwork::GetTempFileDir() + kFolderPrefix +
                 groundwork::GUIDToString(groundwork::CreateGUID(), /*withoutBraces=*/true) + u"/") {
    if (!platform::EnsurePrivateFolder(platform::ToUtf8(m_folder))) {
      throw std::runtime_error("The template's temporary folder cannot be made.");
    }
    m_path = m_folder + SafeBaseName(name);
  }
  ~CPrivateTemplateFile() {
    groundwork::DeleteFile(m_path);
    groundwork::DeleteFolder(m_folder);
  }
  CPrivateTemplateFile(const CPrivateTemplateFile&) = delete;
  CPrivateTemplateFile& operator=(const CPrivateTemplateFile&) = delete;

  const std::u16string& GetPath() const { return m_path; }

 private:
  std::u16string m_folder;
  std::u16string m_path;
};

std::unique_ptr<IRepositoryProxy> MakeRepositoryProxy(IDependencyResolver* resolver) {
  auto* factory = ResolveRequired<IProxyFactory>(resolver, IID_IProxyFactory);
  void* proxy = nullptr;
  factory->Create(IID_IRepositoryProxy, &proxy);
  return std::unique_ptr<IRepositoryProxy>(static_cast<IRepositoryProxy*>(proxy));
}

// The job's context: a new content of the chosen template, or a new file in the folder.
std::unique_ptr<IActionContext> MakeJobContext(const CTessarinSaveDialogState& state, const std::u16string& path) {
  if (state.GetIsOverwrite()) return std::make_unique<COverwriteContext>(state.GetOverwriteFileId(), path);
  return std::make_unique<CUploadContext>(state.GetParentFolderId(), path);
}

}  // namespace

ISaveAsTemplateCallback* ResolveSaveAsTemplateCallback(IDependencyResolver* resolver) {
  return ResolveRequired<ISaveAsTemplateCallback>(resolver, IID_ISaveAsTemplateCallback);
}

int CTemplateUploader::Upload() {
  ISaveAsTemplateCallback* callback = ResolveSaveAsTemplateCallback(m_resolver);
  const std::unique_ptr<IRepositoryProxy> proxy = MakeRepositoryProxy(m_resolver);
  auto* settings = ResolveRequired<ITessarinApplicationSettings>(m_resolver, IID_ITessarinApplicationSettings);
  CTessarinSaveDialogState state(settings->GetDashboardUrl(), kTemplateRootId,
                                 LoadPresentersString(IDS_TEMPLATE_REPOSITORY),
                                 LoadPresentersString(IDS_SAVE_TEMPLATE_DIALOG_TITLE), proxy.get(), kTemplateExtension);
  if (!ResolveRequired<ISaveUICallback>(m_resolver, IID_ISaveUICallback)->ShowTessarinSaveDialog(&state)) return 0;

  const CPrivateTemplateFile file(state.GetFileName());
  // A template that was not written is never sent: it would replace the chosen one with
  // a missing or stale file.
  const bool written = callback->SaveAsTemplate(file.GetPath().c_str());
  if (!written || !groundwork::FileExists(file.GetPath())) {
    return state.GetIsOverwrite() ? kOverwriteTemplateNotWritten : kNewTemplateNotWritten;
  }

  const bool overwrite = state.GetIsOverwrite();
  const std::unique_ptr<IActionContext> context = MakeJobContext(state, file.GetPath());
  return RunServerJob(
      m_resolver, context.get(),
      overwrite ? &CAsyncServerActionDelegates::OverwriteTemplateJob : &CAsyncServerActionDelegates::UploadTemplateJob,
      overwrite ? &CAsyncServerActionDelegates::PollOverwriteTemplateJob
                : &CAsyncServerActionDelegates::PollUploadTemplateJob);
}

}  // namespace presenters
