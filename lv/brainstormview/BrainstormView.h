#pragma once
// The view of a brainstorm document (a CT tree, an idea map or a fishbone): every idea of
// the document's tree is one shape node of the diagram, every parent-child relation one
// connector, and at most one free title node (tag kTitleTag, no idea) sits above them. The
// diagram is laid out as a fishbone or a tree after every structural change.
//
// The binding is stored with the diagram and must stay as it is: a node's data pointer is
// its idea, its tag the idea's tag, its ID the idea's GUID in upper case without braces,
// and the custom properties "Parent" (the parent's tag) and "Priority" carry the tree and
// the priority; the central question's node names the unassigned ideas in
// "UnassignedList". SyncIdeasWithDiagram rebuilds the same tree from them after a reload,
// an undo or a redo.
//
// Failure model: the diagram views' one policy for stored diagrams
// (lv/viewbase/DiagramDocumentBinding.h): a stored diagram that does not parse is left
// untouched in the document and every idea is kept; the view says so once, shows an empty
// read-only diagram and never writes over the stored text. A document that is not a
// brainstorm document gives a view without a document. User-interface thread only.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/model/SimpleUndoRedo.h"
#include "lv/LvStrings.h"
#include "lv/brainstormview/BrainstormCommands.h"
#include "lv/diagram/FlowItem.h"
#include "lv/viewbase/DiagramDocumentBinding.h"
#include "lv/viewbase/DiagramSearchPrint.h"
#include "lv/viewbase/DiagramVw.h"
#include "lv/viewbase/MenuTable.h"
#include "lv/viewbase/UndoRedoManager.h"
#include "presenters/application/DependencyResolver.h"

class CBitmapPageProducer;
class CPageSetup;
class CBrainTaskPane;
class CCustomTaskPane;
class CBrainstormSaveAs;
class CBrainstormListTaskPane;
class CCatalogItem;
class CHyperlink;
class ITaskPane;
template <class Subject, class Owner>
class CObserverHelper;
class CBrainstormPropertiesTaskPane;
template <class View>
class CBrainstormPropertiesTaskPaneEventsHelper;
class CFormatPainterHelper;
class TFishBoneLayout;
class TFlowLink;
class TFlowNode;
class TFlowShape;
class TTreeLayout;
namespace vcl {
class TAction;
class TMenuItem;
class TMetafile;
class TTBItemContainer;
class TTBXPopupMenu;
}  // namespace vcl
namespace presenters {
class IBrainstormViewModel;
class IToolViewModelFactory;
}  // namespace presenters

// The tag of the diagram title's node.
inline constexpr int kTitleTag = -999;

// The custom node properties of the binding.
inline constexpr const char* kParentProperty = "Parent";
inline constexpr const char* kPriorityProperty = "Priority";
inline constexpr const char* kUnassignedListProperty = "UnassignedList";

// Idea nodes and the title are this tall when they are made (twips).
inline constexpr int kIdeaNodeHeight = 144;
// The width of an idea node when the width setting names no rule (twips).
inline constexpr int kDefaultIdeaWidth = 2880;

// The layouts of "\Layout\Type".
enum EBrainstormLayout : int { blFishbone = 0, blTree = 1 };
// "\Layout\ShapeWidthType".
enum EShapeWidthType : int { swGrow = 0, swFixed = 1 };
// Whether a node removal takes the sub-ideas' nodes too.
enum class ESubIdeas { kKeep, kRemove };
// Where a new connector goes among the parent's: before or after the reference's.
enum class EPlace { kBefore, kAfter };
// Where a drop puts the dragged ideas against the hovered node.
enum : int { kDropBefore = 0, kDropAfter = 1, kDropAsChild = 2 };

// Whether an expansion keeps the collapses further down the branch.
enum class ENestedCollapses { kKeep, kExpand };
// Who runs the synchronisation: the first load, or an undo or redo (nodes copied into
// the ideas).
enum class ESyncMode { kInitial, kRestore };

// What a temporary change of the diagram (for a picture or a printout) did to one item, so
// that it can be put back: expand the node again, collapse it again, select it again, give
// the connector its minus marker again.
struct CCacheNodeData {
  bool expandOnRestore = false;
  bool wasCollapsed = false;
  bool wasSelected = false;
  bool minusMarkerHidden = false;
};

