#pragma once
// The connector: a line, orthogonal route, lightning bolt or block arrow between two
// points, each end free on the page or attached to a site of a node, with an arrow head at
// either end and an optional caption. Coordinates are twips.

#include <memory>
#include <optional>
#include <vector>

#include "lv/diagram/FlowItem.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowPaint.h"
#include "lv/diagram/Flowhelpers.h"

namespace gfx {
class Graphics;
}
class TFlowLink;
struct TPathNode;

enum TLinkType : int {
  ltLine = 0,
  ltOrthogonal = 1,
  ltOrthogonalTweaked = 2,
  ltCustom = 3,
  ltLightningBolt = 4,
  ltGoods = 5,
  ltNone = 6,
};
enum TLinkAspect : int { laVertical = 0, laHorizontal = 1 };
enum TFlowArrowType : int {
  atNone = 0,
  atOpenArrow = 1,
  atFilledArrow = 2,
  atEmptyArrow = 3,
  atFilledDiamond = 4,
  atEmptyDiamond = 5,
  atFilledCircle = 6,
  atEmptyCircle = 7,
  atPlusCircle = 8,
  atMinusCircle = 9,
};
enum TLinkTextPosition : int { tpMiddle = 0, tpBegin = 1, tpEnd = 2 };

// The first bend handle; handle kBendHandle + k sits on the segment after interior point k.
inline constexpr int kBendHandle = hfCustom;

// The head at one end of a connector.
class TArrowSettings : public vcl::TPersistent {
 public:
  explicit TArrowSettings(TFlowLink* link = nullptr) : m_link(link) {}
  // Type, size and the forced visibility; neither the connector nor the outline.
  void Assign(const vcl::TPersistent& source) override;

  TFlowArrowType Type() const { return m_type; }
  void SetType(TFlowArrowType value);
  int Size() const { return m_size; }
  // Sizes outside 0 to 5 are ignored.
  void SetSize(int value);
  bool ForceVisible() const { return m_forceVisible; }
  void SetForceVisible(bool value);
  // The head's outline in page twips, for hit tests.
  TPolygon& Polygon() { return m_polygon; }
  const TPolygon& Polygon() const { return m_polygon; }

 private:
  TFlowLink* m_link;
  TFlowArrowType m_type = atNone;
  int m_size = 3;
  bool m_forceVisible = false;
  TPolygon m_polygon;
};

// The caption of a connector: a borderless rectangle node owned by the connector, kept
// out of the chart's item list, visible exactly while it has text that is not blank.
class TFlowLinkText : public TFlowNode {
 public:
  TFlowLinkText(TFlowChart* chart, TFlowLink* link);
  ~TFlowLinkText() override;

  bool CanLink() override { return false; }
  bool BlocksRoutes() const override { return false; }
  void SaveToXml(TDiagramElement& element) override;
  void LoadFromXml(const TDiagramElement& element) override;
  void SetText(const std::string& rtf) override;

  TFlowLink* Link() const { return m_link; }
  TLinkTextPosition Position() const { return m_position; }
  void SetPosition(TLinkTextPosition value);
  // Centres the caption on its place along the connector.
  void UpdatePosition();

 private:
  friend class TFlowLink;
  TFlowLink* m_link;
  TLinkTextPosition m_position = tpMiddle;
};

class TFlowLink : public TFlowItem {
 public:
  // A free connector from the rectangle's top-left to its bottom-right.
  TFlowLink(TFlowChart* chart, TLinkType type, const TRect& rect, bool withCaption);
  // Attached at both ends; throws std::invalid_argument for a missing node.
  TFlowLink(TFlowChart* chart, TLinkType type, TFlowNode* beginNode, THandleFlag beginSite, TFlowNode* endNode,
            THandleFlag endSite, bool withCaption);
  ~TFlowLink() override;
  TFlowLink(const TFlowLink&) = delete;
  TFlowLink& operator=(const TFlowLink&) = delete;

  TItemClass ItemClass() const override { return TItemClass::Link; }

