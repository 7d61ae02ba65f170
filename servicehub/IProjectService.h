#pragma once
// The interfaces of the project service: the service itself (IProjectService), its
// listeners (IProjectEvents) and the questions and messages it leaves to the user
// interface (IProjectUIHandler), with the codes that cross them.

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "servicehub/BaseEvents.h"
#include "servicehub/ServiceBroker.h"

class CDocument;
class CImportLVDSummary;
class CPersistStorage;
class CProjectDocument;

// The status of a save, passed as an int between the services, the presenters and the
// program. 1 is a save that happened; 0 and 4 are reported and not fatal. 2, 3 and 5 are
// the fatal ones (IsUnrecoverableError), but only 2, a project that cannot be written as a
// package document at all, ends the program: 3 and 5 are a temporary folder that is full or
// cannot be written, which the user hears of (SaveFailureMessage) and can mend.
enum EFileSaveStatusType : int {
  fsNotSaved = 0,  // nothing was written and nothing is lost (the user cancelled)
  fsSaved = 1,
  fsInvalidXml = 2,        // the project XML is not a valid package document
  fsWriteFailed = 3,       // the storage could not be written into the package
  fsMoveFailed = 4,        // the package could not be put in place; the target is unchanged
  fsFileVersionFailed = 5  // the "FileVersion" part could not be added
};

// True exactly for 2, 3 and 5.
bool IsUnrecoverableError(int status);

// Why a save failed, as far as the system told: its error number (0 when unknown) and the
// folder it concerned (the temporary folder that refused the package, or the target's).
struct SSaveFailure {
  int error = 0;
  std::string folder;
};

// What the last save of this thread that wrote a package met (WriteProjectPackage records
// it; a save that succeeded leaves it empty).
const SSaveFailure& LastSaveFailure();

// What the user is told when a save to `target` ends with the status: for 3 and 5 that the
// temporary folder that refused the package (named) is full or cannot be written, which
// loses nothing of the project, so the program goes on; for 2 that the program shuts down;
// for 4 "Error saving file", why, and that the project stays open and can be saved
// elsewhere. Empty for 0 and 1. The first form tells the reason of LastSaveFailure.
std::u16string SaveFailureMessage(int status, const std::u16string& target);
std::u16string SaveFailureMessage(int status, const std::u16string& target, const SSaveFailure& why);

// The part of a recovery copy that records what it is a copy of (its bytes are the
// presenters' to read); a project's own file never has one.
inline constexpr char16_t kRecoveryOriginPart[] = u"RecoveryOrigin";

// The codes of NewProject and OpenFile.
enum EOpenCode : int {
  ocNothing = 0,        // nothing opened: empty path or name, failed upgrade or download
  ocRead = 1,           // read; the out document is the project or tool, or null
  ocViewerRefused = 2,  // a data-definitions file in viewer mode
  ocNotLoadable = 3,    // the project contents could not be loaded
  ocTooOld = 4,         // older than the oldest format that can be upgraded
  ocTooNew = 5,         // written by a newer version
  ocInvalid = 6         // no format: not a valid file
};

// A search request: bit 2 adds tool categories and keywords, bit 8 comments and
// descriptions.
struct SEARCHINFO {
  int flags = 0;
};

// One hit: where it is (".\Tasks\<subject>", ".\TeamMembers\<name>", ".\<phase>\<tool>")
// and where the text was found (1 name, 2 category or keywords, 4 task description,
// 8 comments or descriptions).
struct SEARCHRESULTSINFO {
  char16_t path[1024] = {};
  int flags = 0;
};

class IProjectEvents : public IBaseEvents {
 public:
  // Once per open; the path is empty for a project without a file.
  virtual void OnProjectOpened(CProjectDocument* project, const char16_t* path) = 0;
  // After every successful save that is not a save as template.
  virtual void OnProjectEvent(CProjectDocument* project) = 0;
  // Before the project is destroyed; null when none was open.
  virtual void OnProjectClosed(CProjectDocument* project) = 0;

 protected:
  ~IProjectEvents() = default;
};

