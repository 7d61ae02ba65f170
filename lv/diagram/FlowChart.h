#pragma once
// The diagram control: it owns the items, keeps the typed and selection collections in
// step, and answers the items' questions about zoom, scrolling and updates.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "lv/diagram/FlowAttributes.h"
#include "lv/diagram/FlowItem.h"
#include "lv/diagram/FlowSettings.h"
#include "lv/diagram/Flowtimeline.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Controls.h"

namespace gfx {
class ImageSurface;
class Surface;
}  // namespace gfx
namespace vcl {
class TBitmap;
class TStrings;
class TCustomImageList;
class TCustomRichEdit;
enum class TCustomDrawStage;
}  // namespace vcl
class TFlowLayout;
class TFlowCrossFunction;
class TRouteObstacles;
class TFlowLink;
class TFlowNode;
class TFlowRichEdit;
class TFlowShape;
enum TNodeType : int;
enum TLinkType : int;
namespace vcl {
class TTimer;
class TMetafile;
class TPicture;
}  // namespace vcl

enum TSelectionOption : unsigned { soIgnoreTransparent = 1u << 0, soMultiSelect = 1u << 1 };

// The flags of WorkspaceRect: hidden items too, selected items only, the nodes' extra
// space, from the page's origin, and the nodes' laid-out text where it runs beyond them.
enum : int { wrHidden = 1, wrSelected = 2, wrExtraSpace = 4, wrFromOrigin = 8, wrText = 16 };

// What the pointer does (the Mode property).
enum TMouseMode : int {
  mmNone = 0,
  mmSelect = 1,
  mmLink = 2,
  mmShape = 3,
  mmText = 4,
  mmInk = 5,
  mmAutoPan = 6,
  mmTable = 7
};

// Which click opens the in-place editor.
enum TMouseEdit : int { meDoubleClick = 0, meSingleClick = 1 };

// The program's cursors of the diagram, by id in the screen's cursor table.
enum : int {
  crFlowCross = 1100,
  crFlowNode = 1101,
  crFlowLink = 1102,
  crFlowAutoPan = 1103,
  crFlowNorthPan = 1104,
  crFlowSouthPan = 1105,
  crFlowWestPan = 1106,
  crFlowEastPan = 1107,
  crFlowNorthWestPan = 1108,
  crFlowNorthEastPan = 1109,
  crFlowSouthWestPan = 1110,
  crFlowSouthEastPan = 1111,
  crFlowPen = 1112
};

// The module the diagram's named resources are registered under.
inline constexpr const char* kDiagramResourceModule = "lv_diagram";
// Puts the diagram's cursors into the screen's cursor table; every chart calls it.
void LoadFlowCursors();

// The message the chart posts itself when an edit ends: the long parameter is the edited
// node's unique id. With the word parameter kFlowBatchEnded it stands instead for every
// item changed in the update batches ended since the last such notice
// (TFlowChart::ChangedInBatches): a batch posts one notice, not one for each item.
inline constexpr unsigned kFlowEditEndedMessage = 14269;
inline constexpr unsigned kFlowBatchEnded = 1;

// The interval of the timer that scrolls at the edges while dragging and pans.
inline constexpr unsigned kTrackTimerInterval = 100;

// The chart's own messages, answered through its dispatch within the process only.
enum : unsigned {
  kFlowGetCountMessage = 14270,
  kFlowGetItemTextMessage = 14271,
  kFlowGetItemRectMessage = 14272,
  kFlowGetItemHandlePointMessage = 14273,
  kFlowGetSelCountMessage = 14274,
  kFlowGetSelItemIndexMessage = 14275,
  kFlowSelectItemMessage = 14276,
  kFlowSelectAllMessage = 14277,
  kFlowUnselectAllMessage = 14278,
  kFlowInsertNodeMessage = 14279,
  kFlowInsertStraightLinkMessage = 14280,
  kFlowInsertOrthogonalLinkMessage = 14281,
  kFlowScrollOffsetMessage = 14282,
};
// The size of the text buffer of kFlowGetItemTextMessage, its terminator included.
inline constexpr int kFlowItemTextBuffer = 256;

// What AlignNodes lines up with the reference node, what SizeNodes copies from it, and
// how SpaceNodes spreads the selected nodes (by centres, or with equal gaps).
enum class TAlignOption { kLeft, kRight, kTop, kBottom, kCentre, kMiddle };
// What Return does in the in-place editor: starts a new line of the text, or ends the edit
// as a click elsewhere would (Shift+Return then starts the new line).
enum class TEditorReturn { kNewLine, kEndsEdit };
enum class TSizeOption { kWidth, kHeight, kBoth };
enum class TSpaceOption { kCentresAcross, kCentresDown, kGapsAcross, kGapsDown };

// Where items are being drawn.
enum : int { dtScreen = 0, dtPrinter = 1, dtMetafile = 2 };

