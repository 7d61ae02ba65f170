// The shapes of a Visio page: the index of the drawing's masters, style sheets and pages,
// the section look-ups through style sheets and masters, the transform of a shape into an
// item box, and the dispatch that classifies each shape and hands it to its item writer.

#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <string>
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

// How far the master look-ups search: the enclosing shapes of a member, and the shapes of
// a master for the one a member names (a master is a few shapes; a crafted one is not
// searched whole for every instance).
constexpr int kMaxMasterAncestors = 32;
constexpr int kMaxMasterShapesSearched = 256;

// The shape with that "ID" among the master's shapes, at any depth, within the bound.
xmlNode* MasterShapeById(xmlNode* shapes, const VisioIndex& index, const std::string& id, int& budget) {
  for (xmlNode* shape = shapes ? shapes->children : nullptr; shape && budget > 0; shape = shape->next) {
    if (!index.Is(shape, "Shape")) continue;
    --budget;
    if (VisioAttribute(shape, "ID") == id) return shape;
    if (xmlNode* found = MasterShapeById(index.Child(shape, "Shapes"), index, id, budget)) return found;
  }
  return nullptr;
}

// The master shape a shape inherits from: an instance's own "Master" with the master shape
// its "MasterShape" names (the master's first shape when it names none); a member of an
// instanced group names only its "MasterShape", of the master of the nearest enclosing
// shape that has one. Null for a shape of no master.
xmlNode* MasterShape(xmlNode* shape, const VisioIndex& index) {
  const std::string named = VisioAttribute(shape, "MasterShape");
  std::string master = VisioAttribute(shape, "Master");
  int depth = 0;
  for (xmlNode* up = shape ? shape->parent : nullptr;
       master.empty() && !named.empty() && up && depth < kMaxMasterAncestors; up = up->parent, ++depth)
    if (index.Is(up, "Shape")) master = VisioAttribute(up, "Master");
  xmlNode* element = master.empty() ? nullptr : index.Master(master);
  xmlNode* shapes = element ? index.Child(element, "Shapes") : nullptr;
  if (!shapes || named.empty()) return shapes ? index.Child(shapes, "Shape") : nullptr;
  int budget = kMaxMasterShapesSearched;
  return MasterShapeById(shapes, index, named, budget);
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

_xmlNode* FindVisioMasterShape(_xmlNode* shape, const VisioIndex& index) {
  return shape ? MasterShape(shape, index) : nullptr;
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

// A cell of the shape's transform: its own, else its master shape's.
double XFormCell(xmlNode* shape, const VisioIndex& index, const char* name) {
  bool present = false;
  const double own = CellValue(index, index.Child(shape, "XForm"), name, &present);
  if (present) return own;
  xmlNode* master = MasterShape(shape, index);
  return master ? CellValue(index, index.Child(master, "XForm"), name) : 0.0;
}

// How far from a quarter turn an angle may lie and still be one (radians; Visio writes
// pi / 2 to some fourteen digits, a hand-made drawing perhaps to four).
constexpr double kQuarterTurnTolerance = 1e-3;

}  // namespace

int VisioQuarterTurns(_xmlNode* shape, const VisioIndex& index) {
  if (!shape) return 0;
  const double angle = XFormCell(shape, index, "Angle");
  if (!std::isfinite(angle)) return 0;
  const double quarter = std::numbers::pi / 2;
  const double turns = std::round(angle / quarter);
  if (std::fabs(angle - turns * quarter) > kQuarterTurnTolerance) return 0;
  const double turn = std::fmod(turns, 4.0);
  return static_cast<int>(turn < 0 ? turn + 4 : turn);
}

bool GetShapeRect(_xmlNode* shape, const VisioIndex& index, bool inGroup, double originX, double originY, int pageId,
                  bool textBlock, bool band, const std::string& shapeName, int topShift, VisioBox& box) {
  xmlNode* xform = shape ? index.Child(shape, "XForm") : nullptr;
  if (!xform) return false;
  double x = 0, y = 0;
  PinPosition(index, xform, inGroup, originX, originY, pageId, x, y);
  const double width = XFormCell(shape, index, "Width");
  const double height = XFormCell(shape, index, "Height");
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
enum class Outline {
  kOther,
  kEllipse,
  kTriangleTop,
  kTriangleBottom,
  kTriangleLeft,
  kTriangleRight,
  kDiamond,
  kPentagon,
  kHexagon,
  kOctagon,
  kOpenPath
};

// The cells of a geometry section (every other child is a row of its path).
bool IsGeometryCell(const xmlNode* node) {
  const std::string name = node->name ? FromXmlChar(node->name) : "";
  return name == "NoFill" || name == "NoLine" || name == "NoShow" || name == "NoSnap" || name == "NoQuickDrag";
}

// A section or row of a shape and the one of the same "IX" in its master shape that it
// inherits from; either may be missing. The instance's cells stand before the master's.
struct Inherited {
  xmlNode* Own = nullptr;
  xmlNode* Master = nullptr;
  const xmlNode* Kind() const { return Own ? Own : Master; }
};

// No outline the map takes in takes more rows or sections than this (a star of 32 points
// has 65 rows): a longer path is read no further, so that a crafted master costs each of
// its instances little.
constexpr std::size_t kMaxOutlineChildren = 72;

// The children of the instance's and the master's element, merged as Visio inherits them:
// `local` children (geometry sections), or with no name the rows of a section. A child of
// the instance takes the place of the master's of the same "IX" and one marked deleted
// ("Del" 1) removes it; the rest keep their order, the instance's own after the master's.
// False, with nothing merged, when either holds more than kMaxOutlineChildren of them.
bool MergeByIx(xmlNode* own, xmlNode* master, const VisioIndex& index, const char* local,
               std::vector<Inherited>& kept) {
  const auto wanted = [&](const xmlNode* child) {
    return local ? index.Is(child, local) : child->type == XML_ELEMENT_NODE && !IsGeometryCell(child);
  };
  for (xmlNode* parent : {own, master}) {
    std::size_t count = 0;
    for (xmlNode* child = parent ? parent->children : nullptr; child; child = child->next)
      if (wanted(child) && ++count > kMaxOutlineChildren) return false;
  }
  std::vector<Inherited> merged;
  std::map<std::string, std::size_t> byIx;
  for (xmlNode* child = master ? master->children : nullptr; child; child = child->next) {
    if (!wanted(child)) continue;
    const std::string ix = VisioAttribute(child, "IX");
    if (!ix.empty()) byIx.emplace(ix, merged.size());
    merged.push_back({nullptr, child});
  }
  std::vector<bool> deleted(merged.size(), false);
  for (xmlNode* child = own ? own->children : nullptr; child; child = child->next) {
    if (!wanted(child)) continue;
    const std::string ix = VisioAttribute(child, "IX");
    const auto inherited = ix.empty() ? byIx.end() : byIx.find(ix);
    if (inherited == byIx.end()) {
      merged.push_back({child, nullptr});
      deleted.push_back(false);
      continue;
    }
    Inherited& entry = merged[inherited->second];
    if (entry.Own) continue;  // the first of an IX counts
    entry.Own = child;
    deleted[inherited->second] = VisioAttribute(child, "Del") == "1";
  }
  for (std::size_t i = 0; i < merged.size(); ++i)
    if (!deleted[i]) kept.push_back(merged[i]);
  return true;
}

// A cell of an inherited row or section: the instance's, else the master's of the same kind.
double InheritedValue(const Inherited& element, const VisioIndex& index, const char* name) {
  bool present = false;
  const double value = element.Own ? CellValue(index, element.Own, name, &present) : 0.0;
  if (present || !element.Master) return value;
  if (element.Own && !xmlStrEqual(element.Own->name, element.Master->name)) return value;
  return CellValue(index, element.Master, name);
}

bool IsShown(const Inherited& section, const VisioIndex& index) {
  xmlNode* hidden = section.Own ? index.Child(section.Own, "NoShow") : nullptr;
  if (!hidden && section.Master) hidden = index.Child(section.Master, "NoShow");
  return !hidden || GetNodeValue(hidden) != "1";
}

// The path of one geometry section as far as the outline rule reads it.
struct SectionPath {
  std::vector<std::pair<double, double>> Centres;  // of its ellipse rows
  double Radius = 0;                               // the largest extent of an ellipse from its centre
  std::vector<std::pair<double, double>> Points;   // the move, then each line's or arc's end
  int Arcs = 0;                                    // the arcs among those ends
  bool Other = false;                              // a row of a kind the rule does not read
};

SectionPath ReadSectionPath(const Inherited& section, const VisioIndex& index) {
  SectionPath path;
  std::vector<Inherited> rows;
  if (!MergeByIx(section.Own, section.Master, index, nullptr, rows)) path.Other = true;
  for (const Inherited& row : rows) {
    const xmlNode* kind = row.Kind();
    const std::pair<double, double> point{InheritedValue(row, index, "X"), InheritedValue(row, index, "Y")};
    if (index.Is(kind, "Ellipse")) {
      path.Centres.push_back(point);
      for (const char* cell : {"A", "C"})
        path.Radius = std::max(path.Radius, std::fabs(InheritedValue(row, index, cell) - point.first));
      for (const char* cell : {"B", "D"})
        path.Radius = std::max(path.Radius, std::fabs(InheritedValue(row, index, cell) - point.second));
    } else if (path.Points.empty()) {
      if (index.Is(kind, "MoveTo"))
        path.Points.push_back(point);
      else
        path.Other = true;
    } else if (index.Is(kind, "LineTo") || (index.Is(kind, "ArcTo") && InheritedValue(row, index, "A") == 0)) {
      path.Points.push_back(point);
    } else if (index.Is(kind, "ArcTo") || index.Is(kind, "EllipticalArcTo")) {
      path.Points.push_back(point);
      ++path.Arcs;
    } else {
      path.Other = true;
    }
  }
  return path;
}

// Whether every section draws only ellipses about one centre: a circle, or a ring about a
// dot as a final state is drawn.
bool AreConcentricEllipses(const std::vector<SectionPath>& paths) {
  double radius = 0;
  for (const SectionPath& path : paths) {
    if (path.Centres.empty() || !path.Points.empty() || path.Other) return false;
    radius = std::max(radius, path.Radius);
  }
  const std::pair<double, double> centre = paths.front().Centres.front();
  const double tolerance = std::max(radius, 1e-9) * 0.05;
  for (const SectionPath& path : paths)
    for (const auto& [x, y] : path.Centres)
      if (std::fabs(x - centre.first) > tolerance || std::fabs(y - centre.second) > tolerance) return false;
  return true;
}

// How often the closed polygon turns round at its corners, all turning the same way: 1 for
// a convex polygon, 2 for a pentagram drawn corner to corner; 0 when it turns both ways.
int WholeTurns(const std::vector<std::pair<double, double>>& corners) {
  int sign = 0;
  double total = 0;
  const std::size_t n = corners.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto& [ax, ay] = corners[i];
    const auto& [bx, by] = corners[(i + 1) % n];
    const auto& [cx, cy] = corners[(i + 2) % n];
    const double cross = (bx - ax) * (cy - by) - (by - ay) * (cx - bx);
    if (cross == 0) continue;
    const int turn = cross > 0 ? 1 : -1;
    if (sign != 0 && turn != sign) return 0;
    sign = turn;
    total += std::atan2(cross, (bx - ax) * (cx - bx) + (by - ay) * (cy - by));
  }
  return sign == 0 ? 0 : static_cast<int>(std::lround(std::fabs(total) / (2 * std::numbers::pi)));
}

// The points of a star drawn round its outline: 2n corners (n at least 4) lying, within
// its bounds made square, alternately far from and near the corners' centre; 0 for any
// other polygon.
std::size_t StarPoints(const std::vector<std::pair<double, double>>& corners) {
  const std::size_t n = corners.size();
  if (n < 8 || n % 2 != 0) return 0;
  double minX = corners[0].first, maxX = minX, minY = corners[0].second, maxY = minY;
  for (const auto& [x, y] : corners) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  if (!(maxX > minX) || !(maxY > minY)) return 0;
  std::vector<std::pair<double, double>> unit;
  double meanX = 0, meanY = 0;
  for (const auto& [x, y] : corners) {
    unit.emplace_back((x - minX) / (maxX - minX), (y - minY) / (maxY - minY));
    meanX += unit.back().first / n, meanY += unit.back().second / n;
  }
  double low[2] = {1e300, 1e300}, high[2] = {0, 0};  // by the corner's parity
  for (std::size_t i = 0; i < n; ++i) {
    const double r = std::hypot(unit[i].first - meanX, unit[i].second - meanY);
    low[i % 2] = std::min(low[i % 2], r), high[i % 2] = std::max(high[i % 2], r);
  }
  constexpr double kSpread = 0.85;  // the least radius of each kind against its largest
  const bool even = low[0] >= high[0] * kSpread, odd = low[1] >= high[1] * kSpread;
  const bool apart = high[0] < low[1] * kSpread || high[1] < low[0] * kSpread;
  return even && odd && apart ? n / 2 : 0;
}

// A triangle points where its lone corner lies, the shape's flips applied.
Outline TriangleOutline(xmlNode* shape, const VisioIndex& index, const std::vector<std::pair<double, double>>& corners,
                        double tolerance) {
  const auto same = [tolerance](double a, double b) { return std::fabs(a - b) <= tolerance; };
  double minX = corners[0].first, maxX = minX, minY = corners[0].second, maxY = minY;
  for (const auto& [x, y] : corners) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  const auto count = [&](auto coordinate, double value) {
    return std::count_if(corners.begin(), corners.end(), [&](const auto& p) { return same(coordinate(p), value); });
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

// Whether each of the four corners lies on the middle of a side of their bounds.
bool IsDiamond(const std::vector<std::pair<double, double>>& corners, double span) {
  double minX = corners[0].first, maxX = minX, minY = corners[0].second, maxY = minY;
  for (const auto& [x, y] : corners) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  const double midX = (minX + maxX) / 2, midY = (minY + maxY) / 2, tolerance = span * 0.02;
  const auto near = [tolerance](double a, double b) { return std::fabs(a - b) <= tolerance; };
  return std::all_of(corners.begin(), corners.end(), [&](const auto& p) {
    const auto& [x, y] = p;
    return ((near(x, minX) || near(x, maxX)) && near(y, midY)) || ((near(y, minY) || near(y, maxY)) && near(x, midX));
  });
}

// The outline of a shape's shown geometry, inherited from its master as Visio inherits it
// (the master's sections and rows where the shape has none of its own, the shape's cells
// before the master's): ellipses about one centre, a closed path of three lines (a
// triangle), of four with a corner on each side's middle (a diamond), a convex path of
// five, six or eight lines, a star of as many points (drawn corner to corner or round its
// outline; the map has no star), a closed path of arcs only (an ellipse), or a path of
// lines that does not close.
Outline ShapeOutline(xmlNode* shape, const VisioIndex& index) {
  std::vector<Inherited> sections;
  if (!MergeByIx(shape, MasterShape(shape, index), index, "Geom", sections)) return Outline::kOther;
  std::vector<SectionPath> paths;
  for (const Inherited& section : sections)
    if (IsShown(section, index)) paths.push_back(ReadSectionPath(section, index));
  if (paths.empty()) return Outline::kOther;
  if (AreConcentricEllipses(paths)) return Outline::kEllipse;
  if (paths.size() != 1) return Outline::kOther;
  const SectionPath& path = paths.front();
  std::vector<std::pair<double, double>> points = path.Points;
  if (path.Other || !path.Centres.empty() || points.size() < 2) return Outline::kOther;
  double span = 0;
  for (const auto& [x, y] : points)
    span = std::max({span, std::fabs(x - points[0].first), std::fabs(y - points[0].second)});
  const double tolerance = std::max(span, 1e-9) * 1e-6;
  const auto same = [tolerance](double a, double b) { return std::fabs(a - b) <= tolerance; };
  const bool closed =
      same(points.front().first, points.back().first) && same(points.front().second, points.back().second);
  if (!closed) return path.Arcs == 0 ? Outline::kOpenPath : Outline::kOther;
  points.pop_back();
  if (path.Arcs > 0)
    return path.Arcs == static_cast<int>(points.size()) && points.size() >= 2 ? Outline::kEllipse : Outline::kOther;
  if (points.size() == 3) return TriangleOutline(shape, index, points, tolerance);
  if (points.size() == 4) return IsDiamond(points, span) ? Outline::kDiamond : Outline::kOther;
  // A convex polygon, a star polygon drawn corner to corner (a pentagram) or a star drawn
  // round its outline: the map's polygon of as many corners or points, where it has one;
  // the map has none of seven, and a star of seven or more points is nearest its octagon.
  const std::size_t stars = StarPoints(points);
  switch (WholeTurns(points) > 0 ? points.size() : stars) {
    case 4: return Outline::kDiamond;
    case 5: return Outline::kPentagon;
    case 6: return Outline::kHexagon;
    case 7:
    case 8: return Outline::kOctagon;
    default: return stars > 8 ? Outline::kOctagon : Outline::kOther;
  }
}

// Whether the shape draws a geometry section, its own or its master's (one too long to read
// counts as drawn).
bool DrawsGeometry(xmlNode* shape, const VisioIndex& index) {
  std::vector<Inherited> sections;
  if (!MergeByIx(shape, MasterShape(shape, index), index, "Geom", sections)) return true;
  return std::any_of(sections.begin(), sections.end(),
                     [&](const Inherited& section) { return IsShown(section, index); });
}

// The member that draws the body of a group which draws nothing itself (a timeline's bar, a
// milestone's marker): the largest of the group's own shapes that draws a closed outline,
// the first of equals; null when the group draws geometry of its own or no member does.
xmlNode* GroupBody(xmlNode* group, const VisioIndex& index) {
  if (DrawsGeometry(group, index)) return nullptr;
  xmlNode* body = nullptr;
  double largest = 0;
  for (xmlNode* list = group->children; list; list = list->next) {
    if (!index.Is(list, "Shapes")) continue;
    for (xmlNode* member = list->children; member; member = member->next) {
      if (!index.Is(member, "Shape") || VisioAttribute(member, "Type") != "Shape") continue;
      const double area = std::fabs(XFormCell(member, index, "Width") * XFormCell(member, index, "Height"));
      if (!(area > largest) || !DrawsGeometry(member, index) || ShapeOutline(member, index) == Outline::kOpenPath)
        continue;
      body = member;
      largest = area;
    }
  }
  return body;
}

// A member's box made as wide and high as its text takes at the map's text size, about
// the same centre, so that a date under a small marker stands on one line rather than a
// letter a line.
void FitTextBox(const std::string& text, VisioBox& box) {
  constexpr long long kCharacterWidth = 100, kLineHeight = 220, kPadding = 160;
  long long longest = 0, line = 0, lines = 1;
  for (const char c : text) {
    if (c == '\n') {
      ++lines;
      line = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      longest = std::max(longest, ++line);
    }
  }
  const auto twips = [](const std::string& decimal) { return std::strtoll(decimal.c_str(), nullptr, 10); };
  const long long left = twips(box.Left), top = twips(box.Top), width = twips(box.Width), height = twips(box.Height);
  const long long fitWidth = std::max(width, std::min(longest, 400LL) * kCharacterWidth + kPadding);
  const long long fitHeight = std::max(height, std::min(lines, 100LL) * kLineHeight + kPadding / 2);
  box = {Decimal(Saturate(left + (width - fitWidth) / 2)), Decimal(Saturate(top + (height - fitHeight) / 2)),
         Decimal(Saturate(fitWidth)), Decimal(Saturate(fitHeight))};
}

// How many of a group's members (and theirs) show a text, counted up to two: a group
// whose members show one text shows it as its own (a box drawn as a text shape and its
// lines), one whose members show several (a timeline's dates, a milestone's date and
// description) shows each at its member's place.
int MemberTexts(xmlNode* group, const VisioIndex& index, int depth) {
  int count = 0;
  for (xmlNode* list = group->children; list && count < 2; list = list->next) {
    if (!index.Is(list, "Shapes")) continue;
    for (xmlNode* member = list->children; member && count < 2; member = member->next) {
      if (!IsVisioLevelShape(index, member)) continue;
      if (VisioAttribute(member, "Type") == "Group" && depth + 1 < kMaxGroupDepth)
        count += MemberTexts(member, index, depth + 1);
      std::string text;
      count += VisioShownText(member, index, text) && !text.empty();
    }
  }
  return count;
}

// Whether the one text a group's members show stands apart from the member that draws the
// group's body: a milestone's date under its marker stands below it, as the drawing places
// it, rather than inside the marker; a text laid over the body (or the body's own) stays
// the node's. A member stands about its pin, as the shape's box does; its pin outside the
// body's box counts as apart.
bool MemberTextStandsApart(xmlNode* group, xmlNode* body, const VisioIndex& index) {
  if (!body) return false;
  const auto cell = [&index](xmlNode* shape, const char* name) { return XFormCell(shape, index, name); };
  const double halfWidth = std::fabs(cell(body, "Width")) / 2, halfHeight = std::fabs(cell(body, "Height")) / 2;
  for (xmlNode* list = group->children; list; list = list->next) {
    if (!index.Is(list, "Shapes")) continue;
    for (xmlNode* member = list->children; member; member = member->next) {
      std::string text;
      if (!IsVisioLevelShape(index, member) || !VisioShownText(member, index, text) || text.empty()) continue;
      if (member == body) return false;
      return !(std::fabs(cell(member, "PinX") - cell(body, "PinX")) <= halfWidth &&
               std::fabs(cell(member, "PinY") - cell(body, "PinY")) <= halfHeight);
    }
  }
  return false;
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
  // A named group is one node; an unnamed one is entered.
  xmlNode* const body = type == "Group" && !name.empty() ? GroupBody(shape, index) : nullptr;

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
      // Any other shape takes the map's shape closest to its outline (a group that draws
      // nothing itself, the outline of the member that draws its body); a line drawn as a
      // 1-D shape becomes a connector that is glued to nothing.
      switch (ShapeOutline(body ? body : shape, index)) {
        case Outline::kEllipse: item.NodeType = 2; break;
        case Outline::kTriangleTop: item.NodeType = 4; break;
        case Outline::kTriangleBottom: item.NodeType = 5; break;
        case Outline::kTriangleLeft: item.NodeType = 6; break;
        case Outline::kTriangleRight: item.NodeType = 7; break;
        case Outline::kDiamond: item.NodeType = 8; break;
        case Outline::kPentagon: item.NodeType = 9; break;
        case Outline::kHexagon: item.NodeType = 10; break;
        case Outline::kOctagon: item.NodeType = 11; break;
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
  if (item.Kind == VisioShapeKind::Node) item.Body = body;
  const bool textBlock = item.Kind == VisioShapeKind::TextBlock;
  const bool band = item.Kind == VisioShapeKind::FunctionalBand;
  if (!GetShapeRect(shape, index, m_inGroup, m_originX, m_originY, m_pageId, textBlock, band, name, state.TopAdjust,
                    item.Box))
    return;
  item.MembersApart = type == "Group" && item.Kind == VisioShapeKind::Node && ShowsMemberTexts(shape, index) &&
                      (MemberTexts(shape, index, 0) > 1 || MemberTextStandsApart(shape, body, index));
  xmlNode* element = m_write(item);
  if (item.MembersApart) DispatchMemberTexts(shape, 0);
  if (element && item.Kind == VisioShapeKind::FunctionalBand) m_departments.push_back(element);
  if (element && item.Kind == VisioShapeKind::Separator) {
    m_phases.push_back(element);
    state.PageStart = false;
  }
}

void VisioLevelDispatch::DispatchMemberTexts(_xmlNode* group, int depth) {
  // The members count from the group's left and bottom edge, as those of a group that is
  // entered do.
  VisioExtent extent;
  GetGroupExtent(group, m_index, depth > 0 || m_inGroup, m_originX, m_originY, m_pageId, extent);
  const double originX = m_originX, originY = m_originY;
  m_originX = extent.Left;
  m_originY = extent.Bottom;
  for (xmlNode* list = group->children; list; list = list->next) {
    if (!m_index.Is(list, "Shapes")) continue;
    for (xmlNode* member = list->children; member; member = member->next) {
      if (!IsVisioLevelShape(m_index, member)) continue;
      if (VisioAttribute(member, "Type") == "Group" && depth + 1 < kMaxGroupDepth)
        DispatchMemberTexts(member, depth + 1);
      std::string text;
      DispatchedShape item;
      if (!VisioShownText(member, m_index, text) || text.empty() ||
          !GetShapeRect(member, m_index, true, m_originX, m_originY, m_pageId, false, false, "", m_state.TopAdjust,
                        item.Box))
        continue;
      item.Kind = VisioShapeKind::TextBlock;
      item.ItemId = ToUtf8(GUIDToString(CreateGUID(), true));
      item.ShapeId = VisioAttribute(member, "ID");
      item.NodeType = 1;
      item.Shape = member;
      item.InGroup = m_inGroup;
      item.TextOnly = true;
      FitTextBox(text, item.Box);
      m_write(item);
    }
  }
  m_originX = originX;
  m_originY = originY;
}

void VisioLevelDispatch::Finish() {
  if (!m_usable) return;
  m_usable = false;
  if (m_inGroup) {
    // The group's own text (a title over its members) is a text area over the group's
    // box, written before the group; it is not one of the members, which the group
    // names by their Visio IDs.
    std::string ownText;
    if (VisioShownText(m_container, m_index, ownText) && !ownText.empty()) {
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
