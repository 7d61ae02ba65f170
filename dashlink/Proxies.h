#pragma once
// The proxies of the dashboard server: one small object per service, each turning a call
// into a request description, a response and one exchange. CProxyFactory hands them out by
// interface identifier; every proxy borrows its request factory and must be deleted
// before the factory that made it. Every operation returns a new response, never null,
// which the caller owns.

#include <memory>
#include <string>
#include <vector>

#include "dashlink/FolderContents.h"
#include "dashlink/IdentityResponse.h"
#include "dashlink/JobResponses.h"
#include "dashlink/PathVersionResponses.h"
#include "dashlink/RepositoryResponses.h"
#include "dashlink/SignIn.h"
#include "dashlink/TemplateResponse.h"
#include "dashlink/WebRequest.h"
#include "platform/base/Com.h"

// {0798B99D-98C9-425F-8C71-E1E8E3A468D9}
inline constexpr GUID IID_ISignInProxy = {0x0798B99D, 0x98C9, 0x425F, {0x8C, 0x71, 0xE1, 0xE8, 0xE3, 0xA4, 0x68, 0xD9}};
// {D6B9DB23-D097-4788-B224-C5F6893DD4C2}
inline constexpr GUID IID_IRepositoryProxy = {
    0xD6B9DB23, 0xD097, 0x4788, {0xB2, 0x24, 0xC5, 0xF6, 0x89, 0x3D, 0xD4, 0xC2}};
// {32DE6A17-97FB-4BC8-A04F-67320DBDB0BF}
inline constexpr GUID IID_IIdentityProxy = {
    0x32DE6A17, 0x97FB, 0x4BC8, {0xA0, 0x4F, 0x67, 0x32, 0x0D, 0xBD, 0xB0, 0xBF}};
// {7FAA49D1-C7F2-437B-B3BF-E56DF463BA28}
inline constexpr GUID IID_ITemplateProxy = {
    0x7FAA49D1, 0xC7F2, 0x437B, {0xB3, 0xBF, 0xE5, 0x6D, 0xF4, 0x63, 0xBA, 0x28}};
// {432F148E-48A9-4BA7-BAEC-A8AF5FBC534D}
inline constexpr GUID IID_ISignOutProxy = {
    0x432F148E, 0x48A9, 0x4BA7, {0xBA, 0xEC, 0xA8, 0xAF, 0x5F, 0xBC, 0x53, 0x4D}};
// The identifier under which a dependency resolver may hold a proxy factory.
// {D861F394-1B4F-4300-B650-814BB28D04DC}
inline constexpr GUID IID_IProxyFactory = {
    0xD861F394, 0x1B4F, 0x4300, {0xB6, 0x50, 0x81, 0x4B, 0xB2, 0x8D, 0x04, 0xDC}};

class IProxyFactory {
 public:
  virtual ~IProxyFactory() = default;
  // Sets *out to a new proxy of the identifier's interface (null and false for an
  // identifier not known).
  virtual bool Create(const GUID& iid, void** out) = 0;
};

// The proxy of interface T that the factory makes for `iid`, the caller's; null when the
// factory is null or makes none.
template <class T>
std::unique_ptr<T> CreateProxy(IProxyFactory* factory, const GUID& iid) {
  void* out = nullptr;
  if (!factory || !factory->Create(iid, &out)) return nullptr;
  return std::unique_ptr<T>(static_cast<T*>(out));
}

class CProxyFactory : public IProxyFactory {
 public:
  CProxyFactory();
  ~CProxyFactory() override;
  CProxyFactory(const CProxyFactory&) = delete;
  CProxyFactory& operator=(const CProxyFactory&) = delete;
  bool Create(const GUID& iid, void** out) override;

 private:
  IRequestFactory* m_requestFactory;
};

