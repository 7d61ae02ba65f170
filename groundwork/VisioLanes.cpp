// Cross-functional flowcharts: the lane holder's measures, functional bands as departments,
// separators as phases, and the order of departments and phases on a level.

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

// A department's header column where the drawing gives no label width, as the map draws
// a new one.
constexpr int kDefaultLaneHeader = 1440;

// The "Value" of the shape's user cell of that name; null when there is none.
xmlNode* UserCell(const VisioIndex& index, xmlNode* shape, const char* name) {
  for (xmlNode* user = shape->children; user; user = user->next)
    if (index.Is(user, "User") && VisioAttribute(user, "NameU") == name) return index.Child(user, "Value");
  return nullptr;
}

double Inches(xmlNode* cell) { return cell ? StrToDouble(FromUtf8(GetNodeValue(cell)).c_str(), eRawFormat, 0.0) : 0.0; }

// The first sub-shape of the holder made from that master shape.
xmlNode* SubShape(const VisioIndex& index, xmlNode* holder, const char* masterShape) {
  for (xmlNode* list = holder->children; list; list = list->next) {
    if (!index.Is(list, "Shapes")) continue;
    for (xmlNode* shape = list->children; shape; shape = shape->next)
      if (index.Is(shape, "Shape") && VisioAttribute(shape, "MasterShape") == masterShape) return shape;
  }
  return nullptr;
}

// The height of the sub-shape's transform in twips; false when it has none.
bool SubShapeHeight(const VisioIndex& index, xmlNode* shape, int& height) {
  xmlNode* cell = index.Child(index.Child(shape, "XForm"), "Height");
  if (cell) height = InchesToTwips(Inches(cell));
  return cell != nullptr;
}

std::string Text(long long value) { return std::to_string(platform::SaturatedInt(value)); }

xmlNode* WriteLaneItem(const VisioPageWriting& page, const DispatchedShape& shape, const char* element,
                       const char* zOrder, const VisioBox& box, const std::string& length) {
  xmlNode* item = CreateNode(page.Diagram, element, nullptr);
  if (!item) return nullptr;
  // clang-format off
  const std::pair<const char*, std::string> attributes[] = {
      {"ID", shape.ItemId},        {"PageID", shape.ShapeId},     {"ZOrder", zOrder},        {"Visible", "-1"},
      {"Selectable", "-1"},        {"Moveable", "0"},             {"SizeableX", "-1"},       {"SizeableY", "-1"},
      {"Preview", "0"},            {"LayoutHint", "0"},           {"Style", element},        {"Tag", shape.ShapeId},
      {"Type", std::to_string(shape.NodeType)},                   {"Left", box.Left},        {"Top", box.Top},
      {"Width", box.Width},        {"Height", box.Height},        {"Linkable", "-1"},        {"IsExpanded", "-1"},
      {"ShapeAngle", "0"},         {"FlipVertical", "0"},         {"FlipHorizontal", "0"},   {"Length", length}};
  // clang-format on
  for (const auto& [name, value] : attributes) SetNodeAttrib(item, name, value.c_str());
  return item;
}

void AddFormatAndText(const VisioPageWriting& page, xmlNode* item, xmlNode* shape, xmlNode* fill,
                      const std::string& textAngle) {
  AddVisioLineFormat(item, shape, *page.Index, false);
  if (fill) {
    AddVisioFillFormat(item, fill, shape, *page.Index);
    AddVisioShadowFormat(item, fill, shape, *page.Index);
  }
  AddVisioShapeText(item, shape, *page.Index, false, textAngle);
  AddDefaultMarkers(item);
  CreateNodesElement(item);
}

bool CanWrite(const VisioPageWriting& page, const DispatchedShape& shape) {
  return page.Diagram && page.Index && page.Template && page.State && shape.Shape;
}

}  // namespace

void ReadLaneHolderMetrics(_xmlNode* holder, const VisioIndex& index, int pageId, VisioConverterState& state) {
  if (!holder) return;
  if (xmlNode* width = UserCell(index, holder, "Lwidth")) state.LabelWidth = InchesToTwips(Inches(width));
  if (xmlNode* top = UserCell(index, holder, "RY"))
    state.HolderTop = InchesToTwips(FlipVisioPageY(index, pageId, Inches(top)));
  if (xmlNode* area = SubShape(index, holder, "15")) {
    SubShapeHeight(index, area, state.LaneAreaHeight);
    state.LaneFill = index.Child(area, "Fill");
  }
  if (xmlNode* header = SubShape(index, holder, "17")) SubShapeHeight(index, header, state.HeaderHeight);
}

