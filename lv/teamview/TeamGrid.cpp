// The team grid: its columns, rows filled from the members, the drop-down lists, the
// column state in the document's property map, the column menus and the custom columns
// that follow the team's custom catalog.

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/document/PageSetup.h"
#include "core/document/PropertyMap.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/teamview/TeamView.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/UIModule.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NxGrid.h"

using namespace vcl;

namespace {

constexpr int kAddColumnImage = 3;
constexpr int kDeleteColumnImage = 4;
// Keeps the separator's and add item's tags clear of the column items, whose tags are column
// indexes: with 8 columns the last column tag is 7 and these two get 18.
constexpr int kMenuTagPastColumns = 10;
// With kMemberRemoved, the hints that OnMembersNotify acts on; it ignores other values.
constexpr int kMemberAdded = 2;
constexpr int kMemberRemoved = 3;
constexpr int kCustomColumnExtraWidth = 40;

enum class EColumnKind { kText, kComboBox };

// One row of the table that BuildColumns turns into a grid column. The key is the catalog property
// shown in the column, and the visible flag counts only while the property map holds no visibility
// for that index.
struct FixedColumn {
  const char16_t* name;
  EColumnKind kind;
  unsigned int caption;
  const char16_t* key;
  int width;
  bool visible;
  TNxSortType sort;
};

// Columns 1 to 7, in index order.
// clang-format off
constexpr std::array<FixedColumn, 7> kFixedColumns{{
    {u"gcName", EColumnKind::kText, IDS_TEAM_COL_NAME, u"name", 189, true, stCaseInsensitive},
    {u"gcJobTitle", EColumnKind::kComboBox, IDS_TEAM_COL_JOB_TITLE, u"jobtitle", 173, false, stCaseInsensitive},
    {u"gcDepartment", EColumnKind::kComboBox, IDS_TEAM_COL_DEPARTMENT, u"department", 101, false, stAlphabetic},
    {u"gcEmail", EColumnKind::kText, IDS_TEAM_COL_EMAIL, u"email", 174, true, stCustom},
    {u"gcBusinessPhone", EColumnKind::kText, IDS_TEAM_COL_BUSINESS_PHONE, u"businessphone", 150, true, stAlphabetic},
    {u"gcMobilePhone", EColumnKind::kText, IDS_TEAM_COL_MOBILE_PHONE, u"mobilephone", 93, false, stAlphabetic},
    {u"gcRole", EColumnKind::kComboBox, IDS_TEAM_COL_ROLE, u"role", 127, true, stAlphabetic},
}};
// clang-format on

std::u16string IndexedKey(const char16_t* prefix, int column) { return prefix + groundwork::BaseIntToStr(column, 10); }

int ReadInt(const char16_t* text) { return groundwork::BaseStrToInt(text, 0); }

// The field name of a definition string: its text before the first ",".
std::u16string FieldOfDefinition(const std::u16string& definition) {
  // Without a comma, find gives npos and substr returns the whole string, so "cost,1" and "cost"
  // both yield "cost".
  return definition.substr(0, definition.find(u','));
}

// Answers for indexes 1 to 7 only; the image column 0 and the custom columns past 7 give false and
// so start visible. Column 2 reads entry 1, the job title, whose flag is false, so it starts
// hidden.
bool HiddenByDefault(int column) {
  return column > 0 && column <= static_cast<int>(kFixedColumns.size()) && !kFixedColumns[column - 1].visible;
}

}  // namespace

