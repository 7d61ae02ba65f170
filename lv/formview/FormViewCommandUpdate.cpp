// The form view's command update, run at every idle refresh of the active view: the menu
// items and the router's commands follow the mode and the selection, the page's idle
// repairs run, and the work that waited for an idle moment is done.
#include "core/model/RuntimeManager.h"
#include "lv/LvStrings.h"
#include "lv/formview/FormView.h"
#include "lv/formview/PageCleanUp.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FormatPainter.h"
#include "platform/vcl/Menus.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlEditStatus.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/tables/HtmlTable.h"

using namespace vcl;

namespace {

// Shorthands for the router, which knows commands by id. Menu items are reached by name instead,
// through MenuItem and EnableItem, so an action offered in both places, such as inserting a
// hyperlink, has to be set twice from the same flag.
void Enable(int id, bool enabled) { CEventHandler::Instance().EnableCommand(id, enabled); }
void Check(int id, bool checked) { CEventHandler::Instance().CheckCommand(id, checked); }

}  // namespace

// Reads the edit status once and hands that one snapshot to the update steps, so menu items and
// router commands agree within a refresh. The first half only sets states and also runs without a
// page; the second half works on the page itself and needs a document.
void TFormView::OnUpdateCommands() {
  THtmlView::OnUpdateCommands();
  auto document = Document();
  CHtmlEditStatus status;
  GetHtmlEditStatus(document.get(), &status, IsDesignMode() ? TEditMode::kDesign : TEditMode::kFillOut,
                    kStatusFormat | kStatusClipboard | kStatusUndo | kStatusTable);
  UpdateViewAndActionItems();
  UpdateInsertItems(status);
  UpdateEditCommands(status);
  UpdateFormatItems(status);
  UpdateTextCommands(status);
  UpdateTableItems(status);
  Enable(cmd::kInsertLayoutTable, status.canInsertLayoutTable);
  Enable(cmd::kInsertDataTable, status.canInsertDataTable);
  CRuntimeManager& runtime = CRuntimeManager::Instance();
  // In design mode, something to undo is taken as the sign that the page was changed. The IsDirty
  // test keeps SetDirty from being called again at each idle refresh while the undo history lasts.
  if (IsDesignMode() && status.canUndo && !runtime.IsDirty()) runtime.SetDirty(true);
  // This test comes only here so that the items and commands above are still brought up to date
  // when no page is there.
  if (!document) return;
  RunPageFixUps(document.get());
  // The status was read before the repairs ran, so the panes show the selection as it was at the
  // start of this refresh.
  UpdatePaneStates(status);
  RunPendingWork(document.get());
}

// The Table menu: its commands by their own flags of the edit status, the size items
// shown or hidden rather than enabled.
void TFormView::UpdateTableItems(const CHtmlEditStatus& status) {
  const bool design = IsDesignMode();
  if (TMenuItem* table = MenuItem(u"miTable")) table->SetVisible(design);
  // The flags come straight from the status except in the last row: being inside a data table says
  // nothing about the mode, so that row tests for design mode as well.
  const std::pair<const char16_t*, bool> enabled[] = {
      {u"miTableInsertRow", status.canInsertRow},
      {u"miTableInsertColumn", status.canInsertColumn},
      {u"miTableDeleteTable", status.canDeleteTable},
      {u"miTableDeleteRow", status.canDeleteRow},
      {u"miTableDeleteColumn", status.canDeleteColumn},
      {u"miTableSelectTable", status.canSelectTable},
      {u"miTableSelectRow", status.canSelectRow},
      {u"miTableSelectColumn", status.canSelectColumn},
      {u"miTableSelectCell", status.canSelectCell},
      {u"miTableMergeCells", status.canMergeCells},
      {u"miTableSplitCell", status.canSplitCell},
      {u"miTableSetAsRepeatCol", status.canSetRepeatingColumn},
      {u"miTableRemoveRepeatCol", status.canRemoveRepeatingColumn},
      {u"miTableInsertDataTable", status.canInsertDataTable},
      {u"miTableInsertTable", status.canInsertLayoutTable},
      {u"miTableDataTableProperties", design && status.isInDataTable},
  };
  for (const auto& [name, on] : enabled) EnableItem(name, on);
  const std::pair<const char16_t*, bool> shown[] = {
      {u"miTableSetColumnWidth", status.canSetColumnWidth},
      {u"miTableDistributeCols", status.canDistributeColumns},
      {u"miTableSetRowHeight", status.canSetRowHeight},
      {u"miTableDistributeRows", status.canDistributeRows},
  };
  for (const auto& [name, on] : shown)
    if (TMenuItem* item = MenuItem(name)) item->SetVisible(on);
}