_xmlNode* CreateDepartmentItem(const VisioPageWriting& page, const DispatchedShape& band) {
  if (!CanWrite(page, band)) return nullptr;
  const VisioIndex& index = *page.Index;
  xmlNode* vertical = UserCell(index, band.Shape, "Lvert");
  const std::string textAngle = vertical ? GetNodeValue(vertical) : "0";
  // A map's department is its header column only (its body runs on for its Length), so
  // the band's label width is the item's width: the band's own, else the holder's, else
  // the map's usual header. A band's whole width there would push every shape of the map
  // right past it.
  xmlNode* ownLabel = UserCell(index, band.Shape, "Lwidth");
  int header = ownLabel ? InchesToTwips(Inches(ownLabel)) : page.State->LabelWidth;
  if (header <= 0) header = kDefaultLaneHeader;
  const long long length =
      static_cast<long long>(InchesToTwips(Inches(UserCell(index, band.Shape, "Blength")))) - header;
  VisioBox box = band.Box;
  box.Width = std::to_string(header);
  xmlNode* item = WriteLaneItem(page, band, "Department", "1", box, Text(std::max(length, 0LL)));
  if (item) AddFormatAndText(page, item, band.Shape, ResolveSection(band.Shape, index, VisioSection::Fill), textAngle);
  return item;
}

_xmlNode* CreatePhaseItem(const VisioPageWriting& page, const DispatchedShape& separator) {
  if (!CanWrite(page, separator)) return nullptr;
  const VisioIndex& index = *page.Index;
  VisioConverterState& state = *page.State;
  const int length = InchesToTwips(Inches(UserCell(index, separator.Shape, "Length")));
  const int right = InchesToTwips(Inches(UserCell(index, separator.Shape, "RX")));
  if (state.PageStart) {
    state.PhaseStartX = state.LabelWidth;
    state.PageStart = false;
  }
  // A map's phase is its header row only, as high as the holder's header; the lanes'
  // area below it is the phase's length when the separator names none.
  VisioBox box = separator.Box;
  box.Top = std::to_string(0);
  box.Height = std::to_string(state.HeaderHeight);
  box.Left = std::to_string(state.PhaseStartX);
  box.Width = Text(static_cast<long long>(right) - state.PhaseStartX);
  xmlNode* item =
      WriteLaneItem(page, separator, "Phase", "9999", box, std::to_string(length > 0 ? length : state.LaneAreaHeight));
  state.PhaseStartX = right;
  if (!item) return nullptr;
  // The separator's own fill, its style's, the lane area's, then its master's.
  xmlNode* fill = index.Child(separator.Shape, "Fill");
  if (!fill) fill = FindStyleSection(separator.Shape, index, VisioSection::Fill);
  if (!fill) fill = state.LaneFill;
  if (!fill) fill = FindMasterSection(separator.Shape, index, VisioSection::Fill);
  AddFormatAndText(page, item, separator.Shape, fill, "0");
  return item;
}

_xmlNode* CreateNodesElement(_xmlNode* item) { return item ? CreateNode(item, "Nodes", nullptr) : nullptr; }

void SortDepartmentsByTop(const std::vector<_xmlNode*>& departments) {
  if (departments.empty()) return;
  xmlNode* front = nullptr;
  xmlNode* back = nullptr;
  xmlNode* parent = nullptr;
  bool frontKnown = false;
  for (xmlNode* department : departments) {
    if (!frontKnown) {
      front = department->prev;
      parent = department->parent;
      frontKnown = front != nullptr;
    }
    back = department->next;
    xmlUnlinkNode(department);
  }
  // Ascending by Top, equal Tops in list order: what inserting each before the first
  // placed one with a greater Top gives.
  std::vector<std::pair<int, xmlNode*>> sorted;
  for (xmlNode* department : departments)
    sorted.emplace_back(BaseStrToInt(FromUtf8(GetNodeAttrib(department, "Top")).c_str(), 0), department);
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [top, department] : sorted) {
    if (front) {
      xmlAddNextSibling(front, department);
      front = department;
    } else if (back) {
      xmlAddPrevSibling(back, department);
    } else if (parent) {
      xmlAddChild(parent, department);
    }
  }
}

void MoveItemsAfter(const std::vector<_xmlNode*>& items, _xmlNode* anchor) {
  if (items.empty() || !anchor) return;
  for (xmlNode* item : items) {
    if (item == anchor) continue;
    xmlUnlinkNode(item);
    xmlAddNextSibling(anchor, item);
  }
}

}  // namespace groundwork