// The order of the AddColumn calls fixes the indexes the rest of the view relies on: the image
// column goes first as 0, then the table entries follow as 1 to 7. Inserting a column anywhere but
// at the end breaks the index minus one lookups and the saved column state.
void TTeamView::BuildColumns() {
  auto* image = new TNxImageColumn(gvTeam);
  image->SetName(u"gcImage");
  image->SetTag(kImageColumnTag);
  image->SetWidth(20);
  image->SetOptions(coFixedSize | coDisableMoving);
  image->SetSortType(stNumeric);
  image->SetDefaultValue(u"");
  if (UIModule) image->SetImages(UIModule->imlTeamCommon);
  gvTeam->Columns().AddColumn(image);
  const std::u16string sortBy = LoadLvString(IDS_TEAM_SORT_BY);
  for (const FixedColumn& fixed : kFixedColumns) {
    TNxCustomColumn* column = nullptr;
    if (fixed.kind == EColumnKind::kComboBox)
      column = new TNxComboBoxColumn(gvTeam);
    else
      column = new TNxTextColumn(gvTeam);
    column->SetName(fixed.name);
    const std::u16string caption = LoadLvString(fixed.caption);
    column->Header().SetCaption(caption);
    column->Header().SetHint(sortBy + u" " + caption);
    column->SetWidth(fixed.width);
    column->SetSortType(fixed.sort);
    column->SetOptions(coCanClick | coCanInput | coCanSort | coEditing);
    gvTeam->Columns().AddColumn(column);
  }
  gvTeam->SetInputCaption(LoadLvString(IDS_TEAM_ADD_ROW));
}

// ---- Keys ----

std::u16string TTeamView::GetColumnKey(int column) const {
  // The index into the table is the column less one, so column 4 reads entry 3, the email. Other
  // indexes, the image column's included, are looked up among the custom names; an unknown one
  // gives an empty string, which OnEditField and OnDeleteField take as no field.
  if (column > 0 && column < kFixedColumnCount) return kFixedColumns[column - 1].key;
  const auto found = m_customNames.find(column);
  return found == m_customNames.end() ? std::u16string() : found->second;
}

// The reverse of GetColumnKey, with -1 for a key that has no column. Fixed keys are tried first,
// so a custom field of the same name never hides a fixed column; among equal custom names the last
// one visited wins.
int TTeamView::FindColumnOfKey(const std::u16string& key) const {
  for (int column = 1; column < kFixedColumnCount; ++column)
    if (key == kFixedColumns[column - 1].key) return column;
  int found = -1;
  for (const auto& [column, name] : m_customNames)
    if (name == key) found = column;
  return found;
}

// ---- Rows ----

void TTeamView::FillGrid() {
  gvTeam->BeginUpdate();
  {
    // The change handler is taken off while the rows are written, so that filling cells does not
    // pass for user input. It comes back at the end of this inner scope, before EndUpdate.
    platform::AutoReset<TNxCellEvent> quiet(gvTeam->OnChange, nullptr);
    gvTeam->ClearRows();
    m_sortColumn = kNameColumn;
    int sortKind = 0;
    CPropertyMap* map = m_document ? m_document->GetPropertyMap() : nullptr;
    // SaveColumnState writes the kind and the column together, so finding the kind is enough to
    // read both. Without it the grid sorts by name, ascending.
    if (map && map->FindValue(u"\\Sort\\Kind")) {
      m_sortColumn = ReadInt(map->FindValue(u"\\Sort\\Column"));
      sortKind = ReadInt(map->FindValue(u"\\Sort\\Kind"));
    }
    CTeamMembers* members = m_document ? m_document->GetTeamMembers() : nullptr;
    for (int32_t i = 0; members && i < members->GetCount(); ++i)
      if (CTeamMember* member = members->GetAt(static_cast<uint32_t>(i))) AddMemberRow(member);
    gvTeam->ClearSelection();
    // Only a page setup with an empty layout style gets the table style. Change tracking is
    // switched off around that one write, so the default is not tracked as a change.
    if (CPageSetup* setup = m_document ? m_document->GetPageSetup() : nullptr; setup && !*setup->GetLayoutStyle()) {
      setup->SetTrackChanges(false);
      setup->SetLayoutStyle(LoadLvString(IDS_TEAM_STYLE_TABLE).c_str());
      setup->SetTrackChanges(true);
    }
    RestoreColumnState();
    // The stored index may belong to a custom column that is gone by now; then no column is marked
    // as sorted. Kind 0 means ascending and any other number descending, matching what
    // SaveColumnState writes.
    if (m_sortColumn >= 0 && m_sortColumn < gvTeam->Columns().Count()) {
      TNxCustomColumn* sorted = gvTeam->Columns()[m_sortColumn];
      sorted->SetSortKind(sortKind == 0 ? skAscending : skDescending);
      sorted->SetSorted(true);
    }
  }
  gvTeam->EndUpdate();
  gvTeam->InputColumn(kNameColumn, u"");
  if (gvTeam->Editing()) gvTeam->EndEditing();
}

