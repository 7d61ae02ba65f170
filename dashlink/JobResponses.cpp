#include "dashlink/JobResponses.h"

#include <cstring>

#include "dashlink/RepositoryResponses.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

namespace {

constexpr char16_t kFileRefusedPrefix[] = u"the provided file ('";
constexpr char16_t kNotAFileText[] = u"specified item is not a file.";

}  // namespace

void CJobResponse::ParseServerResponse() {
  groundwork::XmlDocHandle doc(ParseReplyDocument());
  if (!doc) return;
  if (m_statusCode == 200) {
    if (_xmlNode* job = SimpleDoXPath("/ResponseData/JobId", doc.get())) {
      m_jobId = NodeText(job);
      m_errorCode = kDashSucceeded;
    } else {
      m_errorCode = kDashNoJobId;
    }
    return;
  }
  ReadMessage(doc.get());
}

COverwriteFileResponse::COverwriteFileResponse() { InitErrorMaps(); }

void COverwriteFileResponse::InitErrorMaps() {
  AddExact(kDashAuthorizationFailedText, kDashAuthorizationFailed);
  AddExact(kDashBadGuidText, kDashOverwriteBadGuid);
  AddExact(kDashNotFoundText, kDashOverwriteNotFound);
  AddExact(kNotAFileText, kDashOverwriteNotAFile);
  AddExact(kDashCheckedOutToOtherText, kDashOverwriteCheckedOut);
  AddExact(u"no files found.", kDashOverwriteNoFiles);
}

CUploadFileResponse::CUploadFileResponse() { InitErrorMaps(); }

void CUploadFileResponse::InitErrorMaps() {
  AddExact(kDashAuthorizationFailedText, kDashAuthorizationFailed);
  AddExact(kDashBadGuidText, kDashUploadBadGuid);
  AddExact(kDashNotFoundText, kDashUploadNotFound);
  AddExact(u"no files found.", kDashUploadNoFiles);
  AddExact(u"there is an item with the same name already in this location.", kDashUploadNameExists);
  AddExact(kDashNotAFolderText, kDashUploadNotAFolder);
  AddExact(u"cannot add projects to template repository.", kDashUploadProjectsRefused);
  AddExact(u"cannot add templates to project repository.", kDashUploadTemplatesRefused);
}

void CPollStatusResponse::ParseServerResponse() {
  groundwork::XmlDocHandle doc(ParseReplyDocument());
  if (!doc) {
    // An answer that came but is no poll reply ends the polling; a failed exchange does not.
    if (m_statusCode != 0 || !m_serverResponseAsString.empty()) m_jobState = JOB_FAILED;
    return;
  }
  if (m_statusCode != 200) {
    ReadMessage(doc.get());
    m_jobState = JOB_FAILED;
    return;
  }
  m_jobState = JOB_FAILED;  // unless the Status below says otherwise
  _xmlNode* status = SimpleDoXPath("/ResponseData/Status", doc.get());
  if (!status) return;
  const std::string text = GetNodeValue(status);
  if (text == "2") {
    if (_xmlNode* details = SimpleDoXPath("/ResponseData/Details", doc.get())) {
      m_itemId = NodeText(details);
      m_errorCode = kDashSucceeded;
      m_jobState = JOB_FINISHED;
    }
  } else if (text == "3") {
    if (_xmlNode* details = SimpleDoXPath("/ResponseData/Details", doc.get())) {
      m_serverErrorMessage = NodeText(details);
      ProcessErrorMessage(m_serverErrorMessage.c_str());
    }
  } else if (text == "1" || text == "0") {
    m_jobState = JOB_RUNNING;
    m_errorCode = kDashSucceeded;
  }
}

CPollOverwriteStatusResponse::CPollOverwriteStatusResponse() { InitErrorMaps(); }

void CPollOverwriteStatusResponse::InitErrorMaps() {
  AddExact(kDashAuthorizationFailedText, kDashAuthorizationFailed);
  AddExact(kDashBadGuidText, kDashOverwriteBadGuid);
  AddExact(kDashNotFoundText, kDashOverwriteNotFound);
  AddExact(kNotAFileText, kDashOverwriteNotAFile);
  AddExact(kDashCheckedOutToOtherText, kDashOverwriteCheckedOut);
  AddPrefix(kFileRefusedPrefix, kDashOverwriteFileRefused);
}

CPollUploadStatusResponse::CPollUploadStatusResponse() { InitErrorMaps(); }

void CPollUploadStatusResponse::InitErrorMaps() {
  AddExact(kDashAuthorizationFailedText, kDashAuthorizationFailed);
  AddExact(kDashBadGuidText, kDashUploadBadGuid);
  AddExact(kDashNotFoundText, kDashUploadNotFound);
  AddExact(u"there is an item with the same name already in this location.", kDashUploadNameExists);
  AddExact(kDashNotAFolderText, kDashUploadNotAFolder);
  AddExact(u"cannot add projects to template repository.", kDashUploadProjectsRefused);
  AddExact(u"cannot add templates to project repository.", kDashUploadTemplatesRefused);
  AddPrefix(kFileRefusedPrefix, kDashUploadFileRefused);
}