// Takes no edit status: these items depend on the mode, the page break and column grouping
// settings, and whether a data table is active.
void TFormView::UpdateViewAndActionItems() {
  const bool design = IsDesignMode();
  // Writes both states each time, so an item without a check mark passes false. A name that the
  // menu does not have is skipped.
  auto set = [this](const char16_t* name, bool enabled, bool checked) {
    if (TMenuItem* item = MenuItem(name)) {
      item->SetEnabled(enabled);
      item->SetChecked(checked);
    }
  };
  // Both modes stay offered, as their commands are: the item of the other mode is how a
  // user switches from the View menu.
  set(u"miViewDesignMode", true, design);
  set(u"miViewFillOutMode", true, !design);
  set(u"miViewShowHTML", true, false);
  set(u"miViewPageBreaks", true, ShowPageBreaks());
  if (TMenuItem* actions = MenuItem(u"miActions")) actions->SetVisible(!design);
  set(u"miActionsClearForm", !design, false);
  set(u"miActionsApplyColGrouping", !design, !design && m_columnGrouping);
  auto document = Document();
  // The document test must come first, since IsDataTableActive is given the pointer; without a
  // page the item is off.
  EnableItem(u"miActionsConvertToBallot", document && IsDataTableActive(document.get()));
  Enable(cmd::kFormDesign, true);
  Check(cmd::kFormDesign, design);
  Enable(cmd::kFormFillOut, true);
  Check(cmd::kFormFillOut, !design);
  Enable(cmd::kFormToggleMode, true);
}

void TFormView::UpdateInsertItems(const CHtmlEditStatus& status) {
  EnableItem(u"miInsertLineBreak", status.canInsertBreak);
  EnableItem(u"miInsertLine", status.canInsertBreak);
  // The entries of the submenu are set by index, not by name, so a control kind added to the menu
  // follows the flag without a change here.
  if (TMenuItem* controls = MenuItem(u"miInsertControl"))
    for (int i = 0; i < controls->Count(); ++i) controls->Items(i)->SetEnabled(status.canInsertControl);
  EnableItem(u"miInsertOptionalSection", status.canInsertOptionalSection);
  EnableItem(u"miInsertSymbol", status.canInsertSymbol);
  EnableItem(u"miInsertPicture", status.canInsertPicture);
  EnableItem(u"miInsertHyperlink", status.canInsertHyperlink);
  EnableItem(u"miInsertPageBreak", status.canInsertPageBreak);
  Enable(cmd::kFormInsertControl, status.canInsertControl);
  Enable(cmd::kFormInsertHyperlink, status.canInsertHyperlink);
}

// Paste Cells: a fill-out selection that takes a table from the clipboard of more than one
// cell.
bool TFormView::CanPasteCells(const CHtmlEditStatus& status) {
  // ClipboardHoldsTable stands last so that the clipboard is looked at only when mode and
  // selection already allow the paste; this runs at each idle refresh.
  return !IsDesignMode() && status.canPopulateFromClipboard && ClipboardHoldsTable();
}

void TFormView::UpdateEditCommands(const CHtmlEditStatus& status) {
  CEventHandler& router = CEventHandler::Instance();
  // Design mode undoes in the designer's own history, fill-out mode in the view's. Typing
  // in a field is recorded only when the field's value is stored, which the undo does
  // first: while the field has typing to take back, Undo is on with an empty history.
  TUndoStates undo{status.canUndo, status.canRedo};
  if (!IsDesignMode()) {
    const platform::ComPtr<IHTMLElement> active = ActiveElement();
    // For example, text typed into a field while the view's history is still empty gives canUndo
    // true in the status and false in the history; typing then turns Undo on. Redo gets no such
    // addition and follows the history alone.
    const bool typing = status.canUndo && active && IsElementContentEditable(active.get());
    undo = UndoStatesOf(*m_undo);
    undo.canUndo = undo.canUndo || typing;
  }
  FollowUndoStates(undo);
  // The form caption appears only when the selection cannot be copied but the form can. With
  // neither possible, the command is disabled under its plain caption.
  const unsigned copy = status.canCopy || !status.canCopyForm ? IDS_FORM_COPY : IDS_FORM_COPY_FORM;
  Enable(cmd::kCopy, status.canCopy || status.canCopyForm);
  router.SetCaption(cmd::kCopy, LoadLvString(copy));
  // Kept in one variable so that the enabled state and the caption cannot disagree. Pasting cells
  // wins the caption even where an ordinary paste is possible too.
  const bool cells = CanPasteCells(status);
  Enable(cmd::kPaste, cells || status.canPaste);
  Enable(cmd::kPasteSpecial, cells || status.canPaste);
  router.SetCaption(cmd::kPaste, LoadLvString(cells ? IDS_FORM_PASTE_CELLS : IDS_FORM_PASTE));
  Enable(cmd::kCut, status.canCut);
  Enable(cmd::kDelete, status.canDelete);
  Enable(cmd::kSelectAll, status.canSelectAll);
  Enable(cmd::kProperties, status.canShowProperties);
  Enable(cmd::kSaveToolAs, true);
}

