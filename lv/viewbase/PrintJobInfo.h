#pragma once
// The two records every print run and print preview carries: PRINTJOBINFO, made with the
// creator's defaults, adjusted by the printing view and edited by the print dialog; and
// PRINTPAGEINFO, which takes the paper size into the view's page count and the count back
// out. Plain records: a record starts zero-filled and its texts are copied in with at most
// kPrintTextMax characters, so every text stays terminated whatever the caller hands in.

#include <cstdint>
#include <string_view>

// Option bits of PRINTJOBINFO::dwFlags.
enum EPrintJobFlags : std::uint32_t {
  pjfBase = 1,         // set by every writer, tested by no reader
  pjfSelection = 2,    // the view can print its selection
  pjfCommentPage = 4,  // the view offers a comment page
};

// PRINTJOBINFO::nRange.
enum EPrintRange : std::int32_t { prAll = 0, prSelection = 1, prPages = 2 };

inline constexpr int kPrintTextMax = 255;
inline constexpr std::int32_t kPrintToLastPage = 2147483647;

struct PRINTJOBINFO {
  char16_t szTitle[256];
  std::uint32_t dwFlags;
  std::int32_t nRange;
  std::int32_t bCommentPage;
  char16_t szSelectionCaption[255];
  char16_t szPagesCaption[255];
  std::int32_t nFromPage;
  // The last page of the range; on the way into the print dialog, the number of pages.
  std::int32_t nToPage;
  // The date and time of the run as an OLE Automation date.
  double dtPrintTime;
};

struct PRINTPAGEINFO {
  std::int32_t nPages;        // written by the view
  std::int32_t nPaperWidth;   // twips, written by the caller
  std::int32_t nPaperHeight;  // twips
};

// Copies at most kPrintTextMax characters, and never more than the field holds less its
// terminator, then terminates.
template <std::size_t N>
void SetPrintText(char16_t (&field)[N], std::u16string_view text) {
  static_assert(N > 1);
  std::size_t count = text.size();
  if (count > static_cast<std::size_t>(kPrintTextMax)) count = kPrintTextMax;
  if (count > N - 1) count = N - 1;
  text.copy(field, count);
  field[count] = u'\0';
}

// Who makes the record, which decides its defaults.
enum class EPrintJobCreator { kPrintService, kPreviewWindow };

// A zero-filled record with the creator's defaults: the title, the base and selection
// bits, all pages and the time of the run; the print service adds the two radio-button
// captions and the page range 1 to the last page, the preview window leaves both empty.
PRINTJOBINFO MakePrintJobInfo(EPrintJobCreator creator, std::u16string_view title, double printTime);
