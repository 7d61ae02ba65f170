// The form view's commands: their registration with the command router and the handlers
// of the menus, toolbars and context menu. Every handler does nothing without a page.
#include <cassert>
#include <memory>
#include <optional>

#include "core/document/PropertyMap.h"
#include "core/document/Style.h"
#include "core/forms/FormDoc.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/PasteSpecialDialog.h"
#include "lv/dialogs/PluginViewer.h"
#include "lv/formview/FormView.h"
#include "lv/formview/PageCleanUp.h"
#include "lv/htmlview/MergedCells.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/FormatPainter.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/base/ComBSTR.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/webctl/CppWebBrowser.h"
#include "presenters/application/ApplicationViewModel.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/ToolViewModel.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlEditStatus.h"
#include "webtext/dom/HtmlFormat.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

using namespace vcl;
using platform::ComPtr;

namespace {

// A null sender or one that is no component gives 0. Handlers shared by several commands tell them
// apart by this value alone.
int TagOf(TObject* sender) {
  auto* component = dynamic_cast<TComponent*>(sender);
  return component ? static_cast<int>(component->Tag()) : 0;
}

}  // namespace

// ---- Registration ----------------------------------------------------------------------

// The router's sender carries no command id: a fixed command is handed the view's own
// sender tagged with it. Command 185 keeps its sender, whose Tag names what to insert.
vcl::TComponent* TFormView::CommandSender(int id) {
  // One sender object serves all fixed commands, so its Tag is valid only until the next command
  // is dispatched. A handler has to read the Tag while it runs and must not keep the pointer to
  // ask for it later.
  m_commandSender->SetTag(id);
  return m_commandSender;
}

// Binds command ids to member functions. Several ids share one handler, such as OnFormatEvent,
// which then works from the Tag set by CommandSender; adding an id to such a row is enough only if
// the handler knows that Tag. The registered lambdas hold a plain pointer to this view, so they
// may run only while the view exists.
void TFormView::RegisterCommands() {
  // clang-format off
  static constexpr TCommandRow<TFormView> kCommands[] = {
      {cmd::kSaveToolAs, &TFormView::OnFileExport}, {cmd::kSaveAsTemplate, &TFormView::OnFileSaveToolAsTemplate},
      {cmd::kUndo, &TFormView::OnUndoOrRedo}, {cmd::kRedo, &TFormView::OnUndoOrRedo},
      {cmd::kCut, &TFormView::OnEditEvent}, {cmd::kCopy, &TFormView::OnEditEvent}, {cmd::kPaste, &TFormView::OnEditEvent},
      {cmd::kPasteSpecial, &TFormView::OnPasteSpecial},
      {cmd::kDelete, &TFormView::OnEditEvent}, {cmd::kSelectAll, &TFormView::OnEditEvent},
      {cmd::kProperties, &TFormView::OnPropertiesClick}, {cmd::kFormatPainter, &TFormView::OnFormatPainterEvent},
      {cmd::kFontName, &TFormView::OnFormatEvent}, {cmd::kFontSize, &TFormView::OnFormatEvent},
      {cmd::kFontColor, &TFormView::OnFormatEvent}, {cmd::kLineColor, &TFormView::OnFormatEvent},
      {cmd::kFillColor, &TFormView::OnFormatEvent}, {cmd::kBold, &TFormView::OnFormatEvent},
      {cmd::kItalic, &TFormView::OnFormatEvent}, {cmd::kUnderline, &TFormView::OnFormatEvent},
      {cmd::kAlignLeft, &TFormView::OnFormatEvent}, {cmd::kAlignRight, &TFormView::OnFormatEvent},
      {cmd::kAlignCenter, &TFormView::OnFormatEvent}, {cmd::kIndentIncrease, &TFormView::OnFormatEvent},
      {cmd::kIndentDecrease, &TFormView::OnFormatEvent}, {cmd::kQuickFormat, &TFormView::OnFormatEvent},
      {cmd::kSetBorder, &TFormView::OnFormatEvent},
      {cmd::kProtect, &TFormView::OnProtectClick},
      {cmd::kFormDesign, &TFormView::OnDesignClick}, {cmd::kFormFillOut, &TFormView::OnFillOutClick},
      {cmd::kFormToggleMode, &TFormView::OnToggleDesignFillout},
      {cmd::kNumberedList, &TFormView::OnFormatEvent}, {cmd::kBulletedList, &TFormView::OnFormatEvent},
      {cmd::kInsertLayoutTable, &TFormView::OnInsertTableClick}, {cmd::kInsertDataTable, &TFormView::OnInsertTableClick},
      {cmd::kFormInsertHyperlink, &TFormView::OnInsertHyperlinkClick},
  };
  // clang-format on
  CEventHandler& router = CEventHandler::Instance();
  // Each handler is given the view's sender tagged with its id (CommandSender).
  for (const TCommandRow<TFormView>& row : kCommands)
    router.RegisterHandler(
        this, row.id, [this, run = row.execute.sender, id = row.id](TObject*) { (this->*run)(CommandSender(id)); });
  // Registered apart from the table because the original sender has to reach
  // OnInsertItemOrHtmlClick: CommandSender would replace its Tag with the command id and the
  // choice of item would be lost.
  router.RegisterHandler(this, cmd::kFormInsertControl, [this](TObject* sender) { OnInsertItemOrHtmlClick(sender); });
}

