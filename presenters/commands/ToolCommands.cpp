/*
 * Implements the commands that do more than report availability, and the check for a project
 * file's edition. The commands hold no data of their own: they test the argument, then ask a
 * callback or delegate to act. Adding from a file is the longest path, where the edition selects
 * the dialog's filter and the chosen path's extension selects the import.
 */
#include "presenters/commands/ToolCommands.h"

#include "groundwork/FileUtil.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/workflows/CloseProjectResult.h"

namespace presenters {
namespace {

constexpr int kAddFromFileFilterIndex = 1;
constexpr char16_t kVCardExtension[] = u".vcf";

// The cast gives null for a missing argument as well as for one of another type, so both count as
// no selection.
bool HasSelection(ICommandArg* arg) {
  auto* args = dynamic_cast<CNotifyAssigneeCommandArgs*>(arg);
  return args && args->HasSelection();
}

}  // namespace

void CTessarinNewTemplateCommand::Execute(ICommandArg* arg) { m_action->Invoke(arg); }

bool CTessarinNewTemplateCommand::IsAvailable(ICommandArg* arg) {
  auto* args = dynamic_cast<CNewTemplateCommandArgs*>(arg);
  return !args || std::u16string_view(args->GetTemplateType()) != kUserDefinedTemplateType;
}

CTraditionalInstallTemplatesCommand::CTraditionalInstallTemplatesCommand(IInstallTemplatesCallback* callback)
    : m_callback(callback) {
  m_available = true;
}

void CTraditionalInstallTemplatesCommand::Execute(ICommandArg*) {
  if (m_callback) m_callback->ShowInstallTemplatesDialog();
}

// A missing callback throws here, which is why Execute can use the pointer without a null check.
CAddFromFileCommand::CAddFromFileCommand(IDependencyResolver* resolver, ESKUType edition)
    : m_callback(ResolveRequired<IAddFromFileCallback>(resolver, IID_IAddFromFileCallback, "IAddFromFileCallback")),
      m_edition(edition) {
  m_available = true;
}

void CAddFromFileCommand::Execute(ICommandArg*) {
  const std::u16string filter = LoadPresentersString(m_edition == skuTessarin ? IDS_ADD_FROM_FILE_FILTER_SERVER
                                                                              : IDS_ADD_FROM_FILE_FILTER_DESKTOP);
  const std::u16string title = LoadPresentersString(IDS_ADD_FROM_FILE_TITLE);
  CAddFromFileState state(title.c_str(), filter.c_str(), kAddFromFileFilterIndex);
  if (!m_callback->ShowOpenDialog(&state)) return;
  const std::u16string path = state.GetFilePath();
  // VerifyExt returns a path unchanged when it already ends in the extension, so equality serves
  // as the test: "team.vcf" comes back as it was, "team.lvf" does not.
  if (groundwork::VerifyExt(path, kVCardExtension) == path) {
    m_callback->ImportVCardFile(path.c_str());
  } else if (m_edition == skuTraditional) {
    m_callback->ImportProjectFile(path.c_str());
  }
}

void CTraditionalNotifyAssigneeCommand::Execute(ICommandArg* arg) {
  // Repeats the IsEnabled test, so running the command without asking first still does nothing
  // when no task is selected.
  if (HasSelection(arg) && m_callback) m_callback->NotifyAssignee();
}

bool CTraditionalNotifyAssigneeCommand::IsEnabled(ICommandArg* arg) { return HasSelection(arg); }

CLumivaneFileInfo::CLumivaneFileInfo(const std::u16string& path) : m_file(std::make_unique<CLVFileHelper>()) {
  m_file->Open(path.c_str());
}

ESKUType CLumivaneFileInfo::GetSku() {
  // skuUnknown means not read yet; later calls return the stored answer without touching the file.
  if (m_edition != skuUnknown) return m_edition;
  // Set before reading, so a missing part and a different mark both leave this answer in place.
  m_edition = skuTraditional;
  if (!m_file->HasXmlDoc(CLVFileHelper::xffFileVersion)) return m_edition;
  std::string mark;
  m_file->GetXml(CLVFileHelper::xffFileVersion, mark);
  if (mark == kTessarinPackageFileVersion) m_edition = skuTessarin;
  return m_edition;
}

}  // namespace presenters
