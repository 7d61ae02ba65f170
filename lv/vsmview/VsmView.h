#pragma once
// The value stream map view: an MDI child that shows one value stream map (CVsmDocument)
// in its diagram control, with the timeline under the map and the customer-demand box.
// Every value stream shape stands for one activity of the document: the shape's Tag is
// the activity's tag, its ID the activity's GUID text, its Data the activity, and its
// custom properties carry the activity's catalog values, so that the diagram XML alone
// restores the activities (undo, paste). Connectors, their labels, groups and text boxes
// have no activity.
//
// The diagram XML lives in the document's "diagram-xml" storage: read once when the view
// is initialised, written on every commit and pan-window refresh, by the diagram views'
// one policy for stored diagrams (lv/viewbase/DiagramDocumentBinding.h): a map never drawn
// (an upgraded or template map) keeps its activities, a damaged one is never bound nor
// written over and stays read-only.
//
// The timeline's figures are recomputed on every paint (lv/vsmview/VsmTimeline.h) and
// its six totals written into the map data, which notifies only on a change; the view
// repaints on map-data notifications only for the inputs of the figures.
//
// Undo: every change records one whole-diagram snapshot first, only while the view is the
// active MDI child; the item events one user action raises run with recording suspended,
// and a commit of shape data is one step however many fields and records it changes, so
// that one action is one undo step. An activity changed outside a user command (the
// program's own updates) is copied to its shape and records nothing.
//
// User-interface thread only.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/model/SimpleUndoRedo.h"
#include "lv/diagram/Flowtimeline.h"
#include "lv/viewbase/DiagramDocumentBinding.h"
#include "lv/viewbase/DiagramSaveAs.h"
#include "lv/viewbase/DiagramVw.h"
#include "lv/viewbase/EventSinks.h"
#include "lv/viewbase/MenuTable.h"
#include "lv/viewbase/ShapeHyperlink.h"
#include "lv/viewbase/UndoRedoManager.h"
#include "lv/vsmview/VsmCommands.h"

class CDataItem;
class CVsmActivity;
class CVsmDocument;
class CVsmMapData;
class CFormatPainterHelper;
class CVsmShapeDataTaskPane;
class CVsmMapDataTaskPane;
class CVsmMainTaskPane;
class CVsmInsertShapeTaskPane;
class CVsmLayoutTaskPane;
class CCustomTaskPane;
class CToolCoachPane;
class ITaskPane;
class CStyle;
class IDataDisplay;
class CCatalogItem;
class CCustomDefChange;
class CToolLinkWatch;
class TFlowShape;
namespace presenters {
class IToolViewModelFactory;
class IValueStreamMapViewModel;
}  // namespace presenters

// The view-state keys of the timeline and the data box, besides those of the diagram views.
inline constexpr const char16_t* kViewTimelineKey = u"\\View\\Timeline";
inline constexpr const char16_t* kViewDemandAndTaktTimeKey = u"\\View\\DemandAndTaktTime";

// The data display categories of value stream shapes.
inline constexpr const char16_t* kVsmDisplayAll = u"VsmAll";
inline constexpr const char16_t* kVsmDisplayProcess = u"VsmProcess";
inline constexpr const char16_t* kVsmDisplayInventory = u"VsmInventory";

// The clipboard format of the activities of copied shapes, beside the diagram's.
inline constexpr const char16_t* kVsmActivityClipboardFormat = u"LV VsmActivity Format";
inline constexpr const char* kVsmDiagramClipboardFormat = "Vsm Format";

// The marker slots of a shape's icons, and the image index that hides one.
inline constexpr int kVsmCommentMarker = 0, kVsmHyperlinkMarker = kShapeHyperlinkMarker, kVsmNoIcon = -1;

// The kind code an activity keeps of its shape: the node type less 20 for the value
// stream kinds 21 to 38, 0 for the inventory, any other kind and null.
int ShapeKindOf(const TFlowShape* shape);

class TVsmView : public TDiagramView, public IFlowVsmDataUpdater, public IDiagramSaveAsHost {
 public:
  TVsmView(vcl::TComponent* owner, CDocument* document, presenters::IToolViewModelFactory* factory);
  ~TVsmView() override;

