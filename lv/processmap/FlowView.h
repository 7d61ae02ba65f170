#pragma once
// The process-map view: an MDI child that shows one process map (CFlowDocument) in its
// diagram control. Every shape of the diagram stands for one activity of the document:
// the shape's Tag is the activity's tag, its ID the activity's GUID text, its Data the
// activity, and its custom properties carry the activity's catalog values, so that the
// diagram XML alone restores the activities (undo, paste). Text boxes, connectors, lanes,
// groups and labels have no activity.
//
// The diagram XML lives in the document's "diagram-xml" storage: read once on the first
// activation, written on every commit and pan-window refresh, by the diagram views' one
// policy for stored diagrams (lv/viewbase/DiagramDocumentBinding.h): a map never drawn
// keeps its activities, a damaged one is never bound nor written over and stays read-only.
//
// Undo: every command that changes the diagram records one whole-diagram snapshot first,
// only while the view is the active MDI child; the item events one user action raises run
// with recording suspended, and a pane's commit of activity data is one step however many
// fields it changes, so that one action is one undo step. A move or resize with the pointer
// or the arrow keys that changed only boxes and routes is undone as a step of what it moved
// (the binding's rule).
//
// Stored view-state values that are not Booleans leave the state and the key as they are.
// User-interface thread only.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "core/document/Document.h"
#include "core/globaldata/DataStore.h"
#include "core/model/SimpleUndoRedo.h"
#include "lv/diagram/FlowItem.h"
#include "lv/processmap/FlowPaneLink.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/DataDisplayDefaults.h"
#include "lv/viewbase/DiagramDocumentBinding.h"
#include "lv/viewbase/DiagramSaveAs.h"
#include "lv/viewbase/DiagramVw.h"
#include "lv/viewbase/EventSinks.h"
#include "lv/viewbase/MenuTable.h"
#include "lv/viewbase/UndoRedoManager.h"
#include "platform/vcl/ComCtrls.h"

class CCustomDefChange;
class CCustomHelp;
class CCustomTaskPane;
class CToolCoachPane;
class CDataItem;
class CFlowActivity;
class CFlowInsertTaskPane;
class CFlowLayoutTaskPane;
class CFlowTaskPane;
class CLeanDataPane;
class CProcessDataPane;
class CVariableListsPane;
class ITaskPane;
class CFlowDocument;
class CProjectDocument;
class CDiagramSaveAs;
class CFormatPainterHelper;
class IDataDisplayRows;
class TFlowDataGraphics;
class TFlowNode;
class TFlowPhase;
struct TFlowDataGraphic;
class CStyle;
class TFlowShape;
namespace vcl {
class TAction;
class TMenuItem;
class TTBItemContainer;
class TTBXPopupMenu;
}  // namespace vcl
namespace presenters {
class IProcessMapViewModel;
class IToolViewModelFactory;
}  // namespace presenters

// The clipboard format of the activities behind copied shapes.
inline constexpr const char16_t* kActivityClipboardFormat = u"LV Activity Format";

// The kinds of paste (paste special lists them by these ids).
enum EPasteKind : int {
  pkNone = -1,
  pkBitmap = 2,
  pkMetafile = 3,
  pkText = 13,
  pkEnhancedMetafile = 14,
  pkRichText = 18,
  pkTable = 19,
  pkDiagram = 20,
  pkActivities = 21,
};

// What the data texts of many shapes look up once, made for one refresh of them (a
// handler's or a binding pass's, while the store and its catalogs stand still): the X and Y
// variables of the store by type and activity GUID text (the GUID in braces), each list in
// store order, the catalogs' fields, and each field's control type
// and label.
struct TDataTextIndex {
  struct TField {
    int controlType = 0;
    bool memo = false;
    std::u16string uiName;
    // The catalog's display text of each stored value met (a catalog's display of a value
    // is the same for every shape).
    std::unordered_map<std::u16string, std::u16string> shown;
    // Whether the field is a share shown as a percentage, and the percentage of each
    // display text met.
    struct {
      bool share = false;
      std::unordered_map<std::u16string, std::u16string> shown;
    } percent;
  };
  // The field of the catalog as the texts read it.
  TField& FieldOf(CCatalogItem& catalog, const std::u16string& field) const;
  // The catalog's display text of the field's stored value (CCatalogItem::GetDisplayValue).
  static const std::u16string& Shown(CCatalogItem& catalog, TField& read, const std::u16string& field,
                                     const std::u16string& value);

