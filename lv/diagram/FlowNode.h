#pragma once
// The diagram node: a typed box on the page with its outline, pen, fill, shadow, picture,
// marker icons, text fields and the connectors attached to it. Nodes are the base of the
// shapes, text areas, groups, captions, cells and lanes.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lv/diagram/FlowAttributes.h"
#include "lv/diagram/FlowItem.h"
#include "lv/diagram/FlowPaint.h"
#include "lv/diagram/Flowhelpers.h"
#include "lv/diagram/NodeLinks.h"
#include "platform/gfx/Path.h"
#include "platform/vcl/Graphics.h"

namespace gfx {
class Graphics;
class RecordingSurface;
}  // namespace gfx
namespace vcl {
class TGraphic;
struct TFindOptions;
class TMetafile;
class TPicture;
}  // namespace vcl

enum TNodeType : int {
  ntNone = 0,
  ntRectangle = 1,
  ntEllipse = 2,
  ntRoundRect = 3,
  ntTriangleTop = 4,
  ntTriangleBottom = 5,
  ntTriangleLeft = 6,
  ntTriangleRight = 7,
  ntDiamond = 8,
  ntPentagon = 9,
  ntHexagon = 10,
  ntOctogon = 11,
  ntTerminator = 12,
  ntDelay = 13,
  ntDocument = 14,
  ntStorage = 15,
  ntDisplay = 16,
  ntData = 17,
  ntPreparation = 18,
  ntArrowRight = 19,
  ntVsmInventory = 20,
  ntVsmSupplierOrCustomer = 21,
  ntVsmTruck = 22,
  ntVsmWithdrawal = 23,
  ntVsmKanbanPost = 24,
  ntVsmSupermarket = 25,
  ntVsmProcess = 26,
  ntVsmBufferStock = 27,
  ntVsmKaizenBurst = 28,
  ntVsmInformation = 29,
  ntVsmLoadLeveling = 30,
  ntVsmSignalKanban = 31,
  ntVsmProductionKanban = 32,
  ntVsmWithdrawalKanban = 33,
  ntVsmBatchesKanban = 34,
  ntVsmSequencedPullBall = 35,
  ntVsmFifoSequenceFlow = 36,
  ntVsmOperator = 37,
  ntVsmGoSeeScheduling = 38,
};
inline constexpr int kNodeTypeCount = 39;

enum TTextAngle : int { taNone = 0, ta90 = 1, ta180 = 2, ta270 = 3 };
using TShapeAngle = int;
// Which extents a fit to the text sets, and whether it may go below the default size.
enum class TFitExtent { kWidthAndHeight, kHeightOnly };
enum class TFitDefaults { kKeep, kOverride };

enum TPictureMode : int { pmHide = 0, pmStretch = 1, pmCustomTwip = 2, pmCustomPercent = 3 };

inline constexpr int kNodeMarkerSlots = 5;
// How far from the origin positions and sizes read from a file may lie: some 4.7 km of
// twips, so that the sums of a few coordinates in the geometry never leave int.
inline constexpr int kDiagramCoordinateLimit = 1 << 28;

// The default size a node type starts with, in twips.
TPoint DefaultNodeSize(TNodeType type);
// A selection handle's rectangle around the bounds, placed as a node places its own for the
// chart's handle style and size at its zoom. Strokes and tables place theirs the same way.
TRect HandleRectAround(const TFlowChart* chart, const TRect& bounds, THandleFlag flag);

class TFlowNode : public TFlowItem {
 public:
  TFlowNode(TFlowChart* chart, TNodeType type, const TRect& bounds);
  ~TFlowNode() override;
  TFlowNode(const TFlowNode&) = delete;
  TFlowNode& operator=(const TFlowNode&) = delete;

  TItemClass ItemClass() const override { return TItemClass::Node; }
  bool BlocksRoutes() const override { return true; }

