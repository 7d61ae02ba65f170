/*
 * Shows the folders and files of a view model in a sortable grid with a breadcrumb bar, and lets
 * the user pick or type a file name. The dialog decides little itself: navigation, sorting and
 * committing go to the view model, which calls back to fill the grid, rebuild the crumbs or close
 * the dialog. Grid selection and name box follow each other, and m_eventsDetached stops one from
 * answering the other's change. Window and column settings are loaded in the constructor and saved
 * on close.
 */
#include "lv/dialogs/TessarinFileDlg.h"

#include "groundwork/StringUtil.h"
#include "groundwork/TextExtent.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/UIModule.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/ImgList.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;
using presenters::EFolderItemProperty;

namespace {

constexpr int kWidth = 620, kHeight = 380, kMinSize = 300;
constexpr int kCrumbsHeight = 26, kBottomHeight = 72;
constexpr int kCrumbTop = 4, kCrumbHeight = 18, kSeparatorWidth = 10;
constexpr char16_t kSettingsKey[] = u"General\\Windows\\TessarinFile\\";

// The stored columns: the prefix of their items, their designed width and whether the
// user may hide them.
enum class EHideable { kNo, kYes };
struct SColumnSetting {
  int column;
  const char16_t* prefix;
  int width;
  EHideable hideable;
};
// BuildGrid takes the designed widths from here by position, so entries 0 to 4 must stay in the
// order name, size, created, modified, locked by.
constexpr SColumnSetting kColumnSettings[] = {
    {TTessarinFileDlg::colName, u"Name", 200, EHideable::kNo},
    {TTessarinFileDlg::colSize, u"FileSize", 70, EHideable::kYes},
    {TTessarinFileDlg::colCreated, u"CreatedDate", 110, EHideable::kYes},
    {TTessarinFileDlg::colModified, u"ModifiedDate", 110, EHideable::kYes},
    {TTessarinFileDlg::colLockedBy, u"LockedBy", 90, EHideable::kYes},
};

// Can be null; loading and saving then do nothing and the designed layout stays.
IRegistryService* Settings() { return servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid); }

// Joins a column's prefix and a property into a stored item name: "FileSize" and "Width" give
// "FileSizeWidth". Changing a prefix orphans the values already stored.
std::u16string Item(const char16_t* prefix, const char16_t* what) { return std::u16string(prefix) + what; }

// A zero date means no date and shows as an empty cell, as does a date that cannot be formatted.
std::u16string DateText(double date) {
  std::u16string text;
  return date != 0 && FormatDate(date, nullptr, text) ? text : std::u16string();
}

}  // namespace

