// Replies of the dashboard server as bytes, read by every response class with every HTTP
// status a server may send: the codes stay those of the classes, success never comes
// from a reply that is not a "ResponseData" document, lists stay bounded by the reply, a
// download writes only its own destination; the portal's page readers and the local
// response file reader see the same bytes.
//
// Input: a class byte, a status byte, then the reply body.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dashlink/FolderContents.h"
#include "dashlink/IdentityResponse.h"
#include "dashlink/JobResponses.h"
#include "dashlink/LocalResponse.h"
#include "dashlink/PathVersionResponses.h"
#include "dashlink/RepositoryResponses.h"
#include "dashlink/SignIn.h"
#include "dashlink/TemplateResponse.h"
#include "fuzz/FuzzSupport.h"
#include "groundwork/StringUtil.h"

namespace {

constexpr unsigned long kStatuses[] = {200, 200, 0, 201, 302, 400, 401, 404, 500};

bool Known(double code) { return code >= 1100 && code <= 2100 && code == static_cast<int>(code); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 17)) return 0;
  fuzz::Reader in(data, size);
  const uint8_t kind = in.Byte();
  const unsigned long status = kStatuses[in.Byte() % 9];
  const std::string body = in.Rest();
  const std::vector<char> bytes(body.begin(), body.end());
  const bool looksLikeReply = body.find("ResponseData") != std::string::npos;

  std::unique_ptr<CBaseResponse> response;
  switch (kind % 12) {
    case 0: response = std::make_unique<CCheckInOutResponse>(); break;
    case 1: response = std::make_unique<CDeleteResponse>(); break;
    case 2: response = std::make_unique<CCreateFolderResponse>(); break;
    case 3: response = std::make_unique<CGetFolderContentsResponse>(); break;
    case 4: response = std::make_unique<CUploadFileResponse>(); break;
    case 5: response = std::make_unique<CPollOverwriteStatusResponse>(); break;
    case 6: response = std::make_unique<CPathResponse>(); break;
    case 7: response = std::make_unique<CVersionInfoResponse>(); break;
    case 8: response = std::make_unique<CIdentityResponse>(); break;
    case 9: response = std::make_unique<CTemplateResponse>(); break;
    case 10: {
      auto download = std::make_unique<CDownloadFileResponse>();
      download->SetFileDestination(groundwork::FromUtf8(fuzz::ScratchFolder() + "download.bin"));
      response = std::move(download);
      break;
    }
    default: {
      // The portal's page and the local response file.
      const std::string page = fuzz::UpToNul(body);
      GetFormAction(page.c_str());
      const std::u16string fields = GetHiddenFormFields(page.c_str());
      FUZZ_CHECK(fields.size() <= 3 * page.size() + 1);
      const std::string file = fuzz::ScratchFolder() + "LocalResponse.txt";
      if (fuzz::WriteFile(file, body)) {
        dashlink::SetLocalResponseFile(groundwork::FromUtf8(file));
        int32_t code = 0;
        if (GetLocalResponseCode(u"DownloadFileResponse", code)) FUZZ_CHECK(code != -1);
        dashlink::SetLocalResponseFile(u"");
      }
      return 0;
    }
  }
  response->SetServerResponse(bytes, status);
  const double code = response->GetErrorCode();
  FUZZ_CHECK(Known(code));
  const bool download = kind % 12 == 10;
  if (!download && response->GetSucceeded()) FUZZ_CHECK(looksLikeReply);
  if (download) {
    FUZZ_CHECK(static_cast<CDownloadFileResponse*>(response.get())->IsComplete());
    if (response->GetSucceeded()) FUZZ_CHECK(status == 200 && !body.empty());
  }
  if (auto* contents = dynamic_cast<CGetFolderContentsResponse*>(response.get())) {
    std::vector<CFolderItem*> items;
    contents->GetFolderContents(items);
    FUZZ_CHECK(items.size() <= body.size());
    for (CFolderItem* item : items) delete item;
  }
  if (auto* templates = dynamic_cast<CTemplateResponse*>(response.get())) {
    std::vector<CTemplateInfo*> list;
    templates->GetTemplateMetadata(list);
    FUZZ_CHECK(list.size() <= body.size());
    for (CTemplateInfo* info : list) delete info;
  }
  if (auto* poll = dynamic_cast<CPollStatusResponse*>(response.get())) {
    FUZZ_CHECK(poll->GetStatus() >= 0 && poll->GetStatus() <= 2);
    if (poll->GetStatus() == 1) FUZZ_CHECK(response->GetSucceeded());
  }
  if (auto* folder = dynamic_cast<CCreateFolderResponse*>(response.get())) folder->GetFolderId();
  return 0;
}
