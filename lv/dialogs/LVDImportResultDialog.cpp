/*
 * Builds the summary window from three like sections and keeps its height fitted to what they
 * show. The constructor creates the sections, sets their headings from SummaryText, fills the
 * lists and then settles the width; from there on, Expand and Collapse swap the toggle pictures
 * and call Layout again. The pictures themselves hold the state: a section is expanded when its
 * minus is visible, and hidden when its heading is empty.
 */
#include "lv/dialogs/LVDImportResultDialog.h"

#include <algorithm>

#include "groundwork/Format.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/UIUtil.h"

using namespace vcl;

namespace {

using EImportResult = IImportLVDEventSink::EImportResult;
// The two fail columns add up to the single column (100 + 245 = 345), so the lists start with
// equal column space; change the three together.
constexpr int kMargin = 8, kSingleColumnWidth = 345, kFailNameWidth = 100, kFailReasonWidth = 245;

// "%s category" or "%s categories" and the like, with the count.
std::u16string Counted(int count, unsigned int one, unsigned int many) {
  return groundwork::Format(LoadLvString(count == 1 ? one : many).c_str(), groundwork::BaseIntToStr(count, 10));
}

}  // namespace

std::u16string TLVDImportResultDialog::SummaryText(const CImportLVDSummary& summary, EImportResult result) {
  const int categories = summary.GetCount(IImportLVDEventSink::itCategory, result);
  const int fields = summary.GetCount(IImportLVDEventSink::itField, result);
  std::u16string text;
  if (categories > 0) text = Counted(categories, IDS_IMPORT_CATEGORY, IDS_IMPORT_CATEGORIES);
  if (fields > 0) text += (text.empty() ? u"" : u" and ") + Counted(fields, IDS_IMPORT_FIELD, IDS_IMPORT_FIELDS);
  // The empty string is a signal: Layout hides a section whose heading is empty.
  if (text.empty()) return text;
  // The verb follows the sum of both counts: one category alone gives "was", one category and one
  // field give "were".
  text += categories + fields == 1 ? u" was" : u" were";
  const unsigned int format = result == IImportLVDEventSink::irImported   ? IDS_IMPORT_SUCCEEDED
                              : result == IImportLVDEventSink::irConflict ? IDS_IMPORT_CONFLICTED
                                                                          : IDS_IMPORT_EXISTING;
  return groundwork::Format(LoadLvString(format).c_str(), text);
}

TLVDImportResultDialog::TLVDImportResultDialog(TComponent* AOwner, const CImportLVDSummary& summary) : TForm(AOwner) {
  SetName(u"LVDImportResultDialog");
  SetCaption(u"Custom Data Import Summary");
  SetBorderStyle(bsSizeable);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  success = BuildSection(u"Success", u"Imported Successfully", 1);
  fail = BuildSection(u"Fail", u"Import failed", 2);
  alreadyIn = BuildSection(u"AlreadyIn", u"Already in the project", 1);
  for (TSection* section : {&success, &fail, &alreadyIn}) {
    // The handlers capture the address of a member, which is valid as long as the dialog is.
    // Inside BuildSection the section is still a local that is returned by value, so they cannot
    // be connected there.
    section->plus->OnClick = [this, section](TObject*) { Expand(*section); };
    section->minus->OnClick = [this, section](TObject*) { Collapse(*section); };
  }
  BuildButtons();
  // These captions replace the ones from BuildSection and must be set before Layout, which reads
  // them to decide what is shown.
  success.label->SetCaption(SummaryText(summary, IImportLVDEventSink::irImported));
  fail.label->SetCaption(SummaryText(summary, IImportLVDEventSink::irConflict));
  alreadyIn.label->SetCaption(SummaryText(summary, IImportLVDEventSink::irExisting));
  Fill(success, summary, IImportLVDEventSink::irImported);
  Fill(fail, summary, IImportLVDEventSink::irConflict);
  Fill(alreadyIn, summary, IImportLVDEventSink::irExisting);
  Layout();
  // With conflicts the dialog starts 80 pixels wider, and Widen gives all of them to the reason
  // column of the fail list.
  if (!fail.label->Caption().empty()) Widen(kFailureWidening);
  FitHeadings();
  // The width reached here becomes the minimum, 0 leaves the maximum width open, and the height
  // limits set by Layout are passed on unchanged.
  SetConstraints({Width(), Constraints().MinHeight, 0, Constraints().MaxHeight});
  // OnFormResize computes from the widths recorded here, so they are taken after the last widening
  // and before OnResize is connected.
  FInitialWidth = Width();
  FFailNameWidth = fail.list->Column(0)->Width();
  FFailReasonWidth = fail.list->Column(1)->Width();
  FSuccessWidth = success.list->Column(0)->Width();
  FAlreadyInWidth = alreadyIn.list->Column(0)->Width();
  OnResize = [this](TObject* s) { OnFormResize(s); };
  OnKeyUp = [this](TObject* s, WORD& key, TShiftState shift) { OnFormKeyUp(s, key, shift); };
  SetHelpContext(kHelpContext);
  ApplyHelpButtonRule(*btnShowDetails);
  SetActiveControl(btnClose);
}