  // Overrides of the view base.
  void OnInitialize() override;
  void OnUninitialize() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnCommitEdits(ECommitEdits commit) override;
  void OnApplyOptions() override;
  bool OnCanClose() override { return OnCanLeave(); }
  // The pane on show may keep the user on it (a refused value).
  bool OnCanLeave() override;
  // Sets every command state from the selection, and tells the Shape Data pane the single
  // selected shape's activity, or why there is none.
  void OnUpdateCommands() override;
  // The states of the menu items that follow the selection, as of the last update.
  const TVsmMenuStates& MenuStates() const { return FMenuStates; }
  // The items the main window merges ("main": Insert, Format and Actions; "view": the View
  // items; names compared without case) and the diagram's context menu, which runs a
  // command-state pass before it opens (VsmMenus.cpp).
  vcl::TComponent* GetMenuContainer(const std::u16string& name) override;
  vcl::TMenuItem* MenuItem(std::u16string_view name) const;
  vcl::TTBItemContainer* tbiMain = nullptr;
  vcl::TTBItemContainer* tbiView = nullptr;
  vcl::TTBXPopupMenu* pmView = nullptr;
  // Stores the diagram before the pan window opens on it.
  void OnBirdsEyeViewClick(vcl::TObject* sender);
  // Starts or ends the in-place edit of the selected item's text.
  void OnEditTextClick(vcl::TObject* sender);
  void RegisterCommands() override;
  void GetViewTypeId(GUID& viewType) override { viewType = kVsmViewTypeId; }
  void OnGlobalDataNotify(int hint, const char16_t* name) override;
  // The coach content changed: while the view is active, the coach pane comes or goes with it.
  void OnCustomHelpNotify(CCustomHelp* subject, int hint, std::intptr_t data) override;

  // Find, replace, spelling and printing over the node texts (lv/viewbase/DiagramSearchPrint.h);
  // each replacement is one undo step, a Replace All of the spell check too.
  bool SupportsService(const GUID& service, int mode) override;
  void BeginFind(char16_t* selection, int* scope, void** context) override;
  bool FindNext(const char16_t* text, const FINDREPLACEINFO* info, void* context) override;
  bool ReplaceNext(const char16_t* findText, const char16_t* replacement, const FINDREPLACEINFO* info, bool replaceAll,
                   void* context) override;
  void EndFind(void* context) override;
  void BeginSpellCheck(void** context) override;
  bool GetNextWord(char16_t* word, void* context) override;
  void SelectWord(void* context) override;
  void ReplaceWord(const char16_t* word, bool all, void* context) override;
  void EndSpellCheck(void* context) override;
  void GetPrintSettings(PRINTJOBINFO* settings) override;
  void GetPageCount(PRINTPAGEINFO* pageInfo, PRINTJOBINFO* settings) override;
  void PrintPage(vcl::TCanvas* canvas, int page) override;
  void BeginPrint() override;

  // The timeline's and the data box's texts (IFlowVsmDataUpdater), asked on every paint.
  void UpdateTimeline(std::vector<TProcessSlot>& processes, std::vector<TInventorySlot>& inventories,
                      TSummaryBox& totals) override;
  void UpdateDataBox(TVsmDataBox& box) override;
  void OnViewTimeline(vcl::TObject* sender);
  // Toggles the data box and tells the Map Calculations pane.
  void OnViewDemandAndTaktTime(vcl::TObject* sender);
  void ToggleDataBox();
  bool IsTimelineShown() const { return FTimelineShown; }
  bool IsDataBoxShown() const { return FDataBoxShown; }

  // Save-as and export (the view model's cmd::kSaveToolAs and cmd::kSaveAsTemplate pick
  // the writer through the callbacks): made on first use; a tool file carries the custom fields of shape data and
  // tools. The page shows one picture of the diagram, "flowchart".
  CDiagramSaveAs& SaveAs();
  TDiagramView& SaveAsView() override { return *this; }
  void StoreDiagramForSave() override { StoreDiagram(); }
  void GetExportMetafiles(TMetafiles& metafiles, std::vector<std::u16string>& names, EExportItems items) override;
  bool WriteExportPage(const std::vector<std::u16string>& names, const std::u16string& pagePath, int option,
                       EExportItems items) override;
  // Commits the pending edits first.
  void OnFileSaveToolAs(vcl::TObject* sender);
  void OnFileSaveAsTemplate(vcl::TObject* sender);