// ---- Files and modes -------------------------------------------------------------------

void TFormView::OnFileExport(TObject*) {
  // Asked before anything is committed, so a refusal leaves the pending edits as they are and
  // nothing is exported.
  if (!OnCanLeave()) return;
  // Editing ends before the command executes, so that a value still being typed is not left behind
  // in the control.
  OnCommitEdits(ECommitEdits::kEndEditing);
  if (presenters::ICommand* command = m_viewModel ? m_viewModel->GetSaveAsCommand() : nullptr)
    command->Execute(nullptr);
  // The focus goes back to the page even when there was no view model or no command to execute.
  if (auto document = Document()) HtmlSetFocus(document.get());
}

void TFormView::OnFileSaveToolAsTemplate(TObject*) {
  // The same commit as in OnFileExport, but without asking OnCanLeave first and without setting
  // the focus afterwards.
  OnCommitEdits(ECommitEdits::kEndEditing);
  if (presenters::ICommand* command = m_viewModel ? m_viewModel->GetSaveAsTemplateCommand() : nullptr)
    command->Execute(nullptr);
}

void TFormView::OnUndoOrRedo(TObject* sender) {
  // Only the redo tag selects redo; a sender with another tag, or with none, undoes.
  UndoOrRedo(TagOf(sender) == cmd::kRedo ? EUndoStep::kRedo : EUndoStep::kUndo);
}

// A protected form stays in fill-out mode and shows its Protect Document pane.
void TFormView::OnDesignClick(TObject*) {
  if (IsDesignMode()) return;
  // Checked before the switch, so the page mode and its panes are still untouched when the message
  // appears. OnProtectClick is called directly, without a sender, to bring up the pane.
  if (IsProtected()) {
    ShowMessageBox(LoadLvString(IDS_FORM_PROTECTED_NO_DESIGN), vcl::mtError, vcl::MsgDlgSet({vcl::mbOK}));
    OnProtectClick(nullptr);
    return;
  }
  // The panes follow only a switch that reports success; otherwise they stay with the mode the
  // page is still in.
  if (SwitchDesignFillout(EHtmlPageMode::kDesign, ESwitch::kIfChanged)) EnterModePanes(EHtmlPageMode::kDesign);
}

void TFormView::OnFillOutClick(TObject*) {
  // Needs no protection check, because a protected form may be filled out. As in OnDesignClick,
  // the panes change only after a successful switch.
  if (SwitchDesignFillout(EHtmlPageMode::kFillOut, ESwitch::kIfChanged)) EnterModePanes(EHtmlPageMode::kFillOut);
}

void TFormView::OnToggleDesignFillout(TObject* sender) {
  // Goes through the two click handlers instead of switching directly, so that the toggle meets
  // the same protection check as the design command.
  if (IsDesignMode())
    OnFillOutClick(sender);
  else
    OnDesignClick(sender);
}

// ---- Editing ---------------------------------------------------------------------------

// A paste goes through Paste, which fills a fill-out data table from clipboard cells.
void TFormView::OnEditEvent(TObject* sender) { ExecuteEditCommand(sender); }

