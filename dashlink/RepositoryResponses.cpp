/*
 * Turns replies about single repository items into result codes and, for a download, into a file
 * on disk. Each constructor registers the server messages its operation knows, against which error
 * replies are matched. A download is filled through one of two entries: SetServerResponse with the
 * body in memory, or SetServerResponseFile with a file the transport has already written. Both end
 * in Complete, which publishes the result to a caller polling IsComplete.
 */
#include "dashlink/RepositoryResponses.h"

#include "groundwork/FileUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/SafeFiles.h"

// During construction a virtual call reaches this class's own InitErrorMaps, so an override in a
// derived class would not run from here.
CCheckInOutResponse::CCheckInOutResponse() { InitErrorMaps(); }

void CCheckInOutResponse::InitErrorMaps() {
  AddExact(u"item already checked out.", kDashAlreadyCheckedOut);
  AddExact(kDashAuthorizationFailedText, kDashAuthorizationFailed);
  AddExact(kDashNotFoundText, kDashCheckInOutNotFound);
  AddExact(u"cannot check-out or check-in folders.", kDashCheckInOutFolder);
  // Checking in an item that is no longer locked is no failure.
  AddExact(u"item already checked in.", kDashSucceeded);
  AddExact(kDashCheckedOutToOtherText, kDashCheckedOutToOther);
  AddPrefix(u"error converting value", kDashCheckInOutBadValue);
}

CDeleteResponse::CDeleteResponse() { InitErrorMaps(); }

void CDeleteResponse::InitErrorMaps() {
  AddExact(kDashAuthorizationFailedText, kDashAuthorizationFailed);
  AddPrefix(u"error converting value", kDashDeleteBadValue);
}

CCreateFolderResponse::CCreateFolderResponse() { InitErrorMaps(); }

void CCreateFolderResponse::InitErrorMaps() {
  AddExact(kDashAuthorizationFailedText, kDashAuthorizationFailed);
  AddExact(u"please specify a name that does not contain the following characters:  \\ / : * ? \" < > |",
           kDashFolderNameInvalid);
  AddExact(kDashBadGuidText, kDashCreateFolderBadGuid);
  // A prefix, because the folder's name follows the quotation mark and differs from reply to
  // reply.
  AddPrefix(u"the destination already contains a folder named '", kDashFolderExists);
}

std::u16string CCreateFolderResponse::GetFolderId() {
  const std::u16string text = GetServerResponseAsString();
  if (text.empty()) return {};
  groundwork::XmlDocHandle doc(ParseDashboardXml(groundwork::ToUtf8(text)));
  if (!doc || !IsResponseData(doc.get())) return {};
  return NodeText(doc.get(), "/ResponseData/UniqueId");
}

CDownloadFileResponse::CDownloadFileResponse() { InitErrorMaps(); }

void CDownloadFileResponse::InitErrorMaps() {
  AddExact(kDashAuthorizationFailedText, kDashAuthorizationFailed);
  AddExact(kDashNotFoundText, kDashDownloadNotFound);
  AddExact(kDashBadGuidText, kDashDownloadBadGuid);
}

// The code is stored before the flag: the release store pairs with the acquire load in IsComplete,
// so a thread that sees true also sees the code, status and body. Nothing in the response may be
// written after this call.
void CDownloadFileResponse::Complete(double code) {
  m_errorCode = code;
  m_complete.store(true, std::memory_order_release);
}

void CDownloadFileResponse::SetServerResponse(const std::vector<char>& response, unsigned long status) {
  m_serverResponse = response;
  m_statusCode = status;
  ParseServerResponse();
}

void CDownloadFileResponse::ParseServerResponse() {
  if (m_statusCode == 200 && !m_serverResponse.empty()) {
    // The body is written as raw bytes and never converted to text on this path.
    Complete(WriteFileToDisk() ? kDashSucceeded : kDashDownloadWriteFailed);
    return;
  }
  m_serverResponseAsString = ConvertServerResponseToStringReponse(m_serverResponse);
  CBaseResponse::ParseServerResponse();
  // Only a file counts as a download: an error reply without a known message is no success.
  Complete(m_errorCode == kDashSucceeded ? kDashUnexpectedReply : m_errorCode);
}

void CDownloadFileResponse::SetServerResponseFile(platform::AtomicFileWriter* file, unsigned long status) {
  m_statusCode = status;
  Complete(file && file->Commit() ? kDashSucceeded : kDashDownloadWriteFailed);
}

bool CDownloadFileResponse::WriteFileToDisk() {
  if (m_fileDestination.empty()) return false;
  // The attribute is cleared before the writer replaces the file. If Write fails, Commit is
  // skipped and the old content stays under its name.
  if (groundwork::IsFileReadOnly(m_fileDestination)) groundwork::RemoveReadOnly(m_fileDestination);
  platform::AtomicFileWriter file(groundwork::ToNativePath(m_fileDestination));
  return file.Write(m_serverResponse.data(), m_serverResponse.size()) && file.Commit();
}