  // Diagram and document.
  void LoadDiagram();
  void StoreDiagram();
  EDiagramLoad DiagramLoad() const { return m_binding->State(); }
  // How many times the opens read every shape's bound state, for the tests that count the
  // work of an open (the view notes each change instead).
  int BoundStateReads() const { return m_binding->BoundStateReads(); }
  void BindShapesToActivities(EBindDirection direction);
  void ShapeFromActivity(TFlowShape* shape, CVsmActivity* activity);
  // kClear: a catalog value the shape does not carry becomes empty (the shape was written
  // by this view, which drops empty properties: undo and redo); kKeep leaves it.
  void ActivityFromShape(TFlowShape* shape, CVsmActivity* activity, EAbsentProperties absent);
  void PruneShapeProperties(TFlowShape* shape, CVsmActivity* activity);
  // The first activity of the document with the tag, or null.
  CVsmActivity* FindActivityByTag(int tag) const;
  // Stores the diagram and redraws the pan window while it is open.
  void RefreshPanWindow();

  // Undo: one snapshot of the whole diagram.
  void PushUndoSnapshot(CSimpleUndoRedo::EUndoRedoType kind);
  CUndoRedoManager<CSimpleUndoRedo>& UndoRedo() { return *FUndoRedo; }
  void OnEditUndo(vcl::TObject*) { StepHistory(CDiagramDocumentBinding::EHistoryStep::kUndo); }
  void OnEditRedo(vcl::TObject*) { StepHistory(CDiagramDocumentBinding::EHistoryStep::kRedo); }

  // The chart's item events and the small handlers.
  void OnItemAdded(TFlowChart* sender, TFlowItem* item);
  void OnItemChanged(TFlowChart* sender, TFlowItem* item, TChangeType change);
  void OnItemRemoved(TFlowChart* sender, TFlowItem* item);
  void OnFlowEdited(TFlowChart* sender, TFlowItem* item, std::u16string& text);
  void OnItemResizeStart(TFlowChart* sender, TFlowItem* item, THandleFlag handle);
  void OnItemResizeEnd(TFlowChart* sender, TFlowItem* item, THandleFlag handle);
  // An insert by the mouse is one undo step from the press to the release.
  void OnFlowMouseDown(vcl::TMouseButton button);
  // The release ends the press's undo step; with the format painter on, the item clicked
  // takes its format.
  void OnFlowMouseUp(vcl::TMouseButton button, vcl::TPoint at);
  // Ctrl held in an insert mode keeps the mode after the insert, until Ctrl is let go;
  // Delete deletes the selection.
  void OnFlowKeyDown(WORD& key);
  void OnFlowKeyUp(WORD key);
  void OnEditDelete(vcl::TObject* sender);

  // Clipboard. While a text is edited in place the commands work on the editor's text.
  void OnEditCut(vcl::TObject* sender);
  // Puts the activities of the copied shapes first, then the diagram; the selected items,
  // or the whole map when nothing is selected.
  void OnEditCopy(vcl::TObject* sender);
  void OnEditPaste(vcl::TObject* sender);
  // Offers the clipboard's activities, text (or table) and RTF, the first present chosen.
  void OnEditPasteSpecial(vcl::TObject* sender);
  enum class ECopiedItems { kSelection, kAllItems };
  // The activity text of the shapes among the copied items (without its NUL).
  std::string WriteActivityFragment(ECopiedItems items);
  // The kinds of clipboard text a paste reads.
  static constexpr int kPastePlainText = 13, kPasteRichText = 18, kPasteTable = 19, kPasteActivities = 21;
  void PasteText(int kind);
  // The activities and the diagram beside them, as one undo step; activities no pasted
  // shape took leave the map again.
  void PasteActivities();
  // One Process shape with the text, its centre offset from the view's centre, selected.
  void AddTextShape(const std::string& utf8, int x, int y);
  void OnEditSelectAll(vcl::TObject* sender);
  void OnZoomEvent(vcl::TObject* sender);
  void OnViewGridClick(vcl::TObject* sender);
  void OnAutoPanClick(vcl::TObject* sender);
  void OnFormatPainterEvent(vcl::TObject* sender);