// The record of temporary changes: the items in the order of their first record;
// recording an item again keeps its first record.
class CCacheNodeDataMap {
 public:
  using TEntry = std::pair<TFlowItem*, CCacheNodeData>;
  void Record(TFlowItem* item, const CCacheNodeData& data);
  bool Contains(const TFlowItem* item) const { return m_items.contains(item); }
  // The markers of a hidden connector before the moment: a layout of the moment may give
  // it others, and no later layout looks at it while it is hidden.
  struct TMarkers {
    TFlowLink* link;
    int beginArrow, endArrow;
  };
  void NoteMarkers(TFlowLink* link, int beginArrow, int endArrow) { m_markers.push_back({link, beginArrow, endArrow}); }
  const std::vector<TMarkers>& NotedMarkers() const { return m_markers; }
  // An item that leaves the diagram leaves the record.
  void Forget(const TFlowItem* item);
  const std::vector<TEntry>& Entries() const { return m_entries; }
  bool Empty() const { return m_entries.empty(); }
  void Clear();

 private:
  std::vector<TEntry> m_entries;
  std::unordered_set<const TFlowItem*> m_items;
  std::vector<TMarkers> m_markers;
};

// Pictures of the diagram: whether collapsed branches are drawn expanded (kAll) or only
// the branches whose ideas show (kVisible); the selected branches or the central
// question's tree; with or without the title.
enum class EPictureBranches { kVisible, kAll };
enum class EPictureScope { kTree, kSelection };
enum class EPictureTitle { kWithout, kWith };

// The per-document layout and marker settings, read once before the first initialisation.
struct TBrainstormOptions {
  int layoutType = blFishbone;
  int layoutDirection = 1;
  bool changeOutlineLayout = true;
  int changeLevel = 2;
  int shapeWidthType = swGrow;
  int growMaxWidth = 1440;
  int fixWidth = 1440;
  bool overrideWidths = false;
  bool priorityMarkers = true;
  bool commentMarkers = true;
  bool hyperlinkMarkers = true;
};

// The forms of paste special, by their ids in the dialog.
enum EIdeaPasteChoice : int { pcShapes = 0, pcRichText = 1, pcPlainText = 2, pcTable = 3 };

// The default captions by kind: the texts of the string table.
std::u16string DefaultCaption(EBrainstormTypes kind, CIdea::EIdeaTypes type);
// The markers of an idea node, by their number on the node.
enum EIdeaMarker : int { imPriority = 0, imComments = 1, imHyperlink = 2 };
// What RefreshIdeaMarkers does to the node's expansion first.
enum class EMarkerState { kCollapse, kExpand, kLeave };
// The priority's name for hints ("1 - Highest"); empty outside 0 to 5.
std::u16string PriorityName(int priority);

// Empties a link record: an external link without display, target, tool or view.
void ClearIdeaLink(CHyperlink& link);

// The view factory's constructor of the brainstorm view.
TBaseView* NewBrainstormView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
// The help context of the view for a kind: 190, 180, 170; 0 for any other value.
int BrainstormHelpContext(int kind);

class TBrainstormView : public TDiagramView, public presenters::IDependencyResolver {
 public:
  using TUndoManager = CUndoRedoManager<CSimpleUndoRedo>;

  // The factory may be null (no view model).
  TBrainstormView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
  ~TBrainstormView() override;

  // The view base.
  void OnInitialize() override;
  void OnUninitialize() override;
  void OnCommitEdits(ECommitEdits commit) override;
  void OnApplyOptions() override;
  void OnUpdateCommands() override;
  void InitDefaultStyles() override;
  void RegisterCommands() override;
  void GetViewTypeId(GUID& viewType) override { viewType = kBrainstormViewTypeId; }
  void OnDiagramInit() override;
  // The panes go into the task-pane host while the view is active.
  void OnActivate() override;
  void OnDeactivate() override;
  void ApplyStyle(CStyle* style, TFlowItem* item) override;

  // The document's name and kind providers by their interface ids; false and null for any
  // other id.
  bool Resolve(const GUID& iid, void** out) override;

  // The binding (see the file comment).
  void SyncIdeasWithDiagram(ESyncMode mode);
  void UpdateNodeFromIdea(TFlowShape* node, CIdea* idea);
  void UpdateIdeaFromNode(TFlowShape* node, CIdea* idea);
  // The first node whose data pointer is the idea; null for a null idea or none.
  TFlowShape* FindIdeaNode(const CIdea* idea) const;
  // The idea of the central question's node names the ideas without a parent.
  void RecordUnassignedIdeas();

  // Idea nodes: build the node of the idea and its sub-ideas under the parent's node (may
  // be null), remove them, or move one under another parent (null unless both parents and
  // the idea are given).
  TFlowShape* AddIdeaNode(TFlowShape* parent, CIdea* idea, EPlace place, TFlowNode* reference);
  void RemoveIdeaNodes(CIdea* idea, ESubIdeas subIdeas);
  TFlowShape* ReattachIdeaNode(TFlowShape* oldParent, TFlowShape* newParent, EPlace place, TFlowNode* reference,
                               CIdea* idea);
  void ReplaceDefaultCaption(CIdea* idea, TFlowShape* node, CIdea::EIdeaTypes newType, CIdea::EIdeaTypes oldType);
  void CommitNodeText(TFlowItem* item, const std::u16string& text);
  // The node's text into its idea (or the title) without a layout; true when the layout is
  // due: always for the title, for an idea when its caption changed or the text is empty.
  bool WriteNodeText(TFlowItem* item, const std::u16string& text);
  // A toggle, not a counter: every bulk path calls it an even number of times.
  void ToggleItemChangedEvents();
  bool ItemChangedEventsOn() const;

