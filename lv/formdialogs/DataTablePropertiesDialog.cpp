/*
 * Loads a table's name and its two sharing settings into controls and a working property map, and
 * writes them back as a new start tag around the old content. Initialize must run before the
 * dialog is shown, since OK uses FTable without a null test. Rows and column share one code path,
 * in which EDirection picks the attribute names, the controls and the remembered source. The map
 * keeps a source even while its combo box says no sharing; the combo box decides when the markup
 * is composed.
 */
#include "lv/formdialogs/DataTablePropertiesDialog.h"

#include <memory>
#include <set>

#include "core/forms/DataSrcNames.h"
#include "core/forms/FormCtrlMarkup.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/DialogFoot.h"
#include "lv/formdialogs/FormDialogFrame.h"
#include "lv/formdialogs/SharedDataDialog.h"
#include "lv/htmlview/NameValidation.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/ComBSTR.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUndoRedo.h"
#include "webtext/tables/HtmlTable.h"

using namespace vcl;
using platform::ComPtr;
using Map = CHtmlElementProperties;

namespace {

// The page starts at 4 and is 250 - 48 = 202 high, so the foot gets 250 - 202 - 4 = 44 and the two
// fill the client area exactly.
constexpr int kClientWidth = 440, kClientHeight = 250, kPageHeight = kClientHeight - 48, kFieldLeft = 90;
// Written at each OK in place of the table's own inline style, because the start tag is composed
// from nothing.
constexpr const char16_t* kTableStyle = u"table-layout: fixed; word-wrap: break-word; border-collapse: collapse";

std::u16string Attribute(IHTMLElement* element, const char16_t* name) {
  std::u16string value;
  GetHTMLNodeAttribute(element, name, value);
  return value;
}

// A prefixed attribute whose value is escaped for its double quotes, and one blank.
void AppendEscaped(std::u16string& html, const char16_t* name, const std::u16string& value) {
  html += CreateCLVAttribText(name, EscapeCLVAttribValue(value).c_str()) + u" ";
}

}  // namespace

// The array is indexed by the enum value, so its order must stay kRows, then kColumn. The names
// carry no clv: prefix; code that reads an attribute straight from the element has to add it.
const TDataTablePropertiesDialog::CDirectionNames& TDataTablePropertiesDialog::Names(EDirection direction) {
  static const CDirectionNames kNames[] = {
      {u"datasrc-row", u"datamode-row", u"filter-row", u"filter-row-manual"},
      {u"datasrc-col", u"datamode-col", u"filter-col", u"filter-col-manual"},
  };
  return kNames[direction];
}

TDataTablePropertiesDialog::TDataTablePropertiesDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"DataTablePropertiesDialog");
  SetCaption(u"Data Table Properties");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  Map::SetProperty(FMap, u"control", u"datatable");
  BuildControls();
  SetHelpContext(kHelpContext);
  OnShow = [this](TObject* s) { OnShowDlg(s); };
}

// No event may reach a dying dialog.
TDataTablePropertiesDialog::~TDataTablePropertiesDialog() {
  // OnChange runs UpdateControls, which reaches into the other controls of the form.
  for (TComboBox* box : {cbDataShareRow, cbDataShareCol}) box->OnChange = nullptr;
}

// Each direction needs 53 pixels, as its button starts 28 below the top and is 25 high. The row
// group thus fills 40 to 93 and the column group can start at 100.
void TDataTablePropertiesDialog::BuildControls() {
  pcPages = MakeControl<TPageControl>(this, this, u"pcPages", 4, 4, kClientWidth - 8, kPageHeight);
  tsGeneral = MakeDialogPage(this, pcPages, u"tsGeneral", u"General", kHelpContext);
  ebName = MakeControl<TEdit>(this, tsGeneral, u"ebName", kFieldLeft, 8, 200, 21);
  ebName->SetMaxLength(kNameLimit);
  MakeLabel(this, tsGeneral, u"lblName", u"&Name:", 8, 12)->SetFocusControl(ebName);
  MakeLabel(this, tsGeneral, u"lblData", u"&Data:", 8, 44);
  BuildDirection(kRows, 40);
  BuildDirection(kColumn, 100);
  const CDialogFoot foot = MakeDialogFoot(*this, EHelpButton::kWith, kClientHeight - kPageHeight - 4);
  pnlButtons = foot.panel;
  btnHelp = foot.help;
  btnOk = foot.ok;
  btnCancel = foot.cancel;
  btnOk->OnClick = [this](TObject* s) { OnOKClick(s); };
}