TTessarinFileDlg::TTessarinFileDlg(TComponent* AOwner, presenters::ITessarinFileDialogViewModel* viewModel)
    : TForm(AOwner), m_viewModel(viewModel) {
  SetName(u"TessarinFileDlg");
  SetCaption(LoadLvString(IDS_DASHBOARD_FILE_CAPTION));
  SetPosition(poMainFormCenter);
  SetClientWidth(kWidth);
  SetClientHeight(kHeight);
  SetConstraints({kMinSize, kMinSize, 0, 0});
  pnlBreadCrumbs = MakePanel(this, this, u"pnlBreadCrumbs", 0, 0, kWidth - 36, kCrumbsHeight);
  pnlBreadCrumbs->SetAnchors(akLeft | akTop | akRight);
  btnDirectoryUp = MakeButton(this, this, u"btnDirectoryUp", u"..", kWidth - 32, 2, mrNone);
  // MakeButton takes no size, so the small bounds are set afterwards, and the anchors after them.
  btnDirectoryUp->SetBounds(kWidth - 32, 2, 26, 22);
  btnDirectoryUp->SetAnchors(akTop | akRight);
  btnDirectoryUp->SetHint(LoadLvString(IDS_DASHBOARD_UP_HINT));
  btnDirectoryUp->SetShowHint(true);
  btnDirectoryUp->OnClick = [this](TObject*) { m_viewModel->NavigateUpFolder(); };
  BuildGrid();
  BuildColumnMenu();
  pnlBottom = MakePanel(this, this, u"pnlBottom", 0, kHeight - kBottomHeight, kWidth, kBottomHeight);
  pnlBottom->SetAlign(alBottom);
  lblFileName = MakeLabel(this, pnlBottom, u"lblFileName", LoadLvString(IDS_DASHBOARD_FILE_NAME), 8, 12);
  ebFileName = MakeControl<TEdit>(this, pnlBottom, u"ebFileName", 80, 8, kWidth - 180, 21);
  ebFileName->SetAnchors(akLeft | akTop | akRight);
  ebFileName->OnChange = [this](TObject*) { OnFileNameChange(); };
  lblFileName->SetFocusControl(ebFileName);
  // The button has no modal result of its own: a click only asks the view model to commit, and the
  // dialog closes when that calls CloseDialog. Cancel closes directly.
  btnOk = MakeButton(this, pnlBottom, u"btnOk", u"Open", kWidth - 166, 38, mrNone, EButtonRole::Default);
  btnOk->OnClick = [this](TObject*) { Commit(); };
  btnCancel = MakeButton(this, pnlBottom, u"btnCancel", u"Cancel", kWidth - 85, 38, mrCancel, EButtonRole::Cancel);
  for (TButton* b : {btnOk, btnCancel}) b->SetAnchors(akTop | akRight);
  pbGripper = MakeControl<TPaintBox>(this, pnlBottom, u"pbGripper", kWidth - 14, kBottomHeight - 14, 14, 14);
  pbGripper->SetAnchors(akRight | akBottom);
  pbGripper->OnPaint = [this](TObject*) {
    DrawSizeGrip(pbGripper->Canvas(), 0, 0, pbGripper->Width(), pbGripper->Height());
  };
  // Needs the grid columns, so it comes after BuildGrid. It also hands the stored sort property to
  // the view model before Init runs on show.
  LoadSettings();
  OnShow = [this](TObject*) { m_viewModel->Init(this, this); };
  // Runs on every close, so the layout is kept after Cancel too.
  OnClose = [this](TObject*, TCloseAction&) { SaveSettings(); };
}

TTessarinFileDlg::~TTessarinFileDlg() = default;