  // The diagram XML in the document's "diagram-xml" storage.
  void StoreDiagram();
  // kDamaged when the stored diagram did not parse: it is kept as it is, and the diagram is
  // read-only.
  EDiagramLoad DiagramLoad() const { return m_binding->State(); }

  // Layout and title.
  void LayoutDiagram();
  void CenterTitle();
  // The width rule of the settings for one node (with kRemove, also all its sub-ideas'
  // nodes); a node with a picture keeps its size.
  void ApplyIdeaWidth(TFlowShape* node, ESubIdeas subIdeas);
  static bool HasPicture(TFlowNode& node);
  // Pictures in idea nodes: one from a file into the selected node, and the layout of the
  // selected nodes' pictures (1 centre, 2 left/top, 3 stretch, 4 remove).
  bool InsertPictureFromFile(const std::u16string& path);
  void OnFormatPictureLayoutClick(vcl::TComponent* item);
  void OnBirdsEyeViewClick();
  // Insert > Picture: the open dialog ("Insert Picture"); a file that is no picture the
  // program reads, or one too large, is refused with a message and changes no node.
  void OnInsertPictureClick();
  // The title node, made and selected (one undo step). Insert > Title also opens its
  // in-place editor: making the title and typing its text are one undo step.
  void NewTitle();
  void OnNewTitleClick();
  // Links of ideas to project tools, checked once the diagram is read: a link to a tool
  // that is gone is cleared with its marker, a renamed tool or view hint is followed.
  void RevalidateIdeaHyperlinks();
  // Command 122 (New): run from the toolbar's New button, the button drops its menu of
  // idea kinds down; from anywhere else the command does nothing.
  void OnNewItemDropDown(vcl::TObject* sender);
  // Command 121: the tool's properties dialog on its General page.
  void OnEditPropertiesClick() { ShowGeneralProperties(); }
  // Popup Edit Text: ends an in-place edit, or opens one on the single selected node.
  void OnDiagramEditTextClick();
  TFlowShape* TitleNode() const { return m_titleNode; }
  const TBrainstormOptions& Options() const { return m_options; }
  bool LayoutRunning() const { return m_layoutRunning; }

  // Default styles.
  static CStyle* LookupDefaultStyle(const std::u16string& kindName, CDocument* document);
  void RestyleNode(TFlowShape* node, CStyle* newDefault, CStyle* oldDefault);
  CStyle* TitleStyle() const { return m_titleStyle; }

  // Undo and redo by whole-diagram snapshots, recorded whether or not the view is the
  // active MDI child.
  void SaveUndoState(CSimpleUndoRedo::EUndoRedoType kind);
  void OnEditUndo();
  void OnEditRedo();
  TUndoManager& UndoManager() { return *m_undo; }

  // Commands and their states.
  TBrainstormCommandFacts CommandFacts() const;
  void OnEditDeleteClick();
  void OnInsertIdeaClick();
  void OnInsertAffinityClick();
  void OnInsertCentralQuestionClick();
  // A null style becomes a new style of the document with a name of its own (the main
  // window hears of it); a style given stays.
  void EnsureNamedStyle(CStyle*& style);
  void OnEditSelectAllClick();
  void OnDiagramSwitchSidesClick();
  // The idea clipboard: cut and copy take the selected branches (nothing selected: the
  // central question's tree); paste hangs copied ideas, or one idea per text, under the
  // selected node. During an in-place edit they act on the edited text.
  void OnClickIdeaCut();
  void OnClickIdeaCopy();
  void OnClickIdeaPaste();
  // Paste special: the user picks the form (EIdeaPasteChoice) in which the clipboard
  // becomes sub-ideas of the selected node; one undo step, none when cancelled.
  void OnEditPasteSpecial();
  // Cut sets it around its delete: no question about sub-levels.
  void SetDeletingWithoutPrompt() { m_deletingWithoutPrompt = true; }
  bool CanDeleteSelection() const;
  // The bracket of an in-place edit: the item-changed handler is off while the text is
  // typed, and the edit's end records one undo step and resumes recording once.
  void OnDiagramEditing(TFlowItem* item, bool& allow);
  void OnDiagramEdited(TFlowItem* item, std::u16string& text);
  // True when the key is the view's (Enter, Insert, Delete, F2): the chart never sees it.
  bool OnDiagramKeyDown(WORD key);