  // Selection, comments and the display toggles.
  // An item that lost its selection while the shown pane refuses to be left is selected
  // again, once the message kReselectMessage arrives.
  void OnItemSelected(TFlowChart* sender, TFlowItem* item, bool selected);
  void OnAfterCancelSelect();
  // Focuses the first field of the view's pane that the host shows.
  void OnTaskPaneFocus();
  void OnViewCommentIconsClick(vcl::TObject* sender);
  // The hint over a shape's comments or hyperlink icon, while the icons are shown.
  void OnVsmHint(TFlowItem* item, TPoint point, std::u16string& hint);
  // A double click on a shape's comments icon opens its comments in the Shape Data pane, on
  // its hyperlink icon the link.
  void OnFlowDblClick();
  void OnInsertComments(vcl::TObject* sender);
  void OnViewShapeDataShowClick(vcl::TObject* sender);
  // The focused shape's label switch, flipped, for every selected shape.
  void OnShowDataLabelsClick(vcl::TObject* sender);
  // Shape Data... and Map Calculations...: the pane shown, the dock opened, the focus given.
  void OnInsertVsmShapeData(vcl::TObject* sender);
  void OnInsertVsmProjectData(vcl::TObject* sender);
  void OnEditProperties(vcl::TObject*) { ShowToolProperties(); }
  void ShowToolProperties() { ShowPropertyDialog(kGeneralPage); }
  void ShowToolCoachProperties() { ShowPropertyDialog(kCoachPage); }
  // The pages of the tool properties dialog the view opens.
  static constexpr int kGeneralPage = 0, kCoachPage = 3;
  void SetViewProperty(const std::u16string& key, const std::u16string& value);
  // The stored CSS display of a pane section, "block" when none is stored.
  std::u16string GetPaneSectionDisplay(const std::u16string& key);
  // The stored data display defaults of the value stream kinds, and the Shape Data pane's
  // fields under "\Defaults\Display\TaskPane\Bottom".
  void GetDataDisplayDefaults(std::map<std::u16string, std::u16string>& defaults);
  static constexpr UINT kReselectMessage = 4125;

  // Data display: the fields each shape shows beside it, and the per-category defaults a
  // new shape takes, kept by category and side (lv/viewbase/DataDisplayDefaults.h).
  static const char16_t* DisplayCategoryOf(const TFlowShape* shape);
  // Rebuilds the graphics' labels and values from the shape's activity (pruned first).
  void RefreshDataGraphics(TFlowShape* shape);
  void PruneDataGraphics(TFlowShape* shape);
  void RenameDataGraphicField(TFlowShape* shape, const std::u16string& type, const std::u16string& newName,
                              const std::u16string& oldName);
  // The category's stored default for one side, added to the shape's graphics.
  void ApplyDefaultDisplay(TFlowShape* shape, const std::u16string& category, int position,
                           const std::u16string& positionName);
  // An empty value removes the default.
  void SaveDefaultDisplay(const std::u16string& category, const std::u16string& positionName,
                          const std::u16string& value);
  // The shape's graphics replaced by its category's defaults of all four sides.
  void ApplyCategoryDefaults(TFlowShape* shape);
  // Every unselected shape of the category takes the category's defaults.
  void ApplyDisplayToCategory(const std::u16string& category);
  // From a menu item the dialog starts with the focused shape's graphics (or the other
  // shapes' defaults without one); from elsewhere with the Shape Data pane's fields.
  enum class EDisplayOrigin { kMenu, kPane };
  void OnManageDataDisplayClick(vcl::TObject* sender);
  void ManageDataDisplay(EDisplayOrigin origin);

