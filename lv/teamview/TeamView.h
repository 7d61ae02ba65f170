#pragma once
// The tool view of a project's team list: a grid with a row per team member (name, job
// title, department, e-mail, phones, role) and a column per custom field of the team's
// custom catalog, an input row for new members, column menus and the column state that
// travels with the document.
//
// Each row's column-0 cell carries the row's CTeamMember; every part of the view finds
// the member of a row through it. The view follows the member collection (rows come and
// go), every shown member (its row is refreshed) and global-data notifications (custom
// fields added, changed and removed become columns without reloading). Column
// visibility, position, width and the sort travel in the document's property map under
// "\Visible\", "\Position\" and "\Width\" + the column index, "\Sort\Kind" and
// "\Sort\Column".
//
// Failure model: a document that is no team document, or one without a team catalog,
// gives no custom columns and no pending member; without a document, property map or
// first initialisation the column state is neither read nor written. User-interface
// thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/team/TeamDocument.h"
#include "lv/teamview/TeamUndo.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/EventSinks.h"
#include "lv/viewbase/GridEditing.h"
#include "lv/viewbase/GridUtil.h"
#include "lv/viewbase/UndoRedoManager.h"

class CBitmapPageProducer;
class CCatalogItem;
class CTeamAdditionalDataPane;
class CTeamSaveAs;
class CTeamTaskPane;
class ITaskPane;
class CCustomCatalogItem;
class CDataItem;
namespace presenters {
class ITeamViewModel;
class IToolViewModelFactory;
}  // namespace presenters
namespace vcl {
class TMenuItem;
class TNextGrid;
class TNxComboBoxColumn;
class TPopupMenu;
class TStream;
class TTBItemContainer;
}  // namespace vcl

class TTeamView : public TBaseView {
 public:
  // The fixed columns, by index.
  enum ETeamColumn : int {
    kImageColumn = 0,
    kNameColumn,
    kJobTitleColumn,
    kDepartmentColumn,
    kEmailColumn,
    kBusinessPhoneColumn,
    kMobilePhoneColumn,
    kRoleColumn,
    kFixedColumnCount
  };
  // The tag of the picture column and of the header-menu items that need a custom column.
  static constexpr int kImageColumnTag = 800;
  static constexpr int kCustomColumnTag = 12345;

  TTeamView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
  ~TTeamView() override;

  CTeamDocument* TeamDocument() const { return m_document; }
  CCatalogTeamMember* TeamCatalog() const;
  // The member of the one selected row; null for no or several rows or while the custom
  // columns follow the catalog.
  CTeamMember* GetSingleSelectedMember() const;
  CTeamMember* RowMember(int row) const;
  const std::u16string& GetClipboardFormatName() const { return m_clipboardFormat; }

  // The grid (TeamGrid.cpp).
  void FillGrid();
  void AddMemberRow(CTeamMember* member);
  void RefreshMemberRow(int row, CTeamMember* member);
  void RefreshRoleList();
  void RefreshDepartmentList();
  void RefreshJobTitleList();
  void SaveColumnState();
  void RestoreColumnState();
  void ToggleColumn(int column);
  // The member property key of a column ("" when none), and the column of a key (-1).
  // The custom field commands of the header and Actions menus; Edit and Delete act on the
  // column under the header menu (SetHeaderMenuColumn).
  void OnNewField();
  void OnEditField();
  void OnDeleteField();
  void SetHeaderMenuColumn(int column) { m_headerColumn = column; }
  std::u16string GetColumnKey(int column) const;
  int FindColumnOfKey(const std::u16string& key) const;
  int SortColumn() const { return m_sortColumn; }
  void OnMembersNotify(int hint, CTeamMember* member);
  void OnMemberDataNotify(CDataItem* item);
  void RecordAdded(CTeamMember* member);
  void RecordRemoved(CTeamMember* member);
  void RecordChanged(CTeamMember* member);