  // Markers: priority (images 4 to 8 for priorities 1 to 5), comments and hyperlink, each
  // shown while its switch of the options is on; hints over them; the properties pane's
  // edits, each one undo step that refreshes the node and its markers.
  void RefreshIdeaMarkers(TFlowNode* node, const CIdea* idea, EMarkerState state);
  void RefreshAllIdeaMarkers();
  void OnViewIconsPriorityClick();
  void OnViewIconsCommentsClick();
  void OnDisplayHint(int x, int y, TFlowItem* item, std::u16string& hint);
  // The node of an idea of priority 0 whose empty priority slot holds the page point.
  TFlowShape* UnrankedPrioritySlotAt(TPoint point) const;
  void SetIdeaComments(CIdea* idea, const std::u16string& text);
  void SetIdeaPriority(CIdea* idea, int priority);
  // Double click: on empty diagram space a new affinity; on a node's priority or comment
  // marker the properties pane, on its hyperlink marker the link is followed; on a node
  // elsewhere, or on a connector's expand marker, nothing.
  void OnDiagramDblClick();
  void OnMarkerDblClick(TFlowNode* node, vcl::TPoint point);
  // The connector whose begin (kConnectorBegin) or end (kConnectorEnd) marker lies at the
  // page point, counted only where the layout shows it; null for none.
  TFlowLink* FindConnectorMarkerAt(vcl::TPoint point, int& part) const;
  // A mouse down at the page point on a connector's plus marker expands the node it
  // stands for (keeping collapses further down), on a minus marker collapses the begin
  // node; the node is scrolled into view. True when the point was on a shown marker.
  bool OnConnectorMarkerMouseDown(vcl::TPoint point);
  // The chart's mouse, in client pixels: a press on a selected idea node (not the central
  // question) arms a drag that starts once the pointer moved 76 twips; a press on
  // the title or a resize handle records an undo step; the release disarms it and ends
  // the format painter's gesture.
  void OnMouseDownDiagram(vcl::TShiftState shift, vcl::TPoint point);
  void OnMouseMoveDiagram(vcl::TPoint point);
  void OnMouseUpDiagram(vcl::TPoint point);
  bool DragPending() const { return m_dragPending; }
  // Insert > Comments and Insert > Priority: the properties pane, where both are edited.
  void OnInsertPropertiesClick();
  void OnDisplayBrainstormListClick();
  // The list pane, or the tasks pane while the list pane is on show.
  void OnViewBrainstormListClick();
  // The tool properties dialog on its General or its Coach page.
  void ShowGeneralProperties();
  void ShowCoachProperties();
  // Zoom (the router's zoom box: 10 to 400 %, page width or whole page; other values are
  // refused and the box shows the zoom unchanged), automatic pan, and the ruler (on when
  // the view is made) and page-break switches.
  void OnZoomEvent();
  void OnAutoPanClick();
  void OnViewRulerClick();
  void OnViewPageBreaksClick();
  bool RulerVisible() const { return m_rulerVisible; }
  // Format > Layout: the layout dialog; after OK the options are read again, every idea
  // node without a picture takes the width rule and the diagram is laid out again.
  void OnFormatLayoutClick();

  // Variables from ideas (EVariableKind): the selected idea nodes, in selection order,
  // become unmapped variables after the instruction dialog; a name the catalog refuses
  // drops its node without a message. Imported variables become unassigned ideas.
  void OnActionsVariablesClick(int tag);
  void OnDiagramMakeXVariablesClick() { MakeVariables(0); }
  void OnDiagramMakeYVariablesClick() { MakeVariables(1); }
  void MakeVariables(int kind);
  void ImportVariables(int kind);

  // Hyperlinks of ideas: edited in the hyperlink dialog (one undo step, also when it is
  // cancelled), followed through the view service, deleted, and their markers switched.
  void OnInsertHyperlinkClick();
  void OnOpenHyperlinkClick();
  void OnRemoveHyperlinkClick();
  void OnViewIconsHyperlinkClick();

  // Tool links of ideas follow the project: a renamed tool or category renames them, a
  // removed one clears them (IdeaToolLinks.cpp).
  void OnSubjectNotify(CObjectCollection<CCatalogItem>* items, int hint, std::intptr_t data);
  void OnSubjectNotify(CCatalogItem* item, int hint, std::intptr_t data);
  void OnSubjectNotify(CDocuments* documents, int hint, std::intptr_t data);
  void OnSubjectNotify(CDocument* document, int hint, std::intptr_t data);
  using TDiagramView::OnSubjectNotify;