  // A variable and the GUID of its activity.
  using TVariable = std::pair<GUID, CDataItem*>;
  // The variables of the type ("xvariable" or "yvariable") attached to the activity of the
  // GUID, in store order; none for another type.
  std::span<const TVariable> VariablesOf(std::u16string_view type, const GUID& activity) const;

  static constexpr std::array<std::u16string_view, 2> kVariableTypes = {u"xvariable", u"yvariable"};
  // By type as kVariableTypes, each sorted by the GUID of the activity (a key of 16 bytes, no
  // text made for each variable nor for each shape that looks its variables up), in store
  // order within one: one list, not a table entry and a list for each activity.
  std::array<std::vector<TVariable>, kVariableTypes.size()> variables;
  mutable std::optional<TDataGraphicCatalogs> catalogs;  // when there is a store
  mutable std::unordered_map<const CCatalogItem*, std::unordered_map<std::u16string, TField>> fields;
  // The texts of one graphic as they are made, kept from graphic to graphic so that a pass
  // over thousands of shapes makes no strings of its own: a graphic takes them only where
  // they differ from what it shows.
  struct TScratch {
    std::u16string label, value, extra, text;
    std::u16string rows, values, blank;  // of one variable
  };
  mutable TScratch scratch;
};

// The shape kind of the default data display: "Process", "Decision" or "All".
std::u16string DataDisplayKind(const TFlowShape* shape);

// The 1-based place of the shape's kind in the Insert > Shape menu, 0 for other kinds and
// for null.
int GetShapeCode(const TFlowShape* shape);

class TFlowView : public TDiagramView, public IDiagramSaveAsHost {
 public:
  TFlowView(vcl::TComponent* owner, CDocument* document, presenters::IToolViewModelFactory* factory);
  ~TFlowView() override;

  // Overrides of the view base.
  void OnInitialize() override;
  void OnUninitialize() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnCommitEdits(ECommitEdits commit) override;
  void OnApplyOptions() override;
  bool OnCanClose() override { return OnCanLeave(); }
  // The shown pane decides (a pane with a refused entry keeps the view).
  bool OnCanLeave() override;
  void RegisterCommands() override;
  void InitDefaultStyles() override;
  void GetViewTypeId(GUID& viewType) override { viewType = kFlowViewTypeId; }

  // Diagram and document.
  void LoadDiagram();
  void StoreDiagram();
  void BindShapesToActivities(EBindDirection direction);
  void UpdateShapeFromActivity(TFlowShape* shape, CFlowActivity* activity);
  // kClear: a catalog value the shape does not carry becomes empty (the shape was written
  // by this view, which drops empty properties: undo and redo); kKeep leaves it.
  void UpdateActivityFromShape(TFlowShape* shape, CFlowActivity* activity, EAbsentProperties absent);
  void PruneShapeProperties(TFlowShape* shape, CFlowActivity* activity);
  EDiagramLoad DiagramLoad() const { return m_binding->State(); }
  // How often the opens read every shape's bound state (the binding's count), for the tests
  // that count an open's work: the view notes each change it makes, so none is read.
  int BoundStateReads() const { return m_binding->BoundStateReads(); }
  // How many variables the data texts' indexes have held so far, for the tests that count
  // the work of a shape's refresh.
  int VariablesIndexed() const { return m_variablesIndexed; }

  // Undo: one snapshot of the whole diagram, recorded only while the view is the active
  // MDI child.
  void PushUndoSnapshot(CSimpleUndoRedo::EUndoRedoType kind);
  CUndoRedoManager<CSimpleUndoRedo>& UndoRedo() { return *FUndoRedo; }
  void OnEditUndo(vcl::TObject* sender) { StepHistory(CDiagramDocumentBinding::EHistoryStep::kUndo); }
  void OnEditRedo(vcl::TObject* sender) { StepHistory(CDiagramDocumentBinding::EHistoryStep::kRedo); }

  // Clipboard.
  void OnEditCut(vcl::TObject* sender);
  void OnEditCopy(vcl::TObject* sender);
  void OnEditPaste(vcl::TObject* sender);
  void OnEditPasteSpecial(vcl::TObject* sender);
  void PasteAs(int kind);
  // The chart's selected items in selection order, a copy that commands may walk while
  // they change the selection; and whether an item is a department or phase.
  static std::vector<TFlowItem*> SelectedItems(TFlowChart& chart);
  static bool IsLane(const TFlowItem* item);
  // What a reader hears a step of the map as: its shape by the Insert > Shape menu's name
  // ("Decision", "Disk Storage"); empty for another item, which the chart names itself.
  static std::u16string ShapeKind(const TFlowItem& item);