  // Hyperlinks of shapes (kept by their activities) and the simple view toggles.
  // One selected shape with an activity: the hyperlink dialog, one undo step.
  void OnInsertHyperlinkClick(vcl::TObject* sender);
  void OnOpenHyperlinkClick(vcl::TObject* sender);
  void OnRemoveHyperlinkClick(vcl::TObject* sender);
  void OnViewHyperlinkIconsClick(vcl::TObject* sender);
  // The sender's tag: 1 centre, 2 begin, 3 end.
  void OnPositionLabelClick(vcl::TObject* sender);
  void OnViewRulerClick(vcl::TObject* sender);
  void OnViewPageBreakClick(vcl::TObject* sender);

  // Formatting. The sender's tag is the command id (cmd::kQuickFormat to cmd::kAlignCenter,
  // cmd::kNumberedList to cmd::kFormatPainter); each command
  // is one undo step, and nothing happens on a read-only diagram.
  void OnFormatEvent(vcl::TObject* sender);
  void FormatSelection(int command);
  // The format dialog; the sender's tag chooses the page shown first. A dialog closed
  // without OK, or with nothing set, records no step.
  static constexpr int kFormatText = 1, kFormatLines = 2, kFormatFill = 3;
  void OnFormatClick(vcl::TObject* sender);
  void OnFormatStylesClick(vcl::TObject* sender);
  // The quick-format dialog's apply: the whole style on every selected item, one step.
  void ApplyQuickStyle(CStyle* style);
  void OnFormatDefaultsClick(vcl::TObject* sender);

  // Arrangement of the selection. Each command but the snap is one undo step; the sender's
  // tag is the option (align: TAlignOption, spacing: TSpaceOption, size: TSizeOption, fit
  // to text: EFitToText, change shape: the node type).
  void OnSnapToGridClick(vcl::TObject* sender);
  void OnBringToFrontClick(vcl::TObject*) { Restack(&TFlowItem::BringToFront); }
  void OnSendToBackClick(vcl::TObject*) { Restack(&TFlowItem::SendToBack); }
  void OnBringForwardClick(vcl::TObject*) { Restack(&TFlowItem::BringForward); }
  void OnSendBackwardClick(vcl::TObject*) { Restack(&TFlowItem::SendBackward); }
  // Needs two selected items.
  void OnGroupClick(vcl::TObject* sender);
  void OnUngroupClick(vcl::TObject* sender);
  void OnAlignEvent(vcl::TObject* sender) { AlignSelection(TagOfSender(sender)); }
  // Aligns the selected nodes to the control's selected node.
  void AlignSelection(int kind);
  void OnSpacingEvent(vcl::TObject* sender) { SpaceSelection(TagOfSender(sender)); }
  // Needs three selected items.
  void SpaceSelection(int kind);
  void OnSizeEvent(vcl::TObject* sender);
  void OnFitToTextClick(vcl::TObject* sender);
  void OnShapeRotateLeftClick(vcl::TObject* sender);
  void OnShapeRotateRightClick(vcl::TObject* sender);
  void OnShapeFlipVerticalClick(vcl::TObject* sender);
  void OnShapeFlipHorizontalClick(vcl::TObject* sender);
  void OnRotateTextClick(vcl::TObject* sender);
  // Every selected node takes the node type; shapes pass the kind on to their activities.
  void OnShapeChange(vcl::TObject* sender);

  // Insert modes. The sender's tag (an action: its component's) is the node type or the
  // connector kind.
  void OnShapeMode(vcl::TObject* sender);
  void SetShapeMode(int type);
  void OnLinkMode(vcl::TObject* sender);
  // A link type, or kKanbanPath or kPushArrow, which choose a style and a link type.
  void SetLinkMode(int kind);
  void OnTextMode(vcl::TObject* sender);
  void OnSelectMode(vcl::TObject* sender);
  void OnLockMode(vcl::TObject* sender);
  static constexpr int kKanbanPath = 71, kPushArrow = 87, kFinishedGoods = 5;