class TFlowChart : public vcl::TCustomControl, public vcl::IAccessibleControl {
 public:
  using TItemEvent = std::function<void(TFlowChart*, TFlowItem*)>;
  using TItemChangeEvent = std::function<void(TFlowChart*, TFlowItem*, TChangeType)>;
  using TChartEvent = std::function<void(TFlowChart*)>;
  using TItemSelectedEvent = std::function<void(TFlowChart*, TFlowItem*, bool selected)>;
  using TItemHandleEvent = std::function<void(TFlowChart*, TFlowItem*, THandleFlag)>;
  using TEditingEvent = std::function<void(TFlowChart*, TFlowItem*, bool& allowEdit)>;
  using TEditedEvent = std::function<void(TFlowChart*, TFlowItem*, std::u16string& newText)>;
  using TCustomDrawEvent = std::function<void(TFlowChart*, vcl::TCustomDrawStage)>;
  // x and y in page twips; the item under them or null; the hint text, in and out.
  using THintEvent = std::function<void(TFlowChart*, int x, int y, TFlowItem* item, std::u16string& hint)>;

  explicit TFlowChart(vcl::TComponent* owner);
  ~TFlowChart() override;

  TFlowItems& Items() { return *m_items; }
  TFlowItems& Selection() { return *m_selection; }
  TFlowItems& Nodes() { return *m_nodes; }
  TFlowItems& Links() { return *m_links; }
  TFlowItems& Tables() { return *m_tables; }
  // The swim lanes of the diagram.
  TFlowCrossFunction& CrossFunction() { return *m_crossFunction; }

  void DoAdd(TFlowItems* collection, TFlowItem* item);
  void DoRemove(TFlowItems* collection, TFlowItem* item);
  void DoSort(TFlowItems* collection);
  void SetSelected(TFlowItem* item);
  void DoItemSelected(TFlowItem* item, bool selected);
  void DoItemChanged(TFlowItem* item, TChangeType kind);
  TFlowItem* SelectedItem() const;
  // The current item when it is a node, or a connector; else null.
  TFlowNode* GetSelectedNode() const;
  TFlowLink* GetSelectedLink() const;

  // The in-place editor, and the hidden rich edit through which items lay out their text.
  TFlowRichEdit& Editor() { return *m_editor; }
  TFlowRichEdit& HelperRich() { return *m_helperRich; }
  // The node whose text the editor edits; null while not editing.
  TFlowNode* EditNode() const { return m_editNode; }
  // The node a connector being drawn or dragged would attach to.
  TFlowNode* LinkTarget() const { return m_linkTarget; }
  void SetLinkTarget(TFlowNode* node) { m_linkTarget = node; }

  // In-place editing: opens the editor on the single selected node or connector caption,
  // and closes it, writing the text back (nothing when not editing).
  bool IsEditing() const;
  void StartEdit();
  void EndEdit();
  // Writes the open editor's text into its node while the edit goes on: the editor keeps
  // its text, selection and focus, and the node's change is told (OnItemChanged) as at the
  // edit's end. False when no editor is open or the node holds that text already.
  bool WriteEditText();
  // Whether the open (or the last) edit's text was written into its node before it ended.
  bool EditTextWritten() const { return m_editTextWritten; }
  // Whether the open editor's text (formats included) is no longer what it opened with. An
  // edit that ends unchanged leaves its node's text as it was stored.
  bool EditTextChanged() const;
  TEditorReturn EditorReturn() const { return m_editorReturn; }
  void SetEditorReturn(TEditorReturn value) { m_editorReturn = value; }
  // The node's rich text into the edit, and the edit's content as the node's text; each
  // does nothing without both.
  void NodeToRich(TFlowNode* node, vcl::TCustomRichEdit* edit);
  void RichToNode(TFlowNode* node, vcl::TCustomRichEdit* edit);
  // Keeps the node's text attributes in step with the editor's selection.
  void DoEditorSelectionChange(vcl::TObject* sender);

  // The view metrics follow the control's size: after the form is read, and every resize.
  void Loaded();
  void Resize() override;

  // The shape type that shape mode draws, the connector type that link mode draws, and
  // which click opens the editor.
  TNodeType NodeType{};
  TLinkType LinkType;
  TMouseEdit MouseEdit = meDoubleClick;

  // What a drag tracks: the item being drawn (SelectedItem, not in Items yet), every
  // selected item, the selected nodes and inks only, or one connector's end or bend.
  enum class TDragMode { kNone, kCreated, kSelection, kSelectedNodes, kOneItem };
  TDragMode DragState() const { return m_dragMode; }
  THandleFlag TrackedHandle() const { return m_trackedHandle; }
  // Tracking of handle h from page point p; `constrain` (the Shift key) reaches every
  // item's Track. DoTrack may change p: it stays at 0 or more, and a move of the
  // selection past the page origin stops on that axis. With `threshold`, moves within
  // 5 pixels of the start are ignored until one goes further.
  void BeginTrack(THandleFlag h, TPoint p, TDragMode mode, TFlowItem* item, bool constrain);
  void DoTrack(TPoint& p, bool constrain, bool threshold);
  void EndTrack(TPoint p, bool constrain);
  // The cursor for the handle under the pointer in the current mode.
  using vcl::TCustomControl::SetCursor;
  void SetCursor(THandleFlag h);
  // One tick of the 100 ms timer that scrolls at the edges and pans in auto-pan mode.
  void WMTimer();
  bool TimerRunning() const;
  // The cursor auto-pan shows now.
  vcl::TCursor PanCursor() const { return m_panCursor; }

