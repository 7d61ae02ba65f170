// The text of a converted Visio shape as rich text, its activity record and custom
// properties, and the markers of every converted item.

#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/VisioImportInternal.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Saturate.h"

namespace groundwork {

namespace {

constexpr char kFontTable[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}{\\f1\\fnil Tahoma;}";
constexpr char kPlainFrame[] =
    "}{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1\\pard\\sl240\\slmult1\\qc\\cf1\\f0\\fs16 ";
constexpr char kBulletFrame[] =
    "{\\f2\\fnil\\fcharset2 Symbol;}}{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1\\pard"
    "{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li360\\sl240\\slmult1"
    "\\cf1\\f0\\fs16 ";
constexpr char16_t kPlainSeparator[] = u"\\par\n";
constexpr char16_t kBulletSeparator[] = u"\\f1\\par\n\\f0{\\pntext\\f2\\'B7\\tab}";
constexpr char kClosing[] = "\\f1\\par}";

// Days from 1899-12-30, the day a Visio date counts from, to year-month-day; empty for a
// number no calendar holds.
std::string SerialDate(double days) {
  if (!std::isfinite(days) || std::fabs(days) > 3e6) return {};
  using namespace std::chrono;
  const year_month_day date{sys_days{year{1899} / December / 30} + std::chrono::days{std::lround(std::floor(days))}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

// The value a field row shows: its "Value" as written, a date as year-month-day (written
// as a day number or as a date and time).
std::string FieldValue(xmlNode* row, const VisioIndex& index) {
  xmlNode* cell = index.Child(row, "Value");
  const std::string value = GetNodeValue(cell);
  if (VisioAttribute(cell, "Unit") != "DATE") return value;
  if (value.size() >= 10 && value[4] == '-' && value[7] == '-') return value.substr(0, 10);
  const std::string date = SerialDate(StrToDouble(FromUtf8(value).c_str(), eRawFormat, NAN));
  return date.empty() ? value : date;
}

thread_local uint64_t t_fieldRowsRead = 0;

// The "Field" rows of a shape by their IX, the shape's own before its master shape's (the
// first of an IX in each), walked once however many fields its text holds.
class FieldRows {
 public:
  FieldRows(xmlNode* shape, const VisioIndex& index) : m_shape(shape), m_index(index) {}
  xmlNode* Row(const std::string& ix) {
    if (!m_read) Read();
    const auto row = m_rows.find(ix);
    return row == m_rows.end() ? nullptr : row->second;
  }

 private:
  void Read() {
    m_read = true;
    for (xmlNode* owner : {m_shape, FindVisioMasterShape(m_shape, m_index)})
      for (xmlNode* row = owner ? owner->children : nullptr; row; row = row->next) {
        ++t_fieldRowsRead;
        if (m_index.Is(row, "Field")) m_rows.emplace(VisioAttribute(row, "IX"), row);
      }
  }

  xmlNode* m_shape;
  const VisioIndex& m_index;
  bool m_read = false;
  std::unordered_map<std::string, xmlNode*> m_rows;
};

// The text of the shape; with `subShapes` (a group that is one item) its own text followed
// by the texts of its sub-shapes, each non-empty one a paragraph of its own. False when
// there is no text element.
bool FindText(xmlNode* shape, const VisioIndex& index, bool subShapes, std::string& text) {
  const bool own = VisioShownText(shape, index, text);
  if (!subShapes) return own;
  bool found = own;
  const auto add = [&text](std::string piece) {
    while (!piece.empty() && piece.back() == '\n') piece.pop_back();
    if (piece.empty()) return;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    text += (text.empty() ? "" : "\n") + piece;
  };
  std::string ownText;
  ownText.swap(text);
  add(ownText);
  for (xmlNode* list = shape->children; list; list = list->next) {
    if (!index.Is(list, "Shapes")) continue;
    for (xmlNode* sub = list->children; sub; sub = sub->next) {
      std::string piece;
      if (!index.Is(sub, "Shape") || !VisioShownText(sub, index, piece)) continue;
      found = true;
      add(piece);
    }
  }
  return found;
}

bool IsBulleted(xmlNode* shape, const VisioIndex& index) {
  xmlNode* para = ResolveSection(shape, index, VisioSection::Para);
  xmlNode* bullet = para ? index.Child(para, "Bullet") : nullptr;
  return bullet && GetNodeValue(bullet) == "1";
}

}  // namespace

bool VisioShownText(_xmlNode* shape, const VisioIndex& index, std::string& text) {
  text.clear();
  xmlNode* element = index.Child(shape, "Text");
  if (!element) element = index.Child(FindVisioMasterShape(shape, index), "Text");
  if (!element) return false;
  FieldRows rows(shape, index);
  for (xmlNode* child = element->children; child; child = child->next) {
    if (!index.Is(child, "fld")) {
      text += GetNodeValue(child);
      continue;
    }
    std::string shown = GetNodeValue(child);
    if (shown.empty())
      if (xmlNode* row = rows.Row(VisioAttribute(child, "IX"))) shown = FieldValue(row, index);
    text += shown;
  }
  return true;
}

uint64_t VisioFieldRowsRead() { return t_fieldRowsRead; }

bool ShowsMemberTexts(_xmlNode* shape, const VisioIndex& index) {
  std::string own;
  return VisioAttribute(shape, "Type") == "Group" && (!VisioShownText(shape, index, own) || own.empty());
}

_xmlNode* AddVisioShapeText(_xmlNode* item, _xmlNode* shape, const VisioIndex& index, bool subShapes,
                            const std::string& textAngle) {
  if (!item || !shape) return nullptr;
  std::string text;
  if (!FindText(shape, index, subShapes, text)) return nullptr;
  xmlNode* element = CreateNode(item, "Text", nullptr);
  if (!element) return nullptr;
  static const std::pair<const char*, const char*> kAttributes[] = {
      {"Editable", "-1"},          {"VerticalAlign", "1"},           {"AutoFitText", "-1"},
      {"AutoFitHeightOnly", "-1"}, {"AutoFitOverrideDefaults", "0"}, {"AutoFitMaxWidth", "0"},
      {"AutoDelete", "0"},         {"TextPaddingX", "72"},           {"TextPaddingY", "36"}};
  for (const auto& [name, value] : kAttributes) SetNodeAttrib(element, name, value);
  SetNodeAttrib(element, "TextAngle", textAngle.c_str());

  const bool bulleted = IsBulleted(shape, index);
  std::string body = text;
  if (!body.empty() && body.back() == '\n') body.pop_back();
  std::u16string escaped = EscapeRtfUnicode(FromUtf8(body));
  StringReplace(escaped, u"\n", bulleted ? kBulletSeparator : kPlainSeparator);
  const std::string rtf =
      std::string(kFontTable) + (bulleted ? kBulletFrame : kPlainFrame) + ToUtf8(escaped) + kClosing;
  CreateTextNode(element, "RichText", rtf.c_str());
  CreateTextNode(element, "PlainText", text.c_str());
  return element;
}

_xmlNode* AddVisioActivityProps(_xmlNode* item, _xmlNode* shape, const VisioIndex& index, CDoXPath* templ,
                                const std::string& shapeId, int nodeType, VisioConverterState& state,
                                std::vector<ActivityData>& activities) {
  if (!item || !shape || !templ) return nullptr;
  const std::string mapName = GetNodeValue(templ->DoXPath("//Flowchart/Document/Name"));
  xmlNode* props = CreateNode(item, "CustomProps", nullptr);
  if (!props) return nullptr;
  std::string caption;
  FindText(shape, index, ShowsMemberTexts(shape, index), caption);
  std::string name = caption.empty() ? "Shape" + shapeId : caption;
  if (state.UsedActivityNameSet.count(name)) name = "Shape" + shapeId;
  state.UsedActivityNames.push_back(name);
  state.UsedActivityNameSet.insert(name);
  activities.emplace_back(nodeType, name, caption, shapeId);
  const std::pair<const char*, std::string> values[] = {{"sequenceid", shapeId}, {"path", mapName + " - " + name},
                                                        {"name", name},          {"units", "0"},
                                                        {"processmap", mapName}, {"caption", caption}};
  for (const auto& [key, value] : values)
    if (xmlNode* prop = CreateTextNode(props, "CustomProp", value.c_str())) SetNodeAttrib(prop, "Name", key);
  return props;
}

_xmlNode* AddDefaultMarkers(_xmlNode* item) {
  xmlNode* markers = item ? CreateNode(item, "Markers", nullptr) : nullptr;
  if (!markers) return nullptr;
  for (const char* name : {"Marker1", "Marker2", "Marker3", "Marker4", "Marker5"}) SetNodeAttrib(markers, name, "-1");
  return markers;
}

int NodeTypeToActivityShape(int nodeType) {
  switch (nodeType) {
    case 1: return 3;
    case 2: return 13;
    case 3: return 12;
    case 4:
    case 5:
    case 6:
    case 7: return 6;
    case 8: return 4;
    case 10: return 2;
    case 12: return 1;
    case 13: return 7;
    case 14: return 10;
    case 15: return 11;
    case 16: return 9;
    case 17: return 8;
    case 19: return 5;
    default: return 0;
  }
}

namespace {

constexpr char kActivityClass[] = "BDAAE724-D16C-4e4c-A723-E1F1ECCDFF87";
constexpr char kHyperlinkClass[] = "8F4820D7-B32C-493C-AC02-258178B1AC96";

// A number as the C library's atol reads it (leading blanks, a sign, digits up to the
// first other character; 0 when there are none), held within the int range.
long long LeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
  return platform::SaturatedInt(negative ? -value : value);
}

void ObjectHeader(xmlNode* node, const char* classType) {
  SetNodeAttrib(node, "classtype", classType);
  SetNodeAttrib(node, "id", "11111111");
  SetNodeAttrib(node, "oid", ToUtf8(GUIDToString(CreateGUID(), false)).c_str());
  SetNodeAttrib(node, "version", "1");
}

void AddHyperlink(xmlNode* activity) {
  xmlNode* outer = CreateNode(activity, "Hyperlink", nullptr);
  if (!outer) return;
  SetNodeAttrib(outer, "valid", "true");
  xmlNode* link = CreateNode(outer, "Hyperlink", nullptr);
  if (!link) return;
  ObjectHeader(link, kHyperlinkClass);
  CreateTextNode(link, "Type", "0");
  for (const char* name : {"Display", "Link", "ToolName"}) CreateNode(link, name, nullptr);
  CreateTextNode(link, "ToolViewGuid", "{00000000-0000-0000-0000-000000000000}");
  CreateNode(link, "ToolViewHint", nullptr);
}

}  // namespace

_xmlNode* WriteActivityCounts(CDoXPath* templ, const std::vector<ActivityData>& activities) {
  if (!templ) return nullptr;
  const long long count = static_cast<long long>(activities.size());
  if (xmlNode* counter = templ->DoXPath("//Flowchart/AutoInc"); counter && count > 0) {
    long long next = count;
    for (const ActivityData& activity : activities) next = std::max(next, LeadingNumber(activity.ShapeId) + 1);
    SetNodeValue(counter, std::to_string(std::min<long long>(next, INT_MAX)).c_str(), true);
  }
  xmlNode* collection = templ->DoXPath("//Flowchart/FlowActivitys");
  if (collection && count > 0) SetNodeAttrib(collection, "count", std::to_string(count).c_str());
  return collection;
}

_xmlNode* AddActivityObject(_xmlNode* collection, const ActivityData& activity) {
  xmlNode* element = CreateNode(collection, "FlowActivity", nullptr);
  if (!element) return nullptr;
  ObjectHeader(element, kActivityClass);
  CreateTextNode(element, "Tag", activity.ShapeId.c_str());
  CreateTextNode(element, "Name", activity.Name.c_str());
  CreateTextNode(element, "Caption", activity.Caption.c_str());
  CreateTextNode(element, "Units", "0");
  CreateNode(element, "Comments", nullptr);
  AddHyperlink(element);
  for (const char* name : {"CycleTime", "StandardDeviation", "VAPercent", "BVAPercent", "NVAPercent", "VACT", "BVACT",
                           "NVACT", "Cost", "FTE", "MaxQueue", "AvgQueue", "InventoryTurns", "DPMO", "Scrap",
                           "TraditionalYield", "Rework", "Defect", "RightYield"})
    CreateNode(element, name, nullptr);
  CreateTextNode(element, "Shape", std::to_string(NodeTypeToActivityShape(activity.NodeType)).c_str());
  CreateTextNode(element, "SequenceID", activity.ShapeId.c_str());
  CreateTextNode(element, "AutoName", "true");
  xmlNode* attached = CreateNode(element, "AttachedDataItem", nullptr);
  if (attached) SetNodeAttrib(attached, "valid", "false");
  return element;
}

void WritePageActivities(CDoXPath* templ, std::vector<ActivityData> activities) {
  xmlNode* collection = WriteActivityCounts(templ, activities);
  if (!collection) return;
  for (const ActivityData& activity : activities) AddActivityObject(collection, activity);
}

}  // namespace groundwork