  // The default item styles, in the order they are loaded, each under "\Defaults\" and
  // its kind in the property map.
  enum EItemStyle : int {
    kShapeStyle,
    kConnectorStyle,
    kTextBoxStyle,
    kWithdrawalStyle,
    kInventoryStyle,
    kLoadLevelingStyle,
    kProcessStyle,
    kKaizenStyle,
    kKanbanPostStyle,
    kTruckStyle,
    kKanbanPathStyle,
    kPushArrowStyle,
    kWithdrawalKanbanStyle,
    kFinishedGoodsStyle,
    kItemStyleCount
  };
  static constexpr const char16_t* kItemStyleKinds[kItemStyleCount] = {
      u"Shape",  u"Connector",   u"Text Box", u"Withdrawal",  u"Inventory",  u"Load Leveling",     u"Process",
      u"Kaizen", u"Kanban Post", u"Truck",    u"Kanban Path", u"Push Arrow", u"Withdrawal Kanban", u"Finished Goods"};
  void InitDefaultStyles() override;
  CStyle* DefaultStyle(EItemStyle kind) const { return FStyles[kind]; }
  CStyle* CurrentStyle() const { return FCurrentStyle; }

  // The observers' calls (CObserverHelper).
  void OnSubjectNotify(CVsmActivity* activity, int hint, std::intptr_t data);
  void OnSubjectNotify(CDataItem* item, int hint, std::intptr_t data);
  void OnSubjectNotify(CVsmMapData* map, int hint, std::intptr_t data);
  using TDiagramView::OnSubjectNotify;

  // The activities a paste queued for the next shapes added (not owned).
  std::vector<CVsmActivity*>& PendingActivities() { return FPendingActivities; }
  CVsmDocument* VsmDocument() const { return FVsmDocument; }
  CVsmShapeDataTaskPane* ShapeDataPane() const { return FShapeDataPane.get(); }
  CVsmMapDataTaskPane* MapDataPane() const { return FMapDataPane.get(); }
  CVsmMainTaskPane* TasksPane() const { return FTasksPane.get(); }
  CVsmInsertShapeTaskPane* InsertShapePane() const { return FInsertShapePane.get(); }
  CVsmLayoutTaskPane* LayoutPane() const { return FLayoutPane.get(); }
  CCustomTaskPane& CoachPane() const;
  bool ShowCommentIcons() const { return FShowCommentIcons; }
  bool ShowHyperlinkIcons() const { return FShowHyperlinkIcons; }
  bool MultiInsert() const { return FMultiInsert; }
  void SetMultiInsert(bool on) { FMultiInsert = on; }
  void SetCurrentStyle(CStyle* style) { FCurrentStyle = style; }

  // {A95B2B65-556F-46AC-9E24-E4CC31E8A279}
  static constexpr GUID kVsmViewTypeId = {0xA95B2B65, 0x556F, 0x46AC, {0x9E, 0x24, 0xE4, 0xCC, 0x31, 0xE8, 0xA2, 0x79}};
  static constexpr int kHelpContext = 230;
  // The page of a value stream map, twips: two pages wide, one high.
  static constexpr int kPageWidth = 172800;
  static constexpr int kPageHeight = 86400;

 private:
  void BindChartEvents();
  void CreateMenus();
  void UpdateMenuItems(const TVsmSelectionFacts& facts);
  void UpdatePopupItems(const TVsmSelectionFacts& facts);
  // The tool links follow the project (lv/viewbase/ToolLinkWatch.h); a renamed field of
  // the shape data renames it in the shapes and their data graphics.
  void AttachToolLinkWatch();
  void OnCatalogItemChanged(CCatalogItem& item, int hint, const CCustomDefChange& change);
  void ApplyDialogDisplay(IDataDisplay& dialog);
  bool CanPaste(const TVsmSelectionFacts& facts) const;
  void UpdateEditStates(const TVsmSelectionFacts& facts);
  void UpdateFormatStates(const TVsmSelectionFacts& facts);
  void UpdateModeStates(const TVsmSelectionFacts& facts);
  // The insert pane's current tool and the layout pane's commands.
  void UpdatePaneStates(const TVsmSelectionFacts& facts);
  // The view's panes but the tasks pane, in the order the host takes them.
  std::array<ITaskPane*, 4> SecondaryPanes() const;
  void ShowOwnPane(ITaskPane* pane);
  void PasteRichText();
  // With one item selected: an editable node takes the first text, a connector's label
  // the second; true when one item is selected (nothing is added then).
  bool PasteIntoSelectedItem(const std::string& nodeText, const std::string& labelText);
  void DropUnboundPendingActivities();
  void Restack(void (TFlowItem::*operation)());
  enum class ETurn { kRotateLeft, kRotateRight, kFlipVertical, kFlipHorizontal };
  void TurnSelectedNodes(ETurn turn);
  static int TagOfSender(vcl::TObject* sender);
  void BindSelectionEvent();
  void ShowPropertyDialog(int page);
  void Dispatch(vcl::TMessage& message) override;
  void ReadViewState();
  // Reads one view-state key into the state, or writes the state when the key is absent.
  using TBinding = TDiagramDocumentBinding<CVsmActivity, CVsmDocument>;
  std::unique_ptr<TBinding> MakeBinding();
  void StepHistory(CDiagramDocumentBinding::EHistoryStep step);
  void ApplyInsertDefaults(TFlowItem* item);
  void BindAddedShape(TFlowShape* shape);
  void Attach(CVsmActivity* activity);
  CVsmActivity* NewActivity();

