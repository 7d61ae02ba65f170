// Visio shapes as diagram items: nodes, text areas and title blocks, with their formatting,
// text, activity and markers in a fixed order of children.

#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <string>

#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/VisioImportInternal.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Saturate.h"

namespace groundwork {

namespace {

// Turns one dispatched Visio shape into one item element under the page's diagram. The function
// made by PageItemWriter picks a writer by the shape's kind; nodes, text areas and title blocks
// share WriteItem, while a group is written by itself from its measured extent. A node's box may
// first be turned according to its 1-D end points or its angle, and the resulting Orientation is
// written beside the box. Boxes arrive as decimal strings in twips, already placed on the page.
// The writers share the converter state, which supplies the top shift for groups and receives each
// "Shape" item under its numeric Visio ID.
struct Orientation {
  const char* Angle = "0";
  const char* FlipVertical = "0";
  const char* FlipHorizontal = "0";
};

int ReadInt(const std::string& text) { return BaseStrToInt(FromUtf8(text).c_str(), 0); }

// Reports through present whether the cell exists, since a missing cell and one holding 0 both
// return 0.0.
double Cell(const VisioIndex& index, xmlNode* parent, const char* name, bool& present) {
  xmlNode* cell = index.Child(parent, name);
  present = cell != nullptr;
  return cell ? StrToDouble(FromUtf8(GetNodeValue(cell)).c_str(), eRawFormat, 0.0) : 0.0;
}

// A quarter turn about the box's centre: the extents swap.
void QuarterTurn(VisioBox& box) {
  // Widened to long long so that the sums cannot overflow; the results are saturated on the way
  // back to text. Left 1000, Top 2000, Width 400, Height 200 has its centre at 1200, 2100 and
  // becomes Left 1100, Top 1900, Width 200, Height 400.
  const long long left = ReadInt(box.Left), top = ReadInt(box.Top);
  const long long width = ReadInt(box.Width), height = ReadInt(box.Height);
  const long long cx = width / 2 + left, cy = height / 2 + top;
  auto text = [](long long value) { return std::to_string(platform::SaturatedInt(value)); };
  box.Left = text(cx - height / 2);
  box.Top = text(cy - width / 2);
  std::swap(box.Width, box.Height);
}

// The direction of a 1-D shape: up or down the page turns it a quarter and flips it
// vertically, right to left flips it horizontally.
Orientation OneDimensionalRule(const VisioPageWriting& page, xmlNode* shape, VisioBox& box) {
  Orientation orientation;
  xmlNode* xform = page.Index->Child(shape, "XForm1D");
  if (!xform) return orientation;
  bool hasBeginX = false, hasBeginY = false, hasEndX = false, hasEndY = false;
  const double beginX = Cell(*page.Index, xform, "BeginX", hasBeginX);
  const double beginY = Cell(*page.Index, xform, "BeginY", hasBeginY);
  const double endX = Cell(*page.Index, xform, "EndX", hasEndX);
  const double endY = Cell(*page.Index, xform, "EndY", hasEndY);
  // Only a cell that is present is flipped: a missing one stays 0, the top of the page, where
  // flipping 0 would give the bottom.
  const double beginDown = hasBeginY ? FlipVisioPageY(*page.Index, page.PageId, beginY) : 0.0;
  const double endDown = hasEndY ? FlipVisioPageY(*page.Index, page.PageId, endY) : 0.0;
  // Any difference in height counts, so a slanted shape is turned as well as an upright one. On a
  // page 11 inches high, BeginY 8 and EndY 5 become 3 and 6 down the page: the shape runs
  // downwards and gets "90".
  if (beginDown != endDown) {
    orientation.FlipVertical = "-1";
    orientation.Angle = beginDown > endDown ? "270" : "90";
    QuarterTurn(box);
  }
  if (beginX > endX) orientation.FlipHorizontal = "-1";
  return orientation;
}

// A null node is passed over, so callers can hand in the result of CreateNode unchecked.
void SetAttributes(xmlNode* node, std::initializer_list<std::pair<const char*, const char*>> attributes) {
  if (!node) return;
  for (const auto& [name, value] : attributes) SetNodeAttrib(node, name, value);
}

struct PenCells {
  const char* Color;
  const char* Style;
  const char* Width;
};

// A fixed "Pen", a "Background" without a fill (of that colour) and a hidden "Shadow".
void AddUnfilledFormat(xmlNode* item, const PenCells& pen, const char* fillColor, const char* shadowColor) {
  SetAttributes(CreateNode(item, "Pen", nullptr), {{"Color", pen.Color}, {"Style", pen.Style}, {"Width", pen.Width}});
  xmlNode* background = CreateNode(item, "Background", nullptr);
  // PatternStyle "1" is also what AddVisioFillFormat writes for a shape whose pattern is no fill.
  SetAttributes(background, {{"Color", fillColor}, {"PatternColor", "16777215"}, {"PatternStyle", "1"}});
  if (background) CreateNode(background, "Image", nullptr);
  SetAttributes(CreateNode(item, "Shadow", nullptr),
                {{"Visible", "0"}, {"Offset", "120"}, {"Placement", "2"}, {"Color", shadowColor}, {"Style", "0"}});
}

// WriteItem dereferences these pointers without further checks, so its callers must pass this test
// first. Activities is required even for text areas, which write no activity.
bool CanWrite(const VisioPageWriting& page, const DispatchedShape& shape) {
  return page.Diagram && page.Index && page.Template && page.State && page.Activities && shape.Shape;
}

// Expects a box that is already turned to match the orientation. The activity flag adds the
// activity properties, and subShapeText lets the members' texts into the item's text.
xmlNode* WriteItem(const VisioPageWriting& page, const DispatchedShape& shape, const char* element, const char* style,
                   const VisioBox& box, const Orientation& orientation, bool activity, bool subShapeText) {
  xmlNode* item = CreateNode(page.Diagram, element, nullptr);
  if (!item) return nullptr;
  const std::string type = std::to_string(shape.NodeType);
  // Two identities are kept apart: "ID" is the GUID made at dispatch, while "PageID" and "Tag"
  // carry the shape's ID in the drawing.
  SetNodeAttrib(item, "ID", shape.ItemId.c_str());
  SetNodeAttrib(item, "PageID", shape.ShapeId.c_str());
  SetNodeAttrib(item, "ZOrder", "1");
  for (const char* name : {"Visible", "Selectable", "Moveable", "SizeableX", "SizeableY"})
    SetNodeAttrib(item, name, "-1");
  for (const char* name : {"Preview", "LayoutHint"}) SetNodeAttrib(item, name, "0");
  SetNodeAttrib(item, "Style", style);
  SetNodeAttrib(item, "Tag", shape.ShapeId.c_str());
  SetNodeAttrib(item, "Type", type.c_str());
  SetNodeAttrib(item, "Left", box.Left.c_str());
  SetNodeAttrib(item, "Top", box.Top.c_str());
  SetNodeAttrib(item, "Width", box.Width.c_str());
  SetNodeAttrib(item, "Height", box.Height.c_str());
  SetNodeAttrib(item, "Linkable", "-1");
  SetNodeAttrib(item, "IsExpanded", "-1");
  SetNodeAttrib(item, "ShapeAngle", orientation.Angle);
  SetNodeAttrib(item, "FlipVertical", orientation.FlipVertical);
  SetNodeAttrib(item, "FlipHorizontal", orientation.FlipHorizontal);

  const VisioIndex& index = *page.Index;
  if (activity)
    AddVisioActivityProps(item, shape.Shape, index, page.Template, shape.ShapeId, shape.NodeType, *page.State,
                          *page.Activities);
  if (shape.TextOnly) {
    // No line, fill or shadow: what the map draws for an item without them is a framed box.
    AddUnfilledFormat(item, {"0", "5", "0"}, "536870911", "536870911");
  } else {
    // A group that draws nothing itself looks as the member that draws its body.
    xmlNode* drawn = shape.Body ? shape.Body : shape.Shape;
    // The look comes from the drawn member, but the activity and the text are still read from the
    // group itself. A shape whose line section cannot be resolved gets no "Pen".
    AddVisioLineFormat(item, drawn, index, false);
    // The shadow's cells live in the fill section too, so one look-up serves both, and without
    // that section neither element is written.
    if (xmlNode* fill = ResolveSection(drawn, index, VisioSection::Fill)) {
      AddVisioFillFormat(item, fill, drawn, index);
      AddVisioShadowFormat(item, fill, drawn, index);
    }
  }
  AddVisioShapeText(item, shape.Shape, index, subShapeText, "0");
  AddDefaultMarkers(item);
  AddLinksNode(item);
  // Title blocks are recorded here as well, being "Shape" elements; text areas are not. The key is
  // the drawing's ID as a number, not the item's GUID.
  if (std::string(element) == "Shape") page.State->ShapeItems.emplace(ReadInt(shape.ShapeId), item);
  return item;
}

}  // namespace

// Reached when VisioLevelDispatch finishes a group's level, after the members have been
// dispatched. It needs neither the template nor the activities, hence its own shorter check in
// place of CanWrite.
_xmlNode* CreateGroupItem(const VisioPageWriting& page, const DispatchedShape& group) {
  if (!page.Diagram || !page.Index || !page.State || !group.Shape) return nullptr;
  xmlNode* item = CreateNode(page.Diagram, "Group", nullptr);
  if (!item) return nullptr;
  const VisioExtent& extent = group.GroupExtent;
  // The extent is in inches, with Bottom measured down the page, so the top edge is Bottom less
  // Height. Bottom 5 and Height 2 give 3 inches, or 4320 twips; a TopAdjust of 720 leaves 3600.
  const long long top = static_cast<long long>(InchesToTwips(extent.Bottom - extent.Height)) - page.State->TopAdjust;
  int width = InchesToTwips(extent.Width), height = InchesToTwips(extent.Height);
  // A zero extent gets the same default size as GetShapeRect gives a shape. This happens after top
  // is computed, so a group without height keeps its Top at the Bottom edge.
  if (width == 0) width = 1440;
  if (height == 0) height = 900;
  const std::string id = VisioAttribute(group.Shape, "ID");
  const std::pair<const char*, std::string> attributes[] = {{"ID", group.ItemId},
                                                            {"PageID", id},
                                                            {"ZOrder", "9999"},
                                                            {"Visible", "-1"},
                                                            {"Selectable", "-1"},
                                                            {"Moveable", "-1"},
                                                            {"SizeableX", "0"},
                                                            {"SizeableY", "0"},
                                                            {"Preview", "0"},
                                                            {"LayoutHint", "0"},
                                                            {"Style", ""},
                                                            {"Tag", id},
                                                            {"Type", "1"},
                                                            {"Left", std::to_string(InchesToTwips(extent.Left))},
                                                            {"Top", std::to_string(platform::SaturatedInt(top))},
                                                            {"Width", std::to_string(width)},
                                                            {"Height", std::to_string(height)},
                                                            {"Linkable", "-1"},
                                                            {"IsExpanded", "-1"},
                                                            {"ShapeAngle", "0"},
                                                            {"FlipVertical", "0"},
                                                            {"FlipHorizontal", "0"}};
  for (const auto& [name, value] : attributes) SetNodeAttrib(item, name, value.c_str());
  // Unlike a text-only item, whose pen style "5" means no line, a group gets a solid pen of width
  // 1.
  AddUnfilledFormat(item, {"255", "0", "1"}, "16777215", "16777215");
  // No text is read from the group here: VisioLevelDispatch::Finish has already written any text
  // of its own as a separate text area.
  xmlNode* text = CreateNode(item, "Text", nullptr);
  // clang-format off
  SetAttributes(text, {{"Editable", "0"}, {"VerticalAlign", "1"}, {"AutoFitText", "0"}, {"AutoFitHeightOnly", "-1"},
                       {"AutoFitOverrideDefaults", "0"}, {"AutoFitMaxWidth", "0"}, {"AutoDelete", "0"},
                       {"TextPaddingX", "72"}, {"TextPaddingY", "36"}, {"TextAngle", "0"}});
  // clang-format on
  if (text) {
    CreateNode(text, "RichText", nullptr);
    CreateNode(text, "PlainText", nullptr);
  }
  AddDefaultMarkers(item);
  // The members are named by their drawing IDs, which match the items' "PageID" rather than their
  // GUIDs, in the order they were dispatched.
  if (xmlNode* nodes = CreateNode(item, "Nodes", nullptr))
    for (const std::string& member : group.MemberIds)
      SetAttributes(CreateNode(nodes, "Node", nullptr), {{"NodeID", member.c_str()}});
  return item;
}

_xmlNode* AddLinksNode(_xmlNode* item) { return item ? CreateNode(item, "Links", nullptr) : nullptr; }

_xmlNode* WriteShapeItem(const VisioPageWriting& page, const DispatchedShape& shape) {
  if (!CanWrite(page, shape)) return nullptr;
  // A copy, because a quarter turn rewrites the box and the dispatched shape is const.
  VisioBox box = shape.Box;
  Orientation orientation = OneDimensionalRule(page, shape.Shape, box);
  // A 1-D shape has its direction from its end points already; applying its angle too could turn
  // the box a second time.
  if (!page.Index->Child(shape.Shape, "XForm1D")) {
    // A quarter turn is the map's own; the box is the turned shape's bounds.
    static const char* const kAngles[] = {"0", "90", "180", "270"};
    // The result is 0 to 3, which keeps the table index in range. An angle of -pi/2 counts as 3
    // turns and gives "270"; pi/4 is no quarter turn and gives 0.
    const int turns = VisioQuarterTurns(shape.Shape, *page.Index);
    orientation.Angle = kAngles[turns];
    // A half turn leaves the bounds as they are, so only 90 and 270 swap the extents.
    if (turns % 2 == 1) QuarterTurn(box);
  }
  // A group that is one node (a box drawn as a text shape and its lines) shows its
  // members' texts, unless they come as text areas of their own.
  return WriteItem(page, shape, "Shape", "Shape", box, orientation, true,
                   !shape.MembersApart && ShowsMemberTexts(shape.Shape, *page.Index));
}

// Serves both text block shapes and the texts split off from groups; TextOnly on the shape decides
// whether formatting is read from the drawing or fixed to no line, fill or shadow.
_xmlNode* WriteTextAreaItem(const VisioPageWriting& page, const DispatchedShape& shape) {
  if (!CanWrite(page, shape)) return nullptr;
  return WriteItem(page, shape, "TextArea", "Text Box", shape.Box, Orientation(), false, false);
}

// Title blocks are never turned and take in their members' texts without the ShowsMemberTexts test
// that a node goes through.
_xmlNode* WriteTitleBlockItem(const VisioPageWriting& page, const DispatchedShape& shape) {
  if (!CanWrite(page, shape)) return nullptr;
  return WriteItem(page, shape, "Shape", "Shape", shape.Box, Orientation(), true, true);
}

// The page is captured by value, so the caller's struct may go away, but the diagram, index, state
// and other objects it points to must outlive the returned function.
VisioItemWriter PageItemWriter(const VisioPageWriting& page) {
  return [page](const DispatchedShape& shape) -> xmlNode* {
    switch (shape.Kind) {
      case VisioShapeKind::Node: return WriteShapeItem(page, shape);
      case VisioShapeKind::TextBlock: return WriteTextAreaItem(page, shape);
      case VisioShapeKind::TitleBlock: return WriteTitleBlockItem(page, shape);
      // The dispatcher sends this kind once per entered group, with GroupExtent and MemberIds
      // filled in and no Box.
      case VisioShapeKind::GroupEnd: return CreateGroupItem(page, shape);
      case VisioShapeKind::FunctionalBand: return CreateDepartmentItem(page, shape);
      case VisioShapeKind::Separator: return CreatePhaseItem(page, shape);
      case VisioShapeKind::Connector: return WriteConnectorItem(page, shape);
    }
    // Reached only for a value outside the listed kinds. Dispatch takes a null result as nothing
    // written and leaves it out of the departments and phases it later puts in order.
    return nullptr;
  };
}

}  // namespace groundwork