// The order of the AddColumn calls fixes the column indexes, and the col constants must match it:
// the image column is 0, the name 1, and the unique id 6.
void TTessarinFileDlg::BuildGrid() {
  gvFiles =
      MakeControl<TNextGrid>(this, this, u"gvFiles", 0, kCrumbsHeight, kWidth, kHeight - kCrumbsHeight - kBottomHeight);
  gvFiles->SetAnchors(akLeft | akTop | akRight | akBottom);
  gvFiles->SetOptions(goGrid | goHeader | goSelectFullRow | goMultiSelect);
  auto text = [this](TNxTextColumn*& column, const char16_t* name, const char16_t* header, int width) {
    column = new TNxTextColumn(this);
    column->SetName(name);
    column->Header().SetCaption(header);
    column->SetWidth(width);
    // Custom sorting sends comparisons to OnCompare. The cells hold formatted text, which would
    // sort wrongly by itself: "10 KB" would come before "9 KB".
    column->SetSortType(stCustom);
    column->SetOptions(coCanClick | coCanSort);
    gvFiles->Columns().AddColumn(column);
  };
  gcImage = new TNxImageColumn(this);
  gcImage->SetName(u"gcImage");
  gcImage->SetWidth(20);
  gcImage->SetOptions(coFixedSize | coDisableMoving);
  gcImage->SetImages(UIModule ? UIModule->imlDashboard : nullptr);
  gvFiles->Columns().AddColumn(gcImage);
  text(gcName, u"gcName", u"Name", kColumnSettings[0].width);
  text(gcSize, u"gcSize", u"File Size", kColumnSettings[1].width);
  gcSize->Header().SetAlignment(taRightJustify);  // the cells follow the header
  text(gcCreatedDate, u"gcCreatedDate", u"Date Created", kColumnSettings[2].width);
  text(gcModifiedDate, u"gcModifiedDate", u"Date Modified", kColumnSettings[3].width);
  text(gcLockedBy, u"gcLockedBy", u"Locked By", kColumnSettings[4].width);
  // This hidden column carries the item id from which GetSelectedItemId answers.
  text(gcUniqueId, u"gcUniqueId", u"", 0);
  gcUniqueId->SetVisible(false);
  // The cells refer to id strings, set in ShowFolderContents, and the view model compares the
  // items behind them. A cell without a reference compares as equal.
  gvFiles->OnCompare = [this](TObject*, TCell& a, TCell& b, int& compare) {
    const auto* first = static_cast<const std::u16string*>(a.ObjectReference());
    const auto* second = static_cast<const std::u16string*>(b.ObjectReference());
    compare = first && second ? m_viewModel->CompareItems(*first, *second) : 0;
  };
  gvFiles->OnHeaderClick = [this](TObject*, int col) { m_viewModel->SetSortProperty(PropertyOfColumn(col)); };
  gvFiles->OnSelectCell = [this](TObject*, int, int row) {
    // Selections that the code makes itself are ignored here, so that they do not overwrite the
    // typed name.
    if (!m_eventsDetached) OnRowSelected(row);
  };
  // A double click event brings no coordinates, so the last press is remembered for
  // OnGridDblClick.
  gvFiles->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) { m_lastMouseDown = {x, y}; };
  gvFiles->OnDblClick = [this](TObject*) { OnGridDblClick(); };
}

void TTessarinFileDlg::BuildColumnMenu() {
  pmColumns = new TPopupMenu(this);
  pmColumns->SetName(u"pmColumns");
  auto item = [this](const char16_t* name, const char16_t* caption, int column) {
    auto* entry = new TMenuItem(this);
    entry->SetName(name);
    entry->SetCaption(caption);
    entry->SetTag(column);
    // A click only toggles the column; the check mark is brought up to date when the menu next
    // opens.
    entry->OnClick = [this, column](TObject*) {
      TNxCustomColumn* shown = gvFiles->Columns()[column];
      shown->SetVisible(!shown->Visible());
    };
    pmColumns->Items()->Add(entry);
    return entry;
  };
  miName = item(u"miName", u"Name", colName);
  // The name column cannot be hidden, in line with EHideable::kNo in the settings table, so its
  // entry is checked, disabled and without a handler.
  miName->OnClick = nullptr;
  miName->SetChecked(true);
  miName->SetEnabled(false);
  miFileSize = item(u"miFileSize", u"File Size", colSize);
  miDateCreated = item(u"miDateCreated", u"Date Created", colCreated);
  miDateModified = item(u"miDateModified", u"Date Modified", colModified);
  miLockedBy = item(u"miLockedBy", u"Locked By", colLockedBy);
  pmColumns->OnPopup = [this](TObject*) { OnColumnsPopup(); };
  gvFiles->SetHeaderPopupMenu(pmColumns);
}

// Reads the check marks from the columns, because LoadSettings can change their visibility as well
// as the menu.
void TTessarinFileDlg::OnColumnsPopup() {
  for (TMenuItem* entry : {miFileSize, miDateCreated, miDateModified, miLockedBy})
    entry->SetChecked(gvFiles->Columns()[static_cast<int>(entry->Tag())]->Visible());
}

// Column indexes and property values share one numbering, and the cast relies on it; change both
// enumerations together. A column outside the range, such as the image column, sorts by name.
EFolderItemProperty TTessarinFileDlg::PropertyOfColumn(int column) {
  return column >= colName && column <= colUniqueId ? static_cast<EFolderItemProperty>(column) : presenters::fipName;
}

