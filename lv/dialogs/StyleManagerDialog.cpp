#include "lv/dialogs/StyleManagerDialog.h"

#include <algorithm>
#include <string>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/document/Document.h"
#include "core/document/Style.h"
#include "core/forms/FormDoc.h"
#include "core/processmap/FlowActivity.h"
#include "core/slides/SlideDocument.h"
#include "core/vsm/VsmDocument.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/dialogs/StylePreview.h"
#include "lv/dialogs/StylePropertyDialog.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"

using namespace vcl;

namespace {

constexpr int kClientWidth = 452, kClientHeight = 336;
constexpr int kMaxPreviewPoints = 16, kPreviewTextPoints = 6;
// The built-in styles of a value stream map that keep their look.
constexpr const char16_t* kFixedVsmStyles[] = {u"Finished Goods", u"Push Arrow", u"Kanban Path", u"Connector"};

// How the format dialog is configured for each kind of document.
struct TEditOptions {
  int mode, pages, active, hidden;
};
TEditOptions EditOptionsFor(CDocument* document) {
  if (dynamic_cast<CBrainstormDocument*>(document)) return {sdmLines, spAll, spFont, 0x103};
  if (dynamic_cast<CFlowDocument*>(document) || dynamic_cast<CSlideDocument*>(document) ||
      dynamic_cast<CVsmDocument*>(document))
    return {sdmLines, spAll, spFont, 0x101};
  if (dynamic_cast<CFormDocument*>(document)) return {sdmBorders, spAll, spFont, 0x00E};
  return {sdmBorders, spAll, spFont, 0};
}

bool IsFixedVsmStyle(const std::u16string& name) {
  const std::u16string lower = groundwork::ToLower(name.c_str());
  return std::any_of(std::begin(kFixedVsmStyles), std::end(kFixedVsmStyles),
                     [&lower](const char16_t* fixed) { return groundwork::ToLower(fixed) == lower; });
}

CStyleCache::Item* ItemOf(const TListItem* item) {
  return item ? static_cast<CStyleCache::Item*>(item->Data()) : nullptr;
}

}  // namespace

TStyleManagerDialog::TStyleManagerDialog(TComponent* owner)
    : TForm(owner), m_cache(std::make_unique<CStyleCache>(nullptr)) {
  SetName(u"StyleManagerDialog");
  SetCaption(u"Quick Formats");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  SetKeyPreview(true);
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    // Escape in the caption's editor only ends the edit.
    if (key == VK_ESCAPE && !lvStyles->IsEditing()) SetModalResult(mrCancel);
  };
  BuildList();
  BuildButtons();
  BuildPreviews();
  SetHelpContext(kHelpContext);
}

TStyleManagerDialog::~TStyleManagerDialog() = default;

void TStyleManagerDialog::BuildList() {
  lvStyles = MakeControl<TListView>(this, this, u"lvStyles", 8, 24, 180, 200);
  lblFormats = MakeLabel(this, this, u"lblFormats", u"&Formats:", 8, 6);
  lblFormats->SetFocusControl(lvStyles);
  lvStyles->SetViewStyle(vsReport);
  lvStyles->AddColumn()->SetAutoSize(true);
  lvStyles->SetShowColumnHeaders(false);
  lvStyles->SetRowSelect(true);
  lvStyles->SetHideSelection(false);
  lvStyles->SetSortType(stText);
  lvStyles->OnSelectItem = [this](TObject*, TListItem*, bool) { SelectionChanged(); };
  lvStyles->OnDblClick = [this](TObject* s) { OnModifyClick(s); };
  lvStyles->OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) { OnListKeyDown(key, shift); };
  lvStyles->OnEditing = [](TObject*, TListItem* item, bool& allow) {
    CStyleCache::Item* cached = ItemOf(item);
    allow = cached && cached->GetCopy() && cached->GetCopy()->GetType() == CStyle::styUserDefined;
  };
  lvStyles->OnEdited = [this](TObject*, TListItem* item, std::u16string& text) {
    CStyleCache::Item* cached = ItemOf(item);
    if (!cached) return;
    // A blank name is refused: the caption shows the current name again.
    if (!m_cache->Rename(*cached, text)) text = cached->GetCopy()->GetName();
  };
}