  // Delete asks first when a selected shape's activity holds X or Y variables.
  void OnEditDelete(vcl::TObject* sender);

  // Command states, and the edit, format and view commands.
  void OnUpdateCommands() override;
  void OnEditSelectAll(vcl::TObject* sender);
  void OnFormatPainterEvent(vcl::TObject* sender);
  // The sender's tag is the command id: cmd::kQuickFormat to cmd::kAlignCenter, cmd::kNumberedList
  // to cmd::kFillColor; FormatSelection takes the id itself. One undo step each.
  void OnFormatEvent(vcl::TObject* sender);
  void FormatSelection(int command);
  // The sender's tag, or the code, is a TAlignOption (a TSizeOption for sizes); the
  // selected node is the reference.
  void OnAlignEvent(vcl::TObject* sender);
  void OnSizeEvent(vcl::TObject* sender);
  void AlignToSelectedNode(int code);
  // Applies the router's zoom level when it is 10 to 400 per cent, page width or whole page.
  void OnZoomEvent(vcl::TObject* sender);
  void OnAutoPanClick(vcl::TObject* sender);
  // Each toggle writes its new state into the document's view-state key.
  void OnSnapToGridClick(vcl::TObject* sender);
  void OnViewGridClick(vcl::TObject* sender);
  void OnViewRulerClick(vcl::TObject* sender);
  void OnViewPageBreakClick(vcl::TObject* sender);
  void OnViewCommentIconsClick(vcl::TObject* sender);
  void OnViewHyperlinkIconsClick(vcl::TObject* sender);
  void OnViewProcessDataShowClick(vcl::TObject* sender);

  // The chart's item events.
  void OnItemAdded(TFlowChart* sender, TFlowItem* item);
  void OnItemChanged(TFlowChart* sender, TFlowItem* item, TChangeType change);
  void OnItemRemoved(TFlowChart* sender, TFlowItem* item);