void TDataTablePropertiesDialog::BuildDirection(EDirection direction, int top) {
  const bool rows = direction == kRows;
  auto* choice =
      MakeControl<TComboBox>(this, tsGeneral, rows ? u"cbDataShareRow" : u"cbDataShareCol", kFieldLeft, top, 300, 21);
  choice->SetStyle(csDropDownList);
  // The lines must be added in the order of ESharing, because ItemIndex is compared with its
  // values.
  choice->Items().Add(rows ? u"No repeating row data sharing" : u"No repeating column data sharing");
  choice->Items().Add(rows ? u"Apply repeating row data sharing" : u"Apply repeating column data sharing");
  choice->SetItemIndex(kNoSharing);
  // Hooked up after the first selection. UpdateControls uses the controls of both directions, and
  // while the row group is being built those of the column do not exist yet.
  choice->OnChange = [this](TObject*) { UpdateControls(); };
  auto* button = MakeControl<TButton>(this, tsGeneral, rows ? u"btnDataSourceRow" : u"btnDataSourceCol", kFieldLeft,
                                      top + 28, 100, 25);
  button->SetCaption(rows ? u"Data &source..." : u"Data s&ource...");
  // The tag tells the shared click handler which direction its button belongs to.
  button->SetTag(direction);
  button->OnClick = [this](TObject* s) { OnDataSourceClick(s); };
  auto* name = MakeControl<TEdit>(this, tsGeneral, rows ? u"ebSourceNameRow" : u"ebSourceNameCol", kFieldLeft + 106,
                                  top + 30, 194, 21);
  // Display only: the field shows a readable name, while the real path stays in FMap.
  name->SetReadOnly(true);
  name->SetEnabled(false);
  (rows ? cbDataShareRow : cbDataShareCol) = choice;
  (rows ? btnDataSourceRow : btnDataSourceCol) = button;
  (rows ? ebSourceNameRow : ebSourceNameCol) = name;
}

// --- Loading ---------------------------------------------------------------------------

void TDataTablePropertiesDialog::Initialize(IHTMLElement* table, CFormDocument* form) {
  FTable = table;
  FForm = form;
  const ComPtr<IHTMLTable> model = webtext::QueryAs<IHTMLTable>(table, IID_IHTMLTable);
  // Stays false when the element is not a table; the column controls are then disabled whatever
  // was stored.
  FHasRepeatCol = model && CDataTableHelper(model.get()).HasRepeatCol(nullptr);
  FOldName = Attribute(table, u"clv:controlname");
  ebName->SetText(FOldName);
  // The map has to be filled before the loop below, which reads the sources from it and removes
  // the unusable ones.
  Map::LoadFromElement(FMap, table, nullptr);
  for (const EDirection direction : {kRows, kColumn}) {
    // An unusable source is remembered as empty, which later also stops AppendDirection from
    // carrying over the manual filter attribute.
    FOldSource[direction] = KeepCatalogSource(direction);
    Choice(direction)->SetItemIndex(FOldSource[direction].empty() ? kNoSharing : kApplySharing);
  }
}

std::u16string TDataTablePropertiesDialog::KeepCatalogSource(EDirection direction) {
  const CDirectionNames& names = Names(direction);
  const std::u16string source = Map::GetProperty(FMap, names.source);
  if (IsCatalogDataSource(source)) return source;
  // Filter and mode belong to the source, so they leave the map with it and cannot attach
  // themselves to a source chosen later.
  for (const char16_t* name : {names.source, names.filter, names.mode}) Map::RemoveProperty(FMap, name);
  return {};
}

// The catalog is searched by type without slashes, so a path a/b is looked up as ab. With no form
// or no data store no source counts as known.
bool TDataTablePropertiesDialog::IsCatalogDataSource(const std::u16string& path) const {
  CDataStore* store = FForm ? FForm->GetDataStore() : nullptr;
  if (!store) return false;
  std::u16string type = path;
  std::erase(type, u'/');
  return store->GetCatalogItemByType(type.c_str()) != nullptr;
}

// --- Controls --------------------------------------------------------------------------

void TDataTablePropertiesDialog::UpdateControls() {
  const bool rows = cbDataShareRow->ItemIndex() == kApplySharing;
  const bool column = FHasRepeatCol && cbDataShareCol->ItemIndex() == kApplySharing;
  EnableControlTree(cbDataShareCol, FHasRepeatCol, true);
  EnableControlTree(btnDataSourceRow, rows, true);
  EnableControlTree(btnDataSourceCol, column, true);
  // Without a form the buttons are still enabled or disabled above, but the source names cannot be
  // translated and are left as they are.
  if (!FForm) return;
  CDataStore* store = FForm->GetDataStore();
  // A direction that is not shared shows an empty name although its source stays in the map, so
  // switching sharing back on brings the name back.
  const auto shown = [&](bool shared, EDirection direction) {
    return shared ? DataSrcToUIPathName(Map::GetProperty(FMap, Names(direction).source).c_str(), store)
                  : std::u16string();
  };
  ebSourceNameRow->SetText(shown(rows, kRows));
  ebSourceNameCol->SetText(shown(column, kColumn));
}

// Initialize sets only the values; the enabled states and source names first come right through
// the UpdateControls call here.
void TDataTablePropertiesDialog::OnShowDlg(TObject*) {
  SetHelpContext(kHelpContext);
  tsGeneral->SetHelpContext(kHelpContext);
  pcPages->SetActivePage(tsGeneral);
  ebName->SetFocus();
  UpdateControls();
}

