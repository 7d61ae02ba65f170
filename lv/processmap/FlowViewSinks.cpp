// The process-map view's answers to the find/replace, spelling and print services, the
// tooltips and double clicks of a shape's icons, the Delete key and the commands that open
// the data panes.

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/document/Document.h"
#include "core/document/Hyperlink.h"
#include "core/document/PageSetup.h"
#include "core/processmap/FlowActivity.h"
#include "groundwork/DateUtil.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowSettings.h"
#include "lv/diagram/FlowShape.h"
#include "lv/diagram/FlowWordIterator.h"
#include "lv/processmap/FlowView.h"
#include "lv/processmap/ProcessDataPanes.h"
#include "lv/processmap/VariablePanes.h"
#include "lv/services/PrintJobInfo.h"
#include "lv/viewbase/DocumentPropertyDialog.h"
#include "lv/viewbase/TaskPaneService.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/SystemFacts.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"

using vcl::TPoint;

namespace {

constexpr WORD kDeleteKey = 46;
// The icons of a shape that GetMarkerIndexAtPoint tells apart.
constexpr int kCommentIcon = 0, kHyperlinkIcon = 1;
// Any item of the chart, for the double click.
constexpr int kAnyItem = 3;

TFlowWordIterator* Iterator(void* context) { return static_cast<TFlowWordIterator*>(context); }

vcl::TFindOptions Options(const FINDREPLACEINFO* info) {
  vcl::TFindOptions options;
  options.wholeWord = info && info->bWholeWord;
  options.matchCase = info && info->bMatchCase;
  return options;
}

// At most `limit` units of the text, never ending between the halves of a surrogate pair.
std::u16string_view CutAtCodePoint(std::u16string_view text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t length = limit;
  if (length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) --length;
  return text.substr(0, length);
}

// Copies the text, cut to `limit` units, and its terminator into the buffer.
void CopyCut(std::u16string_view text, size_t limit, char16_t* buffer) {
  const std::u16string_view cut = CutAtCodePoint(text, limit);
  std::copy(cut.begin(), cut.end(), buffer);
  buffer[cut.size()] = 0;
}

ITaskPaneService* TaskPanes() { return servicehub::FindService<ITaskPaneService>(servicehub::kTaskPaneServiceGuid); }

CFlowActivity* ActivityOf(TFlowItem* item) {
  auto* shape = dynamic_cast<TFlowShape*>(item);
  return shape ? static_cast<CFlowActivity*>(shape->Data) : nullptr;
}

}  // namespace

// ---- Find and replace ------------------------------------------------------------------

bool TFlowView::SupportsService(const GUID& service, int mode) {
  if (service == servicehub::kFindReplaceServiceGuid) return mode == 0 || mode == 1;
  return service == servicehub::kSpellCheckServiceGuid || service == servicehub::kPrintServiceGuid;
}

void TFlowView::BeginFind(char16_t* selection, int* scope, void** context) {
  if (!IsInitialised()) return;
  if (fcFlow->Selection().GetCount() > 1) *scope = fsSelection;
  if (fcFlow->IsEditing()) {
    const std::u16string selected = fcFlow->Editor().SelText();
    if (!selected.empty()) {
      *scope = fsSelection;
      CopyCut(selected, kFindSelectionMax, selection);
    }
  }
  *context = new TFlowWordIterator(fcFlow);
}

bool TFlowView::FindNext(const char16_t* text, const FINDREPLACEINFO* info, void* context) {
  fcFlow->EndEdit();
  fcFlow->Selection().Clear();
  TFlowWordIterator* words = Iterator(context);
  if (!words) return false;
  const bool found = words->FindNext(text, Options(info), TFlowWordIterator::TAfter::kMatch, u"");
  if (found) words->SelectCurrent();
  return found;
}

