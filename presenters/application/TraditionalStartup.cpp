// The desktop application view model's start-up: the command line, and the recovery files
// of runs that ended without closing their project.
#include <cstdio>

#include "groundwork/FileUtil.h"
#include "groundwork/HttpUtil.h"
#include "groundwork/MessageText.h"
#include "groundwork/ProcessChecker.h"
#include "groundwork/StringUtil.h"
#include "platform/base/DateTime.h"
#include "platform/base/Utf.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/CommandLineParser.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/application/TraditionalApplicationViewModel.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/dialogs/MessageBoxStates.h"
#include "presenters/workflows/TessarinProjectServiceProxy.h"
#include "presenters/workflows/TraditionalProjectServiceProxy.h"
#include "presenters/workflows/TraditionalRecoveryFileLocator.h"
#include "presenters/workflows/ViewModelCodes.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

namespace presenters {
namespace {

constexpr char16_t kRecoverDocumentSwitch[] = u"RecoverDocument";
constexpr char16_t kEditDocumentSwitch[] = u"EditDocument";

// The name of copy attempt n of a recovery file: its own name first, then the part before
// its first "." with "_n.lvp".
std::u16string RecoveryCopyName(const std::u16string& fileName, int attempt) {
  if (attempt == 0) return fileName;
  return fileName.substr(0, fileName.find(u'.')) + u"_" + platform::FromUtf8(std::to_string(attempt)) + u".lvp";
}

// A read-only copy in the temporary folder under the first name that takes it; empty when
// none did. A copy never goes over a read-only earlier one.
std::u16string CopyToTemporaryFolder(const std::u16string& file) {
  const std::u16string folder = groundwork::GetTempFileDir();
  if (folder.empty()) return {};
  const std::u16string name = groundwork::ExtractFileName(file);
  for (int attempt = 0; attempt < kMaxRecoveryCopyAttempts; ++attempt) {
    const std::u16string copy = folder + RecoveryCopyName(name, attempt);
    if (groundwork::IsFileReadOnly(copy)) continue;
    if (!CTraditionalRecoveryFileLocator::CopyRecoveryFile(file, copy)) continue;
    groundwork::SetFileReadOnly(copy);
    return copy;
  }
  return {};
}

// When the recovery file was last written, as the user reads dates and times.
std::u16string CopyTime(const std::u16string& file) {
  SYSTEMTIME time{};
  std::u16string date;
  std::u16string clock;
  if (!platform::VariantTimeToSystemTime(groundwork::FileGetTime(file), &time) ||
      !platform::GetDateFormat(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date) ||
      !platform::GetTimeFormat(LOCALE_USER_DEFAULT, 0, &time, nullptr, clock))
    return {};
  return date + u" " + clock;
}

// One line of the question per recovery file: the project's name, its file, and the time of
// the copy.
std::u16string RecoveryFileLine(const std::u16string& file) {
  const SRecoveryOrigin origin = CTraditionalRecoveryFileLocator::ReadOrigin(file);
  std::u16string line = LoadPresentersString(origin.name.empty()   ? IDS_RECOVERY_FILE_UNNAMED
                                             : origin.file.empty() ? IDS_RECOVERY_FILE_NEVER_SAVED
                                                                   : IDS_RECOVERY_FILE_OF);
  // The record comes from a file anybody may have written: each name stays on its line.
  groundwork::StringReplace(line, u"%n", groundwork::Isolated(groundwork::OneLine(origin.name)).c_str());
  groundwork::StringReplace(line, u"%f", groundwork::Isolated(groundwork::OneLine(origin.file)).c_str());
  groundwork::StringReplace(line, u"%t", CopyTime(file).c_str());
  return line;
}

}  // namespace

void CTraditionalApplicationViewModel::ProcessCommandLine(const char16_t* commandLine) {
  const CCommandLineParser parser(commandLine);
  const std::vector<std::u16string> arguments = parser.GetArguments();
  auto* settings = ResolveOptional<IRegistryService>(m_parent, servicehub::kRegistryServiceGuid);
  int code = vmcSuccess;
  if (arguments.size() == 2 && groundwork::FileExists(arguments[1])) {
    code = OpenFromCommandLine(arguments, parser.HasSwitch(kRecoverDocumentSwitch));
  } else if (parser.HasSwitch(kEditDocumentSwitch) && arguments.size() == 3 &&
             groundwork::HttpUrlExistsW(arguments[1])) {
    code = OpenSharePointDocument(arguments[1], arguments[2]);
  } else {
    // A file named alone that cannot be opened is said so, then the start goes on.
    if (arguments.size() == 2 && !parser.HasSwitch(kRecoverDocumentSwitch) && !parser.HasSwitch(kEditDocumentSwitch)) {
      const bool undecodable = arguments[1].find(u'\uFFFD') != std::u16string::npos;
      ShowFormattedMessage(m_parent, undecodable ? IDS_FILE_NAME_NOT_TEXT : IDS_FILE_NOT_FOUND, arguments[1]);
    }
    OpenMostRecentOrBlank(settings);
  }
  ShowResourceMessage(m_parent, code);
}

int CTraditionalApplicationViewModel::OpenFromCommandLine(const std::vector<std::u16string>& arguments, bool recover) {
  const std::u16string& file = arguments[1];
  if (recover) {
    // Failing, the start goes on as a plain one would have ended: nothing is shown.
    if (m_projectServiceProxy->OpenRecoveryFile(file.c_str()) != vmcSuccess) return vmcSuccess;
    ClaimRecoveryFile(file);
    NotifyProjectInfo(RecoveredProjectFile(file), true);
    m_startupState = ssRecoveryOpened;
    return vmcSuccess;
  }
  // A project's file brings its own project, so the blank one opens first only for a file
  // that goes into a project (a tool, definitions) and on a first start, whose blank
  // project asks the user's name. Whatever does not open leaves the blank project.
  if (groundwork::ExtractFileExt(file) != u".lvp" ||
      !SettingsNameTheUser(ResolveOptional<IRegistryService>(m_parent, servicehub::kRegistryServiceGuid)))
    m_projectServiceProxy->OpenBlankProject();
  const int code = m_projectServiceProxy->Open(file.c_str());
  if (!m_projectServiceProxy->IsProjectOpen()) m_projectServiceProxy->OpenBlankProject();
  if (code == vmcSuccess) {
    const std::u16string opened = m_projectServiceProxy->GetProjectFile();
    NotifyProjectInfo(opened, groundwork::IsFileReadOnly(opened));
  }
  m_startupState = ssFileOpened;
  return code;
}

int CTraditionalApplicationViewModel::OpenSharePointDocument(const std::u16string& url,
                                                             const std::u16string& serverVersion) {
  m_projectServiceProxy->OpenBlankProject();
  if (serverVersion.empty()) return vmcSuccess;
  CSharepointProjectServiceProxy sharePoint(url, serverVersion, m_projectService, m_viewService);
  const int code = sharePoint.Open();
  if (code == vmcSuccess) NotifyProjectInfo(sharePoint.GetProjectFile(), false);
  m_startupState = ssFileOpened;
  return code;
}

void CTraditionalApplicationViewModel::OpenMostRecentOrBlank(IRegistryService* settings) {
  if (settings && settings->GetBool(u"General\\Display", u"OpenMostRecent", false) && m_recentFiles->Count() > 0)
    m_recentFiles->GetCommand(0)->Execute(nullptr);
  if (!m_projectServiceProxy->IsProjectOpen()) m_projectServiceProxy->OpenBlankProject();
}

void CTraditionalApplicationViewModel::Startup(ICommandArg*) {
  if (m_startupState == ssRecoveryOpened) return;
  std::vector<std::u16string> files;
  CTraditionalRecoveryFileLocator(this).FindRecoveryFiles(files);
  if (files.empty()) return;
  // The question names what would be opened or deleted.
  std::u16string question = LoadPresentersString(IDS_RECOVER_FILES_DESKTOP_QUESTION) + u"\n";
  for (const std::u16string& file : files) question += u"\n" + RecoveryFileLine(file);
  CRecoverFileMessageBoxState state(LoadPresentersString(IDS_PRODUCT_NAME_DESKTOP), question,
                                    LoadPresentersString(IDS_OPEN_BUTTON), LoadPresentersString(IDS_DELETE_BUTTON));
  ResolveRequired<ISaveUICallback>(m_parent, IID_ISaveUICallback)->ShowRecoverFileMessage(state);
  if (state.GetOpen()) {
    OpenRecoveryCopies(CopyRecoveryFiles(files));
  } else if (state.GetDelete()) {
    for (const std::u16string& file : files) CTraditionalRecoveryFileLocator::DeleteRecoveryFile(file);
  }
  // A question closed without an answer keeps every file for the next start.
}

std::vector<std::u16string> CTraditionalApplicationViewModel::CopyRecoveryFiles(
    const std::vector<std::u16string>& files) {
  std::vector<std::u16string> copies;
  for (const std::u16string& file : files) {
    if (!groundwork::FileExists(file)) continue;
    std::u16string copy = CopyToTemporaryFolder(file);
    // A file that could not be copied stays for the next start; one that was stays too,
    // until the process that opens its copy takes it over.
    if (copy.empty()) continue;
    copies.push_back(std::move(copy));
  }
  return copies;
}

void CTraditionalApplicationViewModel::ClaimRecoveryFile(const std::u16string& copy) {
  CTraditionalRecoveryFileLocator locator(this);
  const std::u16string own = locator.GetRecoveryFileName();
  // The copy has the recovery file's name, or its part before "." with "_n" added.
  const std::u16string name = groundwork::ExtractFileName(copy);
  const std::u16string stem = name.substr(0, name.find(u'.'));
  for (const std::u16string& candidate : {name, stem.substr(0, stem.rfind(u'_')) + u".lvp"}) {
    const std::u16string original = locator.GetFolder() + candidate;
    if (original == own || !groundwork::FileExists(original) || !locator.IsOrphanRecoveryFile(candidate.c_str()))
      continue;
    CTraditionalRecoveryFileLocator::MoveRecoveryFile(original, own);
    return;
  }
}

void CTraditionalApplicationViewModel::OpenRecoveryCopies(const std::vector<std::u16string>& copies) {
  if (copies.empty()) return;
  const std::u16string program = m_processChecker->GetExecutableFilePath();
  auto* launcher = ResolveRequired<IOpenRecoveryFileCallback>(m_parent, IID_IOpenRecoveryFileCallback);
  for (std::size_t i = 0; i < copies.size(); ++i) {
    if (i == 0 && m_startupState == ssNothingOpened) {
      if (m_projectServiceProxy->OpenRecoveryFile(copies[i].c_str()) == vmcSuccess) ClaimRecoveryFile(copies[i]);
      NotifyProjectInfo(RecoveredProjectFile(copies[i]), true);
    } else {
      launcher->OpenRecoveryFile(program.c_str(), copies[i].c_str());
    }
  }
}

// The caption names the project's own file while its recovered copy is open.
std::u16string CTraditionalApplicationViewModel::RecoveredProjectFile(const std::u16string& copy) {
  const std::u16string original = m_projectServiceProxy->GetOriginalFile();
  return original.empty() ? copy : original;
}

}  // namespace presenters
