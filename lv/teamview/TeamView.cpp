/*
 * Builds the team grid with its menus and ties it to the team document, the task panes and the
 * save-as commands. The constructor makes the form, attaches to the members and adds the custom
 * columns; OnInitialize then fills the rows and creates the view model whose parts the panes use.
 * OnActivate and OnDeactivate add the panes to the host and remove them, and OnUpdateCommands
 * keeps pane, commands and menu checks in step with the grid. Rows lead to members through an
 * object reference in the image column. After OnUninitialize the document is gone and the catalog
 * accessors return null.
 */
#include "lv/teamview/TeamView.h"

#include <iterator>

#include "core/catalog/CatalogItem.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/services/PageProducer.h"
#include "lv/teamview/TeamSaveAs.h"
#include "lv/teamview/TeamTaskPanes.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/MenuTable.h"
#include "lv/viewbase/StandardCommands.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TypedEdit.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NxGrid.h"
#include "presenters/tools/ToolViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

constexpr int kHelpContext = 110;

}  // namespace

// A document of another type leaves m_document null, which the code below tests for. The panes
// receive the view while it is still under construction; their constructors only store the
// pointer.
TTeamView::TTeamView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document)
    : TBaseView(owner, document),
      m_document(dynamic_cast<CTeamDocument*>(document)),
      m_factory(factory),
      m_undo(std::make_unique<CUndoRedoManager<CTeamGridUndoRedo>>()),
      m_taskPane(std::make_unique<CTeamTaskPane>(this)),
      m_dataPane(std::make_unique<CTeamAdditionalDataPane>(this)) {
  SetHelpContext(kHelpContext);
  m_clipboardFormat = u"CLV Team Format";
  m_clipboardFormatId = RegisterClipboardFormat(m_clipboardFormat);
  m_membersObserver = std::make_unique<CObserverHelper<CTeamMembers, TTeamView>>();
  // Each observer gets its owner before it is attached to anything, so no notification can meet an
  // observer without one.
  m_membersObserver->SetOwner(this);
  m_memberDataObserver = std::make_unique<CObserverHelper<CDataItem, TTeamView>>();
  m_memberDataObserver->SetOwner(this);
  PrintStyles().push_back(LoadLvString(IDS_TEAM_STYLE_MEMO));
  PrintStyles().push_back(LoadLvString(IDS_TEAM_STYLE_TABLE));
  // Creates gvTeam, which FillGridColumns below needs.
  BuildForm();
  SetCaption(LoadLvString(IDS_TITLE_TEAM));
  if (m_document) {
    m_document->GetTeamMembers()->Attach(m_membersObserver.get());
    // CTeamSaveAs::Resolve hands out the team document as the name provider, so the save-as code
    // gets the localized title from here.
    m_document->SetName(LoadLvString(IDS_TITLE_TEAM).c_str());
  }
  if (CCatalogTeamMember* catalog = TeamCatalog()) {
    // The pending member is made by the catalog, so a view without a team document has none.
    m_pendingMember.reset(dynamic_cast<CTeamMember*>(catalog->CreateNewItem()));
    FillGridColumns(gvTeam, CustomCatalog(), m_customNames, nullptr, m_customDefinitions);
    RememberDefinitions();
  }
}

// The observers go first, so that no change in the team is reported to a view whose other members
// are already being destroyed. After OnUninitialize they are empty and the resets do nothing.
TTeamView::~TTeamView() {
  m_membersObserver.reset();
  m_memberDataObserver.reset();
}

void TTeamView::BuildForm() {
  // The view is the grid's owner and frees it with its other components, so gvTeam is never
  // deleted by hand.
  gvTeam = new TNextGrid(this);
  gvTeam->SetName(u"gvTeam");
  gvTeam->SetParent(this);
  gvTeam->SetAlign(alClient);
  gvTeam->SetOptions(gvTeam->Options() | goMultiSelect | goSelectFullRow);
  // With the input row shown, the selection can rest on a row that has no member.
  // GetSingleSelectedMember and UpdateTaskPane therefore ask InputSelected.
  gvTeam->SetShowInput(true);
  gvTeam->SetHeaderSize(22);
  gvTeam->SetRowSize(18);
  gvTeam->SetGridLinesColor(clSilver);
  gvTeam->OnColumnResize = [this](TObject*, int) { OnGridColumnResize(); };
  // Every column sorts by the text its cells show, whatever kind of value is behind it.
  gvTeam->OnCompare = [](TObject*, TCell& a, TCell& b, int& result) {
    result = groundwork::CompareStringA(a.AsString().c_str(), b.AsString().c_str());
  };
  BuildColumns();
  BuildMenus();
  BindGridEvents();
}

