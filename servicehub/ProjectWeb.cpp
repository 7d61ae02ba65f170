// Projects opened from a web address or a SharePoint document library.
#include <stdlib.h>
#include <sys/stat.h>

#include "groundwork/EncodingUtil.h"
#include "groundwork/FileUtil.h"
#include "groundwork/HttpUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/WssUtil.h"
#include "platform/base/Http.h"
#include "platform/base/SafeFiles.h"
#include "servicehub/ProjectService.h"
#include "servicehub/ProjectServiceInternal.h"
#include "servicehub/ServicehubStrings.h"

namespace servicehub {

// Only "%20" is decoded, so an encoded slash stays plain text and cannot add a folder:
// "lib/My%20Plan.lvt" gives "My Plan.lvt".
std::u16string SafeDownloadName(const std::u16string& url) {
  const std::size_t slash = url.find_last_of(u'/');
  std::u16string segment = slash == std::u16string::npos ? url : url.substr(slash + 1);
  for (std::size_t at; (at = segment.find(u"%20")) != std::u16string::npos;) segment.replace(at, 3, u" ");
  std::u16string name;
  for (const char16_t c : segment)
    if (c >= 0x20 && c != 0x7F) name.push_back(c);
  groundwork::ReplaceInvalidFileCharacters(name, u"_");
  // Cutting from the front drops the first 10 units of a 210-unit name. The fallback check follows
  // because the steps before it can leave the name empty.
  if (name.size() > 200) name.erase(0, name.size() - 200);  // keeps the extension
  if (name.empty() || name == u"." || name == u"..") name = u"download";
  return name;
}

}  // namespace servicehub

// The outer folder is made on first use and kept in m_downloadFolder; each call then makes a new
// folder inside it. An empty answer means that one of them could not be made.
std::u16string CProjectService::DownloadFolder() {
  const std::u16string temp = groundwork::GetTempFileDir();
  if (temp.empty()) return {};
  if (m_downloadFolder.empty()) {
    std::string root = groundwork::ToNativePath(temp) + "open-XXXXXX";
    if (!::mkdtemp(root.data())) return {};
    m_downloadFolder = groundwork::FromUtf8(root) + u"/";
  }
  // One folder per open, so that two documents of one name never meet.
  std::string folder = groundwork::ToNativePath(m_downloadFolder) + "XXXXXX";
  if (!::mkdtemp(folder.data())) return {};
  return groundwork::FromUtf8(folder) + u"/";
}

namespace {

bool Download(const std::u16string& url, const std::u16string& target) {
  const std::string address = groundwork::ToUtf8(url);
  platform::AtomicFileWriter file(groundwork::ToNativePath(target), platform::FileKind::kPrivate);
  if (!file.IsOpen()) return false;
  platform::HttpRequest request;
  request.url = address;
  request.method = "GET";
  request.userAgent = "Lumivane";
  // The body goes straight to the file as it arrives, and a failed write is reported back to the
  // sender through the result.
  request.bodySink = [&file](int, const char* bytes, size_t size) { return file.Write(bytes, size); };
  request.maxBodyBytes = platform::kHttpStreamCap;
  const platform::HttpResponse response = platform::HttpSend(request);
  // Commit stands last, so an error page or a broken transfer is never put in place as the
  // document.
  return response.error == 0 && response.status >= 200 && response.status < 300 && file.Commit();
}

}  // namespace

// On success `url` turns into the local path and `webAddress` takes the original address; the
// result is an EOpenStatus. A failed download removes its folder and tells the user.
int CProjectService::DownloadFileFromWeb(std::u16string& url, std::u16string& webAddress, int sharePointMajorVersion) {
  const std::u16string folder = DownloadFolder();
  const std::u16string local = folder.empty() ? std::u16string() : folder + servicehub::SafeDownloadName(url);
  if (local.empty() || !Download(url, local)) {
    if (!folder.empty()) groundwork::EmptyAndDeleteFolder(folder);
    ShowError(servicehub::FillPlaceholder(ServicehubString(IDS_DOWNLOAD_FAILED), url));
    return osDoNotOpen;
  }
  // From major version 14 on, the file opens for writing without a checkout here.
  if (sharePointMajorVersion >= 14) {
    webAddress = url;
    url = local;
    return osReadWrite;
  }
  groundwork::CWssErrorInfo info;
  if (groundwork::WssCheckoutDocument(url.c_str(), &info)) {
    webAddress = url;
    url = local;
    return osReadWrite;
  }
  // A refused checkout without a message leaves nothing to ask the user, so the open ends here.
  if (info.msg.empty()) return osDoNotOpen;
  const std::u16string message = groundwork::FromUtf8(info.msg);
  if (m_uiHandler && m_uiHandler->ConfirmFileInUse(nullptr, nullptr, message.c_str(), u"File Cannot Be Checked Out")) {
    // The local copy opens read-only, and `webAddress` is left alone because nothing was checked
    // out.
    url = local;
    SetReadOnly(true);
    return osReadOnly;
  }
  return osDoNotOpen;
}

// "14.0.1" gives 14. Empty text or a part before the dot that is not all digits gives 0, which
// leads to the checkout path.
int CProjectService::GetSharepointMajorVersion(const char16_t* versionText) {
  const std::u16string text = versionText ? versionText : u"";
  const std::u16string major = text.substr(0, text.find(u'.'));
  // Nine digits give at most 999999999, which fits an int, so the sum below cannot overflow.
  if (major.empty() || major.size() > 9) return 0;
  int value = 0;
  for (const char16_t c : major) {
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 + (c - u'0');
  }
  return value;
}
