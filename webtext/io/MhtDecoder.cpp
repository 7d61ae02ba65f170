// The web-archive reader: the page part into the page file, every resource part into the
// folder beside it, and the page's references rewritten to the files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include "groundwork/Base64.h"
#include "groundwork/StringUtil.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "webtext/io/MhtCreator.h"
#include "webtext/io/SafePaths.h"

// The archive's lines, each without its line feed and a carriage return before it.
class CMhtDecoder::TLines {
 public:
  explicit TLines(std::string_view text) : m_text(text) {}
  // The next line; false at the end of the archive.
  bool Next(std::string_view& line) {
    if (m_at >= m_text.size()) {
      m_ended = true;
      return false;
    }
    const size_t end = m_text.find('\n', m_at);
    const size_t stop = end == std::string_view::npos ? m_text.size() : end;
    line = m_text.substr(m_at, stop - m_at);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    m_at = end == std::string_view::npos ? m_text.size() : end + 1;
    return true;
  }
  bool Ended() const { return m_ended; }

 private:
  std::string_view m_text;
  size_t m_at = 0;
  bool m_ended = false;
};

namespace {

bool Contains(std::string_view line, std::string_view text) { return line.find(text) != std::string_view::npos; }

std::string Decoded(const std::string& body) {
  if (body.size() > size_t(INT_MAX / 2)) return {};
  base64 decoder;
  int size = decoder.decoded_length(int(body.size())) + 1;
  std::string out(size_t(size), '\0');
  if (!decoder.decode(body.data(), int(body.size()), reinterpret_cast<unsigned char*>(out.data()), &size)) return {};
  out.resize(size_t(size));
  return out;
}

}  // namespace

std::string CMhtDecoder::TrimAttribute(std::string_view line, std::string_view key) {
  const size_t at = line.find(key);
  if (at == std::string_view::npos) return {};
  std::string_view value = line.substr(at + key.size());
  value = value.substr(0, value.find_first_of(";\r\n\""));
  return platform::ToUtf8(groundwork::Trim(platform::FromUtf8(value).c_str()));
}

bool CMhtDecoder::GetBoundaryName(std::string_view archive, std::string& boundary) {
  constexpr std::string_view kKey = "boundary=\"";
  // Only lines that a line feed ends count.
  for (size_t at = 0, end = 0; (end = archive.find('\n', at)) != std::string_view::npos; at = end + 1) {
    const std::string_view line = archive.substr(at, end - at);
    if (!Contains(line, kKey)) continue;
    boundary = TrimAttribute(line, kKey);
    return true;
  }
  return false;
}

// The folder beside the page is used only when it is the user's own real folder (made here,
// or there before as such); a symlink, another user's folder or a file of that name is left
// alone and the folder takes the next free name "<name>_files(n)". The parts are then written
// relative to the open folder, never through a link. When every name is taken the page
// gets no folder, and its references to parts stay as they were.
void CMhtDecoder::CreateDirectoryA(const char16_t* targetPath) {
  const std::u16string target = targetPath ? targetPath : u"";
  const size_t slash = target.find_last_of(u"/\\");
  const std::u16string folder = slash == std::u16string::npos ? u"" : target.substr(0, slash + 1);
  std::u16string name = target.substr(folder.size());
  const size_t dot = name.rfind(u'.');
  if (dot != std::u16string::npos) name.erase(dot);
  m_pagePath = folder + name + u".htm";
  m_page.clear();
  platform::WriteFileAtomically(platform::ToUtf8(m_pagePath), "");
  CloseFolder();
  for (int n = 0; n <= kMaxFolderTries; ++n) {
    m_folderName = name + u"_files" + (n == 0 ? u"" : u"(" + platform::FromUtf8(std::to_string(n)) + u")");
    m_folderPath = folder + m_folderName;
    const std::string path = platform::ToUtf8(m_folderPath);
    ::mkdir(path.c_str(), 0777);
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat facts {};
    if (::fstat(fd, &facts) == 0 && S_ISDIR(facts.st_mode) && facts.st_uid == ::geteuid()) {
      m_folderFd = fd;
      return;
    }
    ::close(fd);
  }
  m_folderName.clear();
  m_folderPath.clear();
}

void CMhtDecoder::CloseFolder() {
  if (m_folderFd >= 0) ::close(m_folderFd);
  m_folderFd = -1;
}

