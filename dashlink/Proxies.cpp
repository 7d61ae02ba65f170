#include "dashlink/Proxies.h"

#include <memory>

#include "dashlink/DashlinkStrings.h"
#include "dashlink/LocalResponse.h"

namespace {

// One synchronous exchange of the description into the response.
void Exchange(IRequestFactory* factory, IRequestInfo* info, IResponse* response) {
  std::unique_ptr<IRequest> request(factory->Create());
  request->SendRequest(info);
  const uint32_t status = request->GetRequestStatus();
  std::vector<char> body;
  request->GetRequestedData(body);
  response->SetServerResponse(body, status);
}

}  // namespace

CProxyFactory::CProxyFactory() : m_requestFactory(new WebRequestFactory()) {}
CProxyFactory::~CProxyFactory() { delete m_requestFactory; }

bool CProxyFactory::Create(const GUID& iid, void** out) {
  if (!out) return false;
  *out = nullptr;
  if (iid == IID_ISignInProxy)
    *out = static_cast<ISignInProxy*>(new CSignInProxy(m_requestFactory));
  else if (iid == IID_IRepositoryProxy)
    *out = static_cast<IRepositoryProxy*>(new CRepositoryProxy(m_requestFactory));
  else if (iid == IID_IIdentityProxy)
    *out = static_cast<IIdentityProxy*>(new CIdentityProxy(m_requestFactory));
  else if (iid == IID_ITemplateProxy)
    *out = static_cast<ITemplateProxy*>(new CTemplateProxy(m_requestFactory));
  else if (iid == IID_ISignOutProxy)
    *out = static_cast<ISignOutProxy*>(new CSignOutProxy(m_requestFactory));
  return *out != nullptr;
}

CRepositoryProxy::~CRepositoryProxy() {
  for (IRequest* request : m_pendingRequests) delete request;
  m_pendingRequests.clear();
}

void CRepositoryProxy::MakeRequest(IRequestInfo* info, IResponse* response) {
  Exchange(m_requestFactory, info, response);
}

void CRepositoryProxy::MakeRequestAsync(IRequestInfo* info, IResponse* response) {
  IRequest* request = m_requestFactory->Create();
  m_pendingRequests.push_back(request);
  request->SendRequestAsync(info, response);
}

CCheckInOutResponse* CRepositoryProxy::CheckOut(const std::u16string& server, const std::u16string& itemId) {
  auto* response = new CCheckInOutResponse();
  CCheckInOutRequestInfo info(server, itemId, 1);
  MakeRequest(&info, response);
  return response;
}

CCheckInOutResponse* CRepositoryProxy::CheckIn(const std::u16string& server, const std::u16string& itemId) {
  auto* response = new CCheckInOutResponse();
  CCheckInOutRequestInfo info(server, itemId, 0);
  MakeRequest(&info, response);
  return response;
}

IDownloadFileResponse* CRepositoryProxy::DownloadFile(const std::u16string& server, const std::u16string& fileId,
                                                      const std::u16string& destination) {
  if (IDownloadFileResponse* local = GetLocalDownloadFileResponse(destination)) return local;
  auto* response = new CDownloadFileResponse();
  response->SetFileDestination(destination);
  CDownloadFileRequestInfo info(server, fileId);
  MakeRequestAsync(&info, response);
  return response;
}

COverwriteFileResponse* CRepositoryProxy::OverwriteFile(const std::u16string& server, const std::u16string& fileId,
                                                        const std::u16string& localFile) {
  auto* response = new COverwriteFileResponse();
  COverwriteFileRequestInfo info(server, fileId, localFile);
  MakeRequest(&info, response);
  return response;
}

CUploadFileResponse* CRepositoryProxy::UploadFile(const std::u16string& server, const std::u16string& folderId,
                                                  const std::u16string& localFile) {
  auto* response = new CUploadFileResponse();
  CUploadFileRequestInfo info(server, folderId, localFile);
  MakeRequest(&info, response);
  return response;
}

IGetFolderContentsResponse* CRepositoryProxy::GetFolderContents(const std::u16string& server,
                                                                const std::u16string& folderId) {
  auto* response = new CGetFolderContentsResponse();
  CGetFolderContentsRequestInfo info(server, folderId);
  MakeRequest(&info, response);
  return response;
}

CPathResponse* CRepositoryProxy::GetPath(const std::u16string& server, const std::u16string& itemId) {
  auto* response = new CPathResponse();
  CPathRequestInfo info(server, itemId);
  MakeRequest(&info, response);
  return response;
}

CCreateFolderResponse* CRepositoryProxy::CreateFolder(const std::u16string& server, const std::u16string& parentId,
                                                      const std::u16string& name) {
  auto* response = new CCreateFolderResponse();
  CCreateFolderRequestInfo info(server, parentId, name);
  MakeRequest(&info, response);
  return response;
}

CDeleteResponse* CRepositoryProxy::Delete(const std::u16string& server, const std::u16string& itemId) {
  auto* response = new CDeleteResponse();
  CDeleteRequestInfo info(server, itemId);
  MakeRequest(&info, response);
  return response;
}

IPollStatusResponse* CRepositoryProxy::PollUploadFileStatus(const std::u16string& server, const std::u16string& jobId) {
  auto* response = new CPollUploadStatusResponse();
  CPollFileStatusRequestInfo info(server, jobId);
  MakeRequest(&info, response);
  return response;
}

IPollStatusResponse* CRepositoryProxy::PollOverwriteFileStatus(const std::u16string& server,
                                                               const std::u16string& jobId) {
  auto* response = new CPollOverwriteStatusResponse();
  CPollFileStatusRequestInfo info(server, jobId);
  MakeRequest(&info, response);
  return response;
}

CIdentityResponse* CIdentityProxy::GetIdentity(const std::u16string& server) {
  auto* response = new CIdentityResponse();
  CIdentityRequestInfo info(server);
  Exchange(m_requestFactory, &info, response);
  if (response->GetStatusCode() != 200) response->SetErrorMessage(dashlink::ConnectionErrorMessage(server).c_str());
  return response;
}

ITemplateResponse* CTemplateProxy::GetTemplates(const char16_t* server, const char16_t* templateTypeKey) {
  auto* response = new CTemplateResponse();
  CTemplateRequestInfo info(server, templateTypeKey);
  Exchange(m_requestFactory, &info, response);
  return response;
}

CVersionInfoResponse* CVersionProxy::GetVersionInfo(const char16_t* server) {
  auto* response = new CVersionInfoResponse();
  CVersionInfoRequestInfo info(server);
  Exchange(m_requestFactory, &info, response);
  return response;
}