  // Insert modes. Lane modes: kLaneNone, or a department or phase waits for the next
  // mouse release.
  static constexpr int kLaneNone = 0, kLaneDepartment = 1, kLanePhase = 2;
  void SetLaneInsertMode(int mode);
  int LaneInsertMode() const { return FLaneInsertMode; }
  void OnSelectMode(vcl::TObject* sender);
  void OnLockMode(vcl::TObject* sender);
  // The sender's tag (an action: its component's) is the node type or connector tag.
  void OnShapeMode(vcl::TObject* sender);
  void SetShapeMode(int type);
  void OnLinkMode(vcl::TObject* sender);
  // Arrows x 10 + routing: 0 none, 1 at the end, 2 at both ends; routing a TLinkType.
  void SetConnectorMode(int tag);
  void OnTextMode(vcl::TObject* sender);
  void OnInsertDepartment(vcl::TObject*) { StartLaneInsert(kLaneDepartment, FDepartmentStyle); }
  void OnInsertPhase(vcl::TObject*) { StartLaneInsert(kLanePhase, FPhaseStyle); }
  // A Process shape of default size centred in the control, moved by the offsets.
  void InsertTextShape(const std::string& utf8, int dx, int dy);
  void OnFlowMouseDown(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
  void OnFlowMouseMove(vcl::TObject* sender, vcl::TShiftState shift, int x, int y);
  void OnFlowMouseUp(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
  void OnFlowKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
  void OnFlowKeyUp(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
  CFormatPainterHelper& FormatPainter() { return *FFormatPainter; }

  // Arrangement commands on the selection, each one undo step.
  void OnBringToFrontClick(vcl::TObject*) { Restack(&TFlowItem::BringToFront); }
  void OnSendToBackClick(vcl::TObject*) { Restack(&TFlowItem::SendToBack); }
  void OnBringForwardClick(vcl::TObject*) { Restack(&TFlowItem::BringForward); }
  void OnSendBackwardClick(vcl::TObject*) { Restack(&TFlowItem::SendBackward); }
  void OnGroupClick(vcl::TObject* sender);
  void OnUngroupClick(vcl::TObject* sender);
  void OnRotateTextClick(vcl::TObject* sender);
  // The sender's tag: kFitSameSize, kFitHeight or kFitBoth.
  void OnFitToTextClick(vcl::TObject* sender);
  void OnSpacingEvent(vcl::TObject* sender) {
    if (auto* component = dynamic_cast<vcl::TComponent*>(sender)) SpaceSelection(static_cast<int>(component->Tag()));
  }
  // A TSpaceOption; three or more selected items.
  void SpaceSelection(int option);
  // The sender's tag is the node type.
  void OnShapeChange(vcl::TObject* sender);
  void OnQuickFormatApply(CStyle* style);
  static constexpr int kFitSameSize = 0, kFitHeight = 1, kFitBoth = 2;

  // The undo protocol of in-place edits and resizes.
  void OnFlowEdited(TFlowChart* sender, TFlowItem* item, std::u16string& text);
  void OnItemResizeStart(TFlowChart* sender, TFlowItem* item, THandleFlag handle);
  void OnItemResizeEnd(TFlowChart* sender, TFlowItem* item, THandleFlag handle);

  // A deselection the shown pane refuses is taken back once the chart's event is over.
  void OnSelectItem(TFlowChart* sender, TFlowItem* item, bool selected);
  void OnAfterCancelSelect();

  // ---- Find, replace, spelling and printing (FlowViewSinks.cpp) ------------------------
  // Find and spelling walk the node texts with a TFlowWordIterator, the context the
  // services hold between the begin and end calls.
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
  // The coach content changed: while the view is active, the coach pane comes or goes with it.
  void OnCustomHelpNotify(CCustomHelp* subject, int hint, std::intptr_t data) override;
  // Whether the page count is for the print dialog (always of the whole diagram) or for
  // the job (of the selection when the job prints it).
  enum class EPrintCount { kForDialog, kForJob };
  // Hands the page setup and the header and footer fields to the chart; the page count.
  int PreparePrintSettings(const PRINTJOBINFO& settings, EPrintCount count);
  // The tooltips and double clicks of a shape's comment and hyperlink icons.
  void OnFlowHint(int x, int y, TFlowItem* item, std::u16string& hint);
  void OnFlowDblClk();
  // Delete on an editable chart deletes the selection and goes no further.
  void OnFlowDeleteKey(WORD& key);
  void OnEditTextClick(vcl::TObject* sender);
  // The Process Data pane with the focus in its comments.
  void OnInsertComments(vcl::TObject* sender);
  void OnInsertProcessData(vcl::TObject* sender);
  // The tool properties dialog of the view's document, modally, on its page "General",
  // respectively "Coach" (where a tool without a coach gets one).
  void ShowDocumentProperties();
  void ShowDocumentPropertiesPage3();
  void OnEditProperties(vcl::TObject*) { ShowDocumentProperties(); }

  // ---- Shape hyperlinks (FlowViewHyperlinks.cpp) ---------------------------------------
  // Insert or edit, open and delete the link of the selected shape's activity.
  void OnInsertHyperlinkClick(vcl::TObject* sender);
  void OnOpenHyperlinkClick(vcl::TObject* sender);
  void OnRemoveHyperlinkClick(vcl::TObject* sender);
  // Repairs every shape's link against the project: a gone target clears it, a renamed
  // tool or category renames it. Runs on load, before the shapes are bound.
  void ValidateShapeHyperlinks();
  // The project's documents: one added is watched; one renamed renames the tool links to
  // it, one going clears them.
  void OnDocumentsNotify(int hint, CDocument* document);
  void OnDocumentNotify(CDocument* document, int hint);
  void OnSubjectNotify(CDocuments* subject, int hint, std::intptr_t data) {
    OnDocumentsNotify(hint, reinterpret_cast<CDocument*>(data));
  }
  void OnSubjectNotify(CDocument* subject, int hint, std::intptr_t) { OnDocumentNotify(subject, hint); }
  // The project's custom categories: one added is watched, one removed clears the tool
  // links that show it. A category's new code or display name, or a field's new name, is
  // followed by the links and data graphics that name it.
  void OnCustomCategoriesNotify(int hint, CCustomCatalogItem* category);
  void OnCategoryNotify(CCatalogItem* category, int hint, const CCustomDefChange* change);
  void OnSubjectNotify(CCustomCatalogItems*, int hint, std::intptr_t data) {
    OnCustomCategoriesNotify(hint, reinterpret_cast<CCustomCatalogItem*>(data));
  }
  void OnSubjectNotify(CCatalogItem* subject, int hint, std::intptr_t data) {
    OnCategoryNotify(subject, hint, reinterpret_cast<const CCustomDefChange*>(data));
  }

  // ---- Export and save-as (FlowViewExport.cpp) -----------------------------------------
  // The save-as callbacks and their resolver, made on first use; a tool file carries the
  // custom fields of activities and tools.
  CDiagramSaveAs& SaveAs();
  TDiagramView& SaveAsView() override { return *this; }
  void StoreDiagramForSave() override { StoreDiagram(); }
  void OnFileExport(vcl::TObject* sender);
  void OnFileSaveToolAsTemplate(vcl::TObject* sender);
  // One picture of the diagram (or the selection), "flowchart"; the page that shows it.
  void GetExportMetafiles(TMetafiles& metafiles, std::vector<std::u16string>& names, EExportItems items) override;
  bool WriteExportPage(const std::vector<std::u16string>& names, const std::u16string& pagePath, int option,
                       EExportItems items) override;
  // The whole diagram as a metafile, for slides; false without a picture.
  bool RenderToPicture(vcl::TPicture* picture, int* state) override;

  // ---- Activity clipboard data (FlowViewActivityClipboard.cpp) -------------------------
  // The activities of the copied shapes go beside the diagram under FActivityFormat.
  enum class ECopiedItems { kSelection, kAllItems };
  unsigned ActivityFormat() const { return FActivityFormat; }
  std::string WriteActivityClipboardText(ECopiedItems items);
  // Recreates the clipboard's activities and variables, then pastes the diagram, whose new
  // shapes take them in order; activities no pasted shape took are removed again.
  void PasteActivityData();
  static constexpr UINT kReselectMessage = 4125;

  bool ItemHasVariables(TFlowItem* item);
  // The display state of a pane's section: "block" when none is stored.
  std::u16string GetPaneSectionState(const std::u16string& key);
  void SetPaneSectionState(const std::u16string& key, const std::u16string& value);

  // Stores the diagram and redraws the pan window while it is open.
  void RefreshPanWindow();

  // The activities a paste queued for the next shapes added (not owned).
  std::vector<CFlowActivity*>& PendingActivities() { return FPendingActivities; }
  CFlowDocument* FlowDocument() const { return FFlowDocument; }
  bool ShowCommentIcons() const { return FShowCommentIcons; }
  bool ShowHyperlinkIcons() const { return FShowHyperlinkIcons; }
  bool MultiInsert() const { return FMultiInsert; }
  void SetMultiInsert(bool on) { FMultiInsert = on; }
  CStyle* ShapeStyle() const { return FShapeStyle; }
  CStyle* CurrentStyle() const { return FCurrentStyle; }
  void SetCurrentStyle(CStyle* style) { FCurrentStyle = style; }

  // The observers' calls (CObserverHelper).
  // A changed activity is copied into its shape.
  void OnSubjectNotify(CFlowActivity* subject, int hint, std::intptr_t data);
  // A variable or activity added to or removed from the store, and one that changed.
  void OnSubjectNotify(CDataItems* subject, int hint, std::intptr_t data);
  void OnSubjectNotify(CDataItem* subject, int hint, std::intptr_t data);
  void OnGlobalDataNotify(int hint, const char16_t* name) override;

  // Data graphics: the texts beside a shape, with the variables indexed once (or here
  // when no index is given), and the document's default data display.
  void UpdateDataGraphicTexts(TFlowShape* shape, const TDataTextIndex* index = nullptr);
  void UpdateAllDataGraphicTexts();
  void PruneDataGraphics(TFlowShape* shape);
  void ApplyDefaultDataDisplay(const std::u16string& kind);
  // The defaults of the shape's kind on every side, in place of its graphics.
  void AddNewShapeDataGraphics(TFlowShape* shape);
  void SetDefaultDataDisplay(const std::u16string& kind, const std::u16string& side, const std::u16string& value);
  void ReadDefaultDataDisplay(std::map<std::u16string, std::u16string>& defaults);
  void AddDefaultDataGraphics(TFlowShape* shape, const std::u16string& kind, int placement, const std::u16string& side);
  void ReplaceDataGraphicField(TFlowShape* shape, const std::u16string& category, const std::u16string& newName,
                               const std::u16string& oldName);
  void OnShowDataLabelsClick(vcl::TObject* sender);
  // The variables of every activity, or of the one activity of the GUID given.
  TDataTextIndex IndexVariables(const GUID* activity = nullptr);
  // Asks for what the data texts of the shape will read during a binding pass: its graphics'
  // texts and the records of its activity's variables (a hint; nothing is read for it).
  void FetchDataTexts(TFlowShape& shape, const CFlowActivity* activity) const;
  // The texts of the shape of the variable's activity, the one shape that shows it.
  void UpdateShapeOfVariable(CDataItem& variable);
  using TDiagramView::OnSubjectNotify;

  // The data display dialog over the current shape and the selection; one undo step on OK.
  void OnManageDataDisplayClick(vcl::TObject* sender);
  void ApplyDataDisplayToSelection(IDataDisplayRows& rows);

  // Shape commands on the selection, each one undo step (FlowViewShapeCommands.cpp).
  enum class EShapeTurn { kRotateLeft, kRotateRight, kFlipHorizontal, kFlipVertical };
  void TurnSelectedNodes(EShapeTurn turn);
  void OnShapeRotateLeftClick(vcl::TObject*) { TurnSelectedNodes(EShapeTurn::kRotateLeft); }
  void OnShapeRotateRightClick(vcl::TObject*) { TurnSelectedNodes(EShapeTurn::kRotateRight); }
  void OnShapeFlipHorizontalClick(vcl::TObject*) { TurnSelectedNodes(EShapeTurn::kFlipHorizontal); }
  void OnShapeFlipVerticalClick(vcl::TObject*) { TurnSelectedNodes(EShapeTurn::kFlipVertical); }
  void OnRerouteConnectorClick(vcl::TObject* sender);
  // The sender's tag: 1 centre, 2 begin, 3 end; 1 centre, 2 left/top, 3 stretch, 4 remove.
  void OnPositionLabelClick(vcl::TObject* sender);
  void OnFormatPictureLayoutClick(vcl::TObject* sender);

  // The format dialogs (FlowViewFormatDialogs.cpp). OnFormatClick's sender tag chooses the
  // page shown first; a dialog closed without OK, or with nothing set, records no step.
  static constexpr int kFormatText = 1, kFormatLines = 2, kFormatFill = 3;
  void OnFormatClick(vcl::TObject* sender);
  void OnFormatDefaultsClick(vcl::TObject* sender);
  void OnFormatStylesClick(vcl::TObject* sender);

  // Insert > Picture (FlowViewPicture.cpp): one undo step once a file is chosen. The file
  // goes into the selected node, else into a new picture shape; a file too large or not
  // a picture is refused with a message. False when it was refused.
  void OnInsertPicture(vcl::TObject* sender);
  bool InsertPictureFile(const std::u16string& path);

  // The lane insertion guide (FlowViewLaneGuide.cpp): the line, in page twips, that the
  // chart's custom drawing shows for the mouse at the client point; none unless a
  // department or phase waits for the mouse release.
  struct TGuideLine {
    vcl::TPoint from, to;
  };
  std::optional<TGuideLine> LaneGuideLine(vcl::TPoint client) const;
  void OnFlowCustomDraw(TFlowChart* sender, vcl::TCustomDrawStage stage);

  // The task panes' messages (FlowViewPanes.cpp). Each command-state pass tells the data
  // panes the single selected shape's activity, or none with "Select a single shape";
  // a delete tells them none at once, the variable pane too.
  void AddDataPane(IFlowDataPane* pane, EPaneKind kind);
  void RemoveDataPane(IFlowDataPane* pane);
  void SetLayoutPane(IFlowLayoutPane* pane) { m_layoutPane = pane; }
  // The activity of the one selected item when it is a shape; none otherwise.
  CFlowActivity* SingleActivity();
  // kVariablePane reaches the variable pane as well as the data panes.
  void TellDataPanes(CDataItem* item, bool refresh, EPaneKind kinds);
  void TellPanesOfSelection(int nodes, bool laneSelected);

  // {0E8D3697-A6E8-467E-913E-48FA72CCC596}
  static constexpr GUID kFlowViewTypeId = {
      0x0E8D3697, 0xA6E8, 0x467E, {0x91, 0x3E, 0x48, 0xFA, 0x72, 0xCC, 0xC5, 0x96}};
  static constexpr int kHelpContext = 140;

  vcl::TPanel* pnlView;

  // ---- Task panes ----------------------------------------------------------------------
  CFlowTaskPane& TasksPane() { return *FTasksPane; }
  CCustomTaskPane& CoachPane();
  CProcessDataPane& ProcessDataPane() { return *FProcessDataPane; }
  CLeanDataPane& LeanDataPane() { return *FLeanDataPane; }
  CFlowLayoutTaskPane& LayoutPane() { return *FLayoutPane; }
  CFlowInsertTaskPane& InsertPane() { return *FInsertPane; }
  CVariableListsPane& VariablesPane() { return *FVariablesPane; }

  // ---- Menus (FlowViewMenus.cpp) -------------------------------------------------------
  // The items the main window merges ("main": Insert, Format and Actions; "view": the View
  // items, names compared without case) and the diagram's context menu, which runs a
  // command-state pass before it opens. Each pass sets their states from the selection.
  vcl::TComponent* GetMenuContainer(const std::u16string& name) override;
  vcl::TMenuItem* MenuItem(std::u16string_view name) const;
  // Stores the diagram before the pan window opens on it.
  void OnBirdsEyeViewClick(vcl::TObject* sender);
  vcl::TTBItemContainer* tbiMain = nullptr;
  vcl::TTBItemContainer* tbiView = nullptr;
  vcl::TTBXPopupMenu* pmView = nullptr;
  vcl::TAction* actBirdsEyeView = nullptr;

 protected:
  void Dispatch(vcl::TMessage& message) override;

 private:
  void ReadViewState();
  // Reads one view-state key into the state, or writes the state when the key is absent.
  void AttachDataObservers();
  using TBinding = TDiagramDocumentBinding<CFlowActivity, CFlowDocument>;
  std::unique_ptr<TBinding> MakeBinding();
  void StepHistory(CDiagramDocumentBinding::EHistoryStep step);
  CFlowActivity* FindActivityByTag(int tag) const;
  // The item events' parts.
  void ApplyInsertDefaults(TFlowItem* item);
  void BindAddedShape(TFlowShape* shape);
  // The clipboard's parts.
  void PastePicture(int kind);
  void PasteText(int kind);
  void PasteRichText();
  void InsertTextShapes(const std::vector<std::vector<std::u16string>>& rows);
  void ShowPastedItem();
  void BindChartEvents();
  void BindSelectionEvent();
  void Restack(void (TFlowItem::*operation)());
  // The parts of the command states and of the format commands.
  void UpdateEditCommandStates(bool editing, bool anyItem);
  void UpdateFormatCommandStates(bool anySelected, bool painterAllowed);
  void UpdateInsertCommandStates(bool editing, bool departments);
  bool SelectionHasVariables();
  void WriteToggledState(const char16_t* key, bool value);
  void UpdateActivityMarkers();
  void StartLaneInsert(int mode, CStyle* style);
  // The lane a mouse release inserts at the point (page twips, on the minor grid).
  void InsertDepartmentAt(vcl::TPoint point);
  void InsertPhaseAt(vcl::TPoint point);
  TFlowPhase* MakePhase(int left, int width);
  void AddLane(TFlowNode* lane, const char* text);
  // kChanged when the graphic came to show even when empty (a bound state the open notes).
  EShapeChange UpdateVariableTexts(TFlowDataGraphics& graphics, TFlowDataGraphic& entry, CFlowActivity* activity,
                                   const TDataTextIndex& index);
  void UpdateActivityTexts(TFlowDataGraphics& graphics, TFlowDataGraphic& entry, CFlowActivity* activity,
                           const TDataTextIndex& index);

  // The hints of the subjects' notifications.
  static constexpr int kPropertyChangedHint = 0;
  static constexpr int kDestroyingHint = 1;
  static constexpr int kHintAdded = 2;
  static constexpr int kHintRemoved = 3;

  CFlowDocument* FFlowDocument;  // not owned; null after OnUninitialize
  // The unique id of the item to select again; an id, since the item may go meanwhile.
  std::optional<int> FPendingSelection;
  std::unique_ptr<CUndoRedoManager<CSimpleUndoRedo>> FUndoRedo;
  int FLaneInsertMode = 0;
  int FSavedNodeType = 0;
  int FConnectorTag = 10;
  bool FMultiInsert = false;
  bool FRulerVisible = true;
  bool FShowCommentIcons = true;
  bool FShowHyperlinkIcons = true;
  bool FCtrlInsert = false;
  std::unique_ptr<presenters::IProcessMapViewModel> FViewModel;
  unsigned FRichTextFormat = 0;
  unsigned FActivityFormat = 0;
  std::vector<CFlowActivity*> FPendingActivities;  // not owned
  std::unique_ptr<CObserverHelper<CFlowActivity, TFlowView>> FActivityObserver;
  std::unique_ptr<CObserverHelper<CDataItems, TFlowView>> FDataItemsObserver;
  std::unique_ptr<CObserverHelper<CDataItem, TFlowView>> FDataItemObserver;
  CStyle* FCurrentStyle = nullptr;
  // The document's default styles; not owned.
  CStyle* FShapeStyle = nullptr;
  CStyle* FConnectorStyle = nullptr;
  CStyle* FTextBoxStyle = nullptr;
  CStyle* FDepartmentStyle = nullptr;
  CStyle* FPhaseStyle = nullptr;
  std::unique_ptr<CFormatPainterHelper> FFormatPainter;
  // The diagram's load and store, its snapshots and the binding pass.
  std::unique_ptr<TBinding> m_binding;
  TDataTextIndex m_bindIndex;  // during a binding pass
  int m_variablesIndexed = 0;
  bool m_buttonDown = false;  // the primary button went down on the chart
  // The undo suspensions of the gestures: an insert from press to release, a resize, and
  // the in-place edit that a text box's insert opens.
  CUndoSuspendToken m_pressUndo;
  CUndoSuspendToken m_resizeUndo;
  CUndoSuspendToken m_editUndo;

  std::unique_ptr<CDiagramSaveAs> FSaveAs;

  // ---- Shape hyperlinks ----------------------------------------------------------------
  void AttachHyperlinkObservers();
  void RenameToolLinks(CDocument& document);
  // Clears the tool links whose target is no longer in the project, or is `going`.
  void ClearLinksToMissingTools(CDocument* going);
  void AttachCategoryObservers(CProjectDocument* project);
  void RenameCategoryField(const std::u16string& code, const CCustomDefChange& change);
  void FollowCategoryNames(CCatalogItem& category, const std::u16string& oldCode);
  std::unique_ptr<CObserverHelper<CCustomCatalogItems, TFlowView>> FCustomCatalogItemsObserver;
  std::unique_ptr<CObserverHelper<CCatalogItem, TFlowView>> FCatalogItemObserver;
  std::unique_ptr<CObserverHelper<CDocuments, TFlowView>> FDocumentsObserver;
  std::unique_ptr<CObserverHelper<CDocument, TFlowView>> FDocumentObserver;

  // ---- Task panes ----------------------------------------------------------------------
  // Made with the view; in the host while the view is active. The pane shown when the view
  // was last deactivated comes back on the next activation.
  void CreatePanes();
  void AddPanesToHost();
  void RemovePanesFromHost();
  std::unique_ptr<CFlowTaskPane> FTasksPane;
  std::unique_ptr<CProcessDataPane> FProcessDataPane;
  std::unique_ptr<CLeanDataPane> FLeanDataPane;
  std::unique_ptr<CFlowLayoutTaskPane> FLayoutPane;
  std::unique_ptr<CFlowInsertTaskPane> FInsertPane;
  std::unique_ptr<CVariableListsPane> FVariablesPane;
  // The coach of the document, while it is enabled and not shown in a window of its own.
  std::unique_ptr<CToolCoachPane> FCoachPane;
  ITaskPane* FActivePane = nullptr;  // not owned
  // The task panes told of the selection; not owned.
  struct TDataPaneEntry {
    IFlowDataPane* pane;
    EPaneKind kind;
  };
  std::vector<TDataPaneEntry> m_dataPanes;
  IFlowLayoutPane* m_layoutPane = nullptr;

  // ---- Menus ---------------------------------------------------------------------------
  void CreateMenus();
  void UpdateMenuStates();
  void UpdateInsertMenuStates(bool editing, bool departments);
  void UpdateEditMenuStates(bool editing, bool textEditable);
  void UpdatePopupMenuStates(bool singleNode, bool connector, bool reroutable);
  void EnableMenuItems(std::initializer_list<const char16_t*> names, bool enabled);
  void EnableSubmenuItems(const char16_t* submenu, bool enabled);
  // The items by name, owned by the view as components.
  CMenuItems m_menus;
};

// The view factory's constructor of process-map views: null for any other document.
TBaseView* CreateFlowView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