// Used both by FillGrid for each member and by OnMembersNotify for a single new one. The observer
// is attached to the member's data item part, and a null member adds nothing.
void TTeamView::AddMemberRow(CTeamMember* member) {
  if (!member) return;
  static_cast<CDataItem*>(member)->Attach(m_memberDataObserver.get());
  {
    // Inside FillGrid the handler is already null, so this guard saves and puts back null and the
    // outer guard still restores the real handler. For a single added member this guard does the
    // whole job.
    platform::AutoReset<TNxCellEvent> quiet(gvTeam->OnChange, nullptr);
    gvTeam->AddRow();
    const int row = gvTeam->RowCount() - 1;
    // This reference ties the row to its member. Removal, data changes and selection all find the
    // row by searching this column for the object, so they do not depend on the row order.
    gvTeam->Cell(kImageColumn, row).SetObjectReference(member);
    RefreshMemberRow(row, member);
  }
  if (IsActive()) SelectGridRowByObject(gvTeam, kImageColumn, member);
}

// Reads a catalog flag as a number. It uses the team catalog without a check, so callers must know
// there is one; RefreshMemberRow makes sure of that before it calls CellText.
int TTeamView::FieldFlag(const std::u16string& key, int flag) const {
  return groundwork::BaseStrToInt(TeamCatalog()->GetPropertyFlag(key.c_str(), flag, nullptr).c_str(), 0);
}

// Turns the stored value into the text for the cell, according to the field's control type. The
// hint is written only for formula fields; for the others it stays as the caller passed it.
std::u16string TTeamView::CellText(CTeamMember* member, const std::u16string& key, std::u16string& hint) {
  CDataItem* item = member;
  CCatalogTeamMember* catalog = TeamCatalog();
  const std::u16string value = item->GetProperty(key.c_str());
  const int dataFormat = FieldFlag(key, PF_DATAFORMAT);
  std::u16string user;
  switch (FieldFlag(key, PF_CONTROLTYPE)) {
    // List fields store the index of an entry, so the cell needs the name that the catalog keeps
    // for that index.
    case CONTROLTYPE_LIST: return catalog->ListIndexToName(key.c_str(), ReadInt(value.c_str()));
    case CONTROLTYPE_SINGLE:
      // When the conversion to the user's number format fails, the stored text is shown unchanged.
      if (dataFormat == DATAFORMAT_FLOAT && groundwork::RawToUser(value.c_str(), user)) return user;
      return value;
    case CONTROLTYPE_DATE: return catalog->GetDisplayValue(key.c_str(), value.c_str());
    case CONTROLTYPE_FORMULA:
      // A formula with a message shows "*" in place of its value, and the message becomes the
      // cell's hint. An empty message means the value can be shown, formatted like a plain number
      // field.
      hint = item->GetProperty(key.c_str(), CDataItem::paoFormulaMessage);
      if (!hint.empty()) return u"*";
      if (dataFormat == DATAFORMAT_FLOAT && groundwork::RawToUser(value.c_str(), user)) return user;
      return value;
    default: return value;
  }
}

