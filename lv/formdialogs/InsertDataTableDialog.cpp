#include "lv/formdialogs/InsertDataTableDialog.h"

#include <algorithm>
#include <memory>
#include <set>

#include "core/forms/DataSrcNames.h"
#include "core/forms/FormCtrlMarkup.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "core/forms/FormTextBoxProxy.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/DialogFoot.h"
#include "lv/formdialogs/SharedDataDialog.h"
#include "lv/htmlview/NameValidation.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/UIUtil.h"

using namespace vcl;
using Map = CHtmlElementProperties;

namespace {

constexpr int kClientWidth = 380, kClientHeight = 190, kFieldLeft = 140;
constexpr const char16_t* kTableStyle = u"table-layout: fixed; word-wrap: break-word; border-collapse: collapse";
constexpr const char16_t* kCellStyle =
    u"font-size: 10pt; font-family: Verdana; border-width: 1px; border-style: solid; border-color: black";

std::u16string Decimal(int value) { return groundwork::BaseIntToStr(value, 10); }

void AppendEscaped(std::u16string& html, const char16_t* name, const std::u16string& value) {
  html += CreateCLVAttribText(name, EscapeCLVAttribValue(value).c_str()) + u" ";
}

}  // namespace

TInsertDataTableDlg::TInsertDataTableDlg(TComponent* AOwner, CFormDocument* form) : TForm(AOwner), FForm(form) {
  SetName(u"InsertDataTableDlg");
  SetCaption(u"Insert Data Table");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  BuildControls();
  SetHelpContext(kHelpContext);
  Map::SetProperty(FMap, u"control", u"datatable");
  OnShow = [this](TObject*) { UpdateDataSourceDisplay(); };
}

// No event may reach a dying dialog.
TInsertDataTableDlg::~TInsertDataTableDlg() { cbDataSharing->OnChange = nullptr; }

void TInsertDataTableDlg::BuildControls() {
  ebName = MakeControl<TEdit>(this, this, u"ebName", kFieldLeft, 10, 200, 21);
  MakeLabel(this, this, u"lblName", u"Table &name:", 12, 14)->SetFocusControl(ebName);
  seNumCols = MakeControl<TSpinEdit>(this, this, u"seNumCols", kFieldLeft, 38, 60, 21);
  seNumCols->SetMin(kMinColumns);
  seNumCols->SetMax(kMaxColumns);
  seNumCols->SetIncrement(1);
  seNumCols->SetValue(1);
  MakeLabel(this, this, u"lblNumColumns", u"Number of &columns:", 12, 42)->SetFocusControl(seNumCols);
  MakeLabel(this, this, u"lblData", u"Data:", 12, 72);
  MakeControl<TBevel>(this, this, u"TntBevel1", 50, 79, kClientWidth - 62, 2);
  cbDataSharing = MakeControl<TComboBox>(this, this, u"cbDataSharing", 24, 90, 160, 21);
  cbDataSharing->SetStyle(csDropDownList);
  for (const char16_t* item : {u"No data sharing", u"Apply data sharing"}) cbDataSharing->Items().Add(item);
  cbDataSharing->SetItemIndex(kNoSharing);
  cbDataSharing->OnChange = [this](TObject*) { UpdateDataSourceDisplay(); };
  btnDataSource = MakeControl<TButton>(this, this, u"btnDataSource", 192, 88, 100, 25);
  btnDataSource->SetCaption(u"Data &source...");
  btnDataSource->OnClick = [this](TObject* s) { OnDataSourceClick(s); };
  ebSourceName = MakeControl<TEdit>(this, this, u"ebSourceName", 24, 118, kClientWidth - 36, 21);
  ebSourceName->SetReadOnly(true);
  ebSourceName->SetEnabled(false);
  const CDialogFoot foot = MakeDialogFoot(*this, EHelpButton::kWith);
  pnlButtons = foot.panel;
  btnHelp = foot.help;
  btnOk = foot.ok;
  btnCancel = foot.cancel;
  btnOk->OnClick = [this](TObject* s) { OnOKClick(s); };
}

void TInsertDataTableDlg::UpdateDataSourceDisplay() {
  EnableControlTree(btnDataSource, cbDataSharing->ItemIndex() == kApplySharing, true);
  ebSourceName->SetText(FForm
                            ? DataSrcToUIPathName(Map::GetProperty(FMap, u"datasrc-row").c_str(), FForm->GetDataStore())
                            : std::u16string());
}