// A part's file inside the open folder: whatever stood under its name (a link included) is
// removed, and the file is made new there.
bool CMhtDecoder::WritePartFile(const std::string& name, std::string_view bytes) const {
  if (m_folderFd < 0) return false;
  ::unlinkat(m_folderFd, name.c_str(), 0);
  const int fd = ::openat(m_folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = platform::WriteAll(fd, bytes.data(), bytes.size());
  return ::close(fd) == 0 && written;
}

void CMhtDecoder::GetAttributes(TLines& lines, std::string& location, std::string& contentType, std::string& encoding) {
  std::string_view line;
  lines.Next(line);
  for (int taken = 0; taken < 3 && !lines.Ended(); lines.Next(line)) {
    if (Contains(line, "Content-Type:"))
      contentType = TrimAttribute(line, "Content-Type:");
    else if (Contains(line, "Content-Location:"))
      location = TrimAttribute(line, "Content-Location:");
    else if (Contains(line, "Content-Transfer-Encoding:"))
      encoding = TrimAttribute(line, "Content-Transfer-Encoding:");
    else
      continue;
    ++taken;
  }
}

// The page part: its header up to the blank line that ends it (or up to the first line
// holding "<HTML", for an archive without one), then its whole body up to the next marker
// line with its line breaks, as a resource's text body is read; the marker is left in
// `line`. A page that holds "/HTML" in its text (a link to "docs/HTML/guide.htm") or that
// spans many lines is kept whole. False at the end of the archive.
bool CMhtDecoder::WriteHtml(TLines& lines, std::string_view& line, const std::string& marker) {
  m_pageFolder.clear();
  bool inBody = false;
  while (lines.Next(line)) {
    if (Contains(line, "<HTML")) {
      inBody = true;
      break;
    }
    if (line.empty()) break;
    if (!Contains(line, "Content-Location:")) continue;
    const std::string location = TrimAttribute(line, "Content-Location:");
    m_pageFolder = location.substr(0, location.rfind('/') + 1);
  }
  if (lines.Ended()) return false;
  std::string body;
  bool first = true;
  for (bool have = inBody || lines.Next(line); have && !Contains(line, marker); have = lines.Next(line)) {
    // A page past its bound is cut, never grown.
    if (body.size() + 1 + line.size() <= kMaxPageBytes) (first ? body : body += '\n').append(line);
    first = false;
  }
  // The blank lines before the next boundary belong to it.
  body.erase(body.find_last_not_of('\n') + 1);
  m_page = std::move(body);
  return !lines.Ended();
}

void CMhtDecoder::UpdateHtmlFile(const std::u16string& relativePath, std::string location) {
  // A location under the page's own folder is spelt in the page relative to it.
  if (!m_pageFolder.empty() && location.size() > m_pageFolder.size() && location.starts_with(m_pageFolder))
    location.erase(0, m_pageFolder.size());
  if (location.empty()) return;
  const std::string relative = platform::ToUtf8(relativePath);
  std::string updated;
  size_t copied = 0;
  for (size_t at = m_page.find(location); at != std::string::npos; at = m_page.find(location, at + location.size())) {
    updated.append(m_page, copied, at - copied).append(relative);
    copied = at + location.size();
    if (updated.size() > kMaxPageBytes) return;  // a page that would grow past its bound stays
  }
  if (copied == 0) return;
  updated.append(m_page, copied, std::string::npos);
  if (updated.size() <= kMaxPageBytes) m_page = std::move(updated);
}

// One resource part: its header, then its body up to the next marker line, which is left
// in `line`. False at the end of the archive.
bool CMhtDecoder::ReadPart(TLines& lines, std::string_view& line, const std::string& marker) {
  std::string location, contentType, encoding;
  GetAttributes(lines, location, contentType, encoding);
  if (lines.Ended()) return false;
  std::string body;
  const bool base64 = encoding == "BASE64";
  while (lines.Next(line) && !Contains(line, marker)) {
    // A text body keeps its lines (a script's line comment ends at its line's end).
    if (!base64 && !body.empty()) body += '\n';
    body.append(line);
  }
  // The blank lines before the next boundary belong to it.
  if (!base64) body.erase(body.find_last_not_of('\n') + 1);
  const std::u16string name = SafeBaseName(platform::FromUtf8(location));
  if (name.empty()) return !lines.Ended();
  if (m_folderFd < 0) {
    m_partsLeft = true;
    return !lines.Ended();
  }
  const std::string path = platform::ToUtf8(m_folderPath + u"/" + name);
  // A part without a usable file name, or whose file would leave the folder, is skipped.
  if (IsPathInsideFolder(path, platform::ToUtf8(m_folderPath))) {
    if (m_rewritten.insert(location).second) UpdateHtmlFile(m_folderName + u"/" + name, location);
    WritePartFile(platform::ToUtf8(name), base64 ? Decoded(body) : body);
  }
  return !lines.Ended();
}

CMhtDecoder::EUnpacked CMhtDecoder::Init(const char16_t* targetPath, std::string_view archive) {
  m_partsLeft = false;
  m_rewritten.clear();
  CreateDirectoryA(targetPath);
  std::string boundary;
  if (GetBoundaryName(archive, boundary) && !boundary.empty()) ReadParts(archive, "--" + boundary);
  CloseFolder();
  if (!platform::WriteFileAtomically(platform::ToUtf8(m_pagePath), m_page)) return EUnpacked::kNotWritten;
  return m_partsLeft ? EUnpacked::kWithoutParts : EUnpacked::kWhole;
}

void CMhtDecoder::ReadParts(std::string_view archive, const std::string& marker) {
  TLines lines(archive);
  std::string_view line;
  int parts = 0;
  bool have = lines.Next(line);
  while (have && parts <= kMaxParts) {
    if (!Contains(line, marker))
      have = lines.Next(line);
    else if (parts++ == 0)
      have = WriteHtml(lines, line, marker);
    else
      have = ReadPart(lines, line, marker);
  }
}