namespace {

using Row = TMenuRow<TTeamView>;
using V = TTeamView;

// clang-format off
constexpr Row kActionRows[] = {
    {0, u"miActions", u"&Actions"},
    {1, u"miActionsNewMember", u"&New Team Member...", 0, &V::OnNewClick},
    {1, u"miActionsAddressBook", u"Add from Address &Book...", 0, &V::OnAddFromAddressBook},
    {1, u"miActionsImport", u"Add from &File...", 0, &V::OnActionsImportClick},
    {1, u"miActionsSendEmail", u"Send &Email", 0, &V::OnSendEmailClick},
    {1, u"miActionsSeparator", u"-"},
    {1, u"miActionsAddColumn", u"Add a &Column...", 0, &V::OnNewField},
};
// Columns starts without children here. UpdateMenuChecks pairs its items with those of the header
// menu by position, so both must be filled in the same order.
constexpr Row kViewRows[] = {
    {0, u"miShowColumns", u"&Columns"},
};
// The grid's popup menu; its last item, Properties, is the default.
constexpr Row kGridRows[] = {
    {0, u"miNewMember", u"&New Team Member...", 0, &V::OnNewClick},
    {0, u"miNewSeparator", u"-"},
    StandardMenuRow<V>(cmd::kCut, &V::OnEditCutClick),
    StandardMenuRow<V>(cmd::kCopy, &V::OnEditCopyClick),
    StandardMenuRow<V>(cmd::kPaste, &V::OnEditPasteClick),
    {0, u"miClipboardSeparator", u"-"},
    StandardMenuRow<V>(cmd::kDelete, &V::OnEditDeleteClick),
    StandardMenuRow<V>(cmd::kSelectAll, &V::OnEditSelectAllClick),
    {0, u"miSelectSeparator", u"-"},
    {0, u"miSendEmail", u"Send &Email", 0, &V::OnSendEmailClick},
    {0, u"miProperties", u"Propertie&s", 0, &V::OnPropertiesClick},
};
// clang-format on

}  // namespace

void TTeamView::BuildMenus() {
  pmHeaderMenu = MakeMenu<TPopupMenu>(*this, u"pmHeaderMenu");
  gvTeam->SetHeaderPopupMenu(pmHeaderMenu);
  // One collection takes the items of all the menus below, so Find reaches any of them by name.
  // The names looked up must match the rows of the tables above; rename them in both places.
  CMenuItems items;
  tbiMain = items.AddMenu<TTBItemContainer>(*this, u"tbiMain", kActionRows);
  miActions = items.Find(u"miActions");
  pmTeam = items.AddMenu<TPopupMenu>(*this, u"pmTeam", kGridRows);
  items.Find(u"miProperties")->SetDefault(true);
  gvTeam->SetPopupMenu(pmTeam);
  tbiView = items.AddMenu<TTBItemContainer>(*this, u"tbiView", kViewRows);
  miShowColumns = items.Find(u"miShowColumns");
}

TBaseView* CreateTeamView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document) {
  return New<TTeamView>(owner, factory, document);
}

// Null for a view without a team document and after OnUninitialize, so callers have to test it.
CCatalogTeamMember* TTeamView::TeamCatalog() const { return m_document ? m_document->GetCatalogItem() : nullptr; }

CCatalogItem* TTeamView::CustomCatalog() const {
  CCatalogTeamMember* catalog = TeamCatalog();
  return catalog ? catalog->GetAttachedCatalogItem() : nullptr;
}

// With five rows, 0 to 4 give a member, while -1 and 5 give null. The cast is unchecked, so only
// CTeamMember references may be stored in the image column.
CTeamMember* TTeamView::RowMember(int row) const {
  if (row < 0 || row >= gvTeam->RowCount()) return nullptr;
  return static_cast<CTeamMember*>(gvTeam->Cell(kImageColumn, row).ObjectReference());
}

// While the view is synchronising, the answer is null even if one row is selected, so the data
// pane neither shows nor changes a member in that time.
CTeamMember* TTeamView::GetSingleSelectedMember() const {
  if (m_synchronising || gvTeam->SelectedCount() != 1 || gvTeam->InputSelected()) return nullptr;
  return RowMember(gvTeam->SelectedRow());
}

// ---- Base slots ----

void TTeamView::OnInitialize() {
  FillGrid();
  SetGridColumnsFontName(gvTeam, u"Tahoma");
  // SaveAs creates its object on first use and the view keeps it; the view model gets only the
  // address. Without a factory there is no view model, and the export and import commands do
  // nothing.
  if (m_factory) m_viewModel.reset(m_factory->CreateTeamViewModel(&SaveAs()));
  if (!m_viewModel) return;
  m_taskPane->SetViewModel(m_viewModel->GetTeamTaskPaneViewModel());
  m_dataPane->SetViewModel(m_viewModel->GetAdditionalDataTaskPaneViewModel());
}