  // TFlowItem
  TPoint GetDefaultSize() const override;
  TRect GetBoundsRect() const override;
  TRect GetClientRect() const override;
  TFlowItem* Clone() override;
  int HitTest(TPoint point) override;
  THandleFlag HandleTest(TPoint point) override;
  // False only where neither test can answer anything for the point: a cheap first
  // check that needs only the node's own box and the chart's handle size.
  bool MayHit(TPoint point) const;
  // Where MayHit may be true (edges included): the whole page when markers are shown.
  TRect HitBounds() const;
  TPoint GetNearestSite(TPoint point) override;
  bool CanLink() override { return m_linkable; }
  bool CanTrack(THandleFlag handle) override;
  void Track(THandleFlag handle, TPoint point, TTrackMode mode, bool proportional) override;
  void Draw(vcl::TCanvas* canvas, TDrawMode mode) override;
  void Offset(int dx, int dy, bool force) override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void SaveToXml(TDiagramElement& element) override;
  void LoadFromXml(const TDiagramElement& element) override;

  TNodeType Type() const { return m_type; }
  virtual void SetType(TNodeType value);
  virtual void SetPen(const vcl::TPen& pen);
  virtual TNotifyPen& GetPen() { return m_pen; }
  virtual void SetBackground(const TFlowBackground& fill);
  virtual TFlowBackground& GetBackground() { return m_background; }
  virtual void SetShadow(const TFlowShadow& shadow);
  TFlowShadow& GetShadow() { return m_shadow; }
  virtual void SetPicture(const vcl::TPicture& picture);
  vcl::TPicture& Picture() { return m_picture; }
  // The picture as drawn; none until a picture is set.
  const vcl::TMetafile* PictureCache() const { return m_pictureCache.get(); }
  TPictureMode PictureMode() const { return m_pictureMode; }
  virtual void SetPictureMode(TPictureMode value);
  int PictureX() const { return m_pictureX; }
  virtual void SetPictureX(int value);
  int PictureY() const { return m_pictureY; }
  virtual void SetPictureY(int value);
  virtual void SetMarkerIndex(int slot, int imageIndex);
  virtual int GetMarkerIndex(int slot) const;
  virtual void SetPrintMarker(int slot, bool printed);
  virtual bool GetPrintMarker(int slot) const;

