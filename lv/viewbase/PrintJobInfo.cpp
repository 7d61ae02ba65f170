/*
 * Builds a print job record from a zero-filled start, so whatever a creator does not set, such as
 * the preview window's page range, stays zero or empty.
 */
#include "lv/viewbase/PrintJobInfo.h"

PRINTJOBINFO MakePrintJobInfo(EPrintJobCreator creator, std::u16string_view title, double printTime) {
  PRINTJOBINFO info{};
  SetPrintText(info.szTitle, title);
  info.dwFlags = pjfBase | pjfSelection;
  info.nRange = prAll;
  info.dtPrintTime = printTime;
  if (creator == EPrintJobCreator::kPrintService) {
    SetPrintText(info.szSelectionCaption, u"&Selection");
    SetPrintText(info.szPagesCaption, u"Pa&ge(s)");
    info.nFromPage = 1;
    info.nToPage = kPrintToLastPage;
  }
  return info;
}