void TStyleManagerDialog::BuildButtons() {
  const struct {
    TButton** button;
    const char16_t *name, *caption;
    void (TStyleManagerDialog::*click)(TObject*);
  } buttons[] = {{&btnNew, u"btnNew", u"&New...", &TStyleManagerDialog::OnNewClick},
                 {&btnModify, u"btnModify", u"&Modify...", &TStyleManagerDialog::OnModifyClick},
                 {&btnDelete, u"btnDelete", u"&Delete", &TStyleManagerDialog::OnDeleteClick},
                 {&btnCopy, u"btnCopy", u"&Copy", &TStyleManagerDialog::OnCopyClick},
                 {&btnApply, u"btnApply", u"Apply", &TStyleManagerDialog::OnApplyClick}};
  int top = 24;
  for (const auto& b : buttons) {
    *b.button = MakeButton(this, this, b.name, b.caption, 196, top, mrNone);
    (*b.button)->OnClick = [this, click = b.click](TObject* s) { (this->*click)(s); };
    top += 31;
  }
  btnClose = MakeButton(this, this, u"btnClose", u"Close", 196, 200 - 1, mrOk, EButtonRole::Default);
  btnClose->OnClick = [this](TObject* s) { OnCloseClick(s); };
  btnHelp = MakeHelpButton(this, this, 8, kClientHeight - 33, [this](TObject* s) { OnHelpClick(s); });
}

void TStyleManagerDialog::BuildPreviews() {
  gbParagraph = MakeControl<TGroupBox>(this, this, u"gbParagraph", 280, 8, 164, 216);
  gbParagraph->SetCaption(u"Paragraph preview");
  reParagraph = MakeControl<TRichEdit>(this, gbParagraph, u"reParagraph", 8, 18, 148, 190);
  reParagraph->SetReadOnly(true);
  reParagraph->SetBorderVisible(false);
  reParagraph->SetTabStop(false);
  reParagraph->SetWordWrap(true);
  reParagraph->DefAttributes().SetSize(kPreviewTextPoints);
  for (unsigned id :
       std::initializer_list<unsigned>{IDS_PREVIEW_PREVIOUS, IDS_PREVIEW_PREVIOUS, 0u, IDS_PREVIEW_CURRENT,
                                       IDS_PREVIEW_CURRENT, 0u, IDS_PREVIEW_FOLLOWING, IDS_PREVIEW_FOLLOWING})
    reParagraph->Lines().Add(id ? LoadLvString(id) : std::u16string());
  reParagraph->SelectAll();
  reParagraph->SelAttributes().SetSize(kPreviewTextPoints);
  reParagraph->SetSelLength(0);
  gbCharacter = MakeControl<TGroupBox>(this, this, u"gbCharacter", 8, 232, 214, 96);
  gbCharacter->SetCaption(u"Character preview");
  imgCharacter = MakeControl<TImage>(this, gbCharacter, u"imgCharacter", 8, 18, 198, 70);
  gbGraphical = MakeControl<TGroupBox>(this, this, u"gbGraphical", 230, 232, 214, 96);
  gbGraphical->SetCaption(u"Graphical preview");
  imgGraphical = MakeControl<TImage>(this, gbGraphical, u"imgGraphical", 8, 18, 198, 70);
}

void TStyleManagerDialog::Setup(CDocument* document, EStyleApply apply, CStyle* selectionStyle) {
  m_document = document;
  m_selectionStyle = selectionStyle;
  lvStyles->Items().Clear();
  m_cache = std::make_unique<CStyleCache>(document);
  FillList();
  UpdatePreview();
  btnApply->SetEnabled(apply == EStyleApply::kEnabled);
}

// The list

