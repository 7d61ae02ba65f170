#include "dashlink/LocalResponse.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <vector>

#include "groundwork/FileUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"

namespace {

std::mutex g_mutex;
std::u16string g_file;

std::string LocalResponseFile() {
  {
    std::lock_guard lock(g_mutex);
    if (!g_file.empty()) return groundwork::ToNativePath(g_file);
  }
  const char* variable = std::getenv("LV_LOCAL_RESPONSE_FILE");
  return variable ? variable : "";
}

}  // namespace

namespace dashlink {

void SetLocalResponseFile(const std::u16string& path) {
  std::lock_guard lock(g_mutex);
  g_file = path;
}

}  // namespace dashlink

bool GetLocalResponseCode(const std::u16string& name, int32_t& code) {
  const std::string path = LocalResponseFile();
  if (path.empty()) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) return false;
  std::string text(kLocalResponseFileCap, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(file.gcount()));

  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.find('/') != std::string::npos) continue;
    std::vector<std::u16string> pieces;
    groundwork::Split(groundwork::FromUtf8(line).c_str(), pieces, u":", /*skipEmpty=*/false, 0);
    if (pieces.size() != 2) continue;
    if (groundwork::Trim(pieces[0].c_str()) != name) continue;
    const int value = groundwork::BaseStrToInt(groundwork::Trim(pieces[1].c_str()).c_str(), -1);
    if (value == -1) continue;
    code = value;
    return true;
  }
  return false;
}

IDownloadFileResponse* GetLocalDownloadFileResponse(const std::u16string& destination) {
  int32_t code = 0;
  if (!GetLocalResponseCode(u"DownloadFileResponse", code)) return nullptr;
  return new CLocalDownloadFileResponse(destination, code);
}