class IRepositoryProxy {
 public:
  virtual ~IRepositoryProxy() = default;
  virtual CCheckInOutResponse* CheckOut(const std::u16string& server, const std::u16string& itemId) = 0;
  virtual CCheckInOutResponse* CheckIn(const std::u16string& server, const std::u16string& itemId) = 0;
  virtual IDownloadFileResponse* DownloadFile(const std::u16string& server, const std::u16string& fileId,
                                              const std::u16string& destination) = 0;
  virtual COverwriteFileResponse* OverwriteFile(const std::u16string& server, const std::u16string& fileId,
                                                const std::u16string& localFile) = 0;
  virtual CUploadFileResponse* UploadFile(const std::u16string& server, const std::u16string& folderId,
                                          const std::u16string& localFile) = 0;
  virtual IGetFolderContentsResponse* GetFolderContents(const std::u16string& server,
                                                        const std::u16string& folderId) = 0;
  virtual CPathResponse* GetPath(const std::u16string& server, const std::u16string& itemId) = 0;
  virtual CCreateFolderResponse* CreateFolder(const std::u16string& server, const std::u16string& parentId,
                                              const std::u16string& name) = 0;
  virtual CDeleteResponse* Delete(const std::u16string& server, const std::u16string& itemId) = 0;
  virtual IPollStatusResponse* PollUploadFileStatus(const std::u16string& server, const std::u16string& jobId) = 0;
  virtual IPollStatusResponse* PollOverwriteFileStatus(const std::u16string& server, const std::u16string& jobId) = 0;
};

// All operations are synchronous except DownloadFile, which returns at once: the caller
// waits for IsComplete before it reads or deletes the response, and keeps the proxy alive
// until then (the proxy keeps every started download's request until it is deleted).
class CRepositoryProxy : public IRepositoryProxy {
 public:
  explicit CRepositoryProxy(IRequestFactory* factory) : m_requestFactory(factory) {}
  ~CRepositoryProxy() override;
  CRepositoryProxy(const CRepositoryProxy&) = delete;
  CRepositoryProxy& operator=(const CRepositoryProxy&) = delete;

  CCheckInOutResponse* CheckOut(const std::u16string& server, const std::u16string& itemId) override;
  CCheckInOutResponse* CheckIn(const std::u16string& server, const std::u16string& itemId) override;
  IDownloadFileResponse* DownloadFile(const std::u16string& server, const std::u16string& fileId,
                                      const std::u16string& destination) override;
  COverwriteFileResponse* OverwriteFile(const std::u16string& server, const std::u16string& fileId,
                                        const std::u16string& localFile) override;
  CUploadFileResponse* UploadFile(const std::u16string& server, const std::u16string& folderId,
                                  const std::u16string& localFile) override;
  IGetFolderContentsResponse* GetFolderContents(const std::u16string& server, const std::u16string& folderId) override;
  CPathResponse* GetPath(const std::u16string& server, const std::u16string& itemId) override;
  CCreateFolderResponse* CreateFolder(const std::u16string& server, const std::u16string& parentId,
                                      const std::u16string& name) override;
  CDeleteResponse* Delete(const std::u16string& server, const std::u16string& itemId) override;
  IPollStatusResponse* PollUploadFileStatus(const std::u16string& server, const std::u16string& jobId) override;
  IPollStatusResponse* PollOverwriteFileStatus(const std::u16string& server, const std::u16string& jobId) override;

  // Sends and fills the response before returning.
  void MakeRequest(IRequestInfo* info, IResponse* response);
  // Starts the exchange and returns; the response is filled later.
  void MakeRequestAsync(IRequestInfo* info, IResponse* response);

 private:
  IRequestFactory* m_requestFactory;
  std::vector<IRequest*> m_pendingRequests;
};

class IIdentityProxy {
 public:
  virtual ~IIdentityProxy() = default;
  virtual CIdentityResponse* GetIdentity(const std::u16string& server) = 0;
};

class ITemplateProxy {
 public:
  virtual ~ITemplateProxy() = default;
  virtual ITemplateResponse* GetTemplates(const char16_t* server, const char16_t* templateTypeKey) = 0;
};

class IVersionProxy {
 public:
  virtual CVersionInfoResponse* GetVersionInfo(const char16_t* server) = 0;

 protected:
  ~IVersionProxy() = default;
};

// A reply whose status is not 200 carries the connection message naming the server.
class CIdentityProxy : public IIdentityProxy {
 public:
  explicit CIdentityProxy(IRequestFactory* factory) : m_requestFactory(factory) {}
  CIdentityResponse* GetIdentity(const std::u16string& server) override;

 private:
  IRequestFactory* m_requestFactory;
};

class CTemplateProxy : public ITemplateProxy {
 public:
  explicit CTemplateProxy(IRequestFactory* factory) : m_requestFactory(factory) {}
  ITemplateResponse* GetTemplates(const char16_t* server, const char16_t* templateTypeKey) override;

 private:
  IRequestFactory* m_requestFactory;
};

class CVersionProxy : public IVersionProxy {
 public:
  explicit CVersionProxy(IRequestFactory* factory) : m_requestFactory(factory) {}
  CVersionInfoResponse* GetVersionInfo(const char16_t* server) override;

 private:
  IRequestFactory* m_requestFactory;
};