  int GetLeft() const { return m_left; }
  int GetTop() const { return m_top; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  int GetMinWidth() const { return m_minWidth; }
  int GetMinHeight() const { return m_minHeight; }
  virtual void SetLeft(int value);
  virtual void SetTop(int value);
  virtual void SetWidth(int value);
  virtual void SetHeight(int value);
  virtual void SetMinWidth(int value) { m_minWidth = value; }
  virtual void SetMinHeight(int value) { m_minHeight = value; }

  // The rich text (RTF) and its plain form. SetText takes an RTF document (kept up to its
  // last "}") or UTF-8 plain text, which takes the format of the old text's start.
  const std::string& Text() const { return m_text; }
  virtual void SetText(const std::string& text);
  const std::u16string& GetPlainText() const { return m_plainText; }
  void SetPlainText(const std::u16string& text) { m_plainText = text; }
  TTextAngle TextAngle() const { return m_textAngle; }
  virtual void SetTextAngle(TTextAngle value);
  TShapeAngle ShapeAngle() const { return m_shapeAngle; }
  bool ShapeFlipHorizontal() const { return m_flipHorizontal; }
  bool ShapeFlipVertical() const { return m_flipVertical; }
  int TextPaddingX() const { return m_textPaddingX; }
  virtual void SetTextPaddingX(int value);
  int TextPaddingY() const { return m_textPaddingY; }
  virtual void SetTextPaddingY(int value);
  bool AutoFitText() const { return m_autoFitText; }
  virtual void SetAutoFitText(bool value);
  bool AutoFitHeightOnly() const { return m_autoFitHeightOnly; }
  virtual void SetAutoFitHeightOnly(bool value);
  bool AutoFitOverrideDefaults() const { return m_autoFitOverrideDefaults; }
  virtual void SetAutoFitOverrideDefaults(bool value);
  int AutoFitMaxWidth() const { return m_autoFitMaxWidth; }
  virtual void SetAutoFitMaxWidth(int value);
  // Turns horizontal text upward and back; upside-down and downward text stay.
  void RotateText();
  // Fits the node to its text now, whatever AutoFitText says, below the default size too.
  void FitToText(TFitExtent extent);
  void DoFitToText(TFitExtent extent, TFitDefaults defaults);
  // The first match in [start, start + length) of the plain text, or -1.
  int FindText(std::u16string_view text, int start, int length, vcl::TFindOptions options);
  // Replaces every match in the window once (start -1 and length -1: the whole text);
  // true when one was replaced.
  bool ReplaceText(std::u16string_view find, std::u16string_view replace, int start, int length,
                   vcl::TFindOptions options);
  // Selects the node and opens the chart's editor on it.
  void EditText();
  // The rich edit holding the node's text: the in-place editor while editing, else the
  // chart's helper with the text loaded, caret at 0, all of it selected when asked.
  TFlowRichEdit* GetRichEdit(bool selectAll);
  // Copies the vertical alignment of other attributes (see TFlowAttributes::Assign).
  virtual void SetAttributes(const TFlowAttributes& attributes);
  virtual TFlowAttributes& GetAttributes() { return m_attributes; }
  // The laid-out text, turned for the text angle; its size in twips; the laid-out size
  // grown by two pixels on every side.
  const gfx::RecordingSurface* TextImage() const { return m_textImage.get(); }
  const TRect& TextImageRect() const { return m_textImageRect; }
  const TRect& TextExtent() const { return m_textExtent; }
  // Places the text picture in the text area by the alignment; nothing for blank text.
  void DrawText(gfx::Graphics& graphics);
  TVerticalAlign VerticalAlign() const { return m_verticalAlign; }
  void SetVerticalAlign(TVerticalAlign value) { m_verticalAlign = value; }
  bool AutoDelete() const { return m_autoDelete; }
  virtual void SetAutoDelete(bool value);
  bool Editable() const { return m_editable; }
  virtual void SetEditable(bool value) { m_editable = value; }
  bool IsEditing() const { return m_isEditing; }
  // Text stored while the editor is open (the copy an auto-save takes of an open edit) is
  // drawn once the editor closes.
  virtual void SetIsEditing(bool value);
  bool IsExpanded() const { return m_isExpanded; }
  virtual void Expand(bool = false) { m_isExpanded = true; }
  virtual void Collapse(bool = false) { m_isExpanded = false; }
  void SetLinkable(bool value) { m_linkable = value; }
  bool FillFixedHandles = true;
  THandleFlag HighlightSite = hfNone;

  virtual void ResetDefaultSize();
  virtual TRect GetExtraSpace();
  // Rebuilds the outline, the detail paths and the text area for the current type,
  // bounds, turn and mirrors; a quarter turn also turns the stored bounds. Types without
  // an outline of their own keep none.
  virtual void UpdatePolygon();
  // Re-centres the attached connector ends on their sites.
  virtual void UpdateLinks();
  // While held, inside a batch, a move only stores the new place: the outline, the
  // group's bounds and the attached connectors follow once, when the hold ends. For
  // passes that move many nodes and read only their boxes until all are placed.
  void HoldGeometry() { m_geometryHeld = true; }
  void ReleaseGeometry();
  // The box as stored, and putting it back as a record of a move saw it: the outline, the
  // text and the default size follow as a read sets them; the connectors stay as they are,
  // for the record puts back those the move changed.
  struct TStoredBox {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const TStoredBox&, const TStoredBox&) = default;
  };
  TStoredBox StoredBox() const { return {m_left, m_top, m_width, m_height}; }
  void RestoreBox(const TStoredBox& box);
  TRect GetHandleRect(THandleFlag flag) const override;
  // Makes a corner drag keep the aspect ratio: the larger movement wins.
  virtual void AdjustDeltasProportionally(bool proportional, THandleFlag flag, int& dy, int& dx);
  virtual void SetShapeAngle(TShapeAngle angle);
  virtual void SetShapeFlipHorizontal(bool value);
  virtual void SetShapeFlipVertical(bool value);
  // A quarter turn: counter-clockwise on screen unless clockwise.
  virtual void RotateShape(bool clockwise);
  virtual void FlipShape(bool horizontal);
  static THandleFlag _rotateHandle(int degrees, THandleFlag site);
  static THandleFlag _flipHandle(THandleFlag site, bool horizontal);
  // The marker image rectangles above the outline; -1 or empty outside the slots.
  virtual TRect GetImageRect(int slot) const;
  virtual int GetMarkerIndexAtPoint(TPoint point) const;
  // The slot shows an image of the chart's list.
  bool HasMarker(int slot) const;
  const TRect& TextDrawRect() const { return m_textDrawRect; }
  // Where the laid-out text is drawn, in page twips, also where it runs beyond the box
  // (a text taller than its shape shows above and below it); empty without text.
  TRect TextBox() const;
  virtual void UpdateCachedImage();