void TInsertDataTableDlg::OnDataSourceClick(TObject*) {
  const auto dialog = std::make_unique<TSharedDataDialog>(this);
  dialog->SetControlProperties(&FMap, u"datasrc-row");
  if (dialog->ShowModal() == mrOk) UpdateDataSourceDisplay();
}

bool TInsertDataTableDlg::ValidateTableName() {
  std::set<std::u16string> names;
  if (_xmlDoc* doc = ParseXML(FFormXml.data(), static_cast<int>(FFormXml.size()))) {
    const groundwork::XmlDocHandle owned(doc);
    GetDataTableKeys(doc, names);
  }
  std::u16string message;
  if (ValidateControlName(ebName->Text().c_str(), names, message, kDataTableName)) return true;
  ebName->SetFocus();
  ebName->SelectAll();
  ShowBalloonHintForControl(message, bkWarning, ebName);
  return false;
}

void TInsertDataTableDlg::OnOKClick(TObject*) {
  const bool shared = cbDataSharing->ItemIndex() == kApplySharing;
  if (!ValidateTableName()) return SetModalResult(mrNone);
  if (shared && Map::GetProperty(FMap, u"datasrc-row").empty()) {
    if (btnDataSource->CanFocus()) btnDataSource->SetFocus();
    ShowBalloonHintForControl(LoadLvString(IDS_LISTBOX_NEEDS_SOURCE), bkWarning, cbDataSharing);
    return SetModalResult(mrNone);
  }
  FTableHtml = BuildTableHtml(ColumnCount());
}

// A typed count past the range would build that many columns; it is held to the range.
int TInsertDataTableDlg::ColumnCount() const {
  const int typed = groundwork::BaseStrToInt(seNumCols->Text().c_str(), kMinColumns);
  return std::clamp(typed, kMinColumns, kMaxColumns);
}

int TInsertDataTableDlg::ColumnWidth(int columns) const {
  if (columns * kColumnWidth < FAvailableWidth) return kColumnWidth;
  return std::max(FAvailableWidth / std::max(columns, 1), kMinColumnWidth);
}

// Every value is escaped for its attribute; the filter as user text, as stored filters are.
std::u16string TInsertDataTableDlg::BuildTableHtml(int columns) {
  if (FTableId.empty()) FTableId = CreateNewControlID();
  const bool shared = cbDataSharing->ItemIndex() == kApplySharing;
  const auto mapped = [&](const char16_t* name) { return shared ? Map::GetProperty(FMap, name) : std::u16string(); };
  std::u16string html = u"<table id=\"" + EscapeCLVAttribValue(FTableId) + u"\" ";
  AppendEscaped(html, u"controlname", ebName->Text());
  AppendEscaped(html, u"datatable", u"table");
  AppendEscaped(html, u"datasrc-row", mapped(u"datasrc-row"));
  html += CreateCLVAttribText(u"filter-row",
                              groundwork::HtmlEscape(mapped(u"filter-row").c_str(), false, true, false).c_str()) +
          u" ";
  AppendEscaped(html, u"datamode-row", mapped(u"datamode-row"));
  html += u"style=\"" + std::u16string(kTableStyle) + u"\" >";
  const std::u16string colStyle = u"width: " + Decimal(ColumnWidth(columns)) + u";";
  html += u"<colgroup>";
  for (int i = 0; i < columns; ++i) html += u"<col style=\"" + colStyle + u"\" >";
  html += u"</colgroup>";
  for (const char16_t* section : {u"header", u"body", u"footer"}) AppendSection(html, section, columns);
  return html + u"</table>";
}

void TInsertDataTableDlg::AppendSection(std::u16string& html, const char16_t* section, int columns) const {
  const bool body = std::u16string_view(section) == u"body";
  html += u"<tbody " + CreateCLVAttribText(u"datatable", section) + u">";
  html += u"<tr style=\"min-height: " + Decimal(kRowHeight) + u"px\" ";
  if (body) html += CreateCLVAttribText(u"repeatrowindex", u"1");
  html += u">";
  for (int i = 0; i < columns; ++i) {
    html += u"<td style=\"vertical-align=top; " + std::u16string(kCellStyle) + u"\">";
    if (body) {
      CFormTextBoxProxy box;
      box.SetName(kTempControlName);
      box.GetStyleProxy()->SetWidth(u"100%");
      box.GetStyleProxy()->SetWrapText(false);
      html += box.CreateHTML();
    }
    html += u"</td>";
  }
  html += u"</tr></tbody>";
}

bool TInsertDataTableDlg::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