  void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void MouseMove(vcl::TShiftState shift, int x, int y) override;
  void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;

  // The keyboard: Tab through the items, Home and the page keys scroll, F2 edits, the
  // arrows nudge the selection; a typed character opens the editor with it. Read-only
  // charts only scroll and tab.
  void KeyDown(WORD& key, vcl::TShiftState shift) override;
  void KeyPress(char16_t& key) override;
  // An input method typing over the single selected item opens its editor as a typed key
  // does, with the whole composition: the editor shows what is being composed and takes
  // what is committed, while the chart keeps the focus until the composition ends (a focus
  // change would make the input method commit and forget the part composed so far); then
  // the editor takes the focus.
  // Whether the input method may come in changes with the selection and the edit: the
  // chart tells it each time (it asks only at a focus change otherwise).
  bool TakesComposition() const override;
  void Composition(std::u16string_view commit, std::u16string_view preedit) override;
  TRect CompositionCaret() const override;
  void DoExit() override;
  bool WantsKey(WORD key, vcl::TShiftState shift) const override;
  void DblClick() override;
  // The wheel scrolls by the major grid, or zooms by 10 with Ctrl; it is always taken.
  bool DoMouseWheelUp(vcl::TShiftState shift, TPoint mousePos) override;
  bool DoMouseWheelDown(vcl::TShiftState shift, TPoint mousePos) override;
  // Tooltips come from OnHint, for the item (or marker icon) under the pointer.
  bool HintsByPoint() const override { return OnHint != nullptr; }
  void HintShow(vcl::THintInfo& info) override;
  // The context menu waits for the end of a rubber band, and shows only if it was empty.
  void DoContextPopup(TPoint mousePos, bool& handled) override;

  // Editing the diagram as a whole. Delete, select all, group and ungroup do nothing while
  // a mouse button is held.
  enum class TCopyScope { kWholeDiagram, kSelection };
  enum class TSelectScope { kEveryItem, kVisibleOnly };
  // Every item goes; the mode is select again and nothing is tracked.
  void Clear();
  // The selected items go, items before lanes; the lane below a deleted lane takes its room.
  void DeleteSelection();
  // Every item outside groups (only the visible ones when asked).
  void SelectAll(TSelectScope scope);
  // Two or more selected items, none a lane or phase, into a new group, which is selected.
  void GroupSelection();
  // Every selected group's members move to the group's own group (or to none), selected.
  void UngroupSelection();
  // A picture shape 4 pixels larger than the picture, at (x, y) in page twips; -1 centres
  // it in the visible area. Null for no picture or one of no size; sizes stay within
  // kDiagramCoordinateLimit.
  TFlowShape* InsertPicture(int x, int y, vcl::TPicture* picture);
  // The diagram (or the selection) at zoom 100 into the metafile, kPictureMarginPixels of
  // room around, so that no outer line lies on the picture's edge.
  void CopyToMetafile(vcl::TMetafile* metafile, TCopyScope scope);
  static constexpr int kPictureMarginPixels = 4;
  // The diagram XML, a metafile, an enhanced metafile and a bitmap in one clipboard
  // transaction; nothing when there is nothing to write.
  void CopyToClipboard(TCopyScope scope);
  // The diagram XML (offset by one more grid step for each paste since the last copy; the
  // pasted items become the selection), else a metafile or a bitmap as a picture shape.
  void PasteFromClipboard();
  bool GetCanCutCopy() const;
  bool GetCanDelete() const;
  bool GetCanPaste() const;
  // False when a lane or a phase is selected.
  bool GetCanGroup() const;

  // The chart's messages 14269 to 14282; the rest go on to the control.
  void Dispatch(vcl::TMessage& message) override;
  // The bars follow the page at the zoom and the offsets, in page twips: a bar shows while
  // its page is wider than the view, its page is the view and its line a tenth of that.
  // WM_HSCROLL and WM_VSCROLL move the offsets within the page.
  void UpdateScrollBars() override;
  // A chart inside a window with bars of its own (the diagram views) shows none.
  enum class TOwnScrollBars { Shown, Hidden };
  void SetOwnScrollBars(TOwnScrollBars bars);
  // The selected nodes other than the reference line up with it, or take its size; with
  // fewer than three selected nodes spacing moves nothing.
  void AlignNodes(TFlowNode* reference, TAlignOption option);
  void SizeNodes(TFlowNode* reference, TSizeOption option);
  void SpaceNodes(TSpaceOption option);

  // The auto-pan marker, transparent.
  const vcl::TBitmap& AutoPanGhost() const { return *m_autoPanGhost; }
  TMouseMode Mode() const { return m_mode; }
  void SetMode(TMouseMode mode);
  // The clipboard format of the diagram, registered by its name.
  const std::string& ClipboardName() const { return m_clipboardName; }
  unsigned ClipboardFormat() const { return m_clipboardFormat; }
  void SetFlowFormat(const std::string& name);