  const TPolygon& Polygon() const { return m_polygon; }
  // Inner lines, stroked with the pen, and inner shapes, filled and stroked.
  const gfx::GraphicsPath& DetailPath() const { return m_detailPath; }
  const gfx::GraphicsPath& DetailFillPath() const { return m_detailFillPath; }
  // The outline is neither filled nor stroked: the icon is its details.
  bool OutlineHidden() const { return m_outlineHidden; }
  const TRect& TextRect() const { return m_textRect; }
  // The connectors attached to this node; the list does not own them.
  TNodeLinks& Links() { return m_links; }
  const TNodeLinks& Links() const { return m_links; }
  void OnChange(vcl::TPersistent* sender);

 protected:
  // Stores the bounds without the setters' side effects, for the loaders of derived kinds.
  void StoreBounds(int left, int top, int width, int height);
  // Lays the text out now, or at the end of the batch when one is open.
  void RenderText();
  // The layout itself: the rich text into the text picture (with the rich-text control).
  virtual void LayoutText();
  void DoFitToTextInternal();
  bool HasBlankText() const;
  // The layout width the text area gives, before fitting.
  int LayoutWidth() const;
  void WriteNodePart(TDiagramElement& element);
  // The shared steps of the bounds, padding and picture setters.
  void MoveEdge(int& field, int value);
  void ResizeExtent(int& field, int& defaultField, int value);
  void SetTextPadding(int& field, int value);
  void SetPictureOffset(int& field, int value);
  // Steps shared by the turn and the mirrors once the attached ends are re-sited.
  void ReshapeAfterTurn();
  // Gives every attached end on this node the site the map makes of its own.
  void ReSiteLinks(const std::function<THandleFlag(THandleFlag)>& map);
  bool IsNearOutline(TPoint point) const;

  // Outline builders, given the unturned box, the turn in radians and the centre it
  // turns about. Each sets the outline, its details and the text area in the box's frame.
  // False for a type without an outline of its own.
  bool UpdateFlowchartPolygon(const TRect& box, double angle, TPoint centre);
  void UpdateInventoryPolygon(const TRect& box, double angle, TPoint centre);
  void UpdateSupplierOrCustomerPolygon(const TRect& box, double angle, TPoint centre);
  void UpdateTruckPolygon(const TRect& box, double angle, TPoint centre);
  void UpdateWithdrawalPolygon(const TRect& box, double angle, TPoint centre);
  void UpdateKanbanPostPolygon(const TRect& box, double angle, TPoint centre);
  void UpdateSupermarketPolygon(const TRect& box, double angle, TPoint centre);
  void UpdateVsmProcessPolygon(const TRect& box, double angle, TPoint centre);
  void UpdateBufferStockPolygon(const TRect& box, double angle, TPoint centre);
  void UpdateKaizenBurstPolygon(const TRect& box, double angle, TPoint centre);
  void UpdateInformationPolygon(const TRect& box, double angle, TPoint centre);
  void UpdateLoadLevelingPolygon(const TRect& box, double angle, TPoint centre);
  void UpdateSignalKanbanPolygon(const TRect& box, double angle, TPoint centre);
  void UpdateProductionKanbanPolygon(const TRect& box, double angle, TPoint centre);
  void UpdateWithdrawalKanbanPolygon(const TRect& box, double angle, TPoint centre);
  void UpdateBatchesKanbanPolygon(const TRect& box, double angle, TPoint centre);
  void UpdateSequencedPullBallPolygon(const TRect& box, double angle, TPoint centre);
  void UpdateFifoSequenceFlowPolygon(const TRect& box, double angle, TPoint centre);
  void UpdateOperatorPolygon(const TRect& box, double angle, TPoint centre);
  void UpdateGoSeeSchedulingPolygon(const TRect& box, double angle, TPoint centre);
  // Turns and mirrors the points about the centre and makes them the outline.
  void SetOutline(std::vector<TPoint> points, double angle, TPoint centre);
  // The same for the flattened path.
  void SetOutline(const gfx::GraphicsPath& path, double angle, TPoint centre);
  // Turns and mirrors the detail paths once they are built.
  void TurnDetails(double angle, TPoint centre);
  int HandleTolerance() const;
  // The passes of Draw.
  void DrawBody(gfx::Graphics& graphics, TDrawMode mode);
  void DrawPicture(gfx::Graphics& graphics, const TRect& pb);
  void DrawMarkers(gfx::Graphics& graphics, const TRect& pb);
  void DrawHandles(gfx::Graphics& graphics);
  void DrawSites(gfx::Graphics& graphics, TDrawMode mode);
  // The first of the handles top-left to dead centre whose square holds the point, else
  // none; and what a handle becomes on a node that may not move.
  THandleFlag HandleAtPoint(TPoint point) const;
  THandleFlag UnlessImmovable(THandleFlag handle) const;
  void ReadNodePart(const TDiagramElement& element);