// The reverse of PropertyOfColumn. It also guards against a bad stored number: 99 gives the name
// column instead of an index past the last column.
int TTessarinFileDlg::ColumnOfProperty(int property) {
  return property >= presenters::fipName && property <= presenters::fipUniqueId ? property : colName;
}

// The view model holds the current sort property; the grid column is derived from it on each call.
TNxCustomColumn* TTessarinFileDlg::SortedColumn() const {
  return gvFiles->Columns()[ColumnOfProperty(m_viewModel->GetSortProperty())];
}

// Settings --------------------------------------------------------------------------------

void TTessarinFileDlg::LoadSettings() {
  IRegistryService* settings = Settings();
  if (!settings) return;
  CSettingsUpdate update(settings);
  auto number = [settings](const std::u16string& item, int fallback) {
    return ReadSettingInt(settings, kSettingsKey, item.c_str(), fallback);
  };
  // The present bounds serve as defaults, so a first run keeps the designed size.
  SetBounds(number(u"Left", Left()), number(u"Top", Top()), number(u"Width", Width()), number(u"Height", Height()));
  for (const SColumnSetting& s : kColumnSettings) {
    TNxCustomColumn* column = gvFiles->Columns()[s.column];
    column->SetWidth(number(Item(s.prefix, u"Width"), s.width));
    column->SetPosition(number(Item(s.prefix, u"Position"), column->Position()));
    if (s.hideable == EHideable::kYes)
      column->SetVisible(settings->GetBool(kSettingsKey, Item(s.prefix, u"Visible").c_str(), true));
  }
  // The stored number passes through the range check before it is used as an index. The view model
  // and the grid are then told the same column, since SortedColumn later asks the view model.
  const int sorted = ColumnOfProperty(number(u"SortedColumn", colName));
  m_viewModel->SetSortProperty(PropertyOfColumn(sorted));
  TNxCustomColumn* column = gvFiles->Columns()[sorted];
  // Only a stored 1 means descending; a missing or unknown value means ascending.
  column->SetSortKind(number(u"SortKind", 0) == 1 ? skDescending : skAscending);
  column->SetSorted(true);
}

// Writes the same items that LoadSettings reads; a new setting has to be added to both.
void TTessarinFileDlg::SaveSettings() {
  IRegistryService* settings = Settings();
  if (!settings) return;
  CSettingsUpdate update(settings);
  auto number = [settings](const std::u16string& item, int value) {
    settings->SetNumeric(kSettingsKey, item.c_str(), value);
  };
  number(u"Left", Left());
  number(u"Top", Top());
  number(u"Width", Width());
  number(u"Height", Height());
  for (const SColumnSetting& s : kColumnSettings) {
    TNxCustomColumn* column = gvFiles->Columns()[s.column];
    number(Item(s.prefix, u"Width"), column->Width());
    number(Item(s.prefix, u"Position"), column->Position());
    if (s.hideable == EHideable::kYes)
      settings->SetBool(kSettingsKey, Item(s.prefix, u"Visible").c_str(), column->Visible());
  }
  TNxCustomColumn* sorted = SortedColumn();
  number(u"SortedColumn", sorted->Index());
  number(u"SortKind", sorted->SortKind() == skDescending ? 1 : 0);
}

// IFileDialog -----------------------------------------------------------------------------

bool TTessarinFileDlg::HasSingleSelection() { return gvFiles->SelectedCount() == 1; }

// Gives an empty id when no row or more than one row is selected, since the grid allows multiple
// selection.
std::u16string TTessarinFileDlg::GetSelectedItemId() {
  if (!HasSingleSelection()) return {};
  for (int row = 0; row < gvFiles->RowCount(); ++row)
    if (gvFiles->Selected(row)) return gvFiles->Cells(colUniqueId, row);
  return {};
}

std::u16string TTessarinFileDlg::GetFileNameText() { return ebFileName->Text(); }

void TTessarinFileDlg::SetTitle(const std::u16string& title) { SetCaption(title); }