  CVsmDocument* FVsmDocument;  // not owned; null after OnUninitialize
  std::unique_ptr<CUndoRedoManager<CSimpleUndoRedo>> FUndoRedo;
  // The diagram's load and store, its snapshots and the binding pass.
  std::unique_ptr<TBinding> m_binding;
  // The undo suspensions of the gestures: an insert from press to release, a resize, and
  // the in-place edit that a text box's insert opens.
  CUndoSuspendToken m_pressUndo;
  CUndoSuspendToken m_resizeUndo;
  CUndoSuspendToken m_editUndo;
  // Before the view model, which borrows it as its resolver.
  std::unique_ptr<CDiagramSaveAs> FSaveAs;
  std::unique_ptr<presenters::IValueStreamMapViewModel> FViewModel;
  bool FRulerVisible = true;
  bool FShowCommentIcons = true;
  bool FShowHyperlinkIcons = false;
  bool FMultiInsert = false;
  bool FCtrlInsert = false;
  bool m_buttonDown = false;  // the primary button went down on the chart
  bool FTimelineShown = true;
  bool FDataBoxShown = false;
  std::vector<CVsmActivity*> FPendingActivities;  // not owned
  CVsmActivity* FBindingActivity = nullptr;       // not owned; while a shape is bound to it
  // The id of the item to select again; an id, since the item may go before the message.
  std::optional<int> FPendingSelection;
  // Not owned: the document's styles.
  CStyle* FCurrentStyle = nullptr;
  std::array<CStyle*, kItemStyleCount> FStyles{};
  int FConnectorKind = 0;
  int FSavedNodeType = 0;  // a TNodeType
  std::unique_ptr<CFormatPainterHelper> FFormatPainter;
  std::unique_ptr<CVsmShapeDataTaskPane> FShapeDataPane;
  std::unique_ptr<CVsmMapDataTaskPane> FMapDataPane;
  std::unique_ptr<CVsmMainTaskPane> FTasksPane;
  std::unique_ptr<CVsmInsertShapeTaskPane> FInsertShapePane;
  std::unique_ptr<CVsmLayoutTaskPane> FLayoutPane;
  std::unique_ptr<CToolCoachPane> FCoachPane;
  ITaskPane* FActivePane = nullptr;  // not owned: the pane shown when the view last left
  std::unique_ptr<CObserverHelper<CVsmActivity, TVsmView>> FActivityObserver;
  std::unique_ptr<CObserverHelper<CDataItem, TVsmView>> FDataItemObserver;
  std::unique_ptr<CObserverHelper<CVsmMapData, TVsmView>> FMapDataObserver;
  std::unique_ptr<CToolLinkWatch> FToolLinks;
  unsigned FRichTextFormat = 0;
  unsigned FActivityFormat = 0;
  TVsmMenuStates FMenuStates;
  CMenuItems m_menus;  // the menus' items by name, owned by the view as components
};

// The view factory's constructor of value stream map views: null for any other document.
TBaseView* CreateVsmView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
