/*
 * Sorts the src of a pasted img element and, where it has to be read, returns bytes that have
 * passed a decoding test. Classification looks at the prefix alone; fetching then picks a reader
 * by scheme: HTTP, a file: URL reduced to its path, or a plain path. Both readers limit the size
 * and report failure as an empty optional, and their results meet in one decoding test at the end
 * of FetchPastedPicture. The functions share no state.
 */
#include "lv/htmlview/PastedPictures.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/base/Ascii.h"
#include "platform/base/Http.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Graphics.h"

namespace {

constexpr std::u16string_view kClipImage = u"clip_image";
constexpr size_t kClipImageNameLength = 17;  // "clip_image" + three digits + ".wmz"

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && platform::EqualsNoCaseAscii(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::u16string_view text, std::u16string_view suffix) {
  return text.size() >= suffix.size() && StartsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool IsPicture(const std::string& bytes) {
  vcl::TPNGObject picture;
  try {
    picture.LoadFromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  } catch (const vcl::EInvalidGraphic&) {
    return false;
  }
  return !picture.Empty();
}

std::optional<std::string> FetchHttp(std::u16string_view src) {
  const std::string url = platform::ToUtf8(std::u16string(src));
  std::string body;
  platform::HttpRequest request;
  request.url = url;
  request.method = "GET";
  request.maxBodyBytes = kMaxPastedPicture;
  // The sink turns down the body of any answer but 200, so an error page is not collected. The
  // status is tested again after the call because an answer without a body may never reach the
  // sink.
  request.bodySink = [&body](int status, const char* data, size_t size) {
    if (status != 200) return false;
    body.append(data, size);
    return true;
  };
  const platform::HttpResponse response = platform::HttpSend(request);
  if (response.error != 0 || response.status != 200) return std::nullopt;
  return body;
}

// A file: URL's path ("file:///p", "file://localhost/p", "file:/p"); another host: none.
std::optional<std::u16string> FileUrlPath(std::u16string_view src) {
  std::u16string_view rest = src.substr(5);
  if (rest.starts_with(u"//")) {
    rest.remove_prefix(2);
    if (StartsWithNoCase(rest, u"localhost/")) rest.remove_prefix(9);
    if (!rest.starts_with(u"/")) return std::nullopt;
  }
  return std::u16string(rest);
}

std::optional<std::string> ReadRegularFile(const std::u16string& path) {
  std::error_code error;
  const std::filesystem::path file(platform::ToUtf8(path));
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  const auto size = std::filesystem::file_size(file, error);
  if (error || size > kMaxPastedPicture) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<size_t>(size), '\0');
  // A file that has become shorter since its size was taken fails this read and gives no bytes.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  return bytes;
}

}  // namespace

EPastedSource ClassifyPastedSource(std::u16string_view src) {
  if (StartsWithNoCase(src, u"res") || StartsWithNoCase(src, u"zid")) return EPastedSource::kKeep;
  if (StartsWithNoCase(src, u"about")) return EPastedSource::kRemove;
  return EPastedSource::kFetch;
}

std::u16string ClipImageSource(std::u16string_view src) {
  const size_t slash = src.find_last_of(u"/\\");
  const size_t start = slash == std::u16string_view::npos ? 0 : slash + 1;
  const std::u16string_view name = src.substr(start);
  if (name.size() != kClipImageNameLength || !EndsWithNoCase(name, u".wmz") || !name.starts_with(kClipImage))
    return std::u16string(src);
  int number = 0;
  for (char16_t c : name.substr(kClipImage.size(), 3)) {
    if (!platform::IsAsciiDigit(c)) return std::u16string(src);
    number = number * 10 + (c - u'0');
  }
  // For "a/clip_image001.wmz" the number is 1, so "2" is padded to "002" and the result is
  // "a/clip_image002.gif"; 999 gives the four digits 1000.
  std::string digits = std::to_string(number + 1);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return std::u16string(src.substr(0, start)) + std::u16string(kClipImage) + platform::FromUtf8(digits) + u".gif";
}

std::optional<std::string> FetchPastedPicture(std::u16string_view src) {
  std::optional<std::string> bytes;
  if (StartsWithNoCase(src, u"http:") || StartsWithNoCase(src, u"https:")) {
    bytes = FetchHttp(src);
  } else if (StartsWithNoCase(src, u"file:")) {
    if (auto path = FileUrlPath(src)) bytes = ReadRegularFile(*path);
  } else if (src.find(u':') == std::u16string_view::npos || src.starts_with(u"/")) {
    // A colon marks a scheme, so "data:" and other schemes not handled above end without bytes; a
    // leading "/" makes the source a path even with a colon in it.
    bytes = ReadRegularFile(std::u16string(src));
  }
  if (!bytes || !IsPicture(*bytes)) return std::nullopt;
  return bytes;
}