  // TFlowItem
  bool GetVisible() const override;
  TPoint GetDefaultSize() const override { return {1440, 1440}; }
  TRect GetBoundsRect() const override;
  TRect GetClientRect() const override { return {}; }
  TRect GetHandleRect(THandleFlag handle) const override;
  TFlowItem* Clone() override;
  int HitTest(TPoint point) override;
  THandleFlag HandleTest(TPoint point) override;
  // False only where neither test can answer anything for the point: a first check
  // over the connector's own points, without building its outline.
  bool MayHit(TPoint point) const;
  // Where MayHit may be true, edges included.
  TRect HitBounds() const;
  TPoint GetNearestSite(TPoint point) override;
  bool CanLink() override { return false; }
  bool CanTrack(THandleFlag handle) override;
  void Track(THandleFlag handle, TPoint point, TTrackMode mode, bool flag) override;
  void Draw(vcl::TCanvas* canvas, TDrawMode mode) override;
  void Offset(int dx, int dy, bool flag) override;
  void SaveToXml(TDiagramElement& element) override;
  void LoadFromXml(const TDiagramElement& element) override;
  TFlowItem* BeginNode() const override { return m_beginNode; }
  TFlowItem* EndNode() const override { return m_endNode; }
  void Unattach(TFlowItem* node) override;
  THandleFlag BeginSite() const override { return m_beginHandle; }
  THandleFlag EndSite() const override { return m_endHandle; }
  void SetBeginSite(THandleFlag site) override { SetBeginHandle(site); }
  void SetEndSite(THandleFlag site) override { SetEndHandle(site); }
  TPoint BeginPoint() const override { return m_begin; }
  TPoint EndPoint() const override { return m_end; }
  // While held, inside a batch, moving an end only stores it: the route, the heads and
  // the caption follow once, when the hold ends. For passes that move both ends.
  void HoldPoints() { m_pointsHeld = true; }
  // The chart's obstacle listing the square route was last found among; 0 when none was
  // held or the points were built otherwise since.
  uint64_t RouteListing() const { return m_routeListing; }
  void ReleasePoints();
  // What a move of shapes changes of a connector whose nodes and sites stay: its ends, its
  // points, their aspects and the ends' shifts. Putting it back leaves the route as it was
  // without finding it again; the spread, the heads and the caption follow.
  struct TRouteState {
    TPoint begin, end;
    std::vector<TPoint> points;
    int beginAspect = 2, endAspect = 2;
    TPoint beginShift, endShift;
    friend bool operator==(const TRouteState&, const TRouteState&) = default;
  };
  TRouteState RouteState() const;
  void RestoreRoute(const TRouteState& state);
  void SetBeginPoint(TPoint point) override { SetBegin(point); }
  void SetEndPoint(TPoint point) override { SetEnd(point); }

  TLinkType Type() const { return m_type; }
  void SetType(TLinkType value);
  TLinkAspect Aspect() const { return m_aspect; }
  void SetAspect(TLinkAspect value) { m_aspect = value; }
  void SetBegin(TPoint point);
  void SetEnd(TPoint point);
  void SetBeginHandle(THandleFlag site);
  void SetEndHandle(THandleFlag site);
  TFlowNode* GetBeginNode() const { return m_beginNode; }
  TFlowNode* GetEndNode() const { return m_endNode; }
  int BeginAspect() const { return m_beginAspect; }
  int EndAspect() const { return m_endAspect; }
  TFlowPoints& Points() { return m_points; }
  const TFlowPoints& Points() const { return m_points; }
  TArrowSettings& BeginArrow() { return m_beginArrow; }
  TArrowSettings& EndArrow() { return m_endArrow; }
  void SetBeginArrow(const TArrowSettings& settings);
  void SetEndArrow(const TArrowSettings& settings);
  TNotifyPen& Pen() { return m_pen; }
  const TNotifyPen& Pen() const { return m_pen; }
  void SetPen(const vcl::TPen& pen);
  bool TrackVisible() const { return m_trackVisible; }
  void SetTrackVisible(bool value);
  bool GetHasText() const;
  // The caption of a connector that has one, made on first asking: most connectors never
  // show one, and a chart of thousands would otherwise carry a hidden node for each. It is
  // made as the connector's constructor would have made it, at the connector's place.
  TFlowLinkText* GetTextNode() const;

  // Attaching an end: nothing when the node already holds either end; no node frees the
  // end where it is. A neighbour places the connector in the node's list next to the
  // first connector from that node to the neighbour.
  void AttachBeginNode(TFlowNode* node, THandleFlag site, TFlowNode* neighbour, bool before);
  void AttachEndNode(TFlowNode* node, THandleFlag site, TFlowNode* neighbour, bool before);
  // Attaches the end whose handle is at the point to the node's site there.
  void AttachFromPoint(TFlowNode* node, TPoint point);

  // The interior points for the type, then the head outlines and the caption's place.
  void UpdatePoints();
  // Whether square routes go round the item: a shape, not a lane, group or caption.
  static bool RoutesRound(const TFlowItem* item);
  // A square route is found again: where the node, none of its ends, now lies on it; without
  // a node, always, repainted where it changed.
  void RerouteAround(const TFlowNode* node);
  // The area outside which no shape changes the square route between the ends as they now
  // stand (RouteArea of those ends); none where no route is searched.
  std::optional<TRect> RouteReach() const;
  void UpdateEndCapPolygons();
  // The ends as tests and drawing see them: an end on a node's centre is clipped to the
  // node's outline.
  TPoint EffectiveBegin() const;
  TPoint EffectiveEnd() const;
  // Draws one head with its tip at `to`, pointing away from `from`, and gives the point
  // where the line stops behind it; nothing when the two points coincide.
  void DrawArrow(gfx::Graphics& graphics, TPoint from, TPoint to, const TArrowSettings& settings, TPoint* base) const;

