#pragma once
// Small utilities that nearly every window of the main program calls: the module that
// resources are looked up in, never-null pointers to wide text, integer text, replacement
// in wide text, saving a picture, raw clipboard blocks of private formats and the scheme
// of a URL, and the string stream exported under the program's name. All run on the
// user-interface thread.
//
// Clipboard failures: the paste forms answer their empty result when the format is absent;
// the copy forms put nothing on the clipboard for an empty text or a non-positive length.
// A caller that holds the clipboard open (vcl::TClipboard brackets nest) keeps every block
// it copies together; a copy outside a bracket replaces the whole clipboard.

#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"
#include "platform/vcl/Classes.h"

namespace vcl {
class TGraphic;
}

namespace Corvanta {

// The module whose string table and named resources the program's texts come from:
// "webtext" until the main window names the program's own module.
const std::string& SetResourceInstance(const std::string& module);
const std::string& GetResourceInstance();

bool SafeWideIsEmpty(const std::u16string& text);
// The text's buffer, or one static empty text (the same address every time); never null.
const char16_t* SafeWidePtr(const std::u16string& text);

// Decimal, "-" before a negative value, no grouping.
std::u16string IntToStr(int value);

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
enum class TWholeWord { kAnywhere, kWholeWord };

// The source with matches of `from` replaced by `to`, left to right and never overlapping;
// replaced text is not searched again. A whole-word match needs a blank or punctuation
// character (or nothing) on both sides; a match that is not a whole word is passed over
// even without rfReplaceAll. With rfIgnoreCase the unchanged text keeps its case. An
// empty `from` never matches.
std::u16string WideStringReplace(const std::u16string& source, const std::u16string& from, const std::u16string& to,
                                 unsigned flags, TWholeWord wholeWord);

// The picture's own SaveToFile; its exceptions reach the caller. A bitmap held at fewer
// than 24 bits a pixel (the pictures of pages and diagrams are made at 16, for the
// clipboard) is written at 24, so that a saved file keeps every colour drawn: the PNG and
// the BMP of one picture hold the same pixels.
void WideImageSaveToFile(const vcl::TGraphic& picture, const std::u16string& path);

// The text up to its first NUL, then NULs to length + 1 bytes; nothing for an empty text.
void CopyToClipboard(UINT format, const std::string& text);
// Exactly `length` bytes; nothing for a length of 0 or less.
void CopyToClipboard(UINT format, const void* bytes, int length);
// The format's whole block (trailing NULs included); empty when absent.
std::string PasteFromClipboard(UINT format);
// Appends the format's whole block to `out` and answers true; false with `out` untouched
// when absent.
bool PasteFromClipboard(UINT format, std::string& out);

// The class library's string stream under the name the program's modules use; it adds
// nothing to it.
class TStringStream : public vcl::TStringStream {
 public:
  using vcl::TStringStream::TStringStream;
};

}  // namespace Corvanta

// The scheme number of the URL (1 FTP, 3 HTTP, 4 HTTPS, 5 file, ...); -1 for a null URL or
// one that cannot be split.
int GetUrlScheme(const char16_t* url);