  void BeginUpdate();
  // The outermost end of an update batch ends every item's update, then runs one pass of
  // the layout.
  void EndUpdate();
  int UpdateCount() const { return m_updateCount; }
  // The unique ids of the items changed in select mode inside the batches whose notice is
  // still waiting, in the order they changed.
  const std::vector<int>& ChangedInBatches() const { return m_changedInBatches; }
  // Square routes go round the chart's shapes as they now lie: found again where a batch or
  // a drag moved shapes one by one, each route having gone round the others where they were.
  void RerouteSquareLinks();

  // While a hold lasts no shape is meant to move: the boxes square routes go round are
  // listed once, and each route looks only at those near it. A shape that moves, shows,
  // hides, comes or goes meanwhile has them listed again for the next route.
  class TObstacleHold {
   public:
    explicit TObstacleHold(TFlowChart* chart);
    ~TObstacleHold();
    TObstacleHold(const TObstacleHold&) = delete;
    TObstacleHold& operator=(const TObstacleHold&) = delete;

   private:
    TFlowChart* m_chart;
  };
  // While a route hold lasts (a read or a paste of a diagram) square connectors are not
  // routed as their ends, their nodes and the other shapes come one by one: a connector
  // asked for its points is noted, and the end of the outermost hold routes each noted one
  // once, round the shapes as they then lie, among one listing of them. Holds nest; null
  // holds nothing.
  class TRouteHold {
   public:
    explicit TRouteHold(TFlowChart* chart);
    ~TRouteHold();
    TRouteHold(const TRouteHold&) = delete;
    TRouteHold& operator=(const TRouteHold&) = delete;

   private:
    TFlowChart* m_chart;
  };
  // True while a route hold lasts: the connector is noted and its route waits for the
  // hold's end.
  bool DefersRoute(TFlowLink& link);
  // A noted connector going away is routed by no hold's end.
  void ForgetDeferredRoute(TFlowLink& link);
  // How many square routes have been found, and how many connectors a shape put down or
  // moved has looked at, for tests that count the work of a read or an edit.
  uint64_t RoutesFound() const { return m_routesFound; }
  uint64_t RouteChecks() const { return m_routeChecks; }
  void CountRoute() { ++m_routesFound; }
  // Whether a move is being watched: the release of a drag (and the end of a nudge) routes
  // again only the square connectors the move can have changed.
  bool WatchesMoves() const { return m_moveWatch != nullptr; }
  // Appends the boxes of the shapes a square route from `begin` to `end` goes round that
  // meet `area` (edges included), in the shapes' order; where more than `most` meet it,
  // more than `most` of them, in no order.
  void RouteObstaclesNear(const TRect& area, const TFlowNode* begin, const TFlowNode* end, std::vector<TRect>& out,
                          size_t most = SIZE_MAX);
  // The number of the listing the routes now look at, one a listing; 0 when none is held.
  // A route found among the same listing as now goes round the shapes as they now lie.
  uint64_t ObstacleListing() const { return m_obstaclesListed ? m_obstacleListing : 0; }
  // A number that moves with every change the chart hears of in its items (an item shown
  // again, told as changed, added or taken away), whether or not the chart's notices are
  // bound: the same number as before means no such change came in between.
  uint64_t Revision() const { return m_revision; }
  void NoteRevision() { ++m_revision; }
  // The item's geometry or visibility may have changed.
  void NoteObstacle(const TFlowItem& item) {
    if (m_obstaclesListed) ForgetObstacles(item);
    if (m_moveWatch) NoteWatchedChange(item);
  }

  // The zoom in percent, never below 1. The fit levels follow the window: -2 fits the
  // page-break width, -3 the whole page-break page; while an item is tracked the zoom
  // holds still.
  int GetZoom() const;
  // 1 to 400, or a fit level; anything else is ignored.
  void SetZoom(int level);
  int ZoomLevel() const { return m_zoomLevel; }
  // The control's client area in twips (its size less the scroll bars that show), and
  // the page at the zoom, never smaller than that.
  int ViewWidth() const { return ClientWidth() * TwipsPerPixelX(); }
  int ViewHeight() const { return ClientHeight() * TwipsPerPixelY(); }
  int ZoomedPageX() const;
  int ZoomedPageY() const;
  int ScrollX() const { return m_scrollX; }
  int ScrollY() const { return m_scrollY; }
  void SetScrollX(int value);
  void SetScrollY(int value);
  int PageX() const { return m_pageX; }
  int PageY() const { return m_pageY; }
  // 0 means the view's size.
  void SetPageX(int value);
  void SetPageY(int value);
  // The client area in page twips at zoom 100.
  int VisibleWidth() const;
  int VisibleHeight() const;