 private:
  friend class TArrowSettings;
  // The drawn route: the effective ends and, but for a straight line, the interior points.
  std::vector<TPoint> DrawnLine() const;
  void DrawLine(gfx::Graphics& graphics) const;
  void DrawLinkHandles(gfx::Graphics& graphics) const;
  friend class TFlowLinkText;
  struct TEnd;
  void Init(bool withCaption);
  void OnPenChange();
  void Attach(bool begin, TFlowNode* node, THandleFlag site, TFlowNode* neighbour, bool before);
  void Detach(bool begin);
  void SetEndPointOf(bool begin, TPoint point);
  void SetSiteOf(bool begin, THandleFlag site);
  TPoint ClippedEnd(bool begin, TPoint neighbour) const;
  // Connectors that join the same two nodes at the same sites (a loop back beside the
  // step it returns from, say) would be drawn on one another and meet the nodes at one
  // point. Each such connector is moved aside by its place among them: `UpdateSpread`
  // finds the place, the ends are shifted by it (across a straight line on a centre, along
  // the side on a side), and the stored ends stay where the file has them.
  struct TSpread {
    double by = 0;          // signed distance in twips; 0 for a connector alone
    double nx = 0, ny = 0;  // the unit normal of the line between the nodes' centres
  };
  bool SharesEndsWith(const TFlowLink& other) const;
  void UpdateSpread();

 public:
  // The entries of nodes' connector lists the spreads of parallel connectors have looked at
  // in this process: the work a change of one connector costs besides its own.
  static uint64_t SpreadListVisits();

 private:
  TPoint SpreadAlongSide(int side) const;
  // The connectors joining the two nodes as this one does take their places again.
  void RespreadAround(TFlowNode* node, TFlowNode* other);
  // A stored end with its shift: where the drawn end is clipped from or starts.
  TPoint ShiftedEnd(bool begin) const;
  // The ends a square route joins as the connector now stands: the shapes' boxes (a small
  // square about a free end), the sides it leaves and enters by, and the points on them
  // with the spread's shifts; false, with nothing set, where no route is computed.
  bool SquareEnds(TPathNode& from, TPathNode& to, TPoint& beginShift, TPoint& endShift) const;
  void RouteOrthogonally();
  void TweakRoute();
  void BuildLightningBolt();
  void BuildGoodsArrow();
  bool MoveEnd(TPoint& point, int dx, int dy);
  void GroupBoundsChanged();

  TLinkType m_type;
  TLinkAspect m_aspect = laHorizontal;
  TPoint m_begin;
  TPoint m_end;
  TFlowPoints m_points;
  TSpread m_spread;
  TPoint m_beginShift, m_endShift;    // derived with the points, never stored
  TArrowSettings m_beginArrow{this};  // in the connector: one block fewer a head
  TFlowNode* m_beginNode = nullptr;
  THandleFlag m_beginHandle = hfNone;
  int m_beginAspect = 2;
  TArrowSettings m_endArrow{this};
  TFlowNode* m_endNode = nullptr;
  THandleFlag m_endHandle = hfNone;
  int m_endAspect = 2;
  TNotifyPen m_pen;
  bool m_trackVisible = false;
  bool m_pointsHeld = false;
  bool m_pointsPending = false;
  bool m_joining = false;       // the constructor attaches the begin before the end
  uint64_t m_routeListing = 0;  // the chart's obstacle listing the square route was found among
  mutable std::unique_ptr<TFlowLinkText> m_textNode;
  // Whether the connector has a caption, made or still to be made, and the chart's colour
  // its background takes: the colour when the connector was made.
  bool m_captioned = false;
  vcl::TColor m_captionColor = vcl::clWindow;
  TPoint m_lastMouse;
};

// A head's figure with its tip at `to`, pointing away from `from`, for a connector pen of
// `penWidth` twips: the outline points (a circle flattened), and the point on the line one
// head length behind the tip. False, with nothing set, when the two points are equal.
bool GetArrowPolygon(TPoint from, TPoint to, const TArrowSettings& settings, int penWidth, std::vector<TPoint>& outline,
                     TPoint* base);
// The box of the outline GetArrowPolygon makes, found without making it where it can be.
// False when that gives no outline.
bool GetArrowExtent(TPoint from, TPoint to, const TArrowSettings& settings, int penWidth, TRect& extent);
// The head length of a size at a pen width, in twips.
int ArrowHeadLength(int size, int penWidth);