// Walks the catalog's properties rather than the grid's columns and writes those that have a
// column. A null member, a missing catalog or a row out of range leaves the grid untouched.
void TTeamView::RefreshMemberRow(int row, CTeamMember* member) {
  CCatalogTeamMember* catalog = TeamCatalog();
  if (!member || !catalog || row < 0 || row >= gvTeam->RowCount()) return;
  {
    platform::AutoReset<TNxCellEvent> quiet(gvTeam->OnChange, nullptr);
    for (const std::u16string& key : catalog->GetPropertyList()) {
      const int column = FindColumnOfKey(key);
      // A property without a column gives -1 and is skipped. The upper bound covers a custom name
      // whose index the grid does not have.
      if (column <= 0 || column >= gvTeam->Columns().Count()) continue;
      std::u16string hint;
      const std::u16string text = CellText(member, key, hint);
      TCell& cell = gvTeam->Cell(column, row);
      // Equal text is not written again, but the hint is set each time, so an old formula message
      // disappears once the formula gives a value.
      if (cell.AsString() != text) cell.SetAsString(text);
      cell.SetHint(hint);
    }
  }
  RefreshRoleList();
  RefreshDepartmentList();
  RefreshJobTitleList();
}

// Refills one drop-down list from the catalog. It does nothing if the column is out of range or is
// not a combo box column, so the kind given in the fixed table decides whether a list can appear.
void TTeamView::FillColumnList(int column, const char16_t* key) {
  CCatalogTeamMember* catalog = TeamCatalog();
  auto* box =
      column < gvTeam->Columns().Count() ? dynamic_cast<TNxComboBoxColumn*>(gvTeam->Columns()[column]) : nullptr;
  if (!catalog || !box) return;
  box->Items().Clear();
  // The object slot of each entry carries the list index as a plain number cast to a pointer; it
  // must never be dereferenced or deleted. The number is needed because sorting separates an
  // entry's place in the box from its list index.
  for (const auto& [name, value] : catalog->GetListValues(key))
    box->Items().AddObject(name, reinterpret_cast<TObject*>(static_cast<std::intptr_t>(ReadInt(value.c_str()))));
  SortComboStrings(box);
}

void TTeamView::RefreshRoleList() { FillColumnList(kRoleColumn, u"role"); }
void TTeamView::RefreshDepartmentList() { FillColumnList(kDepartmentColumn, u"department"); }
void TTeamView::RefreshJobTitleList() { FillColumnList(kJobTitleColumn, u"jobtitle"); }

// A new member gets its row before it is recorded, and a removed one is recorded while its row
// still exists. A removed member without a row is recorded all the same.
void TTeamView::OnMembersNotify(int hint, CTeamMember* member) {
  if (!member) return;
  if (hint == kMemberAdded) {
    AddMemberRow(member);
    RecordAdded(member);
  } else if (hint == kMemberRemoved) {
    RecordRemoved(member);
    const int row = gvTeam->FindObjectRow(kImageColumn, member);
    if (row >= 0) gvTeam->DeleteRow(row);
  }
}

// An item that is not a team member, or has no row in this grid, is neither recorded nor shown.
void TTeamView::OnMemberDataNotify(CDataItem* item) {
  auto* member = dynamic_cast<CTeamMember*>(item);
  const int row = member ? gvTeam->FindObjectRow(kImageColumn, member) : -1;
  if (row < 0) return;
  RecordChanged(member);
  RefreshMemberRow(row, member);
}

// ---- Column state ----

CPropertyMap* TTeamView::ColumnStateMap() {
  // Null until the view is initialised, so SaveColumnState and OnGridColumnResize cannot overwrite
  // the stored state while the grid is still being set up.
  if (!m_document || !IsInitialised()) return nullptr;
  return m_document->GetPropertyMap();
}

