#pragma once
// What a move of shapes changed in a chart, kept as an undo step of its own: the boxes of
// the shapes moved or sized and the routes of the connectors that followed them or went
// round them again, as they were. Putting a record back sets those items alone, without
// reading the whole diagram again, and gives the record of the same items as they are,
// so that one record leads back and forth.
//
// The chart's geometry is taken whole when a gesture starts: the boxes of the nodes and
// groups, the routes of the connectors, and each swim lane's box, length and members (a
// shape moved into another lane changes the members of both, and the lanes grow round it).
// What changed since is a move only while nothing else did: the same items in the same
// order with the same ids and stacking, the same counter of ids, every connector on the
// same nodes and sites and of the same type, and no item of a kind whose change the record
// cannot tell (tables, ink and the kinds from outside the library) that the move could
// reach: one selected, or in a group, which moves what it holds. Anything else answers no
// record, and the caller keeps its whole-diagram snapshot.
//
// A record is text: one line an item, "N" with a node's id and stored box, "A" with a
// lane's id, box, length and (when they changed) its members' ids in order, or "L" with a
// connector's id, its caption's box, its ends, the aspects and shifts of its ends and its
// points. Each line also names the item's address when it was written, only as a hint: an
// item is taken by its id, and the hint saves the walk when the item there is still in the
// chart with that id. User-interface thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"

class TFlowChart;

class TChartGeometry {
 public:
  explicit TChartGeometry(TFlowChart& chart);

  // The record of the items whose box or route changed since the chart was taken, as they
  // were then; empty when none did; none when anything else changed (the rules above).
  std::optional<std::string> MovedSince() const;
  // Whether a move of the selection can change nothing but boxes, lanes and routes, so that
  // MovedSince is sure to answer a record: only nodes, groups and lanes selected (a
  // connector moved may leave its shapes), no item of a kind the record cannot tell within
  // the move's reach, and no layout (which may change anything: it adds and takes away its
  // own items and writes hints into the nodes it places).
  bool OnlyGeometryCanChange() const;

 private:
  enum class EKind { kBox, kRoute, kLane, kUntold };
  struct TItem {
    const TFlowItem* item = nullptr;  // compared, never followed
    int id = 0;
    int zOrder = 0;
    EKind kind = EKind::kUntold;
    TFlowNode::TStoredBox box;
    TFlowLink::TRouteState route;
    TFlowNode::TStoredBox caption;
    const TFlowItem* beginNode = nullptr;
    const TFlowItem* endNode = nullptr;
    THandleFlag beginSite = hfNone, endSite = hfNone;
    TLinkType type = ltNone;
    int laneLength = 0;
    std::vector<int> members;  // a lane's, by id
  };
  static TItem Take(TFlowItem& item);
  // Whether the item is still as taken in everything but its box or route.
  static bool KeepsAllButGeometry(const TItem& taken, TFlowItem& item);

  TFlowChart& m_chart;
  int m_nextID = 0;
  bool m_untoldInReach = false;  // an item of a kind the record cannot tell, that may move
  std::vector<TItem> m_items;
};

// Sets the items a record names as it says and answers the record of the same items as
// they were; none, with the chart unchanged, when the record does not read or names an
// item the chart no longer holds as that kind.
std::optional<std::string> SwapMovedGeometry(TFlowChart& chart, std::string_view record);
