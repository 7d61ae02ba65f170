/*
 * Carries out find, replace, spell check and print preparation on a flow chart for a caller that
 * keeps the state of a run as an opaque context pointer. BeginFind and BeginSpellCheck create a
 * word iterator and hand it out as that context; the later steps move, select and replace through
 * it, and EndRun deletes it, so each run begun needs one EndRun. The replace functions call
 * beforeChange ahead of the change. Printing is separate: PreparePrint loads page setup and header
 * fields into the chart's print settings and then counts the pages, which GetPrintSettings uses to
 * fill the dialog's range.
 */
#include "lv/viewbase/DiagramSearchPrint.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/document/Document.h"
#include "core/document/PageSetup.h"
#include "groundwork/DateUtil.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowSettings.h"
#include "lv/diagram/FlowShape.h"
#include "lv/diagram/FlowWordIterator.h"
#include "lv/viewbase/EventSinks.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "platform/base/LocaleCalendar.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"

namespace diagramsearch {
namespace {

// The cast cannot check anything: the context must be null or come from BeginFind or
// BeginSpellCheck.
TFlowWordIterator* Iterator(void* context) { return static_cast<TFlowWordIterator*>(context); }

// At most `limit` units of the text, never ending between the halves of a surrogate pair.
std::u16string_view CutAtCodePoint(std::u16string_view text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t length = limit;
  // 0xD800 to 0xDBFF are the first halves of surrogate pairs. With a limit of 4 and a pair at
  // indexes 3 and 4, text[3] is such a half, so three units are kept.
  if (length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) --length;
  return text.substr(0, length);
}

// Copies the text, cut to `limit` units, and its terminator into the buffer.
void CopyCut(std::u16string_view text, size_t limit, char16_t* buffer) {
  // The buffer needs room for limit + 1 units, the last one for the terminator.
  const std::u16string_view cut = CutAtCodePoint(text, limit);
  std::copy(cut.begin(), cut.end(), buffer);
  buffer[cut.size()] = 0;
}

// A text may be in editing when a step begins, as BeginFind allows. Clearing the selection leaves
// the next match as the only thing selected.
void LeaveEditing(TFlowChart& chart) {
  chart.EndEdit();
  chart.Selection().Clear();
}

void ReadPageSetup(TPrintSettings& print, const CPageSetup& setup) {
  print.SetTopMargin(static_cast<int>(setup.GetTopMargin()));
  print.SetBottomMargin(static_cast<int>(setup.GetBottomMargin()));
  print.SetLeftMargin(static_cast<int>(setup.GetLeftMargin()));
  print.SetRightMargin(static_cast<int>(setup.GetRightMargin()));
  print.HeaderMargin = static_cast<int>(setup.GetHeaderMargin());
  print.FooterMargin = static_cast<int>(setup.GetFooterMargin());
  print.Header = setup.GetHeader();
  print.Footer = setup.GetFooter();
  // Every mode other than scAdjust becomes fit-to-pages. The zoom and the page counts are copied
  // either way, and Scaling says which of them applies.
  print.Scaling = setup.GetScaling() != CPageSetup::scAdjust ? psFitTo : psZoom;
  print.Zoom = setup.GetAdjustSize();
  print.FitToPagesX = setup.GetFitWide();
  print.FitToPagesY = setup.GetFitTall();
  print.CenterHorizontal = (setup.GetCentering() & CPageSetup::cenHorizontally) != 0;
  print.CenterVertical = (setup.GetCentering() & CPageSetup::cenVertically) != 0;
}

}  // namespace

// Without info both options are off: parts of words match and case is ignored.
vcl::TFindOptions FindOptions(const FINDREPLACEINFO* info) {
  vcl::TFindOptions options;
  options.wholeWord = info && info->bWholeWord;
  options.matchCase = info && info->bMatchCase;
  return options;
}

// The scope and the selection buffer are written only when there is something to report, so the
// caller must give both a starting value. A single selected item does not narrow the scope; two or
// more do, and so does selected text in the editor, which is also offered as the search text.
void BeginFind(TFlowChart& chart, char16_t* selection, int* scope, void** context) {
  if (chart.Selection().GetCount() > 1) *scope = fsSelection;
  if (chart.IsEditing()) {
    const std::u16string selected = chart.Editor().SelText();
    if (!selected.empty()) {
      *scope = fsSelection;
      CopyCut(selected, kFindSelectionMax, selection);
    }
  }
  *context = new TFlowWordIterator(&chart);
}

bool FindNext(TFlowChart& chart, const char16_t* text, const FINDREPLACEINFO* info, void* context) {
  // Editing ends and the selection is cleared even when there is no iterator or nothing is found.
  LeaveEditing(chart);
  TFlowWordIterator* words = Iterator(context);
  if (!words) return false;
  const bool found = words->FindNext(text, FindOptions(info), TFlowWordIterator::TAfter::kMatch, u"");
  if (found) words->SelectCurrent();
  return found;
}

// Replaces the current match and moves to the next one. If the current word is not the searched
// text, nothing changes and the call only searches. The result says whether another match follows,
// not whether a replacement was made; ReplacementsMade gives that count.
bool ReplaceNext(TFlowChart& chart, const char16_t* findText, const char16_t* replacement, const FINDREPLACEINFO* info,
                 void* context, const TBeforeChange& beforeChange) {
  LeaveEditing(chart);
  TFlowWordIterator* words = Iterator(context);
  if (!words) return false;
  const std::u16string current = words->GetCurrentWord();
  // The match was found with the whole of Unicode's case folding; it is compared the same
  // way, or a match such as "Über" for "über" would be shown but never replaced.
  if (!current.empty() && platform::calendar::FoldCase(current) == platform::calendar::FoldCase(findText)) {
    // Called only when a replacement follows, so a step that merely searches does not trigger it.
    beforeChange();
    words->Replace(findText, replacement, words->MatchStart(), words->MatchLength(), FindOptions(info));
  }
  // The replacement goes along so that the search can continue after it; resuming inside it,
  // replacing "a" with "aa" would keep meeting its own output.
  const bool found = words->FindNext(findText, FindOptions(info), TFlowWordIterator::TAfter::kReplacement, replacement);
  if (!found) return false;
  // The match may lie in a hidden shape, which has to be shown before it is selected.
  if (TFlowNode* node = words->CurrentNode(); node && !node->GetVisible()) node->MakeVisible();
  words->SelectCurrent();
  return true;
}

// Must be read before EndRun, which deletes the iterator holding the count.
int ReplacementsMade(void* context) {
  const TFlowWordIterator* words = Iterator(context);
  return words ? words->Replacements() : 0;
}

// Null is allowed. The caller's pointer is not reset, so it must not be used again.
void EndRun(void* context) { delete Iterator(context); }

void BeginSpellCheck(TFlowChart& chart, void** context) { *context = new TFlowWordIterator(&chart); }

bool GetNextWord(TFlowChart& chart, char16_t* word, void* context) {
  // When no word is left the result is false and the buffer stays untouched.
  LeaveEditing(chart);
  TFlowWordIterator* words = Iterator(context);
  if (!words || !words->NextWord()) return false;
  // The checker's buffer holds 255 units and the terminator.
  CopyCut(words->GetCurrentWord(), kSpellWordMax - 1, word);
  return true;
}

// Does not leave editing itself; GetNextWord has already done so.
void SelectWord(void* context) {
  if (TFlowWordIterator* words = Iterator(context)) words->SelectCurrent();
}

void ReplaceWord(TFlowChart& chart, const char16_t* word, bool all, void* context, const TBeforeChange& beforeChange) {
  TFlowWordIterator* words = Iterator(context);
  if (!words) return;
  LeaveEditing(chart);
  beforeChange();
  const std::u16string current = words->GetCurrentWord();
  vcl::TFindOptions exact;
  // Exact matching keeps a correction to the very word that was checked: replacing all "teh"
  // leaves "Teh" and "tehran" alone.
  exact.wholeWord = exact.matchCase = true;
  if (all)
    words->ReplaceAll(current, word, exact);
  else if (!current.empty())
    words->Replace(current, word, words->MatchStart(), words->MatchLength(), exact);
}

void GetPrintSettings(TFlowChart& chart, CDocument* document, PRINTJOBINFO* settings) {
  const int selected = chart.Selection().GetCount();
  // One selected item gives dwFlags 3 but nRange 0; only two or more preset nRange to 1.
  settings->dwFlags = selected == 0 ? 1 : 3;
  settings->nRange = selected > 1 ? 1 : 0;
  settings->nFromPage = 1;
  // dtPrintTime is read by this call, so the caller must have filled it in beforehand.
  settings->nToPage = PreparePrint(chart, document, *settings, EPrintCount::kForDialog);
}

void ApplyPageSetup(TFlowChart& chart, CDocument* document, const CPageSetup* setup, double printTime) {
  TPrintSettings& print = chart.PrintSettings();
  if (setup) ReadPageSetup(print, *setup);
  // The fields are rebuilt on every call; without the clearing, a second call would add them all
  // again. A null setup, by contrast, leaves the chart's present margins and scaling in force.
  print.Fields.clear();
  auto* session = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
  if (session && session->IsAvailable()) {
    print.Fields.push_back(u"name=" + std::u16string(session->GetName()));
    print.Fields.push_back(u"project=" + std::u16string(session->GetProject()));
  }
  // A missing document and an empty name both give "Unnamed".
  const std::u16string tool = document && *document->GetName() ? document->GetName() : u"Unnamed";
  print.Fields.push_back(u"tool=" + tool);
  std::u16string date, time;
  // Date and time come from the given print time, not from the clock, so repeated calls for one
  // job agree.
  groundwork::ConvertDateToStr(printTime, u"dddddd", date, LOCALE_USER_DEFAULT);
  groundwork::ConvertTimeToStr(printTime, nullptr, time, LOCALE_USER_DEFAULT);
  print.Fields.push_back(u"date=" + date);
  print.Fields.push_back(u"time=" + time);
}

int PreparePrint(TFlowChart& chart, CDocument* document, const PRINTJOBINFO& settings, EPrintCount count) {
  // The settings must be in place before the pages are counted, since margins, scaling and the
  // selection flag decide the count. With nRange 1, a job counts only the selection.
  ApplyPageSetup(chart, document, document ? document->GetPageSetup() : nullptr, settings.dtPrintTime);
  // While the dialog is prepared the count is of the whole diagram.
  chart.PrintSettings().Selection = settings.nRange == 1 && count == EPrintCount::kForJob;
  return chart.PreviewPageCount();
}

}  // namespace diagramsearch