// The keys use the column's index, not its place on screen: a hidden column 3 shown in place 5 is
// stored as 0 under \Visible\3 and 5 under \Position\3. Widths are not written here but by
// OnGridColumnResize.
void TTeamView::SaveColumnState() {
  CPropertyMap* map = ColumnStateMap();
  if (!map) return;
  const int count = gvTeam->Columns().Count();
  for (int i = 0; i < count; ++i) {
    TNxCustomColumn* column = gvTeam->Columns()[i];
    map->SetValue(IndexedKey(u"\\Visible\\", i).c_str(), column->Visible() ? u"1" : u"0");
    map->SetValue(IndexedKey(u"\\Position\\", i).c_str(), groundwork::BaseIntToStr(column->Position(), 10).c_str());
  }
  // A sort column that no longer exists is reset to 0, and the sort values already in the map stay
  // as they were.
  if (m_sortColumn < 0 || m_sortColumn >= count) {
    m_sortColumn = 0;
    return;
  }
  const int kind = gvTeam->Columns()[m_sortColumn]->SortKind() == skAscending ? 0 : 1;
  map->SetValue(u"\\Sort\\Kind", groundwork::BaseIntToStr(kind, 10).c_str());
  map->SetValue(u"\\Sort\\Column", groundwork::BaseIntToStr(m_sortColumn, 10).c_str());
}

void TTeamView::OnGridColumnResize() {
  CPropertyMap* map = ColumnStateMap();
  if (!map) return;
  for (int i = 0; i < gvTeam->Columns().Count(); ++i)
    map->SetValue(IndexedKey(u"\\Width\\", i).c_str(),
                  groundwork::BaseIntToStr(gvTeam->Columns()[i]->Width(), 10).c_str());
}

void TTeamView::AddHeaderMenuItem(unsigned int caption, int image, int tag, void (TTeamView::*handler)()) {
  auto* item = new TMenuItem(this);
  item->SetCaption(LoadLvString(caption));
  item->SetImageIndex(image);
  item->SetTag(tag);
  item->OnClick = [this, handler](TObject*) { (this->*handler)(); };
  pmHeaderMenu->Items()->Add(item);
}

// Rebuilds both column menus for the present columns, then applies the stored visibility,
// positions and widths. It has to run again whenever columns come or go, because each menu item
// holds a column index.
void TTeamView::RestoreColumnState() {
  // A deleted menu item takes itself out of its parent, so deleting item 0 until the count is zero
  // empties the menu.
  TMenuItem* header = pmHeaderMenu->Items();
  while (header->Count() > 0) delete header->Items(0);
  while (miShowColumns->Count() > 0) delete miShowColumns->Items(0);
  const int count = gvTeam->Columns().Count();
  for (int i = 0; i < count; ++i) {
    TNxCustomColumn* column = gvTeam->Columns()[i];
    // The image and name columns get no menu item, so the user cannot hide them from these menus.
    if (i <= kNameColumn || column->Tag() == kImageColumnTag) continue;
    const std::u16string caption = EscapeMenuAmpersands(column->Header().Caption());
    // A menu item can have only one parent, so each column needs one item for the header menu and
    // another for the show-columns menu.
    for (TMenuItem* menu : {header, miShowColumns}) {
      auto* item = new TMenuItem(this);
      item->SetCaption(caption);
      item->SetTag(i);
      item->OnClick = [this, i](TObject*) { ToggleColumn(i); };
      menu->Add(item);
    }
  }
  auto* separator = new TMenuItem(this);
  separator->SetCaption(u"-");
  separator->SetTag(count + kMenuTagPastColumns);
  header->Add(separator);
  AddHeaderMenuItem(IDS_GRID_ADD_COLUMN, kAddColumnImage, count + kMenuTagPastColumns, &TTeamView::OnNewField);
  AddHeaderMenuItem(IDS_GRID_EDIT_COLUMN, -1, kCustomColumnTag, &TTeamView::OnEditField);
  AddHeaderMenuItem(IDS_GRID_DELETE_COLUMN, kDeleteColumnImage, kCustomColumnTag, &TTeamView::OnDeleteField);
  // Read at the first fill, before the view counts as initialised; without a map the
  // default visibility holds.
  CPropertyMap* map = m_document ? m_document->GetPropertyMap() : nullptr;
  // A stored value counts as visible only if it reads as 1. Custom columns with nothing stored are
  // shown, since HiddenByDefault is false for them.
  for (int i = 0; i < count; ++i) {
    const char16_t* visible = map ? map->FindValue(IndexedKey(u"\\Visible\\", i).c_str()) : nullptr;
    gvTeam->Columns()[i]->SetVisible(visible ? ReadInt(visible) == 1 : !HiddenByDefault(i));
  }
  if (!map) return;
  for (int i = 0; i < count; ++i) {
    TNxCustomColumn* column = gvTeam->Columns()[i];
    // The position may have been stored when there were more columns, so it is capped at the last
    // place: a stored 9 in a grid of 9 columns becomes 8.
    if (const char16_t* position = map->FindValue(IndexedKey(u"\\Position\\", i).c_str()))
      column->SetPosition(std::min(ReadInt(position), count - 1));
    if (const char16_t* width = map->FindValue(IndexedKey(u"\\Width\\", i).c_str())) column->SetWidth(ReadInt(width));
  }
}

