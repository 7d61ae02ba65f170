/*
 * Wide-text replacement, picture saving, clipboard blocks and a URL's scheme number, written as
 * free functions over the platform layer. The one lasting state that can change is the resource
 * module name, kept in a function's static and shared by its setter and getter. Replacement
 * searches an upper-case copy but builds its result from the original, which works only while both
 * have the same length. The string forms of copy and paste are not mirror images: copying adds a
 * closing NUL and pasting keeps it.
 */
#include "webtext/io/SharedUtil.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <cstring>
#include <vector>

#include "platform/base/Url.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"

namespace Corvanta {
namespace {

std::string& ResourceModule() {
  // Built on the first call, so the name is ready even for code that runs during static
  // initialization.
  static std::string module = "webtext";
  return module;
}

// Upper case code point by code point, keeping the length, so that positions found in the
// upper-case copy hold in the original.
std::u16string UpperSameLength(const std::u16string& text) {
  std::u16string upper = text;
  for (std::size_t i = 0; i < upper.size();) {
    UChar32 c;
    std::size_t start = i;
    U16_NEXT(upper.data(), i, upper.size(), c);
    UChar32 mapped = u_toupper(c);
    // A mapping that takes a different number of UTF-16 units is skipped and the character stays
    // as it was; U16_NEXT has already moved i on, so the loop still advances.
    if (static_cast<std::size_t>(U16_LENGTH(mapped)) != i - start) continue;
    std::size_t at = start;
    U16_APPEND_UNSAFE(upper.data(), at, mapped);
  }
  return upper;
}

bool IsWordBoundary(const std::u16string& text, std::size_t at, bool before) {
  if (before ? at == 0 : at >= text.size()) return true;
  UChar32 c;
  if (before) {
    // The macros read a surrogate pair as one character; they move only the local copy of the
    // position.
    U16_PREV(text.data(), 0, at, c);
  } else {
    U16_NEXT(text.data(), at, text.size(), c);
  }
  // ICU counts "_" as punctuation but "+" and "$" as symbols, so "cat" is a whole word in "cat_1"
  // and not in "cat+1".
  return u_isUWhiteSpace(c) || u_ispunct(c);
}

}  // namespace

// The reference is to the shared name itself, so a later call changes what an earlier caller sees
// through it.
const std::string& SetResourceInstance(const std::string& module) {
  ResourceModule() = module;
  return ResourceModule();
}

const std::string& GetResourceInstance() { return ResourceModule(); }

bool SafeWideIsEmpty(const std::u16string& text) { return text.empty(); }

const char16_t* SafeWidePtr(const std::u16string& text) {
  static const char16_t kEmpty[1] = {0};
  return text.empty() ? kEmpty : text.c_str();
}

std::u16string IntToStr(int value) {
  std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string WideStringReplace(const std::u16string& source, const std::u16string& from, const std::u16string& to,
                                 unsigned flags, TWholeWord wholeWord) {
  const bool ignoreCase = (flags & rfIgnoreCase) != 0;
  const std::u16string search = ignoreCase ? UpperSameLength(source) : source;
  const std::u16string pattern = ignoreCase ? UpperSameLength(from) : from;
  std::u16string result;
  std::size_t rest = 0;  // the remaining text and the search text start here
  while (rest < source.size() && !pattern.empty()) {
    std::size_t found = search.find(pattern, rest);
    if (found == std::u16string::npos) break;
    std::size_t end = found + pattern.size();
    if (wholeWord == TWholeWord::kWholeWord) {
      // A match right at rest is judged by what the result now ends with, which may be replacement
      // text. Looking for the whole word "a" in "aa", the first is passed over and copied, and the
      // second then finds "a" before it and is passed over too.
      bool before = found > rest ? IsWordBoundary(search, found, /*before=*/true)
                                 : IsWordBoundary(result, result.size(), /*before=*/true);
      if (!before || !IsWordBoundary(search, end, /*before=*/false)) {
        // The rejected match is copied whole and the search goes on behind it, so a match starting
        // inside it is not tried.
        result.append(source, rest, end - rest);
        rest = end;
        continue;
      }
    }
    result.append(source, rest, found - rest);
    result += to;
    rest = end;
    if ((flags & rfReplaceAll) == 0) break;
  }
  if (rest < source.size()) result.append(source, rest, std::u16string::npos);
  return result;
}

void WideImageSaveToFile(const vcl::TGraphic& picture, const std::u16string& path) {
  const std::u16string file = platform::FromUtf8(platform::ToUtf8(path));
  const auto* bitmap = dynamic_cast<const vcl::TBitmap*>(&picture);
  // Only the 15 and 16 bit formats are redrawn, into a separate bitmap that leaves the caller's
  // picture unchanged; any other picture saves itself.
  if (bitmap && (bitmap->PixelFormat() == vcl::pf15bit || bitmap->PixelFormat() == vcl::pf16bit)) {
    vcl::TBitmap full;
    full.SetPixelFormat(vcl::pf24bit);
    full.SetSize(bitmap->Width(), bitmap->Height());
    full.Canvas().Draw(0, 0, *bitmap);
    return full.SaveToFile(file);
  }
  picture.SaveToFile(file);
}

void CopyToClipboard(UINT format, const std::string& text) {
  if (text.empty()) return;
  // The block's size comes from the whole text, its content from the part before the first NUL:
  // "ab", NUL, "cd" gives six bytes, "ab" and four zeros.
  std::vector<std::uint8_t> block(text.size() + 1, 0);
  std::size_t used = std::strlen(text.c_str());  // up to the first NUL
  std::memcpy(block.data(), text.data(), used);
  vcl::Clipboard().SetBuffer(format, std::move(block));
}

void CopyToClipboard(UINT format, const void* bytes, int length) {
  if (length <= 0 || !bytes) return;
  const auto* first = static_cast<const std::uint8_t*>(bytes);
  vcl::Clipboard().SetBuffer(format, std::vector<std::uint8_t>(first, first + length));
}

std::string PasteFromClipboard(UINT format) {
  std::string text;
  // This form cannot tell an absent format from an empty block; the two-argument form can.
  PasteFromClipboard(format, text);
  return text;
}

bool PasteFromClipboard(UINT format, std::string& out) {
  auto block = vcl::Clipboard().GetBuffer(format);
  if (!block) return false;
  out.append(block->begin(), block->end());
  return true;
}

}  // namespace Corvanta

int GetUrlScheme(const char16_t* url) {
  if (!url) return -1;
  std::string narrow = platform::ToUtf8(url);
  platform::UrlParts parts;
  if (!platform::SplitUrl(narrow, parts)) return -1;
  return parts.schemeNumber;
}