bool TFlowView::ReplaceNext(const char16_t* findText, const char16_t* replacement, const FINDREPLACEINFO* info, bool,
                            void* context) {
  fcFlow->EndEdit();
  fcFlow->Selection().Clear();
  TFlowWordIterator* words = Iterator(context);
  if (!words) return false;
  const std::u16string current = words->GetCurrentWord();
  if (!current.empty() && platform::EqualsNoCaseAscii(std::u16string_view(current), std::u16string_view(findText))) {
    PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
    words->Replace(findText, replacement, words->MatchStart(), words->MatchLength(), Options(info));
  }
  const bool found = words->FindNext(findText, Options(info), TFlowWordIterator::TAfter::kReplacement, replacement);
  if (!found) return false;
  if (TFlowNode* node = words->CurrentNode(); node && !node->GetVisible()) node->MakeVisible();
  words->SelectCurrent();
  return true;
}

void TFlowView::EndFind(void* context) { delete Iterator(context); }

// ---- Spelling --------------------------------------------------------------------------

void TFlowView::BeginSpellCheck(void** context) { *context = new TFlowWordIterator(fcFlow); }

bool TFlowView::GetNextWord(char16_t* word, void* context) {
  fcFlow->EndEdit();
  fcFlow->Selection().Clear();
  TFlowWordIterator* words = Iterator(context);
  if (!words || !words->NextWord()) return false;
  // The checker's buffer holds 255 units and the terminator.
  CopyCut(words->GetCurrentWord(), kSpellWordMax - 1, word);
  return true;
}

void TFlowView::SelectWord(void* context) {
  if (TFlowWordIterator* words = Iterator(context)) words->SelectCurrent();
}

void TFlowView::ReplaceWord(const char16_t* word, bool all, void* context) {
  TFlowWordIterator* words = Iterator(context);
  if (!words) return;
  fcFlow->EndEdit();
  fcFlow->Selection().Clear();
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  const std::u16string current = words->GetCurrentWord();
  vcl::TFindOptions exact;
  exact.wholeWord = exact.matchCase = true;
  if (all)
    words->ReplaceAll(current, word, exact);
  else if (!current.empty())
    words->Replace(current, word, words->MatchStart(), words->MatchLength(), exact);
}

void TFlowView::EndSpellCheck(void* context) { delete Iterator(context); }

// ---- Printing --------------------------------------------------------------------------

void TFlowView::GetPrintSettings(PRINTJOBINFO* settings) {
  const int selected = fcFlow->Selection().GetCount();
  settings->dwFlags = selected == 0 ? 1 : 3;
  settings->nRange = selected > 1 ? 1 : 0;
  settings->nFromPage = 1;
  settings->nToPage = PreparePrintSettings(*settings, EPrintCount::kForDialog);
}

void TFlowView::GetPageCount(PRINTPAGEINFO* pageInfo, PRINTJOBINFO* settings) {
  pageInfo->nPages = PreparePrintSettings(*settings, EPrintCount::kForJob);
}

void TFlowView::PrintPage(vcl::TCanvas* canvas, int page) { fcFlow->PreviewPage(canvas, page, 0, 0); }

void TFlowView::BeginPrint() { fcFlow->EndEdit(); }