// Index 0 is refused, so the image column stays as it is. An open edit is applied and then closed;
// the second check covers an edit that applying has already ended.
void TTeamView::ToggleColumn(int column) {
  if (column <= 0 || column >= gvTeam->Columns().Count()) return;
  TNxCustomColumn* col = gvTeam->Columns()[column];
  col->SetVisible(!col->Visible());
  if (gvTeam->Editing()) gvTeam->ApplyEditing();
  if (gvTeam->Editing()) gvTeam->EndEditing();
}

// ---- Custom columns ----

void TTeamView::RememberDefinitions() {
  // Cleared before the catalog check, so without a catalog the snapshot is empty rather than out
  // of date.
  m_definitionSnapshot.clear();
  CCatalogTeamMember* catalog = TeamCatalog();
  if (!catalog) return;
  for (const std::u16string& key : catalog->GetPropertyList())
    m_definitionSnapshot.insert(catalog->GetPropertyString(key.c_str()));
}

// The order matters. Columns follow the catalog first, then their visibility and positions are
// saved under the new indexes, and only then read back; restoring before saving would give a
// shifted column the state of its former neighbour. Rows are refreshed once the columns are final.
// A hint other than 0 is ignored.
void TTeamView::OnGlobalDataNotify(int hint, const char16_t*) {
  if (hint != 0) return;
  platform::AutoReset<bool> synchronising(m_synchronising, true);
  FollowCustomCatalog();
  SaveColumnState();
  RestoreColumnState();
  for (int row = 0; row < gvTeam->RowCount(); ++row) RefreshMemberRow(row, RowMember(row));
  RememberDefinitions();
}

// Definitions in both lists stand for fields that did not change; the rest lose their
// column or get a new one at the end.
void TTeamView::FollowCustomCatalog() {
  std::vector<std::u16string> columns;
  for (const auto& [column, definition] : m_customDefinitions)
    if (!definition.empty()) columns.push_back(definition);
  std::vector<std::u16string> catalog;
  if (CCatalogItem* custom = CustomCatalog())
    for (const std::u16string& key : custom->GetPropertyList())
      catalog.push_back(custom->GetPropertyString(key.c_str()));
  // Crosses off equal definitions one for one, leaving the columns to remove in one list and the
  // fields to add in the other. An edited field appears in both: if "cost,1" becomes "cost,2", its
  // old column goes and a new one is added.
  for (auto it = columns.begin(); it != columns.end();) {
    auto same = std::find(catalog.begin(), catalog.end(), *it);
    if (same == catalog.end()) {
      ++it;
      continue;
    }
    catalog.erase(same);
    it = columns.erase(it);
  }
  // Removal must come first. Both definitions of an edited field share one field name, and with
  // two such columns present FindColumnOfKey could pick the new one for deletion.
  RemoveCustomColumns(columns);
  AddCustomColumns(catalog);
}

