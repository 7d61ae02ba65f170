#pragma once
// Downloads answered on the workstation, without the server: a local response file of
// lines "name: code" ("//" comments and every line holding "/" skipped) gives the code
// with which every repository download answers at once, for the name
// "DownloadFileResponse". The file is the one named by the variable
// LV_LOCAL_RESPONSE_FILE, or by SetLocalResponseFile (tests); without either there is no
// local answer. It is read anew for every download, at most its first kLocalResponseFileCap
// bytes.

#include <cstddef>
#include <string>

#include "dashlink/RepositoryResponses.h"

inline constexpr size_t kLocalResponseFileCap = 64 * 1024;

class CLocalResponse : public virtual IReadOnlyResponse {
 public:
  explicit CLocalResponse(int32_t code) : m_code(code) {}
  bool GetSucceeded() override { return m_code == 1101; }
  double GetErrorCode() override { return m_code; }

 private:
  const int32_t m_code;
};

class CLocalDownloadFileResponse : public CLocalResponse, public IDownloadFileResponse {
 public:
  CLocalDownloadFileResponse(const std::u16string& destination, int32_t code)
      : CLocalResponse(code), m_destination(destination) {}
  bool GetSucceeded() override { return CLocalResponse::GetSucceeded(); }
  double GetErrorCode() override { return CLocalResponse::GetErrorCode(); }
  std::u16string GetFileDestination() override { return m_destination; }
  bool IsComplete() override { return true; }

 private:
  std::u16string m_destination;
};

// True with the code when the local response file holds a usable line for the name.
bool GetLocalResponseCode(const std::u16string& name, int32_t& code);
// A complete local download response, or null when there is no local answer.
IDownloadFileResponse* GetLocalDownloadFileResponse(const std::u16string& destination);

namespace dashlink {

// The local response file in place of LV_LOCAL_RESPONSE_FILE; an empty path goes back to
// the variable.
void SetLocalResponseFile(const std::u16string& path);

}  // namespace dashlink
