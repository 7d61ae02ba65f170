/*
 * Translates status and result codes between numbering schemes and shows the message that belongs
 * to a view-model code. Each Map function pairs one constant table with a fallback for codes the
 * table lacks, or keeps such a code unchanged. Since a view-model code doubles as the id of its
 * text, the Show functions can load the text by the code and pass it to the message handler
 * through ShowText.
 */
#include "presenters/workflows/ViewModelCodes.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "groundwork/Format.h"
#include "groundwork/MessageText.h"
#include "groundwork/StringUtil.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/dialogs/ResultInfo.h"
#include "servicehub/IProjectService.h"

namespace presenters {
namespace {

using CodeMap = std::initializer_list<std::pair<int, int>>;

// The output of `code` in `map`, else `fallback`.
int Lookup(const CodeMap& map, int code, int fallback) {
  // The first row with the code wins, so a second row for the same code would have no effect.
  auto it = std::find_if(map.begin(), map.end(), [code](const auto& row) { return row.first == code; });
  return it == map.end() ? fallback : it->second;
}

// A passing code keeps its value.
int LookupOrKeep(const CodeMap& map, int code) { return Lookup(map, code, code); }

// The dashboard maps do not know 0 as success: MapCheckOutCode(0) finds no row and gives 29307.
constexpr int kDashSuccess = 1101;

// clang-format off
constexpr int kCatastrophic[] = {29100, 29101, 29102, 29103, 29153, 29154, 29155, 29204, 29205, 29206};

// Dashboard code → view-model code, per request kind (1101 success → 0 in every map).
const CodeMap kCheckOut = {{kDashSuccess, 0}, {1102, 29305}, {1103, 29306}, {1200, 29300}, {1201, 29301},
                           {1202, 29302}, {1203, 29303}, {1205, 29304}};
// The map must fit the request, as the same dashboard code differs between kinds: 1102 gives 29305
// for a check-out, 29604 here and 29500 for a download. 1203 has a row for check-out but none
// here, so it ends at 29606.
const CodeMap kCheckIn = {{kDashSuccess, 0}, {1102, 29604}, {1103, 29605}, {1200, 29600}, {1201, 29601},
                          {1202, 29602}, {1205, 29603}};
const CodeMap kDownload = {{kDashSuccess, 0}, {1102, 29500}, {1103, 29501}, {1104, 29505}, {1300, 29503},
                           {1301, 29502}, {1302, 29504}};
const CodeMap kServerPath = {{kDashSuccess, 0}, {1102, 29402}, {1103, 29403}, {1900, 29400}, {1901, 29401}};
const CodeMap kProjectOverwrite = {{kDashSuccess, 0}, {1102, 29165}, {1103, 29166}, {1501, 29150}, {1502, 29151},
                                   {1503, 29162}, {1504, 29163}, {1505, 29153}, {1506, 29154}, {1507, 29155},
                                   {1508, 29175}};
const CodeMap kProjectUpload = {{kDashSuccess, 0}, {1102, 29165}, {1103, 29166}, {1600, 29152}, {1601, 29150},
                                {1602, 29167}, {1603, 29171}, {1605, 29153}, {1606, 29154}, {1607, 29155},
                                {1608, 29172}, {1609, 29173}, {1610, 29174}, {1611, 29175}};
// The template has codes of its own: 1502 gives 29202 where a project gets 29151. 1508 has no row
// here and becomes the fallback 29211.
const CodeMap kTemplateOverwrite = {{kDashSuccess, 0}, {1102, 29216}, {1103, 29217}, {1501, 29201}, {1502, 29202},
                                    {1503, 29213}, {1504, 29214}, {1505, 29204}, {1506, 29205}, {1507, 29206}};
const CodeMap kTemplateUpload = {{kDashSuccess, 0}, {1102, 29216}, {1103, 29217}, {1600, 29203}, {1601, 29201},
                                 {1602, 29218}, {1605, 29204}, {1606, 29205}, {1607, 29206}};
const CodeMap kTemplateDownload = {{1102, 29001}, {1103, 29002}, {1104, 29003}, {1300, 29015}, {1301, 29016},
                                   {1302, 29017}};
// The keys are the results MapDownloadCode can give. Both ways agree: 1300 becomes 29503 and then
// 29015, which kTemplateDownload gives directly.
const CodeMap kDownloadToTemplate = {{0, 0}, {29500, 29001}, {29501, 29002}, {29502, 29016}, {29503, 29015},
                                     {29504, 29017}, {29505, 29003}, {29510, 29018}};
// Has a row for each result of MapCheckOutCode, MapServerPathCode and MapDownloadCode, fallbacks
// included (29307, 29404, 29510). A code added to one of those needs a row here, or it passes
// through unchanged.
const CodeMap kRepositoryOpen = {{0, 0}, {29300, 32769}, {29301, 32770}, {29302, 32771}, {29303, 32772},
                                 {29304, 32773}, {29305, 32774}, {29306, 32775}, {29307, 32776}, {29400, 32777},
                                 {29401, 32778}, {29402, 32779}, {29403, 32780}, {29404, 32781}, {29500, 32782},
                                 {29501, 32783}, {29502, 32784}, {29503, 32785}, {29504, 32786}, {29505, 32787},
                                 {29510, 32788}};

// The project service's open statuses (ocRead is success).
const CodeMap kOpenStatus = {{ocRead, 0}, {ocNothing, 29700}, {ocViewerRefused, 29701}, {ocNotLoadable, 29702},
                             {ocTooOld, 29703}, {ocTooNew, 29704}, {ocInvalid, 29705}};
const CodeMap kServerOpenStatus = {{ocRead, 0}, {ocNothing, 29700}, {ocNotLoadable, 29706}, {ocTooOld, 29707},
                                   {ocTooNew, 29708}, {ocInvalid, 29709}};
// A status without a row is reported as a failed move, never as success.
const CodeMap kServerSaveStatus = {{fsSaved, 0}, {fsInvalidXml, 29100}, {fsWriteFailed, 29101},
                                   {fsMoveFailed, 29103}, {fsFileVersionFailed, 29102}};
// clang-format on

void ShowText(IDependencyResolver* resolver, const std::u16string& text) {
  const std::u16string caption = LoadPresentersString(IDS_ERROR_CAPTION);
  auto* handler = ResolveRequired<IMessageUIHandler>(resolver, IID_IMessageUIHandler);
  handler->ShowMessage(caption.c_str(), text.c_str(), mbOk);
}

}  // namespace

bool IsViewModelCodeCatastrophic(int code) {
  // The list holds the failures of kServerSaveStatus and what the project and template maps give
  // for 1505 to 1507 and 1605 to 1607. A new code of that sort has to be added to the list to
  // count.
  return std::find(std::begin(kCatastrophic), std::end(kCatastrophic), code) != std::end(kCatastrophic);
}

void ShowResourceMessage(IDependencyResolver* resolver, int code) {
  if (code == vmcSuccess) return;
  // A code that has no text is passed over silently, so a new code needs its string before the
  // user sees anything.
  const std::u16string text = LoadPresentersString(static_cast<unsigned int>(code));
  if (text.empty()) return;
  ShowText(resolver, text);
}

void ShowFormattedMessage(IDependencyResolver* resolver, unsigned int id, const std::u16string& value) {
  ShowText(resolver, groundwork::Format(LoadPresentersString(id).c_str(), groundwork::Isolated(value)));
}

void ReportRecoveryCopy(IDependencyResolver* resolver, bool written, bool& failing) {
  // Worked out before the flag is overwritten. For the outcomes failed, failed, written, failed
  // the message appears at the first and the fourth. The flag is set before the message shows, so
  // a failure reported meanwhile with the same flag stays quiet.
  const bool firstFailure = !written && !failing;
  failing = !written;
  if (firstFailure) ShowResourceMessage(resolver, vmcRecoveryCopyNotWritten);
}

std::u16string FormatResultInfoMessage(IResultInfo* result) {
  const int code = result->GetResultCode();
  std::u16string text = LoadPresentersString(static_cast<unsigned int>(code));
  // Only this code's text takes a value; without the folder value its "%s" stays in the text. The
  // result must not be null here, which ShowResultInfoMessage checks before calling.
  if (code == vmcTemplateFolderInaccessible && result->HasValue(kResultFolderValue)) {
    const std::u16string folder = result->GetValue(kResultFolderValue);
    groundwork::StringReplace(text, u"%s", groundwork::Isolated(folder).c_str());
  }
  return text;
}

void ShowResultInfoMessage(IDependencyResolver* resolver, IResultInfo* result) {
  if (!result || result->GetResultCode() == vmcSuccess) return;
  const std::u16string text = FormatResultInfoMessage(result);
  if (text.empty()) return;
  ShowText(resolver, text);
}

int MapOpenStatus(int status) { return Lookup(kOpenStatus, status, vmcOpenFailed); }
int MapServerOpenStatus(int status) { return Lookup(kServerOpenStatus, status, vmcServerOpenFailed); }
int MapServerSaveStatus(int status) { return Lookup(kServerSaveStatus, status, vmcSaveMoveFailed); }

int MapCheckOutCode(int code) { return Lookup(kCheckOut, code, 29307); }
int MapCheckInCode(int code) { return Lookup(kCheckIn, code, 29606); }
int MapDownloadCode(int code) { return Lookup(kDownload, code, 29510); }
int MapServerPathCode(int code) { return Lookup(kServerPath, code, 29404); }
int MapProjectOverwriteCode(int code) { return Lookup(kProjectOverwrite, code, 29160); }
int MapProjectUploadCode(int code) { return Lookup(kProjectUpload, code, 29159); }
int MapTemplateOverwriteCode(int code) { return Lookup(kTemplateOverwrite, code, 29211); }
int MapTemplateUploadCode(int code) { return Lookup(kTemplateUpload, code, 29210); }
int MapTemplateDownloadCode(int code) { return Lookup(kTemplateDownload, code, 29018); }
int MapDownloadCodeToTemplateCode(int code) { return LookupOrKeep(kDownloadToTemplate, code); }
int MapRepositoryOpenCode(int code) { return LookupOrKeep(kRepositoryOpen, code); }

}  // namespace presenters