void TTeamView::OnUninitialize() {
  m_membersObserver.reset();
  m_memberDataObserver.reset();
  // The panes only borrow their parts of the view model, so their pointers are cleared before it
  // is destroyed.
  m_taskPane->SetViewModel(nullptr);
  m_dataPane->SetViewModel(nullptr);
  m_viewModel.reset();
  m_document = nullptr;
}

// The pane that showed when the view was last left comes back, the member tasks the
// first time, unless the host shows a pane of the same kind.
void TTeamView::OnActivate() {
  if (ITaskPaneService* panes = TaskPanes()) {
    panes->AddPane(m_taskPane.get(), /*show=*/true);
    panes->AddPane(m_dataPane.get(), /*show=*/true);
    // Null only until the first activation; afterwards OnDeactivate keeps it up to date.
    if (!m_rememberedPane) m_rememberedPane = m_taskPane.get();
    panes->ShowPane(m_rememberedPane, spOtherKindOnly);
  }
  if (gvTeam->CanFocus()) gvTeam->SetFocus();
  gvTeam->Invalidate();
  RefreshRoleList();
  RefreshDepartmentList();
  RefreshJobTitleList();
  // The event handler is a single shared instance, so the caption is set again at each activation.
  CEventHandler::Instance().SetCaption(cmd::kSaveToolAs, LoadLvString(IDS_TEAM_SAVE_AS));
}

void TTeamView::OnDeactivate() {
  // Applying may leave the editor open, which is why Editing is asked again at the end before the
  // edit is ended.
  if (gvTeam->Editing()) gvTeam->ApplyEditing();
  if (ITaskPaneService* panes = TaskPanes()) {
    // The active pane has to be read before the two are removed. If the host shows a pane that is
    // not the view's, the earlier choice is kept.
    ITaskPane* active = panes->GetActivePane();
    if (active == m_taskPane.get() || active == m_dataPane.get()) m_rememberedPane = active;
    panes->RemovePane(m_taskPane.get());
    panes->RemovePane(m_dataPane.get());
  }
  if (gvTeam->Editing()) gvTeam->EndEditing();
}

void TTeamView::OnFocusLost() {
  if (gvTeam->Editing()) gvTeam->ApplyEditing();
  if (gvTeam->Editing()) gvTeam->EndEditing();
  gvTeam->Invalidate();
}

void TTeamView::OnUpdateCommands() {
  // Not forced, so a pane that already shows the right member is not written again.
  UpdateTaskPane(false);
  UpdateEditCommands();
  UpdateMenuChecks();
}

// A header-menu item tagged with a column index and the Columns-menu item at the same
// position are checked exactly when that column shows.
void TTeamView::UpdateMenuChecks() {
  const int count = gvTeam->Columns().Count();
  TMenuItem* header = pmHeaderMenu->Items();
  for (int i = 0; i < header->Count(); ++i) {
    // The tag and not the position names the column. With eight columns, tag 3 follows column 3,
    // while -1 and 8 are out of range and leave the item unchecked.
    const auto tag = static_cast<int>(header->Items(i)->Tag());
    const bool checked = tag >= 0 && tag < count && gvTeam->Columns()[tag]->Visible();
    header->Items(i)->SetChecked(checked);
    // The Columns menu may hold fewer items than the header menu.
    if (i < miShowColumns->Count()) miShowColumns->Items(i)->SetChecked(checked);
  }
}

bool TTeamView::OnHasTypedEdit() { return gvTeam && HasTypedCellEdit(*gvTeam); }

// The commit finds the member of the edited row through RowMember. The column state is saved on
// each call, whether or not a cell was being edited.
void TTeamView::OnCommitEdits(ECommitEdits commit) {
  CommitCellEdit(gvTeam, commit, [this](int row) { return RowMember(row); });
  SaveColumnState();
}

TComponent* TTeamView::GetMenuContainer(const std::u16string& name) {
  return NamedMenuContainer(name, tbiMain, tbiView);
}

void TTeamView::GetViewTypeId(GUID& viewType) { viewType = CLSID_TTeamView; }

void TTeamView::OnSubjectNotify(CTeamMembers*, int hint, std::intptr_t data) {
  // The notification carries the member's address as an integer, so whoever sends it must pass a
  // CTeamMember pointer.
  OnMembersNotify(hint, reinterpret_cast<CTeamMember*>(data));
}

void TTeamView::OnSubjectNotify(CDataItem* subject, int hint, std::intptr_t) {
  // An item that is being destroyed must not be read any more, so its last notification stops
  // here.
  if (hint == kNotifyDestroying) return;
  OnMemberDataNotify(subject);
}
