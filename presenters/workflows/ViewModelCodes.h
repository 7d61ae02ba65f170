#pragma once
// View-model codes: every workflow reports its outcome as one int, 0 for success, and any
// other code is also the id of its message in presenters' string table (some codes have
// no text and show nothing). The maps turn the project service's statuses and the
// dashboard client's result codes into these codes; they never fail: an input they do
// not list gives the map's fallback.

#include <string>

namespace presenters {

class IDependencyResolver;
class IResultInfo;

// The codes that code names; the maps' tables hold the rest.
enum EViewModelCode : int {
  vmcSuccess = 0,
  vmcTemplateFolderInaccessible = 29017,  // its text holds one "%s": the result's "Folder"
  vmcTessarinFileInDesktop = 29051,       // a server edition's file opened in the desktop edition
  vmcSaveMoveFailed = 29103,
  vmcRecoverySaveFailed = 29104,      // the program then ends
  vmcRecoveryCopyNotWritten = 29105,  // an auto-save failed; the program goes on
  vmcOpenFailed = 29700,
  vmcServerOpenFailed = 29706,
};

// The result's value that fills the "%s" of vmcTemplateFolderInaccessible.
inline constexpr char16_t kResultFolderValue[] = u"Folder";

// True exactly for the failed saves of the project file and the repository jobs that
// failed on the provided file (projects and templates).
bool IsViewModelCodeCatastrophic(int code);

// Shows the code's message under "Error" through IMessageUIHandler; nothing for 0 or a
// code without text. Throws "Cannot resolve dependency" without a message handler.
void ShowResourceMessage(IDependencyResolver* resolver, int code);
// Shows the string `id` under "Error" with its "%s" filled with `value`.
void ShowFormattedMessage(IDependencyResolver* resolver, unsigned int id, const std::u16string& value);
// The outcome of one auto-save: a recovery copy that could not be written is said once
// (vmcRecoveryCopyNotWritten), and not again until a copy has been written; the program
// goes on working and the next period tries again. `failing` carries the state between
// calls.
void ReportRecoveryCopy(IDependencyResolver* resolver, bool written, bool& failing);
// The message of the result's code, its "%s" filled for vmcTemplateFolderInaccessible.
std::u16string FormatResultInfoMessage(IResultInfo* result);
// Shows FormatResultInfoMessage as ShowResourceMessage does; nothing for a null result,
// code 0 or an empty text.
void ShowResultInfoMessage(IDependencyResolver* resolver, IResultInfo* result);

// The project service's open status (not 1) in the desktop edition. Every status that
// opened nothing is a failure: unlisted statuses but 1 give vmcOpenFailed.
int MapOpenStatus(int status);
// The same in the server edition; unlisted statuses but 1 give vmcServerOpenFailed.
int MapServerOpenStatus(int status);
// The project service's save status. A save that wrote nothing (0) or an unlisted status
// is a failure (vmcSaveMoveFailed); only 1 is success.
int MapServerSaveStatus(int status);

// Dashboard result codes per request kind (non-whole doubles truncated first).
int MapCheckOutCode(int code);
int MapCheckInCode(int code);
int MapDownloadCode(int code);
int MapServerPathCode(int code);
int MapProjectOverwriteCode(int code);
int MapProjectUploadCode(int code);
int MapTemplateOverwriteCode(int code);
int MapTemplateUploadCode(int code);
// A failed template download; it has no success case.
int MapTemplateDownloadCode(int code);
// A download code met while opening a template; unlisted codes pass unchanged.
int MapDownloadCodeToTemplateCode(int code);
// A check-out, path or download code met while opening a project from the repository,
// to the message to show; unlisted codes pass unchanged.
int MapRepositoryOpenCode(int code);

}  // namespace presenters