void TFormView::OnPropertiesClick(TObject*) {
  auto document = Document();
  if (!document) return;
  // QuerySelection hands back raw pointers, either of which may stay null. Adopting them below
  // passes their references to the smart pointers, which release them on every way out.
  IHTMLElement* selected = nullptr;
  IHTMLTxtRange* selectedRange = nullptr;
  QuerySelection(&selected, &selectedRange);
  ComPtr<IHTMLElement> element = ComPtr<IHTMLElement>::Adopt(selected);
  const ComPtr<IHTMLTxtRange> range = ComPtr<IHTMLTxtRange>::Adopt(selectedRange);
  // With a text selection there is no selected element, so the search starts at the element around
  // the range and climbs to the first control found. If there is none, element stays empty and no
  // properties dialog opens.
  if (!element && range) {
    IHTMLElement* parent = nullptr;
    range->parentElement(&parent);
    const ComPtr<IHTMLElement> start = ComPtr<IHTMLElement>::Adopt(parent);
    CHtmlElemFindCLVControls find;
    if (start) IterateHtmlDocUp(start.get(), &find);
    IHTMLElement* control = nullptr;
    find.GetElement(&control, 0);
    element = ComPtr<IHTMLElement>::Adopt(control);
  }
  if (element) EditControlProperties(element.get());
}

void TFormView::OnPasteSpecial(TObject*) {
  auto document = Document();
  if (!document) return;
  // True when filling out a form with the selection outside a rich edit. Only the two text formats
  // are offered then, since HTML, bitmaps and metafiles are held back below.
  const bool plainOnly = !IsDesignMode() && !IsInsideRichEdit(document.get());
  auto dialog = std::unique_ptr<TPasteSpecialDialog>(New<TPasteSpecialDialog>(this));
  bool added = false;
  // Lists a format and notes that the list is no longer empty. Later calls pass !added as select,
  // so the first format listed becomes the preselected one.
  auto add = [&](int choice, unsigned text, bool select) {
    dialog->AddFormat(choice, LoadLvString(text), select ? EFormatSelection::Select : EFormatSelection::Keep);
    added = true;
  };
  TClipboard& clipboard = Clipboard();
  // Either of the two registered formats is enough to offer the HTML paste.
  const bool html = clipboard.HasFormat(RegisterClipboardFormat(u"LV HTML Format")) ||
                    clipboard.HasFormat(RegisterClipboardFormat(u"HTML Format"));
  if (!plainOnly && html) add(kPasteHtml, IDS_FORM_PASTE_HTML, true);
  if (clipboard.HasFormat(CF_UNICODETEXT)) {
    // Preselected only if HTML was not listed. With text and a bitmap on the clipboard in design
    // mode, text is added first and selected; the bitmap then finds added true and is listed
    // without changing the selection.
    add(kPasteText, IDS_PASTE_TEXT, !added);
    add(kPasteTextNoWrap, IDS_FORM_PASTE_TEXT_NO_WRAP, false);
  }
  if (!plainOnly) {
    // The bitmap is fetched and measured before it is offered, so one that can't be read or has no
    // area is left out. The metafile formats are offered on their presence alone.
    const std::optional<gfx::Bitmap> bitmap = clipboard.HasFormat(CF_BITMAP) ? clipboard.GetBitmap() : std::nullopt;
    if (bitmap && bitmap->Width() > 0 && bitmap->Height() > 0) add(kPasteBitmap, IDS_PASTE_BITMAP, !added);
    if (clipboard.HasFormat(CF_ENHMETAFILE)) add(kPasteEmf, IDS_PASTE_ENHANCED_METAFILE, !added);
    if (clipboard.HasFormat(CF_METAFILEPICT)) add(kPasteWmf, IDS_PASTE_METAFILE, !added);
  }
  if (dialog->ShowModal() != mrOk) return;
  // A plain-only target keeps dashes as they are; elsewhere PasteText is told to escape them. Both
  // text choices share this setting and differ only in how they treat blanks.
  const EDashes dashes = plainOnly ? EDashes::kKeep : EDashes::kEscape;
  switch (dialog->GetSelectedFormat()) {
    case kPasteHtml: PasteHtml(); break;
    case kPasteText: PasteText(EBlanks::kCollapse, ELineBreaks::kBlank, dashes); break;
    case kPasteTextNoWrap: PasteText(EBlanks::kKeep, ELineBreaks::kBlank, dashes); break;
    case kPasteBitmap: PasteBitmap(); break;
    // Both metafile choices lead to the same call, which is not told which of them was picked.
    case kPasteEmf:
    case kPasteWmf: PasteMetafile(); break;
    // An unknown choice leaves here, so the commit below runs only after one of the paste calls.
    default: return;
  }
  // In fill-out mode a paste into an editable element changes the page but not yet the stored
  // value, so the value is committed here, with reformatting. In design mode there is no such
  // commit.
  ComPtr<IHTMLElement> active = ActiveElement();
  if (!IsDesignMode() && active && GetHTMLNodeAttributeText(active.get(), u"contenteditable") == u"true")
    CommitElementValue(active.get(), EReformat::kYes);
}