void TTeamView::RemoveCustomColumns(const std::vector<std::u16string>& gone) {
  for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
    if (gvTeam->Editing()) gvTeam->EndEditing();
    const int column = FindColumnOfKey(FieldOfDefinition(*it));
    // Covers both -1 for a field without a column and the fixed columns, which must not be
    // deleted.
    if (column < kFixedColumnCount) continue;
    gvTeam->Columns().Delete(column);
    // Both maps are keyed by column index, so entries past the deleted column move down by one:
    // after deleting 9 from 8, 9 and 10, column 8 stays and 10 becomes 9. The next definition is
    // then looked up against the new indexes.
    GridColumnMap names, definitions;
    for (const auto& [index, name] : m_customNames)
      if (index != column) names[index > column ? index - 1 : index] = name;
    for (const auto& [index, definition] : m_customDefinitions)
      if (index != column) definitions[index > column ? index - 1 : index] = definition;
    m_customNames = std::move(names);
    m_customDefinitions = std::move(definitions);
  }
}

void TTeamView::AddCustomColumns(const std::vector<std::u16string>& added) {
  CCatalogItem* custom = CustomCatalog();
  if (!custom) return;
  for (const std::u16string& definition : added) {
    const std::u16string field = FieldOfDefinition(definition);
    FillGridColumn(gvTeam, custom, m_customNames, field.c_str(), m_customDefinitions);
    // The new column is taken to be the last one in the grid. Its width is the caption's text
    // width plus the extra, so a caption 60 wide gives 100.
    TNxCustomColumn* column = gvTeam->Columns()[gvTeam->Columns().Count() - 1];
    column->SetWidth(gvTeam->Canvas().TextWidth(column->Header().Caption()) + kCustomColumnExtraWidth);
  }
}

void TTeamView::RunFieldDialog(const std::u16string& field) {
  std::unique_ptr<TNewFieldDialog> dialog(New<TNewFieldDialog>(this));
  dialog->Setup(u"teammember", u"", field.c_str(), ftmAll);
  // The snapshot has to be taken before the dialog opens, while the catalog and members still hold
  // their old state. Any result other than OK drops it, and no undo step is made.
  BeginCustomFieldEdit();
  if (dialog->ShowModal() == mrOk)
    EndCustomFieldEdit();
  else
    CancelCustomFieldEdit();
}

void TTeamView::OnNewField() { RunFieldDialog(u""); }

// Does nothing for fixed columns or when no header column is set, so only custom fields can be
// edited.
void TTeamView::OnEditField() {
  const std::u16string field = m_headerColumn >= kFixedColumnCount ? GetColumnKey(m_headerColumn) : u"";
  if (!field.empty()) RunFieldDialog(field);
}

void TTeamView::OnDeleteField() {
  // The header column is used up even if the user then declines, so a later command cannot act on
  // a stale index.
  const int header = std::exchange(m_headerColumn, -1);
  CCatalogTeamMember* team = TeamCatalog();
  auto* custom = dynamic_cast<CCustomCatalogItem*>(CustomCatalog());
  const std::u16string field = header >= kFixedColumnCount ? GetColumnKey(header) : u"";
  if (field.empty() || !team || !custom) return;
  const std::u16string caption = team->GetPropertyFlag(field.c_str(), PF_UINAME, nullptr);
  const std::u16string question =
      FormatMessageResource(IDS_GRID_DELETE_FIELD_QUESTION, {caption, team->GetItemFlag(IF_UINAME), caption});
  if (ShowMessageBox(question, mtConfirmation, MsgDlgSet({mbYes, mbNo})) != mrYes) return;
  // The snapshot must precede the deletion, or undo would have no record of the field and the
  // members' values in it. Until the user has answered yes, nothing is changed.
  BeginCustomFieldEdit();
  custom->DeleteProperty(field.c_str());
  if (auto* project = dynamic_cast<CProjectDocument*>(m_document->GetParent()))
    project->GetDataDoc()->UpdateCustomDataItems(nullptr);
  EndCustomFieldEdit();
}