void TFormView::UpdateFormatItems(const CHtmlEditStatus& status) {
  EnableItem(u"miFormatText", status.canFormatText);
  EnableItem(u"miFormatBorders", status.canSetBorders);
  EnableItem(u"miFormatShading", status.canSetShading);
  EnableItem(u"miFormatStyle", status.canQuickFormat);
  EnableItem(u"miFormatCondFormat", status.canConditionalFormat);
  // On only while the content is narrower than the browser control: content 800 wide in a control
  // of 1000 enables it, content of 1000 does not. Outside design mode the page is not measured at
  // all.
  EnableItem(u"miFormatResetPageWidth", IsDesignMode() && PageContentSize().first < wbBrowser->Width());
  const bool design = IsDesignMode();
  // A held style with a non-zero mask, or an active painter, keeps the command on even where the
  // selection has no text to format. Otherwise moving the selection there would disable the
  // painter in the middle of its use.
  Enable(cmd::kFormatPainter,
         design && (m_formatPainter->Style().GetMask() != 0 || m_formatPainter->IsActive() || status.canFormatText));
  Check(cmd::kFormatPainter, design && m_formatPainter->IsActive());
  Enable(cmd::kSetBorder, status.canSetBorders);
}

void TFormView::UpdateTextCommands(const CHtmlEditStatus& status) {
  CEventHandler& router = CEventHandler::Instance();
  for (int id : {cmd::kFontName, cmd::kFontSize, cmd::kFontColor, cmd::kBold, cmd::kItalic, cmd::kUnderline})
    Enable(id, status.canFormatText);
  // Without formattable text the values and checks are left alone, so the disabled controls go on
  // showing the last ones set.
  if (status.canFormatText) {
    router.SetText(cmd::kFontName, status.fontName);
    router.SetValue(cmd::kFontSize, status.fontSize);
    router.SetValue(cmd::kFontColor, static_cast<int>(status.textColor));
    Check(cmd::kBold, status.isBold);
    Check(cmd::kItalic, status.isItalic);
    Check(cmd::kUnderline, status.isUnderline);
  }
  for (int id : {cmd::kAlignLeft, cmd::kAlignRight, cmd::kAlignCenter}) Enable(id, status.canAlign);
  // Alignment is coded 0 left, 1 right, 2 centre; another value clears all three checks.
  if (status.canAlign) {
    Check(cmd::kAlignLeft, status.textAlign == 0);
    Check(cmd::kAlignRight, status.textAlign == 1);
    Check(cmd::kAlignCenter, status.textAlign == 2);
  }
  Enable(cmd::kNumberedList, status.canNumber);
  Enable(cmd::kBulletedList, status.canNumber);
  if (status.canNumber) {
    Check(cmd::kNumberedList, status.isNumbered);
    Check(cmd::kBulletedList, status.isBulleted);
  }
  Enable(cmd::kIndentIncrease, status.canIndent);
  Enable(cmd::kIndentDecrease, status.canOutdent);
  Enable(cmd::kQuickFormat, status.canQuickFormat);
  Enable(cmd::kLineColor, status.canSetBorders);
  // Unlike the font values, the line and fill colours are passed on even when their commands are
  // disabled.
  router.SetValue(cmd::kLineColor, static_cast<int>(status.borderColor));
  Enable(cmd::kFillColor, status.canSetShading);
  router.SetValue(cmd::kFillColor, static_cast<int>(status.backgroundColor));
}

// The idle repairs of what the browser's editor leaves in the page.
void TFormView::RunPageFixUps(IHTMLDocument2* document) {
  CHtmlElemRemoveFontBgColor fonts;
  IterateHtmlDoc(document, &fonts);
  if (IsDesignMode()) {
    CHtmlElemFixCollapsedCtrl controls;
    IterateHtmlDoc(document, &controls);
    // The walk only gathers the controls concerned; this call makes the change, so it has to
    // follow the walk. The table repair below works in the same two steps, with RebuildColGroups
    // as the second.
    controls.RemoveCollectedFormatting();
    CHtmlElemFixCollapsedTable tables(BehaviorFactory());
    IterateHtmlDoc(document, &tables);
    tables.RebuildColGroups();
  }
  CHtmlElemRemoveAutoHyperlink links;
  IterateHtmlDoc(document, &links);
}

// Carries out work that was left in members for an idle moment. A job's flag or pointer has to be
// cleared, or the next refresh would do the job again.
void TFormView::RunPendingWork(IHTMLDocument2* document) {
  MoveToAdjacentCell();
  if (m_resizedControl) {
    FixControlPercentWidth(m_resizedControl.get());
    m_resizedControl.Reset();
  }
  if (m_updatePending) {
    // Cleared before the call, so that a request raised while it runs is kept for the next refresh
    // instead of being wiped out.
    m_updatePending = false;
    ScheduleFillOutUpdate(ERebuildPaths::kYes, nullptr, ERun::kLater);
  }
  // The flag is not cleared here, unlike the others; as long as it stays set, the call is repeated
  // at the next refresh.
  if (m_sharedDataPending) ApplyPendingSharedData();
  // In design mode the flag stays set, so the focus request waits until the form is in fill-out
  // mode.
  if (m_focusFirstControl && !IsDesignMode()) {
    CHtmlElemFocusOnFirstCtrl focus;
    IterateHtmlDoc(document, &focus);
    // The control's focus event, when it came at once, has taken the flag already.
    m_focusFirstControl = false;
  }
}