// ---- Format ----------------------------------------------------------------------------

void TFormView::OnFormatEvent(TObject* sender) {
  auto document = Document();
  if (!document) return;
  const int tag = TagOf(sender);
  const bool align = tag == cmd::kAlignLeft || tag == cmd::kAlignRight || tag == cmd::kAlignCenter;
  // Alignment inside a rich edit during fill-out first sends the paragraph walker up from the
  // selection. It has to run before FormatSelection, which then works on the page as the walker
  // left it. Other format commands, and design mode, skip this step.
  if (align && !IsDesignMode() && IsInsideRichEdit(document.get())) {
    ComPtr<IHTMLElement> start = GetSelectedElementOrParent(document.get());
    CHtmlElemAddParagraphToRichEdit paragraph;
    if (start) IterateHtmlDocUp(start.get(), &paragraph);
  }
  FormatSelection(sender);
}

void TFormView::OnFormatPainterEvent(TObject*) {
  auto document = Document();
  if (!document) return;
  // The command is a toggle: a second click puts the painter away without picking up a new style.
  if (m_formatPainter->IsActive()) {
    m_formatPainter->SetActive(false);
    return;
  }
  m_formatPainter->SetActive(true);
  // A reference to the painter's own style, so the steps below change what the painter will apply.
  // The style is reset to defaults and both masks are cleared before GetStyle reads the selection;
  // without that, attributes from an earlier pick could remain.
  CStyle& style = m_formatPainter->Style();
  CScratchStyle defaults;
  style.CopyStyleAttrs(&defaults, CStyle::cpyAll);
  style.ClearMask();
  style.ClearOverlayMask();
  CFormatHtml(document.get()).GetStyle(&style, nullptr, /*forceMask=*/false);
}

void TFormView::OnFormatTextClick(TObject* sender) { ShowFormatDialog(sender); }
void TFormView::OnFormatBordersClick(TObject* sender) { ShowFormatDialog(sender); }
void TFormView::OnFormatShadingClick(TObject* sender) { ShowFormatDialog(sender); }
void TFormView::OnFormatStyleClick(TObject* sender) { ApplyStyle(sender, EStyleRequest::kManage); }
void TFormView::OnShowPageBreaksClick(TObject*) { ToggleShowPageBreaks(); }
void TFormView::OnShowHTMLClick(TObject*) { ShowHtmlSource(); }

void TFormView::OnFormatResetPageWidthClick(TObject*) {
  if (!Document()) return;
  // The browser control takes the width of the page's content, and the scroll bars are then
  // recalculated by force to match it.
  wbBrowser->SetWidth(PageContentSize().first);
  UpdateScrollBars(/*force=*/true);
}

void TFormView::OnApplyColumnGrouping(TObject*) {
  auto document = Document();
  if (!document) return;
  // Flipped first, because both the walker's mode and the stored value are derived from the new
  // state. From false, the flag becomes true, the walker gets kApply and the map gets "On"; the
  // next click gives kRemove and "Off". The context menu's check mark and the row delete read the
  // same flag.
  m_columnGrouping = !m_columnGrouping;
  CHtmlApplyColGrouping grouping(
      m_formDoc ? m_formDoc->GetDataXmlDoc() : nullptr,
      m_columnGrouping ? CHtmlApplyColGrouping::EGrouping::kApply : CHtmlApplyColGrouping::EGrouping::kRemove);
  IterateHtmlDoc(document.get(), &grouping);
  if (CPropertyMap* map = GetDocument() ? GetDocument()->GetPropertyMap() : nullptr)
    map->SetValue(kFormGroupingKey, m_columnGrouping ? u"On" : u"Off");
}

// ---- Insertion -------------------------------------------------------------------------

void TFormView::OnInsertControlClick(TObject* sender) {
  // InsertControl takes no argument: the kind travels as the router's value for this command and
  // must be set before the call. A sender that is no component leaves the earlier value in force,
  // so the last kind is inserted again.
  if (auto* component = dynamic_cast<TComponent*>(sender))
    CEventHandler::Instance().SetValue(cmd::kFormInsertControl, static_cast<int>(component->Tag()));
  InsertControl();
}