  // Formatting: a formatting command of the main window (EFormatCommand) on the selected
  // nodes, the format painter (on with the focused node's look, applied on mouse up to the
  // node under the pointer), and the Text (1), Lines (2) and Fill (3) dialog, Quick Format
  // and Defaults. Each change is one undo step.
  void OnFormatEvent(int command);
  void OnFormatPainterEvent();
  void PaintFormatOnto(TFlowNode* node);
  void OnFormatClick(int tag);
  void OnFormatStyleClick();
  void ApplyQuickStyle(CStyle* style);
  void OnFormatDefaultsClick();
  CFormatPainterHelper& FormatPainter() { return *m_formatPainter; }

  // Expanding and collapsing: a collapsed node stays visible, its descendants are hidden.
  void ExpandNode(TFlowShape* node, ENestedCollapses nested);
  void CollapseNode(TFlowShape* node);
  void HideSubtree(TFlowNode* node);
  void ShowSubtree(TFlowNode* node, ENestedCollapses nested);
  // By level: 0 affinities, 1 level 2, 2 deeper.
  void OnActionsExpandClick(int tag);
  void OnActionsCollapseClick(int tag);
  void OnActionsSelectClick(int tag);
  // By level: 1 affinities, 2 level 2, 3 deeper; hidden nodes are never selected.
  void OnDiagramSelectClick(int tag);
  void OnDiagramUnassignClick();
  // A hidden node (a find or spelling hit) is shown with its ancestors expanded; a
  // visible one is expanded. With `collapse` the node itself ends collapsed.
  void RevealNode(TFlowNode* node, bool collapse);
  // Adds the node, its visible descendants and the connectors to them to the selection.
  void SelectVisibleSubtree(TFlowNode* node);

  // Pictures, printouts and exports draw the diagram changed for a moment: the branches
  // below the roots are selected, their collapsed nodes expanded (kAll) and the minus
  // markers of expanded nodes left out; every change goes into the record of temporary
  // changes, and RestoreNodeStates puts the diagram back through it (then lays it out).
  // The item-changed handler is off meanwhile, so neither the document nor the stored
  // diagram sees the moment.
  void PrepareExpandedBranches(const std::vector<TFlowNode*>& roots, EPictureBranches branches);
  void RestoreNodeStates();
  CCacheNodeDataMap& NodeStateCache() { return m_nodeStates; }
  // The selected branches (none selected: the central question's tree) or the central
  // question's tree into the metafile, expanded as asked, without minus markers; the
  // diagram, its selection and the project's changed flag are as they were afterwards.
  void RenderExpandedMetafile(vcl::TMetafile* metafile, EPictureBranches branches, EPictureScope scope,
                              EPictureTitle title);
  // The picture of the exports and the saved pictures: the branches as shown (of the
  // selection, or of the whole tree) with the title, and no collapse marker but the plus
  // of a collapsed branch.
  std::unique_ptr<vcl::TMetafile> ShownBranchesPicture(EExportItems items);