TLVDImportResultDialog::TSection TLVDImportResultDialog::BuildSection(const char16_t* name, const char16_t* caption,
                                                                      int columns) {
  const std::u16string base(name);
  TSection section{};
  section.header = MakePanel(this, this, (u"pnl" + base).c_str(), 0, 0, kClientWidth, kHeaderHeight);
  section.plus = MakeControl<TImage>(this, section.header, (u"img" + base + u"Plus").c_str(), 8, 8, 11, 11);
  // Lies exactly over the plus picture, so one of the two has to be hidden at a time.
  section.minus = MakeControl<TImage>(this, section.header, (u"img" + base + u"Minus").c_str(), 8, 8, 11, 11);
  DrawToggleGlyph(*section.plus, EToggleGlyph::Expand);
  DrawToggleGlyph(*section.minus, EToggleGlyph::Collapse);
  section.minus->SetVisible(false);
  for (TImage* image : {section.plus, section.minus}) image->SetCursor(crHandPoint);
  section.label = MakeLabel(this, section.header, (u"lbl" + base).c_str(), caption, 26, 6);
  section.label->Font().SetStyle(fsBold);
  section.details = MakePanel(this, this, (u"pnl" + base + u"Details").c_str(), 0, 0, kClientWidth, kDetailsHeight);
  section.details->SetVisible(false);
  section.list = MakeControl<TListView>(this, section.details, (u"lv" + base).c_str(), kMargin, 0,
                                        kClientWidth - 2 * kMargin, kDetailsHeight - kMargin);
  section.list->SetAnchors(akLeft | akTop | akRight | akBottom);
  section.list->SetViewStyle(vsReport);
  section.list->SetReadOnly(true);
  section.list->SetShowColumnHeaders(false);
  section.list->AddColumn()->SetWidth(columns == 1 ? kSingleColumnWidth : kFailNameWidth);
  // Fill checks for this second column to decide whether to add the reason.
  if (columns == 2) section.list->AddColumn()->SetWidth(kFailReasonWidth);
  return section;
}

void TLVDImportResultDialog::BuildButtons() {
  pnlButtons = MakePanel(this, this, u"pnlButtons", 0, 0, kClientWidth, kButtonsHeight);
  pnlButtons->SetAlign(alBottom);
  btnShowDetails = MakeButton(this, pnlButtons, u"btnShowDetails", u"&Help", 8, 10, mrNone);
  // Starts hidden and disabled; the constructor later passes it to ApplyHelpButtonRule.
  btnShowDetails->SetVisible(false);
  btnShowDetails->SetEnabled(false);
  btnShowDetails->OnClick = [this](TObject* s) { OnHelpClick(s); };
  btnClose =
      MakeButton(this, pnlButtons, u"btnClose", u"Close", kClientWidth - 99, 10, mrOk, EButtonRole::DefaultAndCancel);
  btnClose->SetAnchors(akRight | akBottom);
  pbGripper = MakeControl<TPaintBox>(this, pnlButtons, u"pbGripper", kClientWidth - 16, kButtonsHeight - 16, 16, 16);
  pbGripper->SetAnchors(akRight | akBottom);
  pbGripper->OnPaint = [this](TObject*) { DrawSizeGrip(pbGripper->Canvas(), 0, 0, 16, 16); };
}