  // Commands and undo (TeamCommands.cpp, TeamHistory.cpp).
  void OnNewClick();
  void OnPropertiesClick();
  void OnEditDeleteClick();
  void OnEditSelectAllClick();
  void OnEditCutClick();
  void OnEditCopyClick();
  void OnEditPasteClick();
  void OnEditUndoClick();
  void OnEditRedoClick();
  void DoUndo(CTeamGridUndoRedo* record);
  void DoRedo(CTeamGridUndoRedo* record);
  void PushMemberUndo(CTeamMember* member);
  // The snapshot of the custom catalog and every member before a change of custom fields;
  // End pushes it as one group, Cancel drops it.
  void BeginCustomFieldEdit();
  void EndCustomFieldEdit();
  void CancelCustomFieldEdit();
  CUndoRedoManager<CTeamGridUndoRedo>& UndoManager() { return *m_undo; }
  std::vector<CTeamMember*> SelectedMembers() const;

  // Mail (TeamMail.cpp): members picked in the address book, added as one undo group (an
  // error message when no address book answers); a new mail to the selected members'
  // addresses in row order.
  void OnAddFromAddressBook();
  void OnSendEmailClick();

  // Imports record what they add and change: between Begin and End every member added to
  // the team (and, with kYes, every member changed) is remembered; End pushes one undo
  // group of them (none when nothing happened) or, with kDrop, forgets them.
  enum class ERecordChanges { kNo, kYes };
  enum class EKeepRecords { kPush, kDrop };
  void BeginRecording(ERecordChanges changes);
  void EndRecording(EKeepRecords keep);
  bool IsRecording() const { return m_recording != nullptr; }

  // Save as and import (TeamSaveAs.cpp): the save-as command of the view model, the
  // add-from-file command, the two imports, each one undo group.
  void OnFileExport();
  void OnActionsImportClick();
  void AddFromVCard(const std::u16string& path);
  void AddFromToolFile(const std::u16string& path);
  CTeamSaveAs& SaveAs();
  presenters::ITeamViewModel* ViewModel() const { return m_viewModel.get(); }

  // The task panes (TeamTaskPanes.cpp): the team task pane's commands follow the
  // selection while it shows, the additional data pane the selected member otherwise.
  void UpdateTaskPane(bool force);
  void OnAdditionalDataClick();
  // Before the selection moves to another row the additional data pane posts its edits.
  void OnGridBeforeSelect(int row);
  // The field dialog for the custom field (a new one for ""), one undo group on OK.
  void RunFieldDialog(const std::u16string& field);
  CTeamTaskPane* TaskPane() const { return m_taskPane.get(); }
  CTeamAdditionalDataPane* AdditionalDataPane() const { return m_dataPane.get(); }

  // Grid editing (TeamEditing.cpp): the input row's check, writing a changed cell, the
  // check of an edited cell and what follows an added row.
  // A name is one line: each tab in it (a pasted row brings them) becomes a blank. The
  // grid, the vCard import and the vCard export name members so.
  static std::u16string OneLineName(std::u16string name);
  void OnGridInputAccept(bool& accept);
  void OnGridChange(int column, int row);
  void OnGridInputRowAdded();
  void AfterInputRowAdded();
  void OnGridEditAccept(int column, int row, std::u16string& value, bool& accept);
  void OnGridAfterEdit(int column, int row, const std::u16string& value);
  void OnGridSortColumn(int column) { m_sortColumn = column; }
  // Enter on the picture column, Escape on the input row, Insert and Delete.
  void OnGridKeyDown(WORD& key);
  void OnGridCellEditKeyPress(int column, char16_t& key);

  // The members' vCards (VCardWriter.h) in the grid's row order, the selected rows only
  // or all, written to the stream in one piece; nothing for no row.
  enum class ETeamRows { kSelected, kAll };
  void WriteVCards(ETeamRows rows, vcl::TStream& stream) const;
  // The organisation of the project summary in the team's data store; "" without one.
  std::u16string Organisation() const;
  // The members of the grid's rows in row order: the selected rows only or all.
  std::vector<CTeamMember*> ExportedMembers(ETeamRows rows) const;