  // Find and replace, spelling and printing (BrainstormSearchPrint.cpp). A find or spelling
  // hit in a collapsed branch is revealed; each replace is one undo step, Replace All in
  // the spelling one step too. A printout is the diagram's pages, then the comments pages.
  bool SupportsService(const GUID& service, int mode) override;
  void BeginFind(char16_t* selection, int* scope, void** context) override;
  bool FindNext(const char16_t* text, const FINDREPLACEINFO* info, void* context) override;
  bool ReplaceNext(const char16_t* findText, const char16_t* replacement, const FINDREPLACEINFO* info, bool flag,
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
  void EndPrint() override;
  // Fills the record's page count. For the job the chosen selection is prepared (its
  // branches opened and selected, the chart in an update until EndPrint); for the dialog
  // the selection stays and no update begins.
  void PreparePrintPages(PRINTPAGEINFO* pageInfo, const PRINTJOBINFO& settings, diagramsearch::EPrintCount count);
  // The coach pane follows the document's coach content while the view is active: shown
  // beside the tasks pane when there is enabled content for the pane, taken out otherwise.
  void OnCustomHelpNotify(CCustomHelp* subject, int hint, std::intptr_t data) override;
  CCustomTaskPane* CoachPane() const { return m_coachPane.get(); }
  int DiagramPageCount() const { return m_diagramPages; }
  CBitmapPageProducer* CommentsPages() const { return m_commentsPages.get(); }

  // The diagram as a picture and the web export's page (BrainstormPictures.cpp).
  bool RenderToPicture(vcl::TPicture* picture, int* state) override;
  bool WriteExportPage(const std::vector<std::u16string>& names, const std::u16string& pagePath, int option,
                       EExportItems items) override;

  // Save-as (BrainstormSaveAs.cpp): cmd::kSaveToolAs and cmd::kSaveAsTemplate, and the
  // callbacks behind them.
  void OnFileExport();
  void OnFileSaveToolAsTemplate();
  void SaveToolToFile(const std::u16string& path);
  CBrainstormSaveAs& SaveAs();
  presenters::IBrainstormViewModel* ViewModel() const { return m_viewModel.get(); }

  // Drag and drop, in page twips: the node under the point or the nearest one that may
  // take a drop, the side of a node the point is on (kDropBefore, kDropAfter), the drop
  // position and the node that takes the ideas.
  TFlowNode* FindNearestNode(vcl::TPoint point) const;
  int GetSidePosition(TFlowNode* node, vcl::TPoint point) const;
  int GetDropPosition(TFlowNode* node, vcl::TPoint point) const;
  TFlowNode* GetDropTarget(TFlowNode* node, vcl::TPoint point) const;
  bool RefusesDrop(TFlowNode* hovered, vcl::TPoint point) const;
  // While dragging: false when the drop is refused; the target is highlighted and the
  // layouts preview the drop.
  bool OnDiagramDragOver(vcl::TPoint point);
  void OnDiagramDragDrop(vcl::TPoint point);
  // The chart's drag events, in client pixels: only the chart's own drags (of its nodes,
  // or of the list pane's rows) count. Within 20 pixels of an edge that can still scroll,
  // the drag scrolls by 144 twips every 125 ms instead of offering a drop.
  bool OnDiagramDragOver(vcl::TObject* sender, vcl::TObject* source, vcl::TPoint client);
  void OnDiagramDragDrop(vcl::TObject* sender, vcl::TObject* source, vcl::TPoint client);
  void AutoScrollStep();
  vcl::TTimer* AutoScrollTimer() const { return m_autoScrollTimer; }
  vcl::TPoint LastDragPoint() const { return m_lastDragPoint; }
  // Drops the ideas at the point. A drop that ends early (onto a dragged node or into
  // its branch) keeps what moved before and stores it like a whole drop.
  void DropAt(vcl::TPoint point, const std::vector<CIdea*>& ideas);
  void ClearDropTarget();
  TFlowNode* DropHighlight() const { return m_dropHighlight; }
  // A drag the list pane started drops the pane's ideas, in the order the pane gave them.
  void SetListDragActive(bool active) { m_listDragActive = active; }
  bool ListDragActive() const { return m_listDragActive; }
  void AddListDragIdea(CIdea* idea) { m_listDragIdeas.push_back(idea); }
  void ClearListDragIdeas() { m_listDragIdeas.clear(); }
  // The end of a drag: after a list drop the pane takes the moved rows out, otherwise it
  // gets its diagram selection back; then the list drag is over.
  void OnDiagramEndDrag();

  // The list pane's rows on the clipboard: their captions as lines of text, their styles
  // and the ideas in the view's own formats.
  void CopyIdeasToClipboard(const std::vector<CIdea*>& ideas);
  CBrainstormListTaskPane* ListPane() const { return m_listPane.get(); }
  CBrainstormPropertiesTaskPane* PropertiesPane() const { return m_propertiesPane.get(); }
  CBrainTaskPane* TasksPane() const { return m_tasksPane.get(); }
  // The properties pane follows the selection 250 ms after its last change.
  void DoUpdatePropertiesTaskPane();
  vcl::TTimer* tSelectionUpdateTimer;

  // Pictures for the Word and PowerPoint exports (BrainstormExportPictures.cpp): the
  // central question with its children collapsed, and an idea's branch as shown. Each
  // brings the diagram into that state for a moment, copies the selection into the
  // metafile and puts expansion and markers back; the selection is the export's to restore.
  void RenderOverviewPicture(vcl::TMetafile* metafile);
  void RenderShownPicture(vcl::TMetafile* metafile, CIdea* root);
  // The layout switches of the exports: the type is stored in "\Layout\Type" and the
  // diagram laid out again. RestoreExportLayout puts the direction back and applies a
  // fishbone or tree type again; other types keep the export's layout.
  void ApplyFishboneLayout(vcl::TObject* sender);
  void ApplyTreeLayout(vcl::TObject* sender);
  void RestoreExportLayout(int layoutType, int layoutDirection);
  // The web export's one picture, "flowchart": the diagram (or the selected branches) as
  // shown, with the title, without collapse markers.
  void GetExportMetafiles(TMetafiles& metafiles, std::vector<std::u16string>& names, EExportItems items) override;
  // Commands 204 and 205 (WordExport.cpp, PowerpointExporter.cpp).
  void OnExportToWordClick(vcl::TObject* sender);
  void OnExportToPowerPointClick(vcl::TObject* sender);

  CBrainstormDocument* BrainstormDocument() const { return m_doc; }
  TFishBoneLayout* FishBoneLayout() const { return fcFishBoneLayout; }
  TTreeLayout* TreeLayout() const { return fcTreeLayout; }
  // Run last by every editing step: while the pan window is open the document's diagram
  // follows and the pan window is redrawn.
  void RefreshPanWindow();

  // The menus (BrainstormMenus.cpp): the items the main window merges ("main": Insert,
  // Format and Actions; "view": the View items; names compared without case) and the
  // diagram's context menu, which runs a command-state pass before it opens. Each pass
  // sets their states from the facts of the moment.
  vcl::TComponent* GetMenuContainer(const std::u16string& name) override;
  vcl::TMenuItem* MenuItem(std::u16string_view name) const;
  // The Export to items run the router's command of their tag.
  void RunRouterCommand(int id);
  vcl::TTBItemContainer* tbiMain = nullptr;
  vcl::TTBItemContainer* tbiView = nullptr;
  vcl::TTBXPopupMenu* pmDiagram = nullptr;
  vcl::TAction* actText = nullptr;
  vcl::TAction* actLines = nullptr;
  vcl::TAction* actFill = nullptr;
  vcl::TAction* actStyle = nullptr;
  vcl::TAction* actLayout = nullptr;
  vcl::TAction* actBirdsEyeView = nullptr;

  // {EBCA9C0F-534B-4CB0-9058-A436B2256743}
  static constexpr GUID kBrainstormViewTypeId = {
      0xEBCA9C0F, 0x534B, 0x4CB0, {0x90, 0x58, 0xA4, 0x36, 0xB2, 0x25, 0x67, 0x43}};

  TFishBoneLayout* fcFishBoneLayout;
  TTreeLayout* fcTreeLayout;

 private:
  struct TIdeaSelection {
    std::vector<TFlowShape*> nodes;  // deepest idea first
    TFlowShape* title = nullptr;
    bool unselectedSubLevels = false;
  };
  TIdeaSelection CollectSelectedIdeas() const;
  void ReadSelectionFacts(TBrainstormCommandFacts& facts) const;
  void ReadLevelFacts(TBrainstormCommandFacts& facts) const;
  std::u16string CopyCaption(const TBrainstormCommandFacts& facts) const;
  int AskSubLevels(const TIdeaSelection& selection, LvStringId question) const;
  bool LiftSubIdeas(TFlowShape* node);
  void DeleteIdeaNode(TFlowShape* node, int answer);
  void DeleteTitleNode(TFlowShape* title);
  void UnassignIdeaNode(TFlowShape* node, int answer);
  void InsertAndEdit(TFlowShape* parent, CIdea* idea);
  TFlowNode* NodeAt(vcl::TPoint point) const;
  std::vector<CIdea*> CopiedRootIdeas() const;
  void CopyBranchPictures();
  void PasteIntoEditor();
  TFlowShape* PasteTextIdea(TFlowNode* target, const std::u16string& caption);
  void PasteIdeas();
  void PasteRichText();
  void PasteTextCells();
  void PastePlainText();
  std::vector<CIdea*> DraggedIdeas();
  TFlowShape* MoveIdea(CIdea* idea, TFlowNode* hovered, int position);
  void SetNewNodeWidth(TFlowShape* node);
  void RestoreAutomaticSize(TFlowShape* node);
  void PrepareExpandedSubtree(TFlowNode* node, EPictureBranches branches);
  void AddCommentsPages(PRINTPAGEINFO* pageInfo, const PRINTJOBINFO& settings, const CPageSetup& setup);
  void HideCollapseMarkers(TFlowNode* node);
  void WireDragEvents();
  void CreateMenus();
  void EnableMenuItems(std::initializer_list<const char16_t*> names, bool enabled);
  void UpdateMenuStates(const TBrainstormCommandFacts& facts);
  void UpdateLevelMenus(const TBrainstormCommandFacts& facts);
  void UpdateHyperlinkMenus(bool linkable);
  void UpdateRouterAndActions(const TBrainstormCommandFacts& facts);
  bool ListPaneShown() const;
  void OnItemChanged(TFlowChart* sender, TFlowItem* item, TChangeType kind);
  void OnItemRemoved(TFlowChart* sender, TFlowItem* item);
  void OnEndLayout(vcl::TObject* sender);
  void ReadOptions();
  void SwitchExportLayout(int layoutType);
  struct TOpenedQuestion {
    TFlowShape* node = nullptr;
    bool opened = false;
    bool wasSelected = false;
  };
  TOpenedQuestion OpenCentralQuestion();
  void CloseCentralQuestion(const TOpenedQuestion& question);
  void CreatePanes();
  // The document's coach content when it is enabled and shown in the coach pane (not in a
  // window of its own), else null.
  CCustomHelp* PaneCoach() const;
  void RestartSelectionTimer();
  void RefitWidth(TFlowShape* node);
  void ApplyLayoutWidth(TFlowShape* node);
  std::unique_ptr<CStyle> FocusedItemStyle();
  void ApplyNamedStyle(TFlowShape* node, const std::u16string& name);
  void FormatNode(TFlowShape* node, int command);
  TFlowShape* MakeIdeaShape(CIdea* idea);
  TFlowLink* MakeTreeConnector();
  // The type an idea takes under a parent of the type, by the rule of new nodes.
  void ChangeType(CIdea* idea, TFlowShape* node, CIdea::EIdeaTypes newType);
  // Steps of SyncIdeasWithDiagram.
  void BindNodesToIdeas(ESyncMode mode);
  void DropIdeasWithoutNodes();
  void ReparentFromNodes();
  CStyle* FindStyleByName(const std::u16string& name) const;
  CStyle* FindStyleByDescription(CStyle* style) const;
  void AdoptStyle(CStyle* style);
  std::unique_ptr<CDiagramDocumentBinding> MakeBinding();
  void StepHistory(CDiagramDocumentBinding::EHistoryStep step);
  void TellUnreadableDiagram();
  void AttachToolObservers();
  void MakeVariable(int kind, const CIdea& idea);
  void ShowPropertiesDialog(int startPage);
  void ClearToolLinks(const std::function<bool(const CHyperlink&)>& gone);
  void RenameToolLinks(const std::function<void(CHyperlink&)>& rename);

  CBrainstormDocument* m_doc;  // not owned
  std::unique_ptr<TUndoManager> m_undo;
  // The diagram's load and store and its snapshots.
  std::unique_ptr<CDiagramDocumentBinding> m_binding;
  std::unique_ptr<presenters::IBrainstormViewModel> m_viewModel;
  std::unique_ptr<CBrainTaskPane> m_tasksPane;
  std::unique_ptr<CBrainstormListTaskPane> m_listPane;
  std::unique_ptr<CBrainstormPropertiesTaskPaneEventsHelper<TBrainstormView>> m_propertiesEvents;
  std::unique_ptr<CBrainstormPropertiesTaskPane> m_propertiesPane;
  std::unique_ptr<CFormatPainterHelper> m_formatPainter;
  using TCatalogItems = CObjectCollection<CCatalogItem>;
  using TDocuments = CDocuments;
  std::unique_ptr<CObserverHelper<TCatalogItems, TBrainstormView>> m_catalogItemsObserver;
  std::unique_ptr<CObserverHelper<CCatalogItem, TBrainstormView>> m_catalogItemObserver;
  std::unique_ptr<CObserverHelper<TDocuments, TBrainstormView>> m_documentsObserver;
  std::unique_ptr<CObserverHelper<CDocument, TBrainstormView>> m_documentObserver;
  std::vector<CIdea*> m_listDragIdeas;  // the document's
  bool m_listDragActive = false;
  bool m_listDropDone = false;
  TBrainstormOptions m_options;
  bool m_optionsRead = false;
  bool m_layoutRunning = false;
  bool m_deletingWithoutPrompt = false;
  bool m_rulerVisible = true;
  bool m_dragPending = false;
  vcl::TPoint m_mouseDownPoint;              // page twips
  vcl::TPoint m_lastDragPoint;               // page twips
  vcl::TPoint m_scrollStep;                  // twips per tick of the auto-scroll timer
  vcl::TTimer* m_autoScrollTimer = nullptr;  // a component of the view
  CCacheNodeDataMap m_nodeStates;
  int m_lastSelectionCount = -1;
  ITaskPane* m_rememberedPane = nullptr;  // one of the view's panes, or none
  CMenuItems m_menus;                     // components of the view
  TFlowShape* m_titleNode = nullptr;      // in the chart, not owned
  TFlowNode* m_dropHighlight = nullptr;   // in the chart, not owned
  CStyle* m_titleStyle = nullptr;         // the document's
  // The print run: the diagram's page count, the comments pages, the selection noted at
  // the preparation, whether it began a chart update for EndPrint to end, and whether a
  // preparation is still to be put back (with the project's changed flag of its start).
  int m_diagramPages = 0;
  std::unique_ptr<CBitmapPageProducer> m_commentsPages;
  std::vector<TFlowItem*> m_printSelection;  // in the chart, not owned
  bool m_printUpdate = false;
  bool m_printPrepared = false;
  bool m_printWasDirty = false;
  std::unique_ptr<CBrainstormSaveAs> m_saveAs;
  std::unique_ptr<CCustomTaskPane> m_coachPane;
};
