// The shapes of a Visio page: the index of the drawing's masters, style sheets and pages,
// the section look-ups through style sheets and masters, the transform of a shape into an
// item box, and the dispatch that classifies each shape and hands it to its item writer.

#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/VisioImportInternal.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Saturate.h"

namespace groundwork {

namespace {

constexpr int kInchTwips = 1440;
constexpr int kDefaultWidth = 1440;
constexpr int kDefaultHeight = 900;
// Groups nested deeper than this are not entered (a crafted drawing could nest them as
// deep as the parser allows).
constexpr int kMaxGroupDepth = 64;

const char* SectionName(VisioSection section) {
  switch (section) {
    case VisioSection::Fill: return "Fill";
    case VisioSection::Line: return "Line";
    case VisioSection::Para: return "Para";
  }
  return "";
}

const char* StyleAttribute(VisioSection section) {
  switch (section) {
    case VisioSection::Fill: return "FillStyle";
    case VisioSection::Line: return "LineStyle";
    case VisioSection::Para: return "TextStyle";
  }
  return "";
}

// Two style sheets deep from the start element: its style, then that style's parent.
xmlNode* StyleChain(xmlNode* start, const VisioIndex& index, VisioSection section) {
  const char* attribute = StyleAttribute(section);
  const std::string first = VisioAttribute(start, attribute);
  xmlNode* style = first.empty() ? nullptr : index.StyleSheet(first);
  for (int depth = 0; style && depth < 2; ++depth) {
    if (xmlNode* found = index.Child(style, SectionName(section))) return found;
    if (depth == 1) break;
    const std::string parent = VisioAttribute(style, attribute);
    style = parent.empty() ? nullptr : index.StyleSheet(parent);
  }
  return nullptr;
}

// The first shape of the shape's master.
xmlNode* MasterShape(xmlNode* shape, const VisioIndex& index) {
  const std::string master = VisioAttribute(shape, "Master");
  xmlNode* element = master.empty() ? nullptr : index.Master(master);
  xmlNode* shapes = element ? index.Child(element, "Shapes") : nullptr;
  return shapes ? index.Child(shapes, "Shape") : nullptr;
}

double CellValue(const VisioIndex& index, xmlNode* parent, const char* cell, bool* present = nullptr) {
  xmlNode* node = index.Child(parent, cell);
  if (present) *present = node != nullptr;
  return node ? StrToDouble(FromUtf8(GetNodeValue(node)).c_str(), eRawFormat, 0.0) : 0.0;
}

int32_t Saturate(long long value) { return platform::SaturatedInt(value); }

std::string Decimal(int32_t value) { return std::to_string(value); }

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// ---- Index ----

VisioIndex::VisioIndex(_xmlDoc* drawing) {
  xmlNode* root = drawing ? xmlDocGetRootElement(drawing) : nullptr;
  if (!root) return;
  for (const xmlNs* ns = root->nsDef; ns; ns = ns->next)
    if (!ns->prefix && ns->href) {
      m_namespace = FromXmlChar(ns->href);
      m_hasNamespace = true;
      break;
    }
  if (!Is(root, "VisioDocument")) return;
  // Each list element in document order; the first with an ID keeps it.
  for (xmlNode* child = root->children; child; child = child->next) {
    if (Is(child, "Masters")) Collect(child, "Master", "ID", m_masters);
    if (Is(child, "StyleSheets")) Collect(child, "StyleSheet", "ID", m_styleSheets);
    if (Is(child, "Pages")) {
      Collect(child, "Page", "ID", m_pages);
      for (xmlNode* page = child->children; page; page = page->next) AddPageConnects(page);
    }
    if (Is(child, "Colors")) Collect(child, "ColorEntry", "IX", m_colors);
  }
}

bool VisioIndex::Is(const _xmlNode* node, const char* local) const {
  return m_hasNamespace && node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
         m_namespace == FromXmlChar(node->ns->href) && xmlStrEqual(node->name, ToXmlChar(local));
}

_xmlNode* VisioIndex::Child(const _xmlNode* parent, const char* local) const {
  for (xmlNode* child = parent ? parent->children : nullptr; child; child = child->next)
    if (Is(child, local)) return child;
  return nullptr;
}

void VisioIndex::AddPageConnects(const _xmlNode* page) {
  if (!Is(page, "Page")) return;
  const groundwork::XmlStringHandle id(xmlGetNoNsProp(page, ToXmlChar("ID")));
  xmlNode* connects = Child(page, "Connects");
  // The first page with that ID that has connects holds them.
  if (!id || !connects || !ClaimConnectPage(FromXmlChar(id.get()))) return;
  const std::string pageId = FromXmlChar(id.get());
  for (xmlNode* connect = connects->children; connect; connect = connect->next)
    if (Is(connect, "Connect")) AddConnect(pageId, connect);
}

void VisioIndex::AddConnect(const std::string& pageId, const _xmlNode* connect) {
  const std::string cell = VisioAttribute(connect, "FromCell");
  const std::string sheet = VisioAttribute(connect, "FromSheet");
  m_connects.emplace(pageId + '\0' + cell + '\0' + sheet, VisioAttribute(connect, "ToSheet"));
}

void VisioIndex::TakeConnects(VisioIndex& other) {
  m_connects.merge(other.m_connects);
  m_connectPages.merge(other.m_connectPages);
}

const std::string* VisioIndex::ConnectTarget(const std::string& pageId, const std::string& fromCell,
                                             const std::string& fromSheet) const {
  const auto found = m_connects.find(pageId + '\0' + fromCell + '\0' + fromSheet);
  return found == m_connects.end() ? nullptr : &found->second;
}

void VisioIndex::ReleaseConnects(const std::string& pageId) {
  const std::string prefix = pageId + '\0';
  auto record = m_connects.lower_bound(prefix);
  while (record != m_connects.end() && record->first.compare(0, prefix.size(), prefix) == 0)
    record = m_connects.erase(record);
}

_xmlNode* VisioIndex::Find(const std::map<std::string, _xmlNode*>& map, const std::string& id) {
  const auto found = map.find(id);
  return found == map.end() ? nullptr : found->second;
}

void VisioIndex::Collect(_xmlNode* list, const char* local, const char* key,
                         std::map<std::string, _xmlNode*>& map) const {
  for (xmlNode* child = list->children; child; child = child->next) {
    if (!Is(child, local)) continue;
    const groundwork::XmlStringHandle id(xmlGetNoNsProp(child, ToXmlChar(key)));
    if (id) map.emplace(FromXmlChar(id.get()), child);
  }
}

std::string VisioAttribute(const _xmlNode* node, const char* name) {
  if (!node || node->type != XML_ELEMENT_NODE) return {};
  const groundwork::XmlStringHandle value(xmlGetNoNsProp(node, ToXmlChar(name)));
  return value ? std::string(FromXmlChar(value.get())) : std::string();
}

// ---- Sections, masters and arrowheads ----

_xmlNode* FindStyleSection(_xmlNode* shape, const VisioIndex& index, VisioSection section) {
  return shape ? StyleChain(shape, index, section) : nullptr;
}

_xmlNode* FindMasterSection(_xmlNode* shape, const VisioIndex& index, VisioSection section) {
  // The master shape's own section first, then its style chain: instances of a master
  // whose fill and line are the master's own keep them.
  xmlNode* start = shape ? MasterShape(shape, index) : nullptr;
  if (!start) return nullptr;
  if (xmlNode* own = index.Child(start, SectionName(section))) return own;
  return StyleChain(start, index, section);
}

_xmlNode* ResolveSection(_xmlNode* shape, const VisioIndex& index, VisioSection section) {
  if (!shape) return nullptr;
  if (xmlNode* own = index.Child(shape, SectionName(section))) return own;
  if (xmlNode* styled = FindStyleSection(shape, index, section)) return styled;
  return FindMasterSection(shape, index, section);
}

int ArrowTypeOf(int visioArrow) {
  switch (visioArrow) {
    case 1:
    case 3:
    case 7:
    case 9:
    case 12: return 1;
    case 2:
    case 4:
    case 5:
    case 6:
    case 8:
    case 13:
    case 39: return 2;
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 40:
    case 43:
    case 44:
    case 45: return 3;
    case 22: return 5;
    case 10:
    case 11:
    case 35:
    case 36:
    case 37:
    case 38:
    case 42: return 6;
    case 20:
    case 21:
    case 29:
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
    case 41: return 7;
    default: return 0;
  }
}

int GetArrowType(_xmlNode* shape, const VisioIndex& index, bool begin) {
  xmlNode* line = ResolveSection(shape, index, VisioSection::Line);
  xmlNode* cell = line ? index.Child(line, begin ? "BeginArrow" : "EndArrow") : nullptr;
  return cell ? ArrowTypeOf(BaseStrToInt(FromUtf8(GetNodeValue(cell)).c_str(), 0)) : 0;
}

std::string GetMasterNameU(const VisioIndex& index, const std::string& masterId) {
  return VisioAttribute(index.Master(masterId), "NameU");
}

// ---- Line, fill and shadow ----

std::string VisioRgbToBgr(std::string text) {
  if (text.size() < 7) return {};
  const std::size_t n = text.size();
  return "#" + text.substr(n - 2, 2) + text.substr(n - 4, 2) + text.substr(n - 6, 2);
}

int VisioColorValue(const std::string& text) {
  const std::string bgr = VisioRgbToBgr(text);
  return bgr.empty() ? 0 : HexStrToInt(FromUtf8(bgr).c_str());
}

int ResolveVisioColor(const VisioIndex& index, _xmlNode* cell, int missing, int unknownIndex, bool indexAsColor) {
  if (!cell) return missing;
  const std::string value = GetNodeValue(cell);
  if (!value.empty() && value[0] == '#') return VisioColorValue(value);
  if (xmlNode* entry = index.Color(value)) return VisioColorValue(VisioAttribute(entry, "RGB"));
  return indexAsColor ? BaseStrToInt(FromUtf8(value).c_str(), 0) : unknownIndex;
}

namespace {

int IntegerCell(const VisioIndex& index, xmlNode* section, const char* cell, int missing) {
  xmlNode* node = index.Child(section, cell);
  return node ? BaseStrToInt(FromUtf8(GetNodeValue(node)).c_str(), 0) : missing;
}

// A Visio line pattern as a pen style: 5 no line, 0 solid, 2 dotted, 1 dashed.
int PenStyle(int pattern) {
  if (pattern == 0) return 5;
  if (pattern == 1 || pattern < 0 || pattern > 23) return 0;
  if (pattern == 3 || pattern == 10 || pattern == 17 || pattern == 23) return 2;
  return 1;
}

void SetIntAttribute(xmlNode* node, const char* name, int value) {
  SetNodeAttrib(node, name, std::to_string(value).c_str());
}

}  // namespace

bool IsTransparentVisioColor(const VisioIndex& index, _xmlNode* section, const char* colorCell) {
  return section && CellValue(index, section, (std::string(colorCell) + "Trans").c_str()) >= 0.5;
}

_xmlNode* AddVisioLineFormat(_xmlNode* item, _xmlNode* shape, const VisioIndex& index, bool whiteLine) {
  if (!item || !shape) return nullptr;
  xmlNode* line = ResolveSection(shape, index, VisioSection::Line);
  if (!line) return nullptr;
  int width = InchesToTwips(CellValue(index, line, "LineWeight"));
  int style = PenStyle(IntegerCell(index, line, "LinePattern", 1));
  int color = ResolveVisioColor(index, index.Child(line, "LineColor"), 0, 0, false);
  if (whiteLine) {
    color = kVisioWhite;
    style = 0;
    width = 0;
  }
  xmlNode* pen = CreateNode(item, "Pen", nullptr);
  SetIntAttribute(pen, "Color", color);
  SetIntAttribute(pen, "Style", style);
  SetIntAttribute(pen, "Width", width);
  return pen;
}

_xmlNode* AddVisioFillFormat(_xmlNode* item, _xmlNode* fill, _xmlNode* shape, const VisioIndex& index) {
  if (!item || !fill || !shape) return nullptr;
  const int background = ResolveVisioColor(index, index.Child(fill, "FillBkgnd"), kVisioWhite, 0, true);
  const int foreground = ResolveVisioColor(index, index.Child(fill, "FillForegnd"), 0, 0, true);
  const int pattern = IntegerCell(index, fill, "FillPattern", 0);
  const bool clearForeground = IsTransparentVisioColor(index, fill, "FillForegnd");
  const bool clearBackground = IsTransparentVisioColor(index, fill, "FillBkgnd");
  int color = clearBackground ? kVisioNoColor : background, patternColor = foreground, patternStyle = 7;
  if (pattern <= 0 || (pattern == 1 && clearForeground) || (pattern > 1 && clearForeground && clearBackground)) {
    color = kVisioNoColor;
    patternColor = kVisioWhite;
    patternStyle = 1;
  } else if (pattern == 1) {
    color = foreground;
    patternColor = kVisioWhite;
    patternStyle = 0;
  } else if (pattern <= 7) {
    static const int kHatches[] = {5, 6, 7, 4, 2, 3};  // patterns 2 to 7
    patternStyle = kHatches[pattern - 2];
  }
  xmlNode* element = CreateNode(item, "Background", nullptr);
  SetIntAttribute(element, "Color", color);
  SetIntAttribute(element, "PatternColor", patternColor);
  SetIntAttribute(element, "PatternStyle", patternStyle);
  CreateNode(element, "Image", nullptr);
  return element;
}

_xmlNode* AddVisioShadowFormat(_xmlNode* item, _xmlNode* fill, _xmlNode* shape, const VisioIndex& index) {
  if (!item || !fill || !shape) return nullptr;
  const int pattern = IntegerCell(index, fill, "ShdwPattern", 0);
  const double dx = CellValue(index, fill, "ShapeShdwOffsetX");
  const double dy = CellValue(index, fill, "ShapeShdwOffsetY");
  int placement = 2;
  if (dx < 0 && dy < 0)
    placement = 3;
  else if (dx < 0 && dy > 0)
    placement = 0;
  else if (dx > 0 && dy > 0)
    placement = 1;
  int offset = InchesToTwips(std::max(std::fabs(dx), std::fabs(dy)));
  if (offset == 0) offset = 120;
  const int color = ResolveVisioColor(index, index.Child(fill, pattern == 1 ? "ShdwForegnd" : "ShdwBkgnd"),
                                      kVisioNoColor, kVisioNoColor, false);
  xmlNode* shadow = CreateNode(item, "Shadow", nullptr);
  SetNodeAttrib(shadow, "Visible", pattern >= 1 ? "-1" : "0");
  SetIntAttribute(shadow, "Offset", offset);
  SetIntAttribute(shadow, "Placement", placement);
  SetIntAttribute(shadow, "Color", color);
  SetNodeAttrib(shadow, "Style", "0");
  return shadow;
}

// ---- Transform and units ----

double FlipVisioPageY(const VisioIndex& index, int pageId, double y) {
  xmlNode* page = index.Page(std::to_string(pageId));
  xmlNode* sheet = page ? index.Child(page, "PageSheet") : nullptr;
  xmlNode* props = sheet ? index.Child(sheet, "PageProps") : nullptr;
  bool present = false;
  double height = props ? CellValue(index, props, "PageHeight", &present) : 0.0;
  // A page that does not say how high it is (no sheet, no height, or one that is no
  // length) is as high as a new drawing's page: flipped against nothing, every shape
  // would lie above the canvas.
  if (!present || !(height > 0)) height = kDefaultVisioPageHeight;
  return y <= height ? height - y : 0.0;
}

int32_t InchesToTwips(double inches) {
  // What a twips converter's UnitToBase gives for inches (1440 per inch, base factor 1).
  const double twips = inches * kInchTwips;
  return platform::TruncatedInt(twips);
}

namespace {

// x and y of a shape's pin: members of a group from the group's origin, top-level y
// flipped on the page; a missing cell counts 0 and takes neither.
void PinPosition(const VisioIndex& index, xmlNode* xform, bool fromOrigin, double originX, double originY, int pageId,
                 double& x, double& y) {
  bool hasX = false, hasY = false;
  const double pinX = CellValue(index, xform, "PinX", &hasX);
  const double pinY = CellValue(index, xform, "PinY", &hasY);
  x = hasX ? pinX + (fromOrigin ? originX : 0.0) : 0.0;
  y = hasY ? (fromOrigin ? originY - pinY : FlipVisioPageY(index, pageId, pinY)) : 0.0;
}

}  // namespace

bool GetShapeRect(_xmlNode* shape, const VisioIndex& index, bool inGroup, double originX, double originY, int pageId,
                  bool textBlock, bool band, const std::string& shapeName, int topShift, VisioBox& box) {
  xmlNode* xform = shape ? index.Child(shape, "XForm") : nullptr;
  if (!xform) return false;
  double x = 0, y = 0;
  PinPosition(index, xform, inGroup, originX, originY, pageId, x, y);
  const double width = CellValue(index, xform, "Width");
  const double height = CellValue(index, xform, "Height");
  if (!textBlock && !band) {
    x -= width * 0.5;
    y -= height * 0.5;
  }
  const int32_t left = InchesToTwips(x);
  long long top = InchesToTwips(y);
  int32_t w = InchesToTwips(width);
  int32_t h = InchesToTwips(height);
  if (w == 0) w = kDefaultWidth;
  if (h == 0) h = kDefaultHeight;
  if (shapeName.find("Flexi-arrow") != std::string::npos) top -= h / 2;
  top -= topShift;
  box = {Decimal(left), Decimal(Saturate(top)), Decimal(w), Decimal(h)};
  return true;
}

void GetGroupExtent(_xmlNode* shape, const VisioIndex& index, bool applyOrigin, double originX, double originY,
                    int pageId, VisioExtent& extent) {
  xmlNode* xform = shape ? index.Child(shape, "XForm") : nullptr;
  if (!xform) return;
  double x = 0, y = 0;
  PinPosition(index, xform, applyOrigin, originX, originY, pageId, x, y);
  bool hasWidth = false, hasHeight = false;
  const double width = CellValue(index, xform, "Width", &hasWidth);
  const double height = CellValue(index, xform, "Height", &hasHeight);
  if (hasWidth) extent.Width = width;
  if (hasHeight) extent.Height = height;
  extent.Left = x - extent.Width / 2;
  extent.Bottom = y + extent.Height / 2;
}

// ---- Shape dispatch ----

void FillMasterNameTable(MasterNameTable& table) {
  static const std::pair<const char*, int> kRows[] = {
      {"Process", 1},
      {"Decision", 8},
      {"Document", 14},
      {"Data", 17},
      {"Display", 16},
      {"Terminator", 10},
      {"On-page reference", 2},
      {"Transportation", 19},
      {"Stored data", 15},
      {"Preparation", 12},
      {"Delay", 13},
      {"Storage", 5},
      {"Inbound goods", 5},
      {"System database", 15},
      {"Decision 1 (TQM)", 8},
      {"Decision 2 (TQM)", 8},
      {"Multi in/out decision", 8},
      {"45 degree double", 19},
      {"45 degree single", 19},
      {"Fancy arrow", 19},
      {"45 degree tail", 19},
      {"Flexi-arrow 1", 19},
      {"Flexi-arrow 3", 19},
  };
  for (const auto& [name, type] : kRows) table.emplace(name, type);
}

namespace {

bool IsConnectorName(const std::string& name) {
  return name == "Dynamic connector" || name == "Line connector" || name == "Line-curve connector" ||
         name == "Result" || name == "No result";
}

// What a shape's outline draws, as far as the map has a shape for it.
enum class Outline { kOther, kEllipse, kTriangleTop, kTriangleBottom, kTriangleLeft, kTriangleRight, kOpenPath };

// The cells of a geometry section (every other child is a row of its path).
bool IsGeometryCell(const xmlNode* node) {
  const std::string name = node->name ? FromXmlChar(node->name) : "";
  return name == "NoFill" || name == "NoLine" || name == "NoShow" || name == "NoSnap" || name == "NoQuickDrag";
}

// The row of the same kind and "IX" in the master's section, where an instance's row leaves
// a cell to its master.
xmlNode* MasterRow(xmlNode* masterSection, const xmlNode* row, const VisioIndex& index) {
  if (!masterSection) return nullptr;
  const std::string ix = VisioAttribute(row, "IX");
  for (xmlNode* other = masterSection->children; other; other = other->next)
    if (other->type == XML_ELEMENT_NODE && xmlStrEqual(other->name, row->name) && VisioAttribute(other, "IX") == ix &&
        index.Is(other, reinterpret_cast<const char*>(row->name)))
      return other;
  return nullptr;
}

// The outline of the one shown geometry section of a shape (its own, else its master's),
// the master's cells standing in for those the shape leaves out: one ellipse row, a closed
// path of three lines (a triangle, pointing where its lone corner lies, flips applied) or
// a path of lines that does not close.
Outline ShapeOutline(xmlNode* shape, const VisioIndex& index) {
  const auto shownSection = [&index](xmlNode* holder, int& count) -> xmlNode* {
    xmlNode* shown = nullptr;
    count = 0;
    for (xmlNode* child = holder ? holder->children : nullptr; child; child = child->next) {
      if (!index.Is(child, "Geom")) continue;
      xmlNode* hidden = index.Child(child, "NoShow");
      if (hidden && GetNodeValue(hidden) == "1") continue;
      if (++count == 1) shown = child;
    }
    return shown;
  };
  int own = 0, inherited = 0;
  xmlNode* section = shownSection(shape, own);
  xmlNode* masterSection = shownSection(MasterShape(shape, index), inherited);
  if (own == 0) section = std::exchange(masterSection, nullptr), own = inherited;
  if (own != 1 || !section) return Outline::kOther;

  std::vector<std::pair<double, double>> points;
  int ellipses = 0;
  for (xmlNode* row = section->children; row; row = row->next) {
    if (row->type != XML_ELEMENT_NODE || IsGeometryCell(row)) continue;
    if (index.Is(row, "Ellipse")) {
      ++ellipses;
      continue;
    }
    if (!index.Is(row, points.empty() ? "MoveTo" : "LineTo")) return Outline::kOther;
    xmlNode* master = MasterRow(masterSection, row, index);
    const auto cell = [&](const char* name) {
      bool present = false;
      const double value = CellValue(index, row, name, &present);
      return present || !master ? value : CellValue(index, master, name);
    };
    points.emplace_back(cell("X"), cell("Y"));
  }
  if (ellipses > 0) return ellipses == 1 && points.empty() ? Outline::kEllipse : Outline::kOther;
  if (points.size() < 2) return Outline::kOther;
  double span = 0;
  for (const auto& [x, y] : points)
    span = std::max({span, std::fabs(x - points[0].first), std::fabs(y - points[0].second)});
  const double tolerance = std::max(span, 1e-9) * 1e-6;
  const auto same = [tolerance](double a, double b) { return std::fabs(a - b) <= tolerance; };
  const bool closed =
      same(points.front().first, points.back().first) && same(points.front().second, points.back().second);
  if (!closed) return Outline::kOpenPath;
  if (points.size() != 4) return Outline::kOther;

  // The corner that shares neither coordinate of an edge with another one is the point.
  double minX = points[0].first, maxX = minX, minY = points[0].second, maxY = minY;
  for (int i = 1; i < 3; ++i) {
    minX = std::min(minX, points[i].first), maxX = std::max(maxX, points[i].first);
    minY = std::min(minY, points[i].second), maxY = std::max(maxY, points[i].second);
  }
  const auto count = [&](auto coordinate, double value) {
    return std::count_if(points.begin(), points.begin() + 3, [&](const auto& p) { return same(coordinate(p), value); });
  };
  const auto xOf = [](const std::pair<double, double>& p) { return p.first; };
  const auto yOf = [](const std::pair<double, double>& p) { return p.second; };
  xmlNode* xform = index.Child(shape, "XForm");
  const bool flipX = xform && GetNodeValue(index.Child(xform, "FlipX")) == "1";
  const bool flipY = xform && GetNodeValue(index.Child(xform, "FlipY")) == "1";
  // Visio's y runs up the page.
  if (count(yOf, minY) == 2) return flipY ? Outline::kTriangleBottom : Outline::kTriangleTop;
  if (count(yOf, maxY) == 2) return flipY ? Outline::kTriangleTop : Outline::kTriangleBottom;
  if (count(xOf, minX) == 2) return flipX ? Outline::kTriangleLeft : Outline::kTriangleRight;
  if (count(xOf, maxX) == 2) return flipX ? Outline::kTriangleRight : Outline::kTriangleLeft;
  return Outline::kTriangleTop;
}

// The origin of the innermost open group; the page's is 0, 0.
std::pair<double, double> CurrentOrigin(const VisioConverterState& state) {
  return state.GroupOrigins.empty() ? std::pair<double, double>(0.0, 0.0) : state.GroupOrigins.back();
}

}  // namespace

bool IsVisioLevelShape(const VisioIndex& index, const _xmlNode* shape) {
  if (!index.Is(shape, "Shape")) return false;
  const std::string type = VisioAttribute(shape, "Type");
  return type == "Shape" || type == "Group";
}

VisioLevelDispatch::VisioLevelDispatch(VisioConverterState& state, const VisioIndex& index, _xmlNode* container,
                                       bool inGroup, const MasterNameTable& table, int pageId,
                                       const VisioItemWriter& write)
    : m_state(state),
      m_index(index),
      m_container(container),
      m_inGroup(inGroup),
      m_table(table),
      m_pageId(pageId),
      m_write(write),
      m_usable(container && write) {
  if (!m_usable) return;
  if (!inGroup) {
    state.HolderTop = state.LaneAreaHeight = state.HeaderHeight = state.TopAdjust = 0;
    state.LaneFill = nullptr;
  }
  if (inGroup) {
    const auto [outerX, outerY] = CurrentOrigin(state);
    GetGroupExtent(container, index, state.GroupDepth > 1, outerX, outerY, pageId, m_extent);
    state.GroupOrigins.emplace_back(m_extent.Left, m_extent.Bottom);
  }
  std::tie(m_originX, m_originY) = CurrentOrigin(state);
}

void VisioLevelDispatch::Dispatch(_xmlNode* shape) {
  if (!m_usable || !shape) return;
  VisioConverterState& state = m_state;
  const VisioIndex& index = m_index;
  const std::string id = VisioAttribute(shape, "ID");
  const std::string nameU = VisioAttribute(shape, "NameU");
  const std::string type = VisioAttribute(shape, "Type");
  const std::string master = VisioAttribute(shape, "Master");
  if (m_inGroup) m_memberIds.push_back(id);
  const std::string masterName = master.empty() ? std::string() : GetMasterNameU(index, master);
  const int shapeId = BaseStrToInt(FromUtf8(id).c_str(), 0);

  std::string name = nameU.empty() ? masterName : nameU;
  const std::string sheet = nameU.empty() ? masterName + "." + id : masterName;
  if (m_inGroup) state.Register(shapeId, "Sheet." + id);
  state.Register(shapeId, sheet);
  if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);

