#pragma once
// Storing a file is a job that the server runs after answering: an upload or overwrite
// reply gives the job's identifier, and polls of the job tell whether it is still
// running (0), finished (1, with the stored item's identifier) or failed (2).
//
// A poll that got an answer saying nothing usable (not a "ResponseData" document, no
// Status, an unknown Status) counts as failed; a failed exchange (status 0 and no body)
// leaves the job running, so the caller polls again.

#include <string>

#include "dashlink/Response.h"

inline constexpr double kDashOverwriteBadGuid = 1501;
inline constexpr double kDashOverwriteNotFound = 1502;
inline constexpr double kDashOverwriteNotAFile = 1503;
inline constexpr double kDashOverwriteCheckedOut = 1504;
inline constexpr double kDashOverwriteFileRefused = 1505;
inline constexpr double kDashOverwriteNoFiles = 1508;
inline constexpr double kDashUploadNameExists = 1600;
inline constexpr double kDashUploadBadGuid = 1601;
inline constexpr double kDashUploadNotFound = 1602;
inline constexpr double kDashUploadNotAFolder = 1603;
inline constexpr double kDashUploadFileRefused = 1605;
inline constexpr double kDashUploadProjectsRefused = 1608;
inline constexpr double kDashUploadTemplatesRefused = 1609;
inline constexpr double kDashNoJobId = 1610;
inline constexpr double kDashUploadNoFiles = 1611;

enum EJobState : int32_t { JOB_RUNNING = 0, JOB_FINISHED = 1, JOB_FAILED = 2 };

class IJobResponse {
 public:
  virtual ~IJobResponse() = default;
  virtual const char16_t* GetJobId() = 0;
};

class IPollStatusResponse : public virtual IReadOnlyResponse {
 public:
  ~IPollStatusResponse() override = default;
  virtual int32_t GetStatus() = 0;
  virtual std::u16string GetItemId() = 0;
};

// The reply of an upload or an overwrite: "/ResponseData/JobId" of a 200 reply (1610
// without it), else the "Message" of the reply.
class CJobResponse : public CBaseResponse, public IJobResponse {
 public:
  void ParseServerResponse() override;
  const char16_t* GetJobId() override { return m_jobId.c_str(); }

 private:
  std::u16string m_jobId;
};

class COverwriteFileResponse : public CJobResponse {
 public:
  COverwriteFileResponse();
  virtual void InitErrorMaps();
};

class CUploadFileResponse : public CJobResponse {
 public:
  CUploadFileResponse();
  virtual void InitErrorMaps();
};

// The reply of one poll.
class CPollStatusResponse : public CBaseResponse, public IPollStatusResponse {
 public:
  bool GetSucceeded() override { return CBaseResponse::GetSucceeded(); }
  double GetErrorCode() override { return CBaseResponse::GetErrorCode(); }
  void ParseServerResponse() override;
  int32_t GetStatus() override { return m_jobState; }
  std::u16string GetItemId() override { return m_itemId; }

 private:
  int32_t m_jobState = JOB_RUNNING;
  std::u16string m_itemId;
};

class CPollOverwriteStatusResponse : public CPollStatusResponse {
 public:
  CPollOverwriteStatusResponse();
  virtual void InitErrorMaps();
};

class CPollUploadStatusResponse : public CPollStatusResponse {
 public:
  CPollUploadStatusResponse();
  virtual void InitErrorMaps();
};
