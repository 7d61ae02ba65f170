// The print job records: their layout, the creators' defaults and the bounded texts.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "lv/viewbase/PrintJobInfo.h"

// Pins down the print job record: the byte offsets of its fields, the defaults each creator puts
// in, and how over-long texts are cut. The expected offsets and text limits depend on each other,
// so a changed buffer size shows up in both.
TEST(PrintJobInfo, FieldsLieInTheRecordsOrder) {
  EXPECT_EQ(offsetof(PRINTJOBINFO, szTitle), 0u);
  // The title takes 512 bytes, which is 256 two-byte units: 255 characters and the terminator.
  EXPECT_EQ(offsetof(PRINTJOBINFO, dwFlags), 512u);
  EXPECT_EQ(offsetof(PRINTJOBINFO, nRange), 516u);
  EXPECT_EQ(offsetof(PRINTJOBINFO, bCommentPage), 520u);
  EXPECT_EQ(offsetof(PRINTJOBINFO, szSelectionCaption), 524u);
  // A caption takes 510 bytes, or 255 units, one fewer than the title. That is why captions are
  // cut at 254 characters.
  EXPECT_EQ(offsetof(PRINTJOBINFO, szPagesCaption), 524u + 510u);
  EXPECT_LT(offsetof(PRINTJOBINFO, nFromPage), offsetof(PRINTJOBINFO, nToPage));
  EXPECT_LT(offsetof(PRINTJOBINFO, nToPage), offsetof(PRINTJOBINFO, dtPrintTime));
  EXPECT_EQ(sizeof(PRINTPAGEINFO), 12u);
}

TEST(PrintJobInfo, ThePrintServiceOffersTheSelectionAndEveryPage) {
  PRINTJOBINFO info = MakePrintJobInfo(EPrintJobCreator::kPrintService, u"Lumivane", 46000.25);
  EXPECT_EQ(std::u16string(info.szTitle), u"Lumivane");
  EXPECT_EQ(info.dwFlags, 3u);
  EXPECT_EQ(info.nRange, prAll);
  EXPECT_EQ(info.bCommentPage, 0);
  EXPECT_EQ(std::u16string(info.szSelectionCaption), u"&Selection");
  EXPECT_EQ(std::u16string(info.szPagesCaption), u"Pa&ge(s)");
  EXPECT_EQ(info.nFromPage, 1);
  // The largest signed 32-bit value leaves the range open at its end.
  EXPECT_EQ(info.nToPage, 2147483647);
  EXPECT_EQ(info.dtPrintTime, 46000.25);
}

TEST(PrintJobInfo, ThePreviewLeavesCaptionsAndPagesEmpty) {
  PRINTJOBINFO info = MakePrintJobInfo(EPrintJobCreator::kPreviewWindow, u"Lumivane", 1.5);
  EXPECT_EQ(info.dwFlags, 3u);
  EXPECT_EQ(info.szSelectionCaption[0], u'\0');
  EXPECT_EQ(info.szPagesCaption[0], u'\0');
  EXPECT_EQ(info.nFromPage, 0);
  EXPECT_EQ(info.nToPage, 0);
}

TEST(PrintJobInfo, TextsAreCutAt255CharactersAndStayTerminated) {
  const std::u16string longTitle(400, u'ä');
  PRINTJOBINFO info = MakePrintJobInfo(EPrintJobCreator::kPrintService, longTitle, 0);
  EXPECT_EQ(std::u16string(info.szTitle), longTitle.substr(0, 255));
  SetPrintText(info.szPagesCaption, longTitle);  // 255 units: 254 characters and the end
  EXPECT_EQ(std::u16string(info.szPagesCaption).size(), 254u);
  // An empty text must put the terminator first, or the earlier long text would still be read.
  SetPrintText(info.szPagesCaption, u"");
  EXPECT_EQ(info.szPagesCaption[0], u'\0');
}
