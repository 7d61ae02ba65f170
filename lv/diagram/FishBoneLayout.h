#pragma once
// The cause-and-effect layout. The root (the effect) sits at the right end of a
// horizontal spine; its children, the main causes, sit at the outer ends of slanted bones
// alternately above and below the spine; their children sit on short horizontal bones
// beside the slanted bone, theirs on slanted bones again, and so on. Every connector of
// the tree becomes a two-segment bone with one bend point, collapsed and expanded nodes
// get plus and minus circles, and the spine is a connector of the layout's own. While an
// idea is dragged over the diagram the layout paints where it would be inserted.
//
// All lengths are twips. One pass visits each node once: a node already reached in the
// pass is no child of a later parent, so cycles and shared children in the connector
// graph lay out as the tree of first arrivals.

#include <memory>
#include <vector>

#include "lv/diagram/FlowLayout.h"
#include "platform/vcl/Types.h"

using vcl::TPoint;

class TFlowLink;

class TFishBoneLayout : public TFlowLayout {
 public:
  // Where a node lies against the line of its parent.
  enum EDirection : int { dirNone = 0, dirLeft = 1, dirRight = 2, dirAbove = 3, dirBelow = 4 };
  // The slant of the slanted bone a node belongs to: falling runs like a backslash (x
  // grows downward), rising like a slash.
  enum EShape : int { shNone = 0, shFalling = 1, shRising = 2 };

  explicit TFishBoneLayout(vcl::TComponent* owner);
  ~TFishBoneLayout() override;

  // 1 keeps the root on the right; 0 mirrors the finished arrangement. Other values are
  // ignored.
  ELayoutDirection LayoutDirection() const { return m_direction; }
  void SetLayoutDirection(ELayoutDirection value);
  // The angle the formulas use: Angle held to 1..89 degrees, so that the tangent is
  // neither 0 nor infinite. Angle itself keeps what was stored.
  int UsedAngle() const;

  // Measures the subtree of the node as it would lie in direction d with shape s.
  void CalcArea(TFlowNode* node, EDirection d, EShape s, double& width, double& height);
  void CalcWidthAndHeight(const std::vector<TFlowNode*>& nodes, EDirection d, EShape s, std::vector<double>& widths,
                          std::vector<double>& heights);
  // Places the subtree of the node inside the area.
  void SetArea(TFlowNode* node, double x, double y, double width, double height, EDirection d, EShape s);
  // Turns the connectors of the subtree into bones, with their sites and decorations.
  void SetHandlePosition(TFlowNode* node, EDirection d, EDirection parent);
  // The bend point of a bone from `begin` to `end`. `unplaced`: the node's side is not
  // fixed yet (the insertion preview).
  TPoint CalcLinkMidPoint(TPoint begin, TPoint end, EDirection d, EDirection parent, bool unplaced) const;
  void AddCenterLine(TFlowNode* root);
  void RemoveCenterLine();
  // The spine, while there is one. It is in no item list and never saved.
  TFlowLink* CenterLine() const { return m_spine.get(); }

  void OnPrePaint(vcl::TCanvas* canvas, bool selectedOnly) override;
  // Paints the insertion preview while a drop target is set.
  void OnPostPaint(vcl::TCanvas* canvas, TFlowChart* chart, bool selectedOnly) override;
  // The spine, with half its pen on either side.
  vcl::TRect PaintedExtent(bool selectedOnly) const override;

  // Helpers of the preview, reading the arrangement from connector sites.
  EDirection GetNodePosition(TFlowNode* node, TFlowNode* other, bool asParent) const;
  static TFlowLink* GetLink(TFlowNode* node, TFlowNode* other);
  // A root: a node at which no connector ends.
  static bool IsCQ(TFlowNode* node);
  static int GetTopMostChildsTop(const std::vector<TFlowNode*>& nodes, int start);
  static int GetBottomMostChildsTop(const std::vector<TFlowNode*>& nodes, int start);
  // Of the node's children, the last one placed in the group the new child would join,
  // with its connector; false when that group is empty.
  bool DetermineNextChildPosition(EDirection d, TFlowNode* node, const std::vector<TFlowNode*>& children,
                                  TFlowLink*& lastLink, TFlowNode*& lastNode, bool& joinsHead) const;

  int HorzSpacing = 360;
  int VertSpacing = 360;
  int Angle = 60;
  bool Stagger = true;
  // The effect; set by the user of the layout before each pass.
  TFlowNode* RootNode = nullptr;
  // The insertion preview, set while an idea is dragged: the would-be parent of a sibling
  // insertion, the node under the pointer, and 2 (a child of the reference node) or 0 and
  // 1 (a sibling before or after it).
  TFlowNode* DropTarget = nullptr;
  TFlowNode* DropReferenceNode = nullptr;
  int DropPosition = 2;

 protected:
  void LayoutImp(TFlowChart* chart) override;
  void EndLayoutImp() override;

 private:
  struct TTreeEntry;
  struct TTree;
  struct TPreview;
  struct TGroupSizes;
  // The tree of one pass from the node, measured.
  std::unique_ptr<TTree> Measure(TFlowNode* node, EDirection d, EShape s);
  void Reach(TTree& tree);
  void AddChildren(TTree& tree, int at, const std::vector<TFlowNode*>& fresh);
  void MeasureEntry(const TTree& tree, TTreeEntry& e, TGroupSizes& sizes);
  void MeasureAlongBone(TTreeEntry& e, const TGroupSizes& sizes) const;
  void MeasureStacked(TTreeEntry& e, const TGroupSizes& sizes) const;
  // Gives each node of the tree its place, the root the area given.
  void Place(TTree& tree, double x, double y, double width, double height);
  void PlaceLeaf(TTreeEntry& e) const;
  void PlaceOnSpine(TTree& tree, TTreeEntry& e, const TGroupSizes& sizes) const;
  void PlaceAlongBone(TTree& tree, TTreeEntry& e, const TGroupSizes& sizes) const;
  void PlaceStacked(TTree& tree, TTreeEntry& e, const TGroupSizes& sizes) const;
  void Connect(TTree& tree);
  // One connector from the node to a child becomes a bone, with its sites and marks.
  void Bone(TFlowLink* link, TFlowNode* node, EDirection d, EDirection parent);
  double Tangent() const;

  // Preview steps; each draws one bone and answers where it ends.
  TPoint DrawFirstChildLink(TPreview& paint, TFlowLink* link, TFlowNode* parent, TFlowNode* node, EDirection d,
                            bool joinsHead);
  TPoint DrawNextChildLink(TPreview& paint, TFlowNode* parent, TFlowNode* node, TFlowLink* last, EDirection d);
  TPoint DrawLink(TPreview& paint, TFlowLink* link, int x, int y, TFlowNode* node, TFlowNode* parent, EDirection d,
                  long long& shift);

  ELayoutDirection m_direction = ldHeadRight;
  std::unique_ptr<TFlowLink> m_spine;
};