  // Markup and printing (TeamMarkup.cpp). A style is the table layout when it is the
  // "Table" text, the memo layout otherwise; a page width below 1 means 640.
  std::u16string BuildPageFrame(const std::u16string& style, int pageWidth) const;
  std::u16string BuildRowTemplate(ETeamRows rows, const std::u16string& style) const;
  enum class EMemoRow { kHidden, kShown };
  static std::u16string BuildMemoRow(EMemoRow show, const std::u16string& label, const std::u16string& placeholder);
  void FillMemberMarkup(std::u16string& html, CTeamMember* member) const;
  // The page of the members: EF BB BF, then the page in UTF-8; the stream form writes it
  // at the stream's position.
  std::string BuildMarkup(ETeamRows rows, const std::u16string& style, int pageWidth) const;
  void BuildMarkup(ETeamRows rows, vcl::TStream& stream, const std::u16string& style, int pageWidth) const;
  // The page setup's layout style; empty without one.
  std::u16string LayoutStyle() const;
  // Renders the page for printing into the page producer; kForSettings counts every
  // member, kForPrinting the print range.
  enum class EPrintPreparation { kForSettings, kForPrinting };
  void PreparePrintBitmap(PRINTPAGEINFO* pageInfo, const PRINTJOBINFO& settings, EPrintPreparation preparation);
  CBitmapPageProducer* PageProducer() const { return m_pageProducer.get(); }

  vcl::TNextGrid* Grid() const { return gvTeam; }
  vcl::TPopupMenu* HeaderMenu() const { return pmHeaderMenu; }
  vcl::TPopupMenu* GridMenu() const { return pmTeam; }
  vcl::TMenuItem* ColumnsMenu() const { return miShowColumns; }
  vcl::TMenuItem* ActionsMenu() const { return miActions; }
  CTeamMember* PendingMember() const { return m_pendingMember.get(); }

  // TBaseView.
  void OnInitialize() override;
  void OnUninitialize() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFocusLost() override;
  void OnUpdateCommands() override;
  void OnCommitEdits(ECommitEdits commit) override;
  bool OnHasTypedEdit() override;
  vcl::TComponent* GetMenuContainer(const std::u16string& name) override;
  void RegisterCommands() override;
  void GetViewTypeId(GUID& viewType) override;
  void OnGlobalDataNotify(int hint, const char16_t* name) override;
  bool RenderToPicture(vcl::TPicture* picture, int* state) override;
  void GetPrintSettings(PRINTJOBINFO* settings) override;
  void GetPageCount(PRINTPAGEINFO* pageInfo, PRINTJOBINFO* settings) override;
  void PrintPage(vcl::TCanvas* canvas, int page) override;

  // The observers' calls (CObserverHelper).
  void OnSubjectNotify(CTeamMembers* subject, int hint, std::intptr_t data);
  void OnSubjectNotify(CDataItem* subject, int hint, std::intptr_t data);

 private:
  void BindGridEvents();
  // The visible columns but the image column, in display order.
  std::vector<int> MarkupColumns() const;
  std::u16string BuildMemoTemplate(ETeamRows rows) const;
  bool CheckInputName();
  bool CheckInputColumns();
  void RecordSharedRoleHolders(const std::u16string& role, const CTeamMember* except);
  std::u16string CheckedValue(int column, const std::u16string& key, const std::u16string& text);
  std::u16string StoredCustomValue(int column, const std::u16string& key, const std::u16string& text);
  void TakePendingMember(int row);
  void WriteCell(CTeamMember* member, int column, int row);
  void ShowCellError(const std::u16string& message, int column, int row);
  bool CheckEditedValue(CTeamMember* member, const std::u16string& key, const std::u16string& value,
                        std::u16string& shown, std::u16string& message);
  void RecordEdit(CTeamMember* member, const std::u16string& key, const std::u16string& value);
  void BuildForm();
  void BuildColumns();
  void BuildMenus();
  void UpdateMenuChecks();
  void FillColumnList(int column, const char16_t* key);
  std::u16string CellText(CTeamMember* member, const std::u16string& key, std::u16string& hint);
  int FieldFlag(const std::u16string& key, int flag) const;
  void OnGridColumnResize();
  void RememberDefinitions();
  void FollowCustomCatalog();
  void RemoveCustomColumns(const std::vector<std::u16string>& gone);
  void AddCustomColumns(const std::vector<std::u16string>& added);
  void AddHeaderMenuItem(unsigned int caption, int image, int tag, void (TTeamView::*handler)());
  CCatalogItem* CustomCatalog() const;
  CPropertyMap* ColumnStateMap();
  void UpdateEditCommands();
  void PushGroup(std::vector<std::unique_ptr<CTeamGridUndoRedo>> records);
  // The view's steps of the shared row commands (Delete, Paste).
  TGridRowHooks<CTeamGridUndoRedo, CTeamMember> RowHooks();
  // The names of the custom catalog's fields; empty without one.
  std::vector<std::u16string> CustomFieldNames() const;
  // After a member dialog: the field-change group is kept only when the number of custom
  // fields changed.
  void SettleCustomFieldEdit(size_t fieldsBefore);
  // Shows the dialog for the member; true on OK, with the trimmed role box text.
  bool RunMemberDialog(CTeamMember* member, std::u16string& role);
  void ApplyHistory(EUndoDirection direction);
  void Restore(CTeamGridUndoRedo* record, EUndoDirection direction);
  void RestoreCatalog(CTeamGridUndoRedo* record, EUndoDirection direction);
  void RestoreChanged(CTeamGridUndoRedo* record, EUndoDirection direction);
  void RemoveRestored(CTeamGridUndoRedo* record, EUndoDirection direction);
  void Recreate(CTeamGridUndoRedo* record, EUndoDirection direction);
  void RefreshCustomData(CTeamMember* member);
  CTeamMember* FindMember(const GUID& id) const;
  CCustomCatalogItem* EnsureCustomCatalog();