  bool Terminating() const { return m_terminating; }
  bool Pasting() const { return m_pasting; }
  void SetPasting(bool pasting, bool selectPasted) { m_pasting = pasting, m_selectPasted = selectPasted; }
  TFlowItem* CurrentItem() const { return m_current; }
  void SetCurrentItem(TFlowItem* item) { m_current = item; }
  TFlowItem* TrackedItem() const { return m_tracked; }
  void SetTrackedItem(TFlowItem* item) { m_tracked = item; }

  TGridSettings& Grid() { return *m_grid; }
  THandleSettings& Handles() { return *m_handles; }
  TPageBreakSettings& PageBreaks() { return *m_pageBreaks; }
  TDefaultSettings& Defaults() { return *m_defaults; }
  TPrintSettings& PrintSettings() { return *m_printSettings; }
  // Turns a page size to the printer's orientation, unless a job is printing.
  void SwapOrientation(TPoint& size) const;

  // Client pixels and page twips, through the zoom and the scroll position.
  void ClientToPage(TPoint& point) const;
  void PageToClient(TPoint& point) const;
  // The nearest grid point, halves rounding up; only while the grid snaps.
  void PointToMajorGrid(TPoint& point) const;
  void PointToMinorGrid(TPoint& point) const;
  // The extent in page twips of the items the flags count; (0, 0, 0, 0) for none.
  TRect WorkspaceRect(int flags) const;
  // The items, in their order, whose painted extent meets `area` (page twips, edges
  // included): the walk of a paint that shows only that part of the page.
  void ItemsMeeting(const TRect& area, std::vector<TFlowItem*>& out);
  // The items, in their order, that may paint in or answer a hit test in `area`: every
  // item whose hit test or bounds can meet it is among them. False when the index is not
  // to be asked (shortcuts off, or a load or bulk add under way).
  bool ItemsNear(const TRect& area, std::vector<TFlowItem*>& out);