void TTessarinFileDlg::SetCommitButtonText(const std::u16string& text) { btnOk->SetCaption(text); }

// Called by the view model once a commit is accepted; this is where the dialog gets its mrOk.
void TTessarinFileDlg::CloseDialog() { SetModalResult(mrOk); }

// Replaces the rows with the given items. Events stay detached to the end of the function, so
// neither clearing nor sorting changes the name box.
void TTessarinFileDlg::ShowFolderContents(const presenters::FolderItemList& items) {
  const platform::AutoReset detach(m_eventsDetached, true);
  gvFiles->BeginUpdate();
  gvFiles->ClearRows();
  for (presenters::CFolderItemViewModel* item : items) {
    const int row = gvFiles->RowCount();
    gvFiles->AddRow();
    const bool folder = item->GetIsFolder();
    // The folder image wins over the lock image. OnRowSelected reads this cell back to recognise
    // folders, so it is more than decoration.
    gvFiles->Cell(colImage, row).SetAsInteger(folder ? imgFolder : item->GetIsLocked() ? imgLockedFile : imgFile);
    gvFiles->SetCells(colName, row, item->GetName());
    gvFiles->SetCells(colSize, row, folder ? std::u16string() : item->GetSizeFormatted());
    gvFiles->SetCells(colCreated, row, DateText(item->GetCreated()));
    gvFiles->SetCells(colModified, row, DateText(item->GetModified()));
    gvFiles->SetCells(colLockedBy, row, folder ? std::u16string() : item->GetLockedBy());
    gvFiles->SetCells(colUniqueId, row, item->GetUniqueId());
    // The rows sort by asking the view model about their ids.
    for (int col = colName; col <= colUniqueId; ++col)
      gvFiles->Cell(col, row).SetObjectReference(const_cast<std::u16string*>(&item->GetUniqueId()));
  }
  // Sorting waits until the last row has its cells and references, because OnCompare treats cells
  // without a reference as equal.
  TNxCustomColumn* sorted = SortedColumn();
  sorted->SetSortKind(sorted->SortKind());
  sorted->SetSorted(true);
  gvFiles->EndUpdate();
  gvFiles->ClearSelection();
}

// The old labels go out of sight at once; they are freed at the next rebuild that no click
// of theirs is running (a crumb's click rebuilds the crumbs while its label handles it).
void TTessarinFileDlg::ClearBreadCrumbs() {
  // Labels retired earlier are deleted only outside a crumb click; during one, the clicked label
  // may be among them and its handler is still on the stack.
  if (!m_inCrumbClick) {
    for (TLabel* label : m_retired) delete label;
    m_retired.clear();
  }
  for (std::vector<TLabel*>* labels : {&m_crumbs, &m_separators}) {
    for (TLabel* label : *labels) {
      label->SetVisible(false);
      m_retired.push_back(label);
    }
    labels->clear();
  }
}

TLabel* TTessarinFileDlg::AddCrumbLabel(const std::u16string& caption, int left, int width) {
  auto* label = new TLabel(this);
  label->SetParent(pnlBreadCrumbs);
  label->SetAutoSize(false);
  label->SetCaption(caption);
  label->SetBounds(left, kCrumbTop, width, kCrumbHeight);
  return label;
}