void TDataTablePropertiesDialog::OnDataSourceClick(TObject* Sender) {
  const auto direction = static_cast<EDirection>(static_cast<TComponent*>(Sender)->Tag());
  const auto dialog = std::make_unique<TSharedDataDialog>(this);
  // The dialog works on FMap itself, not on a copy, and the attribute name tells it which
  // direction to edit.
  dialog->SetControlProperties(&FMap, Names(direction).source);
  if (dialog->ShowModal() == mrOk) UpdateControls();
}

// --- OK --------------------------------------------------------------------------------

bool TDataTablePropertiesDialog::ValidateName() {
  const std::u16string name = ebName->Text();
  // The table's own name is expected among the names in use, so an unchanged one must skip the
  // check. Case is ignored: Orders changed to ORDERS passes here. A table that had no name and
  // still has none passes too.
  if (groundwork::ToUpper(name.c_str()) == groundwork::ToUpper(FOldName.c_str())) return true;
  // Without a form the set stays empty, so no name can clash.
  std::set<std::u16string> names;
  if (FForm) GetDataTableKeys(FForm->GetNoDataXmlDoc(), names);
  std::u16string message;
  if (ValidateControlName(name.c_str(), names, message, kDataTableName)) return true;
  ShowDialogProblem(pcPages, tsGeneral, ebName, message);
  return false;
}

bool TDataTablePropertiesDialog::CheckSource(EDirection direction) {
  if (Choice(direction)->ItemIndex() != kApplySharing || !Map::GetProperty(FMap, Names(direction).source).empty())
    return true;
  TButton* button = direction == kRows ? btnDataSourceRow : btnDataSourceCol;
  // VCL raises an exception when a disabled or hidden control is given the focus. The focus goes
  // to the button that mends the problem, while the hint points at the combo box.
  if (button->CanFocus()) button->SetFocus();
  ShowBalloonHintForControl(LoadLvString(IDS_LISTBOX_NEEDS_SOURCE), bkWarning, Choice(direction));
  return false;
}

void TDataTablePropertiesDialog::OnOKClick(TObject*) {
  // The tests stop at the first failure, so the user sees one problem at a time.
  if (!ValidateName() || !CheckSource(kRows) || !CheckSource(kColumn)) {
    // The click has already set the button's modal result; clearing it keeps the dialog open.
    SetModalResult(mrNone);
    return;
  }
  // Composed first, while FTable is still the element in the page whose id and content are read.
  const std::u16string html = ComposeTableHtml();
  IDispatch* document = nullptr;
  FTable->get_document(&document);
  // get_document hands over a counted reference; Adopt takes it without adding another, so it is
  // released once.
  const auto owned = ComPtr<IDispatch>::Adopt(document);
  // Must stay alive until the markup is replaced, as the undo step covers the changes made during
  // its lifetime.
  const CHtmlUndoRedo undo(owned.get(), u"");
  // This puts a new element into the page. FTable still points to the old one, so later work needs
  // the new table.
  FTable->put_outerHTML(ATL::CComBSTR(html.c_str()));
}

// Every value is escaped for its attribute, so that no name or source can end the start
// tag; the filter is escaped as user text, its line breaks kept as breaks.
void TDataTablePropertiesDialog::AppendDirection(std::u16string& html, EDirection direction) const {
  const CDirectionNames& names = Names(direction);
  const std::u16string source = Map::GetProperty(FMap, names.source);
  if (Choice(direction)->ItemIndex() != kApplySharing || source.empty()) return;
  AppendEscaped(html, names.source, source);
  AppendEscaped(html, names.mode, Map::GetProperty(FMap, names.mode));
  const std::u16string filter = Map::GetProperty(FMap, names.filter);
  if (!filter.empty())
    html +=
        CreateCLVAttribText(names.filter, groundwork::HtmlEscape(filter.c_str(), false, true, false).c_str()) + u" ";
  // Read from the table, not from the map, and therefore with the prefix.
  const std::u16string manual = Attribute(FTable.get(), (std::u16string(u"clv:") + names.manual).c_str());
  // The manual filter attribute survives only if the source is the one that was loaded; choosing
  // another item type drops it.
  if (!FOldSource[direction].empty() && FOldSource[direction] == source && !manual.empty())
    AppendEscaped(html, names.manual, manual);
}

std::u16string TDataTablePropertiesDialog::ComposeTableHtml() const {
  ATL::CComBSTR id, inner;
  FTable->get_id(&id.m_str);
  FTable->get_innerHTML(&inner.m_str);
  // A null BSTR means an empty string and must not reach the string constructor.
  const std::u16string idText = id.m_str ? std::u16string(id.m_str, id.Length()) : std::u16string();
  std::u16string html = u"<table id=\"" + EscapeCLVAttribValue(idText) + u"\" style=\"" + kTableStyle + u"\" ";
  AppendEscaped(html, u"controlname", ebName->Text());
  AppendEscaped(html, u"datatable", u"table");
  AppendDirection(html, kRows);
  AppendDirection(html, kColumn);
  html += u">";
  // The content is already markup and goes in unescaped.
  if (inner.m_str) html.append(inner.m_str, inner.Length());
  return html + u"</table>";
}

// The result is the opposite of CallHelp: true means that the request was cancelled.
bool TDataTablePropertiesDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