  vcl::TCustomImageList* Images() const { return m_images; }
  void SetImages(vcl::TCustomImageList* images);
  // The image list or the layout going away leaves the chart without it.
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  unsigned SelectionOptions() const { return m_selectionOptions; }
  void SetSelectionOptions(unsigned options);
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool value);
  bool ShowAllSites() const { return m_showAllSites; }
  void SetShowAllSites(bool value);
  bool ShowDataGraphics() const { return m_showDataGraphics; }
  void SetShowDataGraphics(bool value);
  bool ShowAnnotations() const { return m_showAnnotations; }
  void SetShowAnnotations(bool value);
  bool ShowTimeline = false;
  bool ShowVsmDataBox = false;
  int DrawTarget = dtScreen;

  // The automatic layout, not owned. Assigning another one ends the use of the previous
  // one; assigning does not run the new one.
  TFlowLayout* Layout() const { return m_layout; }
  void SetFlowLayout(TFlowLayout* layout);
  // The layout's painting before and after the items; the painting of the control calls
  // them, with selectedOnly when only the selection is drawn.
  void LayoutPrePaint(vcl::TCanvas* canvas, bool selectedOnly);
  void LayoutPostPaint(vcl::TCanvas* canvas, bool selectedOnly);

  // Painting. Paint draws the view into a client-sized back buffer in twips and copies it
  // to the window; RenderView draws the same onto any surface of the client's size.
  void Paint() override;
  // With `area` (page twips) only what lies there is drawn again, over what the target
  // shows already.
  void RenderView(gfx::Surface& target, const TRect* area = nullptr);
  // The picture the last paint showed in the window; none before the first.
  const gfx::ImageSurface* ShownPicture() const { return m_paintBitmap.get(); }
  // While a paint renders, the back buffer's canvas (twips); else the control's.
  vcl::TCanvas* GetCanvas();
  // Nothing is invalidated while an update batch is open.
  void Invalidate();
  // An item's own change asks for a repaint: during a drag step the moved items' changes
  // are drawn again in their area only, any other item's in the whole view.
  void InvalidateItem(TFlowItem& item);
  // The rubber band being dragged, in page twips, not normalised; none when empty.
  void SetRubberBand(const TRect& rect) { m_rubberBand = rect; }
  const TRect& RubberBand() const { return m_rubberBand; }
  bool RubberBanding() const { return m_rubberBanding; }

  // Printing: the division of the diagram into pages by the print settings, and one page
  // with its header and footer on any canvas (a printer's, a preview's, a metafile's).
  void PreviewPageInit(int& across, int& down, double& scale);
  int PreviewPageCount();
  // The part of the diagram on the page (from 1), in page twips; empty when none.
  TRect PreviewPageRect(int page);
  // 1 when the page was drawn, 0 when it holds nothing. Shown numbers of 0 are the page's own.
  int PreviewPage(vcl::TCanvas* canvas, int page, int shownPage, int shownCount);
  // Every page on the current printer; false when the job failed.
  bool Print();
  // Header or footer text with its fields filled in, drawn into the bitmap at its size.
  void CreateHeaderOrFooter(std::u16string_view text, const vcl::TStrings& fields, vcl::TBitmap* bitmap);

  // The value stream decorations and the source of their texts (not owned).
  TFlowTimeline& Timeline() { return *m_timeline; }
  TFlowVsmDataBox& DataBox() { return *m_dataBox; }
  IFlowVsmDataUpdater* VsmDataUpdater() const { return m_vsmDataUpdater; }
  void SetVsmDataUpdater(IFlowVsmDataUpdater* updater) { m_vsmDataUpdater = updater; }

  TItemEvent OnItemAdded;
  TItemEvent OnItemRemoved;
  TItemChangeEvent OnItemChanged;
  TItemSelectedEvent OnItemSelected;
  TItemHandleEvent OnItemResizeStart;
  TItemEvent OnItemResizing;
  TItemHandleEvent OnItemResizeEnd;
  TEditingEvent OnEditing;
  TEditedEvent OnEdited;
  THintEvent OnHint;
  TCustomDrawEvent OnAdvancedCustomDraw;
  // ScrollX, ScrollY, PageX or PageY changed; the zoom level changed.
  TChartEvent OnScrollChanged;
  TChartEvent OnZoomChanged;
  // OnMouseEnter and OnMouseLeave are the control's own.

  // What a screen reader learns of the chart (FlowChartAccessible.cpp): a canvas named by
  // its window (the tool's name), whose parts are its items in Tab order, each named by its
  // text and described by its kind; those hidden or not selectable are invisible. The
  // selected item is the focused part while the chart has the keys (not while its editor
  // has them), told as the focus whenever the selection moves.
  void DescribeAccessible(vcl::TAccessibleInfo& info) const override;
  vcl::IAccessibleParts* AccessibleParts() override;
  // The kind of an item as a reader hears it ("Decision", "Connector"): what OnItemKind
  // answers (a view's own words for its shapes), else the chart's plain word for its class.
  using TItemKindEvent = std::function<std::u16string(const TFlowItem&)>;
  TItemKindEvent OnItemKind;
  std::u16string ItemKind(const TFlowItem& item) const;
  // The unit a moved item's place is told in (its length in twips and its short name), as
  // the rulers count: inches by default.
  struct TPlaceUnit {
    int twips = 1440;
    std::u16string name = u"in";
  };
  void SetPlaceUnit(TPlaceUnit unit) { m_placeUnit = std::move(unit); }
  // What a reader is told of an item: its kind, and after an arrow key moved it (while it
  // stays selected) its place from the page's top left ("Process, 2.5 in from the left,
  // 1.3 in from the top").
  std::u16string ItemDescription(const TFlowItem& item) const;

 private:
  // Tells a listening reader the selected item as the focus, while the chart has the keys.
  void TellSelectedItem();
  // Tells a listening reader the selected item's new place after a nudge.
  void TellMovedItem();
  void ForgetObstacles(const TFlowItem& item);
  // The square connectors running through the shape's box go round it.
  void RerouteLinksAcross(TFlowNode& node);
  // The end of the outermost route hold: each noted connector is routed once.
  void RouteDeferred();
  // A drag or a nudge starts: the shapes' boxes as they lie, and from now on the connectors
  // whose geometry changes, are noted (nothing inside a batch, whose end routes them all).
  void WatchMoves();
  void NoteWatchedChange(const TFlowItem& item);
  // The end of the watch: the square connectors whose geometry changed, those on shapes
  // that moved, sized, showed, hid, came or went, and those whose route could go round
  // where such a shape lay or lies are routed again; the others keep their routes, which
  // nothing they go round changed. Without a watch every square route is found again.
  void RerouteMoved();
  // The shapes and connectors whose index extent may meet `area`, with the items of the
  // kinds the index does not keep, in no order; false when the index is not to be asked
  // (shortcuts off, or a load under way).
  bool IndexedNear(const TRect& area, std::vector<TFlowItem*>& out);
  // The timeline and the data box, while shown, take their places (and extents) without
  // being drawn anywhere, as a copy made before any paint needs them.
  void PlaceTimelineAndDataBox();
  void DrawTimelineAndDataBox(vcl::TCanvas& canvas);
  // A bar's request (WM_HSCROLL or WM_VSCROLL): the offset it asks for, kept on the page.
  void ScrollByBar(const vcl::TMessage& message);
  // Drops the selection, the current and the tracked item, as a change of mode does.
  void ResetInteraction();
  // The page extents once the view's size is known.
  void UpdateViewMetrics();
  void StoreShowFlag(bool& field, bool value);
  // The passes of a paint and of a printed page.
  void DrawGrid(vcl::TCanvas& canvas);
  void DrawPageBreaks(vcl::TCanvas& canvas);
  // What the item index's extents depend on besides the items: zoom and screen pixels.
  int64_t IndexScale() const;
  // Layers -2 to 0, shadows then bodies; `visible` culls items that miss it (page twips).
  void DrawLayers(vcl::TCanvas& canvas, bool selectedOnly, const TRect* visible);
  void DrawSelection(vcl::TCanvas& canvas);
  void DrawRubberBand(vcl::TCanvas& canvas);
  void DrawHeaderAndFooter(vcl::TCanvas& canvas, int page, int shownPage, int shownCount, TPoint origin);
  void LoadHeaderFooterPart(const std::u16string& part, THorizontalAlign align, const vcl::TStrings& fields);
  // The header or footer set as text into the band (device pixels) of a printer's page.
  void PrintHeaderOrFooter(std::u16string_view text, const vcl::TStrings& fields, gfx::Surface& target,
                           const TRect& band);
  // The extent printed: the workspace of the printed items, a pixel wider on every side.
  TRect PrintedExtent() const;
  // The print settings' scale of the printed extent, and where its pages begin across or down.
  double PrintScale() const;
  std::vector<double> PageStarts(bool across, double scale) const;
  // The pointer: presses in each kind of mode, the release's finishing of a drawn item
  // and of a rubber band, and the snapping of tracked points.
  void MouseDownDrawing(vcl::TShiftState shift, TPoint p);
  void MouseDownSelect(vcl::TMouseButton button, vcl::TShiftState shift, TPoint p);
  // The press on an item already selected (h from its handle test), or on another.
  THandleFlag PressSelected(vcl::TMouseButton button, TFlowItem* u, TPoint& p, bool& snapped);
  THandleFlag PressOther(vcl::TMouseButton button, vcl::TShiftState shift, TFlowItem* t, TPoint& p, bool& snapped);
  void MouseMoveTracking(vcl::TShiftState shift, int x, int y, TPoint p);
  void MouseUpTracking(vcl::TShiftState shift, TPoint p);
  void FinishCreated(TPoint p);
  void FinishRubberBand(vcl::TShiftState shift, int x, int y);
  // The node a connector end at p would attach to; into groups when asked.
  enum class TGroupDescent { kStay, kIntoGroups };
  TFlowNode* FindLinkTarget(TPoint p, TGroupDescent descent);
  // Stores the target (repainting when it changed) and marks its site nearest to p.
  void UpdateLinkTarget(TFlowNode* target, TPoint p);
  // p onto the centre of a selected item's resize handle under it; true when it moved.
  bool SnapToSelectedHandle(TPoint& p);
  void SnapForHandle(TPoint& p, THandleFlag h) const;
  // The items a drag of the current mode tracks, and each one's Track.
  template <class Apply>
  void ForTracked(Apply apply);
  void StartTimerNearEdge(int x, int y);
  void StopTimer();
  void AutoPanTick(TPoint q);
  bool EdgeScrollTick(TPoint q);
  void DrawAutoPanGhost(vcl::TCanvas& canvas);
  // Tab's walk to the next selectable visible item; the arrows' nudge.
  void SelectNextItem(bool backwards);
  void Nudge(WORD key);
  void WheelStep(int direction);
  // The control messages, one handler each; the long parameter may be an address.
  vcl::LRESULT FMAutoRemove(WPARAM w, LPARAM l);
  // Posts the notice of the items the ended batches changed, once until it is served.
  void PostBatchNotice();
  vcl::LRESULT FMGetCount(WPARAM w, LPARAM l);
  vcl::LRESULT FMGetItemText(WPARAM w, LPARAM l);
  vcl::LRESULT FMGetItemRect(WPARAM w, LPARAM l);
  vcl::LRESULT FMGetItemHandlePt(WPARAM w, LPARAM l);
  vcl::LRESULT FMGetSelCount(WPARAM w, LPARAM l);
  vcl::LRESULT FMGetSelItemIndex(WPARAM w, LPARAM l);
  vcl::LRESULT FMSelectItem(WPARAM w, LPARAM l);
  vcl::LRESULT FMSelectAll(WPARAM w, LPARAM l);
  vcl::LRESULT FMUnselectAll(WPARAM w, LPARAM l);
  vcl::LRESULT FMInsertNode(WPARAM w, LPARAM l);
  vcl::LRESULT FMInsertStraightLink(WPARAM w, LPARAM l);
  vcl::LRESULT FMInsertOrthogonalLink(WPARAM w, LPARAM l);
  vcl::LRESULT FMScrollOffset(WPARAM w, LPARAM l);
  vcl::LRESULT InsertLink(TLinkType type, WPARAM w, LPARAM l);
  // The new item becomes the current one, joins the diagram and is the only one selected.
  int AddAsOnlySelected(TFlowItem* item);
  // The primary item once the current one leaves the selection.
  TFlowItem* FirstSelectedNodeOrItem() const;
  // The selection's union of bounds, for the stop at the page origin.
  void UpdateSelectionBounds();
  // Tells the input method when TakesComposition's answer has changed.
  void TellComposition();
  // The items a drag step moves with what moves along (connectors, their captions, the
  // groups); none when the step changes more than they paint (a link target's sites, a
  // timeline, an automatic layout): the whole view is drawn again then.
  std::unordered_set<TFlowItem*> MovingItems();
  // The page area the items paint, with their handles.
  TRect PaintedArea(const std::unordered_set<TFlowItem*>& items);
  // The editor's rectangle over the node, in client pixels.
  TRect EditorRect(TFlowNode& node) const;

  std::unique_ptr<TFlowItems> m_items;
  std::unique_ptr<TFlowItems> m_selection;
  std::unique_ptr<TFlowItems> m_nodes;
  std::unique_ptr<TFlowItems> m_links;
  std::unique_ptr<TFlowItems> m_tables;
  std::unique_ptr<TGridSettings> m_grid;
  std::unique_ptr<THandleSettings> m_handles;
  std::unique_ptr<TPageBreakSettings> m_pageBreaks;
  std::unique_ptr<TDefaultSettings> m_defaults;
  std::unique_ptr<TPrintSettings> m_printSettings;
  std::unique_ptr<vcl::TBitmap> m_autoPanGhost;
  int m_updateCount = 0;
  std::vector<int> m_changedInBatches;
  bool m_batchNoticePosted = false;
  int m_obstacleHolds = 0;
  bool m_obstaclesListed = false;
  uint64_t m_obstacleListing = 0;
  std::unique_ptr<TRouteObstacles> m_obstacles;
  int m_routeHolds = 0;
  std::vector<TFlowLink*> m_deferredRoutes;           // noted in this order, once each
  std::unordered_set<TFlowLink*> m_deferredRouteSet;  // those of them still to be routed
  uint64_t m_routesFound = 0;
  uint64_t m_revision = 0;
  uint64_t m_routeChecks = 0;
  struct TMoveWatch;
  std::unique_ptr<TMoveWatch> m_moveWatch;
  int m_zoomLevel = 100;
  mutable int m_effectiveZoom = 100;
  int m_scrollX = 0;
  int m_scrollY = 0;
  int m_pageX = 0;
  int m_pageY = 0;
  bool m_updatingBars = false;
  TOwnScrollBars m_ownBars = TOwnScrollBars::Shown;
  bool m_terminating = false;
  bool m_pasting = false;
  bool m_selectPasted = false;
  vcl::TCustomImageList* m_images = nullptr;
  unsigned m_selectionOptions = 0;
  bool m_readOnly = false;
  TEditorReturn m_editorReturn = TEditorReturn::kNewLine;
  bool m_editTextWritten = false;
  bool m_composing = false;        // the editor takes a composition the chart hears (Composition)
  bool m_toldComposition = false;  // what TakesComposition answered when last told (TellComposition)
  std::string m_editOpenedWith;    // the editor's text as the edit opened it
  bool m_showAllSites = false;
  bool m_showDataGraphics = false;
  bool m_showAnnotations = false;
  TFlowItem* m_current = nullptr;
  TFlowItem* m_tracked = nullptr;
  TFlowLayout* m_layout = nullptr;
  TMouseMode m_mode = mmSelect;
  std::string m_clipboardName;
  unsigned m_clipboardFormat = 0;
  TFlowNode* m_editNode = nullptr;
  TFlowNode* m_linkTarget = nullptr;
  // Children of the control: it frees them.
  TFlowRichEdit* m_editor = nullptr;
  TFlowRichEdit* m_helperRich = nullptr;
  std::unique_ptr<TFlowTimeline> m_timeline;
  std::unique_ptr<TFlowVsmDataBox> m_dataBox;
  IFlowVsmDataUpdater* m_vsmDataUpdater = nullptr;
  // The last paint's picture; a paint during a printed page only shows it again.
  std::unique_ptr<gfx::ImageSurface> m_paintBitmap;
  // The view the picture was drawn at: a drag step's repaint draws over it only while the
  // view stays.
  struct TPaintedView {
    int scrollX = 0, scrollY = 0, zoom = 0;
    bool operator==(const TPaintedView&) const = default;
  } m_paintedView;
  // What a drag step moved: the items and the page area they painted before and after.
  // The next paint draws only that area when nothing else asked for a repaint since the
  // last one.
  const std::unordered_set<TFlowItem*>* m_movingItems = nullptr;
  std::optional<TRect> m_movedArea;
  bool m_otherChanges = true;
  vcl::TCanvas* m_paintCanvas = nullptr;
  bool m_useCached = false;
  TRect m_rubberBand;
  bool m_rubberBanding = false;
  // The pointer and tracking state.
  std::unique_ptr<TFlowItem> m_created;  // drawn in a drawing mode, not in Items yet
  TDragMode m_dragMode = TDragMode::kNone;
  THandleFlag m_trackedHandle = hfNone;
  TPoint m_lastTrackPoint;
  bool m_moved = false;
  TRect m_selectionBounds;
  TFlowItem* m_pendingMember = nullptr;
  TPoint m_pressPoint;
  bool m_buttonDown = false;
  bool m_singleClickEdit = false;
  bool m_contextMenuPending = false;
  TRect m_singleClickBounds;
  std::unique_ptr<vcl::TTimer> m_timer;
  vcl::TCursor m_panCursor = crFlowAutoPan;
  std::unique_ptr<vcl::IAccessibleParts> m_accessibleItems;  // made when a reader first asks
  TPlaceUnit m_placeUnit;
  const TFlowItem* m_movedItem = nullptr;  // compared, never read: the item last nudged
  // Last, so that it goes first: the items have left by then.
  std::unique_ptr<TFlowCrossFunction> m_crossFunction;
};
