#pragma once
// The replies of the repository operations on one item: check-out and check-in, folder
// creation, deletion and file download.

#include <atomic>
#include <string>

#include "dashlink/Response.h"
#include "dashlink/WebRequest.h"

// Codes of these classes.
inline constexpr double kDashCheckInOutBadValue = 1200;
inline constexpr double kDashCheckInOutFolder = 1201;
inline constexpr double kDashCheckInOutNotFound = 1202;
inline constexpr double kDashAlreadyCheckedOut = 1203;
inline constexpr double kDashCheckedOutToOther = 1205;
inline constexpr double kDashDownloadNotFound = 1300;
inline constexpr double kDashDownloadBadGuid = 1301;
inline constexpr double kDashDownloadWriteFailed = 1302;
inline constexpr double kDashCreateFolderBadGuid = 2000;
inline constexpr double kDashFolderExists = 2001;
inline constexpr double kDashFolderNameInvalid = 2002;
inline constexpr double kDashDeleteBadValue = 2100;

// Server texts that several classes share (lower case).
inline constexpr char16_t kDashAuthorizationFailedText[] = u"authorization failed.";
inline constexpr char16_t kDashNotFoundText[] = u"requested item not found.";
inline constexpr char16_t kDashBadGuidText[] =
    u"guid should contain 32 digits with 4 dashes (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx).";
inline constexpr char16_t kDashNotAFolderText[] = u"requested item is not a folder.";
inline constexpr char16_t kDashCheckedOutToOtherText[] = u"item checked out to another user.";

class ICheckComplete {
 public:
  virtual ~ICheckComplete() = default;
  virtual bool IsComplete() = 0;
};

class IDownloadFileResponse : public ICheckComplete, public virtual IReadOnlyResponse {
 public:
  ~IDownloadFileResponse() override = default;
  virtual std::u16string GetFileDestination() = 0;
};

class ICreateFolderResponse : public virtual IReadOnlyResponse {
 public:
  ~ICreateFolderResponse() override = default;
  virtual std::u16string GetFolderId() = 0;
};

class CCheckInOutResponse : public CBaseResponse {
 public:
  CCheckInOutResponse();
  virtual void InitErrorMaps();
};

class CDeleteResponse : public CBaseResponse {
 public:
  CDeleteResponse();
  virtual void InitErrorMaps();
};

class CCreateFolderResponse : public CBaseResponse, public ICreateFolderResponse {
 public:
  CCreateFolderResponse();
  bool GetSucceeded() override { return CBaseResponse::GetSucceeded(); }
  double GetErrorCode() override { return CBaseResponse::GetErrorCode(); }
  // "/ResponseData/UniqueId" of the stored reply; empty when there is none.
  std::u16string GetFolderId() override;
  virtual void InitErrorMaps();
};

// A download: a 200 reply with a body is the file, which goes to the destination through
// a new file beside it that takes the destination's name only once complete (nothing is
// left behind on failure; a read-only destination is replaced all the same). Any other
// reply is read as an XML error reply; one that names no known error is never a success.
// A body that the transport streamed into the file (IFileResponse) is not kept in memory
// as well: GetServerResponse then stays empty.
class CDownloadFileResponse : public CBaseResponse, public IDownloadFileResponse, public IFileResponse {
 public:
  CDownloadFileResponse();
  bool GetSucceeded() override { return CBaseResponse::GetSucceeded(); }
  double GetErrorCode() override { return CBaseResponse::GetErrorCode(); }
  const std::vector<char>& GetServerResponse() override { return CBaseResponse::GetServerResponse(); }
  // Stores body and status and parses; the text form is built only for an error reply.
  void SetServerResponse(const std::vector<char>& response, unsigned long status) override;
  void ParseServerResponse() override;
  void SetServerResponseFile(platform::AtomicFileWriter* file, unsigned long status) override;

  bool IsComplete() override { return m_complete.load(std::memory_order_acquire); }
  std::u16string GetFileDestination() override { return m_fileDestination; }
  void SetFileDestination(const std::u16string& destination) { m_fileDestination = destination; }
  virtual void InitErrorMaps();
  // Writes the stored body to the destination; false when it could not be written whole.
  bool WriteFileToDisk();

 private:
  void Complete(double code);

  std::u16string m_fileDestination;
  std::atomic<bool> m_complete{false};
};