void TFormView::OnInsertHyperlinkClick(TObject*) {
  // The kind is fixed here, whatever the sender's Tag says, and becomes the router's current value
  // for later inserts too.
  CEventHandler::Instance().SetValue(cmd::kFormInsertControl, kHyperlinkKind);
  InsertControl();
  // Runs after the insertion so that the active rich text is stored with the new hyperlink in it.
  StoreActiveRichText();
}

void TFormView::OnInsertHtmlClick(TObject* sender) { InsertHtml(sender); }

void TFormView::OnInsertItemOrHtmlClick(TObject* sender) {
  auto* component = dynamic_cast<TComponent*>(sender);
  // Without a component the kind last stored in the router is used, which repeats the previous
  // choice.
  const int tag =
      component ? static_cast<int>(component->Tag()) : CEventHandler::Instance().GetValue(cmd::kFormInsertControl);
  // One Tag carries two ranges: from kHtmlPieceTagBase upwards it names an HTML piece, below that
  // a control kind. A Tag of kHtmlPieceTagBase + 3 reaches InsertHtml as 3.
  if (component && tag >= kHtmlPieceTagBase) {
    // The piece's Tag is lowered for the call and restored after it.
    component->SetTag(tag - kHtmlPieceTagBase);
    InsertHtml(component);
    // The menu or toolbar item keeps its Tag between clicks. If it stayed lowered, the next click
    // on that same piece would arrive as 3 and insert a control of kind 3 instead.
    component->SetTag(tag);
    return;
  }
  CEventHandler::Instance().SetValue(cmd::kFormInsertControl, tag);
  InsertControl();
}

void TFormView::OnInsertTableClick(TObject* sender) {
  // Read once and compared with both ids; any other tag inserts nothing.
  const int tag = TagOf(sender);
  if (tag == cmd::kInsertLayoutTable) InsertLayoutTable();
  if (tag == cmd::kInsertDataTable) InsertDataTable();
}

// Returns an empty string when the dialog is cancelled, which the caller takes as nothing to
// insert.
std::u16string TFormView::AskPictureFile() {
  auto dialog = std::unique_ptr<TOpenDialog>(New<TOpenDialog>(this));
  InitFileDialog(*dialog, nullptr);
  dialog->Filter = LoadLvString(IDS_FORM_PICTURE_FILTER);
  dialog->OnShow = [this](TObject* shown) { OnShowInsertPicture(shown); };
  std::u16string path;
  // The folder is remembered only for an accepted dialog, so cancelling does not change where the
  // next one starts.
  if (dialog->Execute()) {
    StoreFileDialogFolder(*dialog);
    path = dialog->FileName;
  }
  // Done on both ways out, while the dialog still exists; the unique_ptr destroys it at the end of
  // the function.
  FreeFileDialogEvents(*dialog);
  return path;
}

void TFormView::OnInsertPictureClick(TObject*) {
  auto document = Document();
  if (!document) return;
  const std::u16string path = AskPictureFile();
  if (!path.empty()) {
    InsertPictureFile(path);
    // In fill-out mode the picture becomes part of the active element's value, which has to be
    // saved after the insertion. Design mode has no value to save here.
    if (!IsDesignMode()) SaveActiveElementValue();
  }
  // Also reached after a cancelled dialog, so the page gets the focus back either way.
  HtmlSetFocus(document.get());
}

void TFormView::OnShowInsertPicture(TObject* sender) {
  // Called through the OnShow hook set in AskPictureFile, so the button is relabelled when the
  // dialog shows, not when it is created.
  if (auto* dialog = dynamic_cast<TOpenDialog*>(sender))
    dialog->SetButtonText(1, LoadLvString(IDS_FORM_PICTURE_INSERT));
}

// ---- Wizards ---------------------------------------------------------------------------

void TFormView::OnInsertWizardClick(TObject* sender) {
  auto* item = dynamic_cast<TMenuItem*>(sender);
  // A sender of another type stops a debug build; with assertions disabled the click is ignored by
  // the test below.
  assert(item && "pMenuItem");
  if (item) RunFormWizard(static_cast<int>(item->Tag()));
}

bool TFormView::RunFormWizard(int index) {
  // The menu counts wizards from 0 and the viewer is given a number one higher, so index 0 runs as
  // 1. A negative index is refused before the viewer is called.
  if (index < 0) return false;
  return RunPluginViewer(this, this, index + 1);
}