  DispatchedShape item;
  item.ItemId = ToUtf8(GUIDToString(CreateGUID(), true));
  item.ShapeId = id;
  item.Name = name;
  item.Shape = shape;
  item.InGroup = m_inGroup;
  item.OriginX = m_originX;
  item.OriginY = m_originY;
  const auto known = m_table.find(name);
  item.NodeType = known == m_table.end() ? 0 : known->second;

  if (item.NodeType == 0) {
    if (IsConnectorName(name)) {
      item.Kind = VisioShapeKind::Connector;
      m_write(item);
      return;
    }
    item.NodeType = 1;
    if (name == "Text block 8pt") {
      item.Kind = VisioShapeKind::TextBlock;
    } else if (StartsWith(name, "Title block")) {
      item.Kind = VisioShapeKind::TitleBlock;
    } else if (name == "Functional band") {
      item.Kind = VisioShapeKind::FunctionalBand;
    } else if (name == "Separator") {
      item.Kind = VisioShapeKind::Separator;
    } else if (name == "Horizontal holder") {
      state.LaneFill = nullptr;
      ReadLaneHolderMetrics(shape, index, m_pageId, state);
      // The map's lanes start at its top with the phases' header row, as the holder's
      // do at its top: items move up by the holder's top only.
      state.TopAdjust = state.HolderTop;
      return;
    } else if (name.empty() && type == "Group") {
      if (state.GroupDepth < kMaxGroupDepth) {
        ++state.GroupDepth;
        ConvertVisioShapes(state, index, shape, true, m_table, m_pageId, m_write);
        --state.GroupDepth;
      }
      return;
    } else {
      // Any other shape takes the map's shape closest to its outline; a line drawn as a
      // 1-D shape becomes a connector that is glued to nothing.
      switch (ShapeOutline(shape, index)) {
        case Outline::kEllipse: item.NodeType = 2; break;
        case Outline::kTriangleTop: item.NodeType = 4; break;
        case Outline::kTriangleBottom: item.NodeType = 5; break;
        case Outline::kTriangleLeft: item.NodeType = 6; break;
        case Outline::kTriangleRight: item.NodeType = 7; break;
        case Outline::kOpenPath:
          if (index.Child(shape, "XForm1D") && index.Child(shape, "Geom")) {
            item.NodeType = 0;
            item.Kind = VisioShapeKind::Connector;
            m_write(item);
            return;
          }
          break;
        case Outline::kOther: break;
      }
    }
  }
  const bool textBlock = item.Kind == VisioShapeKind::TextBlock;
  const bool band = item.Kind == VisioShapeKind::FunctionalBand;
  if (!GetShapeRect(shape, index, m_inGroup, m_originX, m_originY, m_pageId, textBlock, band, name, state.TopAdjust,
                    item.Box))
    return;
  xmlNode* element = m_write(item);
  if (element && item.Kind == VisioShapeKind::FunctionalBand) m_departments.push_back(element);
  if (element && item.Kind == VisioShapeKind::Separator) {
    m_phases.push_back(element);
    state.PageStart = false;
  }
}

void VisioLevelDispatch::Finish() {
  if (!m_usable) return;
  m_usable = false;
  if (m_inGroup) {
    // The group's own text (a title over its members) is a text area over the group's
    // box, written before the group; it is not one of the members, which the group
    // names by their Visio IDs.
    xmlNode* ownText = m_index.Child(m_container, "Text");
    if (ownText && !GetNodeValue(ownText).empty()) {
      DispatchedShape text;
      text.Kind = VisioShapeKind::TextBlock;
      text.ItemId = ToUtf8(GUIDToString(CreateGUID(), true));
      text.ShapeId = "0";
      text.NodeType = 1;
      text.Shape = m_container;
      text.InGroup = true;
      text.TextOnly = true;
      const int32_t width = InchesToTwips(m_extent.Width), height = InchesToTwips(m_extent.Height);
      text.Box = {Decimal(InchesToTwips(m_extent.Left)),
                  Decimal(Saturate(static_cast<long long>(InchesToTwips(m_extent.Bottom - m_extent.Height)) -
                                   m_state.TopAdjust)),
                  Decimal(width == 0 ? kDefaultWidth : width), Decimal(height == 0 ? kDefaultHeight : height)};
      m_write(text);
    }
    DispatchedShape group;
    group.Kind = VisioShapeKind::GroupEnd;
    group.ItemId = ToUtf8(GUIDToString(CreateGUID(), true));
    group.ShapeId = VisioAttribute(m_container, "ID");
    group.Shape = m_container;
    group.InGroup = true;
    group.GroupExtent = m_extent;
    group.MemberIds = std::move(m_memberIds);
    m_write(group);
    m_state.GroupOrigins.pop_back();
  }
  SortDepartmentsByTop(m_departments);
  if (!m_departments.empty()) MoveItemsAfter(m_phases, m_departments.back());
}

void ConvertVisioShapes(VisioConverterState& state, const VisioIndex& index, _xmlNode* container, bool inGroup,
                        const MasterNameTable& table, int pageId, const VisioItemWriter& write) {
  if (!container || !write) return;
  // The level's shapes are collected first: the writers free the shapes they convert.
  std::vector<xmlNode*> shapes;
  for (xmlNode* list = container->children; list; list = list->next) {
    if (!index.Is(list, "Shapes")) continue;
    for (xmlNode* shape = list->children; shape; shape = shape->next)
      if (IsVisioLevelShape(index, shape)) shapes.push_back(shape);
  }
  VisioLevelDispatch level(state, index, container, inGroup, table, pageId, write);
  for (xmlNode* shape : shapes) level.Dispatch(shape);
  level.Finish();
}

}  // namespace groundwork