// Lays the crumbs out from left to right. With texts 40 and 30 wide, the first crumb is at 0, its
// separator at 40 and the second crumb at 50.
void TTessarinFileDlg::ShowNavigationStack(const presenters::NavigationStack& stack) {
  ClearBreadCrumbs();
  int left = 0;
  for (std::size_t i = 0; i < stack.size(); ++i) {
    // The names are the server's: every "&" shows as itself.
    const std::u16string caption = EscapeMenuAmpersands(stack[i].second);
    SIZE extent{};
    groundwork::GetTextExtent(caption.c_str(), Font().Size(), Font().Name().c_str(), &extent);
    TLabel* label = AddCrumbLabel(caption, left, extent.cx);
    // The tag is the index into the stack, which OnCrumbClick uses to find the folder.
    label->SetTag(static_cast<std::intptr_t>(i));
    m_crumbs.push_back(label);
    // The last crumb is the current folder: it stays plain text, without a link style, a click
    // handler or a separator.
    if (i + 1 == stack.size()) break;
    label->Font().SetColor(clBlue);
    label->SetCursor(crHandPoint);
    label->OnMouseEnter = [label](TObject*) { label->Font().SetStyle(fsUnderline); };
    label->OnMouseLeave = [label](TObject*) { label->Font().SetStyle(0); };
    label->OnClick = [this](TObject* sender) { OnCrumbClick(sender); };
    TLabel* separator = AddCrumbLabel(u">", left + extent.cx, kSeparatorWidth);
    separator->SetAlignment(taCenter);
    m_separators.push_back(separator);
    left += extent.cx + kSeparatorWidth;
  }
}

void TTessarinFileDlg::OnCrumbClick(TObject* Sender) {
  const auto index = static_cast<std::size_t>(static_cast<TLabel*>(Sender)->Tag());
  const presenters::NavigationStack& stack = m_viewModel->GetCurrentNavigationStack();
  // The stack is fetched anew on the click, so the label's index is checked against its present
  // size.
  if (index >= stack.size()) return;
  // The id is copied because the stack is a reference into the view model, and navigating may
  // change it.
  const std::u16string id = stack[index].first;
  // Set while Navigate runs, since that can rebuild the crumbs and the clicked label must survive
  // until this handler returns.
  const platform::AutoReset clicking(m_inCrumbClick, true);
  m_viewModel->Navigate(id);
}

presenters::EDialogAnswer TTessarinFileDlg::ShowMessage(const char16_t* caption, const char16_t* message,
                                                        presenters::EMessageButtons buttons) {
  // The cast relies on the message box and EDialogAnswer using the same values. A null caption or
  // message becomes an empty text.
  return static_cast<presenters::EDialogAnswer>(
      ShowMessageBoxWithCaption(message ? message : u"", caption ? caption : u"", mikWarning, buttons));
}

// The user's part ----------------------------------------------------------------------

void TTessarinFileDlg::OnRowSelected(int row) {
  // A folder leaves the name box alone, so a typed file name survives a click on a folder.
  if (row < 0 || row >= gvFiles->RowCount() || gvFiles->Cell(colImage, row).AsInteger() == imgFolder) return;
  // Without this the text change would call OnFileNameChange, which clears the selection and would
  // break up a multiple selection.
  const platform::AutoReset detach(m_eventsDetached, true);
  ebFileName->SetText(gvFiles->Cells(colName, row));
}

// Selects the first row whose name equals the typed text, ignoring case: "REPORT.txt" finds
// "Report.txt" and the box keeps the user's spelling. Without a match no row stays selected.
void TTessarinFileDlg::OnFileNameChange() {
  if (m_eventsDetached) return;
  const platform::AutoReset detach(m_eventsDetached, true);
  gvFiles->ClearSelection();
  const std::u16string typed = groundwork::ToLower(ebFileName->Text().c_str());
  for (int row = 0; row < gvFiles->RowCount(); ++row) {
    if (groundwork::ToLower(gvFiles->Cells(colName, row).c_str()) != typed) continue;
    gvFiles->SetSelected(row, true);
    gvFiles->SetSelectedRow(row);
    return;
  }
}

void TTessarinFileDlg::OnGridDblClick() {
  const TNxHitInfo hit = gvFiles->HitTest(m_lastMouseDown.X, m_lastMouseDown.Y);
  // Only a double click on a row commits; one on the header or the empty area does nothing.
  if (hit.area == TNxHitInfo::Area::Cell && hit.row >= 0) Commit();
}

void TTessarinFileDlg::Commit() { m_viewModel->Commit(); }
