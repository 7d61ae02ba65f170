#include "lv/dialogs/StyleDefaultsDialog.h"

#include <memory>
#include <string>
#include <vector>

#include "core/document/Document.h"
#include "core/document/PropertyMap.h"
#include "core/document/Style.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/dialogs/StyleManagerDialog.h"
#include "lv/dialogs/StylePreview.h"
#include "lv/viewbase/DiagramFormat.h"
#include "lv/viewbase/DiagramVw.h"
#include "platform/vcl/Classes.h"

using namespace vcl;

namespace {

constexpr int kClientWidth = 436, kClientHeight = 300;

std::u16string KeyOf(const std::u16string& kind) { return TStyleDefaultsDialog::kDefaultsKey + kind; }

}  // namespace

TStyleDefaultsDialog::TStyleDefaultsDialog(TComponent* owner) : TForm(owner) {
  SetName(u"StyleDefaultsDialog");
  SetCaption(u"Format Defaults");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  lblHint = MakeLabel(this, this, u"lblHint",
                      u"Choose the default format used for the listed items.  The default format is applied "
                      u"whenever new items are created.",
                      8, 8);
  lblHint->SetAutoSize(false);
  lblHint->SetWordWrap(true);
  lblHint->SetBounds(8, 8, kClientWidth - 16, 28);
  BuildGrid();
  BuildButtons();
  gbPreview = MakeControl<TGroupBox>(this, this, u"gbPreview", 8, 178, 330, 114);
  gbPreview->SetCaption(u"Character and graphical previews");
  imgCharacter = MakeControl<TImage>(this, gbPreview, u"imgCharacter", 8, 20, 152, 86);
  imgGraphical = MakeControl<TImage>(this, gbPreview, u"imgGraphical", 170, 20, 152, 86);
  SetHelpContext(kHelpContext);
  UpdatePreview();
}

void TStyleDefaultsDialog::BuildGrid() {
  gdDefaults = MakeControl<TNextGrid>(this, this, u"gdDefaults", 8, 42, 330, 128);
  gdDefaults->SetOptions(goGrid | goHeader | goSelectFullRow);
  gdDefaults->SetGridLinesColor(clSilver);
  colItem = new TNxTextColumn(this);
  colItem->SetName(u"colItem");
  colItem->Header().SetCaption(u"Item");
  colItem->SetOptions(coFixedSize);
  colItem->SetWidth(150);
  gdDefaults->Columns().AddColumn(colItem);
  colFormat = new TNxComboBoxColumn(this);
  colFormat->SetName(u"colFormat");
  colFormat->Header().SetCaption(u"Format");
  colFormat->SetStyle(cbsDropDownList);
  colFormat->SetOptions(coEditing | coFixedSize | coCanClick);
  colFormat->SetWidth(176);
  gdDefaults->Columns().AddColumn(colFormat);
  gdDefaults->OnSelectCell = [this](TObject*, int, int) { UpdatePreview(); };
  gdDefaults->OnAfterEdit = [this](TObject*, int, int) { UpdatePreview(); };
}

void TStyleDefaultsDialog::BuildButtons() {
  const int left = kClientWidth - 87;
  btnOk = MakeButton(this, this, u"btnOk", u"OK", left, 42, mrOk, EButtonRole::Default);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnCancel = MakeButton(this, this, u"btnCancel", u"Cancel", left, 73, mrCancel, EButtonRole::Cancel);
  btnShowFormats = MakeButton(this, this, u"btnShowFormats", u"&Show Formats", left, 145, mrNone);
  btnShowFormats->SetWidth(80);
  btnShowFormats->OnClick = [this](TObject* s) { OnShowFormatsClick(s); };
  btnHelp = MakeHelpButton(this, this, left, 104, [this](TObject* s) { OnHelpClick(s); });
}

void TStyleDefaultsDialog::Setup(CDocument* document, const std::vector<std::u16string>* kinds, CStyle* selectionStyle,
                                 TDiagramView* view) {
  m_document = document;
  m_kinds = kinds;
  m_selectionStyle = selectionStyle;
  m_view = view;
  FillFormatList();
  const int count = kinds ? static_cast<int>(kinds->size()) : 0;
  gdDefaults->AddRow(count);
  for (int row = 0; row < count; ++row) FillRow(row);
  if (count > 0) gdDefaults->SetSelectedRow(0);
  UpdatePreview();
}