void TStyleManagerDialog::FillList() {
  TListItems& items = lvStyles->Items();
  items.BeginUpdate();
  items.Clear();
  CCacheItems<CStyle>& cached = m_cache->Items();
  for (uint32_t i = 0; CStyleCache::Item* item = cached.GetAt(i); ++i) {
    if (item->GetState() == CStyleCache::Item::ciDeleted || !item->GetCopy()) continue;
    TListItem* entry = items.Add();
    entry->SetCaption(item->GetCopy()->GetName());
    entry->SetData(item);
  }
  items.EndUpdate();
  if (items.Count() > 0) lvStyles->SetSelected(items.Item(0));
}

CStyleCache::Item* TStyleManagerDialog::SelectedItem() const { return ItemOf(lvStyles->Selected()); }

void TStyleManagerDialog::SelectByCaption(const std::u16string& caption) {
  TListItems& items = lvStyles->Items();
  for (int i = 0; i < items.Count(); ++i)
    if (items.Item(i)->Caption() == caption) {
      lvStyles->SetSelected(items.Item(i));
      items.Item(i)->SetFocused(true);
      return;
    }
}

void TStyleManagerDialog::EditSelectedCaption() {
  if (TListItem* selected = lvStyles->Selected()) {
    if (lvStyles->CanFocus()) lvStyles->SetFocus();
    selected->EditCaption();
  }
}

void TStyleManagerDialog::SelectionChanged() {
  UpdatePreview();
  CStyleCache::Item* item = SelectedItem();
  if (!item) {
    btnCopy->SetEnabled(false);
    btnModify->SetEnabled(false);
    return;
  }
  const CStyle* copy = item->GetCopy();
  const bool builtIn = copy->GetType() == CStyle::styBuiltIn;
  btnCopy->SetEnabled(true);
  btnDelete->SetEnabled(!builtIn);
  btnModify->SetEnabled(!(builtIn && dynamic_cast<CVsmDocument*>(m_document) && IsFixedVsmStyle(copy->GetName())));
}

void TStyleManagerDialog::OnListKeyDown(WORD& key, TShiftState) {
  if (key != VK_DELETE || lvStyles->SelCount() != 1 || lvStyles->IsEditing() || !btnDelete->Enabled()) return;
  OnDeleteClick(lvStyles);
  key = 0;
}

void TStyleManagerDialog::DoShow() {
  TForm::DoShow();
  TListItems& items = lvStyles->Items();
  if (items.Count() == 0) return;
  lvStyles->SetSelected(items.Item(0));
  items.Item(0)->SetFocused(true);
}

// The commands

int TStyleManagerDialog::EditStyle(CStyle& copy) {
  const TEditOptions options = EditOptionsFor(m_document);
  TStylePropertyDialog dialog(this);
  dialog.SetStyle(&copy);
  dialog.Configure(options.mode, options.pages, options.active, options.hidden);
  return dialog.ShowModal();
}

void TStyleManagerDialog::OnNewClick(TObject*) {
  std::unique_ptr<CStyleCache::Item> item = m_cache->MakeNewStyle(m_cache->NewStyleName(), m_selectionStyle);
  CStyle* copy = item->GetCopy();
  // Cancelled, the item frees the new style it owns.
  if (EditStyle(*copy) != mrOk) return;
  m_cache->Add(std::move(item));
  FillList();
  SelectByCaption(copy->GetName());
  UpdatePreview();
  EditSelectedCaption();
}

void TStyleManagerDialog::OnCopyClick(TObject*) {
  CStyleCache::Item* selected = SelectedItem();
  if (!selected) return;
  CStyleCache::Item* copied = m_cache->Copy(*selected);
  if (!copied) return;
  FillList();
  SelectByCaption(copied->GetCopy()->GetName());
  UpdatePreview();
  EditSelectedCaption();
}

void TStyleManagerDialog::OnModifyClick(TObject*) {
  CStyleCache::Item* selected = SelectedItem();
  if (!selected || !btnModify->Enabled()) return;
  CStyle* copy = selected->GetCopy();
  if (EditStyle(*copy) != mrOk) return;
  m_cache->Modified(*selected);
  lvStyles->Selected()->SetCaption(copy->GetName());
  UpdatePreview();
}