  // The form's parts; owned by the form.
  vcl::TNextGrid* gvTeam = nullptr;
  vcl::TPopupMenu* pmTeam = nullptr;
  vcl::TPopupMenu* pmHeaderMenu = nullptr;
  vcl::TTBItemContainer* tbiMain = nullptr;
  vcl::TTBItemContainer* tbiView = nullptr;
  vcl::TMenuItem* miActions = nullptr;
  vcl::TMenuItem* miShowColumns = nullptr;

  CTeamDocument* m_document = nullptr;            // not owned; cleared on uninitialise
  presenters::IToolViewModelFactory* m_factory;   // not owned
  GridColumnMap m_customNames;                    // column -> custom field name
  GridColumnMap m_customDefinitions;              // column -> the field's definition string
  std::set<std::u16string> m_definitionSnapshot;  // every team catalog definition
  std::unique_ptr<CTeamMember> m_pendingMember;   // receives the input row's values
  std::unique_ptr<CObserverHelper<CTeamMembers, TTeamView>> m_membersObserver;
  std::unique_ptr<CObserverHelper<CDataItem, TTeamView>> m_memberDataObserver;
  std::u16string m_clipboardFormat;
  unsigned int m_clipboardFormatId = 0;
  std::unique_ptr<CUndoRedoManager<CTeamGridUndoRedo>> m_undo;
  std::unique_ptr<CBitmapPageProducer> m_pageProducer;  // the pages of the latest print preparation
  std::unique_ptr<CTeamSaveAs> m_saveAs;
  std::unique_ptr<presenters::ITeamViewModel> m_viewModel;  // from OnInitialize to OnUninitialize
  std::unique_ptr<CTeamTaskPane> m_taskPane;
  std::unique_ptr<CTeamAdditionalDataPane> m_dataPane;
  ITaskPane* m_rememberedPane = nullptr;  // the pane the host showed at the last deactivation
  // The snapshot between BeginCustomFieldEdit and its end or cancel.
  struct CFieldEditSnapshot {
    std::unique_ptr<CTeamGridUndoRedo> catalogRecord;
    std::vector<std::unique_ptr<CTeamGridUndoRedo>> memberRecords;
  };
  std::unique_ptr<CFieldEditSnapshot> m_fieldEdit;
  bool m_skipCustomData = false;
  // While an input row that takes a shared role is added: the step of the role's holders,
  // which the added member closes.
  std::unique_ptr<TUndoGroup<CTeamGridUndoRedo>> m_sharedRoleGroup;
  // What an import added and changed so far (TeamMail.cpp); null outside an import.
  struct CImportRecording {
    std::vector<CTeamMember*> added;
    // With changes recorded: every member's state at the start, until its first change
    // moves it to `changed`.
    std::map<CTeamMember*, std::unique_ptr<CTeamGridUndoRedo>> before;
    std::vector<std::unique_ptr<CTeamGridUndoRedo>> changed;
  };
  std::unique_ptr<CImportRecording> m_recording;
  int m_sortColumn = kNameColumn;
  int m_headerColumn = 0;
  bool m_synchronising = false;
};

TBaseView* CreateTeamView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