  TNodeType m_type;
  int m_left, m_top, m_width, m_height;
  // The outline's bounds, half open, kept with the outline; with the text area next to
  // the box, which the hit tests read first.
  TRect m_outlineBounds;
  TRect m_textDrawRect;
  int m_defaultWidth = 0;
  int m_defaultHeight = 0;
  int m_minWidth = -1;
  int m_minHeight = -1;
  std::string m_text;
  std::u16string m_plainText;
  TTextAngle m_textAngle = taNone;
  TShapeAngle m_shapeAngle = 0;
  int m_outlineAngle = 0;
  bool m_flipVertical = false;
  bool m_flipHorizontal = false;
  TRect m_textRect;
  int m_textPaddingX = 72;
  int m_textPaddingY = 36;
  bool m_renderPending = false;
  TRect m_trackStartRect;
  bool m_autoFitText = false;
  bool m_autoFitHeightOnly = true;
  bool m_autoFitOverrideDefaults = false;
  int m_autoFitMaxWidth = 0;
  bool m_fitting = false;
  bool m_fitPending = false;
  bool m_autoDelete = false;
  bool m_editable = true;
  bool m_isEditing = false;
  bool m_textStoredInEdit = false;  // SetText ran while editing: the drawn text is older
  bool m_linkable = true;
  bool m_isExpanded = true;
  bool m_geometryHeld = false;
  bool m_geometryPending = false;
  TVerticalAlign m_verticalAlign = vaTop;
  TNotifyPen m_pen;
  TPolygon m_polygon;
  bool m_outlineHidden = false;
  gfx::GraphicsPath m_detailPath;
  gfx::GraphicsPath m_detailFillPath;
  // The node's parts live in it, each not a block of its own: a chart of thousands of
  // shapes is read, kept and let go as that many fewer blocks.
  vcl::TPicture m_picture;
  std::unique_ptr<vcl::TMetafile> m_pictureCache;
  // The bytes the picture was read from, written back unchanged while the picture stays.
  std::string m_pictureBytes;
  TPictureMode m_pictureMode = pmStretch;
  int m_pictureX = 0;
  int m_pictureY = 0;
  std::array<int, kNodeMarkerSlots> m_markers{-1, -1, -1, -1, -1};
  std::array<bool, kNodeMarkerSlots> m_printMarkers{true, true, true, true, true};
  TFlowBackground m_background{this};
  TFlowShadow m_shadow{this};
  TNodeLinks m_links;
  TFlowAttributes m_attributes{this};
  std::unique_ptr<gfx::RecordingSurface> m_textImage;
  TRect m_textImageRect;
  TRect m_textExtent;
};

// The picture of a "Data" element: its "Type" and bytes. The graphic is refused (none)
// for an unknown type, bytes that are not such a picture, or a picture whose pixels would
// far outweigh its file.
std::unique_ptr<vcl::TGraphic> GraphicFromDiagramData(const std::string& type, const std::string& bytes);
// The "Type" and bytes a graphic is written with; an empty type for kinds the diagram
// XML does not name.
bool DiagramDataFromGraphic(const vcl::TGraphic& graphic, std::string& type, std::string& bytes);