void TStyleManagerDialog::OnDeleteClick(TObject*) {
  TListItem* selected = lvStyles->Selected();
  if (!selected || !ItemOf(selected)) return;
  const std::u16string question = FormatMessageResource(IDS_DELETE_ITEM, {selected->Caption()});
  if (ShowMessageBox(question, TMsgDlgType::mtConfirmation, MsgDlgSet({mbYes, mbNo})) != mrYes) return;
  m_cache->Delete(*ItemOf(selected));
  FillList();
  if (lvStyles->CanFocus()) lvStyles->SetFocus();
  UpdatePreview();
}

void TStyleManagerDialog::OnApplyClick(TObject*) {
  m_cache->CommitChanges();
  CStyleCache::Item* selected = SelectedItem();
  if (OnApply) OnApply(this, selected ? selected->GetObject() : nullptr);
}

void TStyleManagerDialog::OnCloseClick(TObject*) {
  if (lvStyles->IsEditing()) {
    // The edit ends as Enter ends it, keeping the text; the dialog stays open.
    WORD enter = VK_RETURN;
    lvStyles->EditControl()->KeyDown(enter, 0);
    if (lvStyles->CanFocus()) lvStyles->SetFocus();
    SetModalResult(mrNone);
    return;
  }
  m_cache->CommitChanges();
  SetModalResult(mrOk);
}

void TStyleManagerDialog::OnHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

bool TStyleManagerDialog::CancelHelp(WORD, std::intptr_t, bool& callHelp) {
  callHelp = IsHelpRequestAllowed();
  return !callHelp;
}

// The previews

void TStyleManagerDialog::UpdatePreview() {
  CStyleCache::Item* item = SelectedItem();
  CStyle* style = item ? item->GetCopy() : nullptr;
  DrawStylePreviews(*imgCharacter, *imgGraphical, style, EPreviewBlack::kNearBlack);
  UpdateParagraphPreview(style);
}

void TStyleManagerDialog::UpdateParagraphPreview(CStyle* style) {
  // The first occurrence of the middle text, in the editor's positions (one per line break);
  // the selection covers the two middle lines with their line breaks and nothing more, so
  // that the following paragraph keeps its alignment.
  const std::u16string middle = LoadLvString(IDS_PREVIEW_CURRENT);
  TStrings& lines = reParagraph->Lines();
  int start = -1, length = 0;
  for (int i = 0, position = 0; i < lines.Count(); ++i) {
    const std::u16string& line = lines.Strings(i);
    if (const auto found = line.find(middle); start < 0 && found != std::u16string::npos)
      start = position + static_cast<int>(found);
    position += static_cast<int>(line.size()) + 1;
    length = position;
  }
  if (start < 0) return;
  lines.BeginUpdate();
  reParagraph->SetSelStart(start);
  reParagraph->SetSelLength(std::min(2 * static_cast<int>(middle.size()) + 2, length - start));
  rtf::CharFormat back;
  back.mask = rtf::CharMaskBackColour;
  back.effects = 0;
  back.backColour = 0x00FFFFFF;
  if (!style) {
    reParagraph->SelAttributes().Assign(reParagraph->DefAttributes());
    reParagraph->Paragraph().SetAlignment(taLeftJustify);
  } else {
    const CStyle::CTextAlign align = style->GetTextAlign();
    reParagraph->Paragraph().SetAlignment(align == CStyle::txaRight    ? taRightJustify
                                          : align == CStyle::txaCenter ? taCenter
                                                                       : taLeftJustify);
    TTextAttributes& selected = reParagraph->SelAttributes();
    selected.SetName(style->GetFontName());
    selected.SetSize(std::min<int>(style->GetFontSize() / 2, kMaxPreviewPoints));
    selected.SetColor(static_cast<TColor>(style->GetColor()));
    selected.SetStyle(FontStylesOf(*style));
    if (style->GetBackgroundColor() != CStyle::clNone) back.backColour = style->GetBackgroundColor();
  }
  reParagraph->SelAttributes().SetFormat(back);
  reParagraph->SetSelLength(0);
  lines.EndUpdate();
  reParagraph->Invalidate();
}