void TStyleDefaultsDialog::FillFormatList() {
  TStringList& items = colFormat->Items();
  items.Clear();
  CStyles* styles = m_document ? m_document->GetStyles() : nullptr;
  if (!styles) return;
  for (uint32_t i = 0; CStyle* style = styles->GetAt(i); ++i)
    if (style->GetType() != CStyle::styAnonymous) items.AddObject(style->GetName(), reinterpret_cast<TObject*>(style));
}

void TStyleDefaultsDialog::FillRow(int row) {
  const std::u16string& kind = (*m_kinds)[row];
  gdDefaults->SetCells(kItemColumn, row, kind);
  CPropertyMap* map = m_document ? m_document->GetPropertyMap() : nullptr;
  CStyles* styles = m_document ? m_document->GetStyles() : nullptr;
  const std::u16string key = KeyOf(kind);
  std::u16string format;
  if (map && styles && map->Contains(key.c_str(), /*partial=*/false)) {
    const std::u16string stored = map->GetValue(key.c_str());
    if (styles->Find(CStyleFindByName(stored.c_str()))) format = stored;
  }
  gdDefaults->SetCells(kFormatColumn, row, format);
}

CStyle* TStyleDefaultsDialog::FormatStyle(const std::u16string& name) const {
  const TStringList& items = colFormat->Items();
  for (int i = 0; i < items.Count(); ++i)
    if (items.Strings(i) == name) return reinterpret_cast<CStyle*>(items.Objects(i));
  return nullptr;
}

void TStyleDefaultsDialog::UpdatePreview() {
  const int row = gdDefaults->SelectedRow();
  CStyle* style =
      row >= 0 && row < gdDefaults->RowCount() ? FormatStyle(gdDefaults->Cells(kFormatColumn, row)) : nullptr;
  DrawStylePreviews(*imgCharacter, *imgGraphical, style, EPreviewBlack::kAsIs);
}

void TStyleDefaultsDialog::OnOkClick(TObject*) {
  CPropertyMap* map = m_document ? m_document->GetPropertyMap() : nullptr;
  if (!map) return;
  for (int row = 0; row < gdDefaults->RowCount(); ++row) {
    const std::u16string& format = gdDefaults->Cells(kFormatColumn, row);
    if (format.empty()) continue;
    map->SetValue(KeyOf(gdDefaults->Cells(kItemColumn, row)).c_str(), format.c_str());
  }
}

void TStyleDefaultsDialog::OnShowFormatsClick(TObject*) {
  TStyleManagerDialog manager(this);
  manager.Setup(m_document, EStyleApply::kDisabled, m_selectionStyle);
  if (manager.ShowModal() != mrOk) return;
  if (m_view) m_view->InitDefaultStyles();
  gdDefaults->ClearRows();
  Setup(m_document, m_kinds, m_selectionStyle, m_view);
  for (int row = 0; row < gdDefaults->RowCount(); ++row)
    if (!FormatStyle(gdDefaults->Cells(kFormatColumn, row))) gdDefaults->SetCells(kFormatColumn, row, u"");
  UpdatePreview();
}

void TStyleDefaultsDialog::OnHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

bool TStyleDefaultsDialog::CancelHelp(WORD, std::intptr_t, bool& callHelp) {
  callHelp = IsHelpRequestAllowed();
  return !callHelp;
}

bool RunStyleDefaultsDialog(TDiagramView& view, const char16_t* kindsCommaText) {
  TStringList list;
  list.SetCommaText(kindsCommaText);
  std::vector<std::u16string> kinds;
  for (int i = 0; i < list.Count(); ++i) kinds.push_back(list.Strings(i));
  const std::unique_ptr<CStyle> style = FocusedItemStyle(view);
  auto dialog = std::make_unique<TStyleDefaultsDialog>(&view);
  dialog->Setup(view.GetDocument(), &kinds, style.get(), &view);
  return dialog->ShowModal() == mrOk;
}