// What the project service asks of the user interface. Called on the user-interface
// thread, except RequestAutoSave, which comes on the auto-save watch and must only record
// the request.
class IProjectUIHandler {
 public:
  // Comes with the proposed path; on true holds the chosen one. False: cancelled.
  virtual bool GetSaveFileName(std::u16string& path) = 0;
  virtual void ShowErrorMessage(const char16_t* message) = 0;
  // The file is in use by `user`; the details are shown when not null. True: go on
  // (the file then opens read-only).
  virtual bool ConfirmFileInUse(const char16_t* file, const char16_t* user, const char16_t* detail1,
                                const char16_t* detail2) = 0;
  // Comes empty; on true holds the user's name. False when nothing was entered.
  virtual bool AskUserName(std::u16string& name) = 0;
  // Kind 0 an invalid file, 3 a format no longer supported, 4 a newer version.
  virtual void ShowFileFormatError(int kind, const char16_t* file) = 0;
  // Whether the project may be closed, saving first as the user chooses. The answer comes
  // preset to true; false keeps the project open.
  virtual void QuerySaveChanges(const char16_t* name, bool fromWeb, bool* answer) = 0;
  virtual void RequestAutoSave(bool request) = 0;
  // Whether existing data of that name may be replaced.
  virtual bool ConfirmReplaceData(const char16_t* name) = 0;
  // Nothing is shown for a null summary or path.
  virtual void ShowImportSummary(CImportLVDSummary* summary, const char16_t* path) = 0;

 protected:
  ~IProjectUIHandler() = default;
};

// The one open project of the process and what is done with it.
class IProjectService : public IBaseService {
 public:
  virtual void Advise(IProjectEvents* sink) = 0;
  virtual void Unadvise(IProjectEvents* sink) = 0;
  virtual void SetUIHandler(IProjectUIHandler* handler) = 0;
  virtual IProjectUIHandler* GetUIHandler() = 0;
  virtual int NewProject(const char16_t* projectName, const char16_t* templateName, CDocument** document) = 0;
  virtual int OpenFile(const char16_t* path, CDocument** document) = 0;
  virtual int OpenFile(const char16_t* address, const char16_t* serverVersion, CDocument** document) = 0;
  // 0 a project, 1 any other document, 2 null.
  virtual int QueryDocumentType(CDocument* document) = 0;
  virtual int SaveProject(const char16_t* path, bool asTemplate) = 0;
  virtual bool CloseProject() = 0;
  virtual bool SearchProject(const char16_t* pattern, SEARCHINFO* info) = 0;
  virtual bool EnumSearchResults(SEARCHRESULTSINFO* result) = 0;
  virtual CProjectDocument* GetProjectDoc() = 0;
  virtual const char16_t* GetProjectFile() = 0;
  virtual const char16_t* GetHttpAddress() = 0;
  virtual CDocument* LoadDocFromStorage(CPersistStorage* storage, const char16_t* path) = 0;
  virtual void DeleteDocFromProject(CDocument* document) = 0;
  virtual int SaveDocToFile(CDocument* document, const char16_t* path) = 0;
  virtual int SaveDocAndCustomDataDefToFile(CDocument* document, const char16_t* path, const char16_t* itemType,
                                            std::map<std::u16string, std::set<std::u16string>>* selection) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual bool GetReadOnly() = 0;
  virtual bool IsBusy() = 0;
  virtual bool GetFileUpgraded() = 0;
  virtual void SetAutoSave(int seconds) = 0;
  // Writes the recovery copy, for its owner alone (mode 0600), with `origin` (when not
  // empty) as its part kRecoveryOriginPart: the copy and its record are put in place by
  // one rename, so that no moment leaves a whole copy without its record.
  virtual int DoAutoSave(const char16_t* path, std::string_view origin) = 0;
  virtual void PrepareAutoSave() = 0;
  virtual void SetViewer(bool viewer) = 0;
  virtual std::u16string GetLastCustomDataOpened() = 0;
  virtual const char16_t* GetProjectSource() = 0;
  virtual void SetPackageFileVersion(const std::string& text) = 0;
  virtual std::string GetPackageFileVersion() = 0;
  virtual void SetProjectFileTimeStamp(double localTime) = 0;

 protected:
  ~IProjectService() = default;
};