void TLVDImportResultDialog::Fill(TSection& section, const CImportLVDSummary& summary, EImportResult result) {
  std::vector<std::pair<std::u16string, std::u16string>> lines;
  summary.GetDetails(result, lines);
  for (const auto& [name, reason] : lines) {
    TListItem* item = section.list->Items().Add();
    item->SetCaption(name);
    if (section.list->ColumnCount() == 2) item->SubItems().Add(reason);
  }
}

// Stacks the visible panels from the top and fits the window to them. Three collapsed sections
// need a client height of 3 * 26 + 45 = 123 pixels; expanding one adds 170.
void TLVDImportResultDialog::Layout() {
  int top = 0;
  for (TSection* section : {&success, &fail, &alreadyIn}) {
    const bool shown = !section->label->Caption().empty();
    section->header->SetVisible(shown);
    section->details->SetVisible(shown && section->minus->Visible());
    for (TPanel* panel : {section->header, section->details}) {
      if (!panel->Visible()) continue;
      panel->SetBounds(0, top, ClientWidth(), panel->Height());
      top += panel->Height();
    }
  }
  const int height = top + kButtonsHeight + (Height() - ClientHeight());
  // The previous call pinned the height with equal limits, so these are lifted before the new
  // height is set and then pinned again. MinWidth is carried over.
  SetConstraints({Constraints().MinWidth, 0, 0, 0});
  SetHeight(height);
  SetConstraints({Constraints().MinWidth, height, 0, height});
}

// The headings' panels span the widened window, and a heading longer than that widens it
// further: the panel would cut it.
void TLVDImportResultDialog::FitHeadings() {
  int widest = 0;
  for (const TSection* section : {&success, &fail, &alreadyIn})
    widest = std::max(widest, section->label->Left() + section->label->Width() + kMargin);
  if (widest > ClientWidth()) Widen(widest - ClientWidth());
  // Needed even if no heading was too long, because the constructor may have widened the window
  // since its own Layout.
  Layout();
}

// Adjusts the columns itself because OnFormResize is not yet connected when the constructor widens
// the window.
void TLVDImportResultDialog::Widen(int pixels) {
  SetWidth(Width() + pixels);
  for (TListView* list : {success.list, alreadyIn.list}) list->Column(0)->SetWidth(list->Column(0)->Width() + pixels);
  fail.list->Column(1)->SetWidth(fail.list->Column(1)->Width() + pixels);
}

void TLVDImportResultDialog::Expand(TSection& section) {
  section.plus->SetVisible(false);
  section.minus->SetVisible(true);
  if (&section == &fail && Width() < kExpandedFailWidth) SetWidth(kExpandedFailWidth);
  Layout();
}

void TLVDImportResultDialog::Collapse(TSection& section) {
  section.minus->SetVisible(false);
  section.plus->SetVisible(true);
  Layout();
}

// Works from the recorded start widths and not from the last size, so rounding does not add up. A
// change of 101 gives both fail columns 50 and leaves one pixel over; going back to the initial
// width restores the start widths.
void TLVDImportResultDialog::OnFormResize(TObject*) {
  const int change = Width() - FInitialWidth;
  success.list->Column(0)->SetWidth(FSuccessWidth + change);
  alreadyIn.list->Column(0)->SetWidth(FAlreadyInWidth + change);
  fail.list->Column(0)->SetWidth(FFailNameWidth + change / 2);
  fail.list->Column(1)->SetWidth(FFailReasonWidth + change / 2);
}

void TLVDImportResultDialog::OnFormKeyUp(TObject*, WORD& Key, TShiftState) {
  if (Key == VK_ESCAPE) SetModalResult(mrCancel);
}

void TLVDImportResultDialog::OnHelpClick(TObject*) { Application->HelpContext(kHelpContext); }

bool TLVDImportResultDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  // One answer drives both results: a refused request sets CallHelp to false and returns true,
  // which tells the VCL that it has been dealt with.
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