int TFlowView::PreparePrintSettings(const PRINTJOBINFO& settings, EPrintCount count) {
  TPrintSettings& print = fcFlow->PrintSettings();
  if (const CPageSetup* setup = GetDocument() ? GetDocument()->GetPageSetup() : nullptr) {
    print.SetTopMargin(static_cast<int>(setup->GetTopMargin()));
    print.SetBottomMargin(static_cast<int>(setup->GetBottomMargin()));
    print.SetLeftMargin(static_cast<int>(setup->GetLeftMargin()));
    print.SetRightMargin(static_cast<int>(setup->GetRightMargin()));
    print.HeaderMargin = static_cast<int>(setup->GetHeaderMargin());
    print.FooterMargin = static_cast<int>(setup->GetFooterMargin());
    print.Header = setup->GetHeader();
    print.Footer = setup->GetFooter();
    print.Scaling = setup->GetScaling() != CPageSetup::scAdjust ? psFitTo : psZoom;
    print.Zoom = setup->GetAdjustSize();
    print.FitToPagesX = setup->GetFitWide();
    print.FitToPagesY = setup->GetFitTall();
    print.CenterHorizontal = (setup->GetCentering() & CPageSetup::cenHorizontally) != 0;
    print.CenterVertical = (setup->GetCentering() & CPageSetup::cenVertically) != 0;
  }
  // While the dialog is prepared the count is of the whole diagram.
  print.Selection = settings.nRange == 1 && count == EPrintCount::kForJob;
  print.Fields.clear();
  auto* session = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
  if (session && session->IsAvailable()) {
    print.Fields.push_back(u"name=" + std::u16string(session->GetName()));
    print.Fields.push_back(u"project=" + std::u16string(session->GetProject()));
  }
  const std::u16string tool = GetDocument() && *GetDocument()->GetName() ? GetDocument()->GetName() : u"Unnamed";
  print.Fields.push_back(u"tool=" + tool);
  std::u16string date, time;
  groundwork::ConvertDateToStr(settings.dtPrintTime, u"dddddd", date, LOCALE_USER_DEFAULT);
  groundwork::ConvertTimeToStr(settings.dtPrintTime, nullptr, time, LOCALE_USER_DEFAULT);
  print.Fields.push_back(u"date=" + date);
  print.Fields.push_back(u"time=" + time);
  return fcFlow->PreviewPageCount();
}

// ---- Icons, keys and pane commands -----------------------------------------------------

void TFlowView::OnFlowHint(int x, int y, TFlowItem* item, std::u16string& hint) {
  auto* shape = dynamic_cast<TFlowShape*>(item);
  CFlowActivity* activity = ActivityOf(item);
  if (!shape || !activity) return;
  const int icon = shape->GetMarkerIndexAtPoint(TPoint(x, y));
  if (icon == kCommentIcon && FShowCommentIcons) hint = activity->GetComments(false);
  if (icon == kHyperlinkIcon && FShowHyperlinkIcons && activity->GetHyperlink())
    hint = activity->GetHyperlink()->GetDisplay();
}

void TFlowView::OnFlowDblClk() {
  TPoint point = fcFlow->ScreenToClient(vcl::GetCursorPos());
  fcFlow->ClientToPage(point);
  auto* shape = dynamic_cast<TFlowShape*>(fcFlow->Items().GetItemAtPoint(point, kAnyItem));
  if (!shape) return;
  const int icon = shape->GetMarkerIndexAtPoint(point);
  if (icon == kCommentIcon) OnInsertComments(nullptr);
  if (icon == kHyperlinkIcon) OnOpenHyperlinkClick(nullptr);
}

void TFlowView::OnFlowDeleteKey(WORD& key) {
  if (key != kDeleteKey || fcFlow->ReadOnly()) return;
  key = 0;
  OnEditDelete(nullptr);
}

void TFlowView::OnEditTextClick(vcl::TObject*) {
  if (fcFlow->IsEditing())
    fcFlow->EndEdit();
  else
    fcFlow->StartEdit();
}

void TFlowView::OnInsertComments(vcl::TObject*) {
  ITaskPaneService* panes = TaskPanes();
  if (!panes) return;
  panes->ShowPane(FProcessDataPane.get(), spOpenDock);
  FProcessDataPane->FocusComments();
}

void TFlowView::OnInsertProcessData(vcl::TObject*) {
  if (ITaskPaneService* panes = TaskPanes()) panes->ShowPane(FVariablesPane.get(), spOpenDock);
}

// ---- The tool properties ---------------------------------------------------------------

namespace {

void ShowToolProperties(TFlowView& view, TDocumentPropertyDialog::EStartPage page) {
  CDocument* document = view.GetDocument();
  if (!document) return;
  TDocumentPropertyDialog dialog(&view);
  dialog.SetDocument(document, page, EToolFields::Shown,
                     view.IsEditable() ? EDocumentEditing::Editable : EDocumentEditing::ReadOnly);
  dialog.ShowModal();
}

}  // namespace

void TFlowView::ShowDocumentProperties() { ShowToolProperties(*this, TDocumentPropertyDialog::spGeneral); }

void TFlowView::ShowDocumentPropertiesPage3() { ShowToolProperties(*this, TDocumentPropertyDialog::spCoach); }
