// Visio connectors as diagram connectors: the glue of their ends, the ends' positions and
// sides, the route and the caption.

#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/VisioImportInternal.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Saturate.h"

namespace groundwork {

namespace {

// Turns one Visio connector shape into a "Connector" element below the diagram root.
// WriteConnectorItem drives the work: it reads both ends and the route into a VisioConnectorPath,
// asks for a link on the shape glued to each end, then writes line format, ends, points and
// caption. Positions stay in inches until they are written, when they become twips less the page's
// TopAdjust. The ends' y grows down the page while route points are offsets from the begin point
// with y growing up, so signs differ between the two. Links reach shapes already made through the
// shared page state; the others wait there until the page's end.
double Number(const VisioIndex& index, xmlNode* parent, const char* name, bool* present = nullptr) {
  xmlNode* cell = parent ? index.Child(parent, name) : nullptr;
  if (present) *present = cell != nullptr;
  return cell ? StrToDouble(FromUtf8(GetNodeValue(cell)).c_str(), eRawFormat, 0.0) : 0.0;
}

// Callers add and subtract in long long and narrow only here, so an extreme coordinate is held at
// the int range instead of wrapping.
std::string Text(long long value) { return std::to_string(platform::SaturatedInt(value)); }

void SetAttributes(xmlNode* node, std::initializer_list<std::pair<const char*, std::string>> attributes) {
  for (const auto& [name, value] : attributes) SetNodeAttrib(node, name, value.c_str());
}

// Site is the side of the shape touched: 7 top, 8 right, 9 bottom, 10 left, as the direction tests
// below assign them. Aspect is 0 for a vertical segment and 1 for a horizontal one.
struct EndSide {
  int Site;
  int Aspect;
};

// The side at which an end attaches, after the direction of its segment.
EndSide BeginSide(const VisioConnectorPath& path) {
  const long long bx = InchesToTwips(path.BeginX), by = InchesToTwips(path.BeginY);
  const long long ex = InchesToTwips(path.EndX), ey = InchesToTwips(path.EndY);
  // With two or more route points the first one alone gives the direction, since it is an offset
  // from the begin point. A front of (0, 0.5) gives px 0 and py 720: the line leaves upward, so
  // the site is 7.
  if (path.Route.size() >= 2) {
    const long long px = InchesToTwips(path.Route.front().X), py = InchesToTwips(path.Route.front().Y);
    if (std::llabs(px) < 3) return {py >= 0 ? 7 : 9, 0};
    return {px >= 0 ? 8 : 10, 1};
  }
  // A straight connector is judged by its two ends, whose y grows down, so by >= ey means that the
  // line goes up. Ends less than 15 twips apart in x count as vertical; from (1, 3) to (1, 1) the
  // begin gets 7 and EndSideOf gives the other end 9.
  if (std::llabs(ex - bx) < 15) return {by >= ey ? 7 : 9, 0};
  return {ex > bx ? 8 : 10, 1};
}

// Mirrors BeginSide for the arriving end: the side faces back along the last segment, so a line
// going right enters on the left (10) and one going down enters at the top (7).
EndSide EndSideOf(const VisioConnectorPath& path) {
  const long long bx = InchesToTwips(path.BeginX), by = InchesToTwips(path.BeginY);
  const long long ex = InchesToTwips(path.EndX), ey = InchesToTwips(path.EndY);
  if (path.Route.size() >= 2) {
    // The last segment runs between the last two route points, which is why two are needed. Both
    // have y growing up, so qy < py means that the line arrives from above.
    const Point& p = path.Route[path.Route.size() - 2];
    const Point& q = path.Route.back();
    const long long px = InchesToTwips(p.X), py = InchesToTwips(p.Y);
    const long long qx = InchesToTwips(q.X), qy = InchesToTwips(q.Y);
    if (std::llabs(qx - px) < 3) return {qy < py ? 7 : 9, 0};
    return {px < qx ? 10 : 8, 1};
  }
  if (std::llabs(ex - bx) < 15) return {by < ey ? 7 : 9, 0};
  return {bx < ex ? 10 : 8, 1};
}

// Shared by both ends; `begin` selects which of the shape's two arrowheads is read. The new
// element hangs in the connector's tree, so the returned pointer is not the caller's to free.
xmlNode* WriteEnd(xmlNode* connector, xmlNode* shape, const VisioIndex& index, const char* element, double x, double y,
                  EndSide side, bool begin, int topAdjust) {
  if (!connector || !shape) return nullptr;
  xmlNode* end = CreateNode(connector, element, nullptr);
  if (!end) return nullptr;
  SetAttributes(end, {{"X", Text(InchesToTwips(x))},
                      {"Y", Text(static_cast<long long>(InchesToTwips(y)) - topAdjust)},
                      {"Site", std::to_string(side.Site)},
                      {"Type", std::to_string(GetArrowType(shape, index, begin))},
                      {"Size", "2"},
                      {"Aspect", std::to_string(side.Aspect)}});
  return end;
}

// The caption's text colour: a literal colour, else the colour-table entry one below the
// cell's number, else that number; white without the cell.
int CaptionTextBackground(xmlNode* cell, const VisioIndex& index) {
  if (!cell) return kVisioWhite;
  const std::string value = GetNodeValue(cell);
  if (!value.empty() && value[0] == '#') return VisioColorValue(value);
  // The subtraction is done in long long so that the smallest int does not overflow. A cell of "3"
  // looks up entry 2, and without such an entry the result is the number 2 itself.
  const long long n = static_cast<long long>(BaseStrToInt(FromUtf8(value).c_str(), 0)) - 1;
  xmlNode* entry = index.Color(std::to_string(n));
  // Only the lower bound needs a clamp: n is one less than an int, so it can pass INT_MIN but
  // never INT_MAX.
  return entry ? VisioColorValue(VisioAttribute(entry, "RGB")) : static_cast<int>(std::max<long long>(n, INT_MIN));
}

// Whether the caption's text has no background: the cell's 0, or a transparent colour.
bool IsClearTextBackground(xmlNode* textBlock, const VisioIndex& index) {
  xmlNode* cell = index.Child(textBlock, "TextBkgnd");
  const std::string value = cell ? GetNodeValue(cell) : std::string();
  // The rfind at position 0 is a starts-with test: it keeps a literal colour such as "#000000"
  // from being read as the number 0. A missing cell does not count as 0 and is left to the
  // transparency check.
  return (cell && value.rfind('#', 0) != 0 && BaseStrToInt(FromUtf8(value).c_str(), 0) == 0) ||
         IsTransparentVisioColor(index, textBlock, "TextBkgnd");
}

// The caption's background, solid in the text background colour; no fill where the text has
// none, so the label hides nothing beneath it.
xmlNode* WriteCaptionBackground(xmlNode* caption, xmlNode* textBlock, const VisioIndex& index) {
  xmlNode* cell = index.Child(textBlock, "TextBkgnd");
  xmlNode* background = CreateNode(caption, "Background", nullptr);
  if (!background) return nullptr;
  if (IsClearTextBackground(textBlock, index))
    SetAttributes(background, {{"Color", std::to_string(kVisioNoColor)},
                               {"PatternColor", std::to_string(kVisioWhite)},
                               {"PatternStyle", "1"}});
  else
    SetAttributes(
        background,
        {{"Color", std::to_string(CaptionTextBackground(cell, index))}, {"PatternColor", "0"}, {"PatternStyle", "0"}});
  CreateNode(background, "Image", nullptr);
  return background;
}

xmlNode* WriteCaptionShadow(xmlNode* caption) {
  xmlNode* shadow = CreateNode(caption, "Shadow", nullptr);
  if (shadow)
    SetAttributes(shadow,
                  {{"Visible", "0"}, {"Offset", "120"}, {"Placement", "2"}, {"Color", "536870911"}, {"Style", "0"}});
  return shadow;
}

}  // namespace

// Takes the sheet's name out of a glue formula. In "PAR(PNT(Sheet.5!Connections.X1" the marker is
// at 0, so the name starts at 8 and stops before the "!" at 15, giving "Sheet.5". Without the
// marker the name starts at the beginning of the formula; with neither part the result is empty.
std::string GetGlueSheetName(const std::string& formula) {
  const std::size_t marker = formula.find("PAR(PNT(");
  const std::size_t connections = formula.find("!Connections");
  const std::size_t start = marker == std::string::npos ? 0 : marker + 8;
  if (connections == std::string::npos) return marker == std::string::npos ? std::string() : formula.substr(start);
  if (connections < start) return formula.substr(start);
  return formula.substr(start, connections - start);
}

// Returns true only when the link was added at once. False also covers an end without a connect
// record and a link left waiting, so it is no sign of failure.
bool HookupConnectorEnd(const VisioPageWriting& page, const std::string& sheetName, const std::string& connectorId,
                        int endKind) {
  if (!page.Diagram || !page.Index || !page.State) return false;
  const std::string* toSheet =
      page.Index->ConnectTarget(std::to_string(page.PageId), endKind == 1 ? "BeginX" : "EndX", connectorId);
  if (!toSheet) return false;
  const int target = BaseStrToInt(FromUtf8(*toSheet).c_str(), 0);
  // Both the number and the name must match a registered sheet for a link now. A mismatch in the
  // name only delays the link, as BindPendingLinks goes by the number alone.
  const bool known = target != 0 && page.State->RegisteredSheets.count({target, sheetName}) > 0;
  if (known) return AddShapeLink(page.Diagram, *page.State, target, endKind, connectorId);
  page.State->PendingLinks.emplace_back(target, endKind, connectorId);
  return false;
}

_xmlNode* WriteLinkBegin(_xmlNode* connector, _xmlNode* shape, const VisioIndex& index, const VisioConnectorPath& path,
                         int topAdjust) {
  return WriteEnd(connector, shape, index, "Begin", path.BeginX, path.BeginY, BeginSide(path), true, topAdjust);
}

_xmlNode* WriteLinkEnd(_xmlNode* connector, _xmlNode* shape, const VisioIndex& index, const VisioConnectorPath& path,
                       int topAdjust) {
  return WriteEnd(connector, shape, index, "End", path.EndX, path.EndY, EndSideOf(path), false, topAdjust);
}

_xmlNode* WriteLinkPoints(_xmlNode* connector, const VisioConnectorPath& path, int topAdjust) {
  xmlNode* points = connector ? CreateNode(connector, "Points", nullptr) : nullptr;
  if (!points) return nullptr;
  const long long bx = InchesToTwips(path.BeginX), by = InchesToTwips(path.BeginY);
  // The last route point is left out because the "End" element carries that position. Writing the
  // test as i + 1 < size also keeps an empty route from wrapping below zero.
  for (std::size_t i = 0; i + 1 < path.Route.size(); ++i) {
    xmlNode* point = CreateNode(points, "Point", nullptr);
    // Y is subtracted because the offset grows up and the begin's y grows down: a begin at y 2
    // with an offset of 0.5 gives 2880 - 720 = 2160, before topAdjust.
    if (!point) continue;
    SetAttributes(point, {{"X", Text(bx + InchesToTwips(path.Route[i].X))},
                          {"Y", Text(by - InchesToTwips(path.Route[i].Y) - topAdjust)}});
  }
  return points;
}

_xmlNode* WriteLinkCaption(_xmlNode* connector, _xmlNode* shape, const VisioIndex& index, double beginX, double beginY,
                           int topAdjust) {
  if (!connector || !shape) return nullptr;
  xmlNode* caption = CreateNode(connector, "Caption", nullptr);
  if (!caption) return nullptr;
  xmlNode* xform = index.Child(shape, "TextXForm");
  std::string text;
  const bool visible = VisioShownText(shape, index, text) && !text.empty();
  // A connector whose text block takes its place from its master writes no text transform:
  // its text still reaches the caption, in the diagram's own caption box at the begin
  // point (the diagram places a caption at the middle of its connector). Without text the
  // caption stays empty.
  if (!xform && !visible) return caption;
  constexpr double kCaptionWidth = 1.0, kCaptionHeight = 0.2;  // inches
  const double pinX = xform ? Number(index, xform, "TxtPinX") : 0.0;
  const double pinY = xform ? Number(index, xform, "TxtPinY") : 0.0;
  const double width = xform ? Number(index, xform, "TxtWidth") : kCaptionWidth;
  const double height = xform ? Number(index, xform, "TxtHeight") : kCaptionHeight;
  // The pin is the middle of the text box, so half the size is taken off to reach its corner; its
  // y grows up and is subtracted. With the default box and a begin at (2, 3), Left is 1.5 inches
  // or 2160 twips and Top is 2.9 inches or 4176, less topAdjust.
  SetAttributes(caption,
                {{"ID", ""},
                 {"PageID", "0"},
                 {"ZOrder", "9999"},
                 {"Visible", visible ? "-1" : "0"},
                 {"Selectable", "0"},
                 {"Moveable", "0"},
                 {"SizeableX", "0"},
                 {"SizeableY", "0"},
                 {"Preview", "0"},
                 {"LayoutHint", "0"},
                 {"Style", "Connector"},
                 {"Tag", "0"},
                 {"Type", "1"},
                 {"Left", Text(InchesToTwips(beginX + pinX - width * 0.5))},
                 {"Top", Text(static_cast<long long>(InchesToTwips(beginY - pinY - height * 0.5)) - topAdjust)},
                 {"Width", Text(InchesToTwips(width))},
                 {"Height", Text(InchesToTwips(height))},
                 {"Linkable", "-1"},
                 {"IsExpanded", "-1"},
                 {"ShapeAngle", "0"},
                 {"FlipVertical", "0"},
                 {"FlipHorizontal", "0"},
                 {"TextPosition", "0"}});
  xmlNode* pen = AddVisioLineFormat(caption, shape, index, true);
  if (xmlNode* block = index.Child(shape, "TextBlock")) {
    // A clear label has no white outline either: it would cut the lines it stands on.
    if (pen && IsClearTextBackground(block, index)) SetNodeAttrib(pen, "Style", "5");
    WriteCaptionBackground(caption, block, index);
    WriteCaptionShadow(caption);
  }
  AddVisioShapeText(caption, shape, index, false, "0");
  AddDefaultMarkers(caption);
  return caption;
}

_xmlNode* WriteConnectorItem(const VisioPageWriting& page, const DispatchedShape& connector) {
  if (!page.Diagram || !page.Index || !page.State || !connector.Shape) return nullptr;
  const VisioIndex& index = *page.Index;
  xmlNode* xform = index.Child(connector.Shape, "XForm1D");
  if (!xform) return nullptr;

  VisioConnectorPath path;
  std::string beginFormula, endFormula;
  // x from the page's (or group's) left edge; y measured down the page, from the group's
  // bottom edge for members.
  auto readEnd = [&](const char* xName, const char* yName, double& x, double& y, std::string& formula) {
    if (xmlNode* cell = index.Child(xform, xName)) {
      x = StrToDouble(FromUtf8(GetNodeValue(cell)).c_str(), eRawFormat, 0.0) +
          (connector.InGroup ? connector.OriginX : 0.0);
      formula = GetNodeAttrib(cell, "F");
    }
    bool present = false;
    const double raw = Number(index, xform, yName, &present);
    if (present) y = connector.InGroup ? connector.OriginY - raw : FlipVisioPageY(index, page.PageId, raw);
  };
  readEnd("BeginX", "BeginY", path.BeginX, path.BeginY, beginFormula);
  readEnd("EndX", "EndY", path.EndX, path.EndY, endFormula);
  // The links carry the connector's ShapeId, the same value the item below gets as its "PageID",
  // which ties the two together.
  HookupConnectorEnd(page, GetGlueSheetName(beginFormula), connector.ShapeId, 1);
  HookupConnectorEnd(page, GetGlueSheetName(endFormula), connector.ShapeId, 2);

  xmlNode* geometry = index.Child(connector.Shape, "Geom");
  if (!geometry) return nullptr;
  // Route points are stored relative to the first MoveTo, or to 0 for a coordinate it lacks: with
  // a MoveTo at (0, 0.25), a LineTo at (1, 0.25) becomes (1, 0).
  double moveX = 0, moveY = 0;
  if (xmlNode* move = index.Child(geometry, "MoveTo")) {
    bool present = false;
    const double x = Number(index, move, "X", &present);
    if (present) moveX = x;
    const double y = Number(index, move, "Y", &present);
    if (present) moveY = y;
  }
  for (xmlNode* row = geometry->children; row; row = row->next) {
    if (!index.Is(row, "LineTo")) continue;
    bool hasX = false, hasY = false;
    const double x = Number(index, row, "X", &hasX);
    const double y = Number(index, row, "Y", &hasY);
    // A row lacking either coordinate adds no point, so the route's size can be smaller than the
    // number of LineTo rows. That size decides the "Type" below and how the sides are found.
    if (hasX && hasY) path.Route.push_back({x - moveX, y - moveY});
  }

  xmlNode* item = CreateNode(page.Diagram, "Connector", nullptr);
  if (!item) return nullptr;
  SetAttributes(item, {{"ID", ""},
                       {"PageID", connector.ShapeId},
                       {"ZOrder", "1"},
                       {"Visible", "-1"},
                       {"Selectable", "-1"},
                       {"Moveable", "-1"},
                       {"SizeableX", "-1"},
                       {"SizeableY", "-1"},
                       {"Preview", "0"},
                       {"LayoutHint", "0"},
                       {"Style", "Connector"},
                       {"Tag", "0"},
                       {"Type", path.Route.size() <= 1 ? "0" : "2"},
                       {"Aspect", "1"},
                       {"TrackVisibility", "0"}});
  // One value serves the ends, points and caption; shifting them by different amounts would pull
  // the connector apart.
  const int topAdjust = page.State->TopAdjust;
  AddVisioLineFormat(item, connector.Shape, index, false);
  WriteLinkBegin(item, connector.Shape, index, path, topAdjust);
  WriteLinkEnd(item, connector.Shape, index, path, topAdjust);
  WriteLinkPoints(item, path, topAdjust);
  WriteLinkCaption(item, connector.Shape, index, path.BeginX, path.BeginY, topAdjust);
  return item;
}

}  // namespace groundwork
