/*
 * Turns the cell ids of the metrics page into places in the metric XML and reads or changes the
 * text there. A parsed id gives a node through CellNode and an attribute name through
 * CellAttribute; CellValue and StoreCellValue are built on that pair. Nodes are found in two ways:
 * by XPath queries, and by plain walks over the children of the selected metric where a query per
 * item would be costly. No state is kept between calls, and the node pointers handed out belong to
 * the document passed in.
 */
#include "lv/metricsview/MetricCells.h"

#include <libxml/tree.h>

#include "core/document/PropertyMap.h"
#include "core/metrics/MetricXml.h"
#include "groundwork/DateUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/LvStrings.h"

namespace metricsview {

namespace {

// A null document gives an empty list, so loops over the result need no check of their own. The
// pointers are borrowed from the document and die with the nodes.
std::vector<_xmlNode*> Nodes(_xmlDoc* doc, const std::string& path) {
  std::vector<_xmlNode*> nodes;
  if (doc) SimpleDoXPath(path.c_str(), doc, nodes);
  return nodes;
}

_xmlNode* Node(_xmlDoc* doc, const std::string& path) { return doc ? SimpleDoXPath(path.c_str(), doc) : nullptr; }

}  // namespace

std::vector<_xmlNode*> MetricNodes(_xmlDoc* doc, const std::string& path) { return Nodes(doc, path); }
_xmlNode* MetricNode(_xmlDoc* doc, const std::string& path) { return Node(doc, path); }

std::u16string InvalidDateMessage() {
  std::u16string today;
  groundwork::ConvertDateToStr(groundwork::GetCurrentDate(), u"ddddd", today, LOCALE_USER_DEFAULT);
  std::u16string message = LoadLvString(IDS_METRICS_INVALID_DATE);
  // Only the first "%s" is replaced, as plain text and not through a formatting call. A message
  // text without the mark is returned unchanged.
  const std::size_t at = message.find(u"%s");
  if (at != std::u16string::npos) message.replace(at, 2, today);
  return message;
}

// For example "date|m1" gives kDate with key "m1", while "m1|v2" gives kValue with key "m1" and
// variable "v2". Later bars stay in the second part: "m1|v|2" has the variable "v|2". When there
// is no bar, `out` is left as it was.
bool ParseCellId(const std::u16string& id, SCellId& out) {
  const std::size_t bar = id.find(u'|');
  if (bar == std::u16string::npos) return false;
  const std::string kind = groundwork::ToUtf8(id.substr(0, bar));
  const std::string key = groundwork::ToUtf8(id.substr(bar + 1));
  // Clears what an earlier parse left in a reused struct; otherwise a date cell could still carry
  // the variable of a value cell.
  out = {};
  if (kind == "date") {
    out.kind = ECellKind::kDate;
  } else if (kind == "name") {
    out.kind = ECellKind::kName;
  } else if (kind == "variable") {
    out.kind = ECellKind::kVariable;
  } else {
    // Value cells have no kind word of their own: whatever is not one of the three words above is
    // taken as a measurement id.
    out.kind = ECellKind::kValue;
    out.key = kind;
    out.variable = key;
    return true;
  }
  out.key = key;
  return true;
}

// A date cell and a name cell lead to the same measurement element; only CellAttribute tells them
// apart. A new kind therefore needs a case in both functions, and CellNode must be able to find it
// too.
std::string CellNodePath(const SCellId& cell) {
  switch (cell.kind) {
    case ECellKind::kDate:
    case ECellKind::kName: return metricxml::MeasurementById(cell.key);
    case ECellKind::kVariable: return metricxml::VariableById(cell.key);
    case ECellKind::kValue: break;
  }
  return metricxml::Cell(cell.key, cell.variable);
}

const char* CellAttribute(ECellKind kind) {
  switch (kind) {
    case ECellKind::kDate: return "date";
    case ECellKind::kName:
    case ECellKind::kVariable: return "name";
    case ECellKind::kValue: break;
  }
  return "value";
}

// An empty result can mean a missing node or an empty attribute. StoreCellValue does tell the two
// apart, through kMissing.
std::string CellValue(_xmlDoc* doc, const SCellId& cell) {
  _xmlNode* node = CellNode(doc, cell);
  return node ? GetNodeAttrib(node, CellAttribute(cell.kind)) : std::string();
}

EStoreResult StoreCellValue(_xmlDoc* doc, const SCellId& cell, const std::string& value) {
  _xmlNode* node = CellNode(doc, cell);
  if (!node) return EStoreResult::kMissing;
  const char* attribute = CellAttribute(cell.kind);
  const std::string old = GetNodeAttrib(node, attribute);
  if (old == value) return EStoreResult::kUnchanged;
  // Has to run before the attribute is set: the row is looked up by its id together with its old
  // name, and after the write that lookup would no longer match.
  if (cell.kind == ECellKind::kName) RenameReferenceLineInAllMetrics(doc, old, cell.key, value);
  SetNodeAttrib(node, attribute, value.c_str());
  return EStoreResult::kChanged;
}

void RenameReferenceLineInAllMetrics(_xmlDoc* doc, const std::string& oldName, const std::string& measurementId,
                                     const std::string& newName) {
  // The rows of different metrics are matched by position, not by id. If the renamed row is the
  // second static one, `place` becomes 1, and the row at index 1 of each unselected metric gets
  // the new name. The selected metric's own row is left to the caller, and a metric with too few
  // rows is skipped.
  const std::vector<_xmlNode*> rows = StaticMeasurements(doc);
  std::size_t place = 0;
  while (place < rows.size() &&
         (GetNodeAttrib(rows[place], "id") != measurementId || GetNodeAttrib(rows[place], "name") != oldName))
    ++place;
  if (place == rows.size()) return;
  for (_xmlNode* metric : Nodes(doc, "/metrics/metric[@selected='false']")) {
    std::vector<_xmlNode*> others;
    SimpleDoXPath("measurement[@type='static']", metric, others);
    if (place < others.size()) SetNodeAttrib(others[place], "name", newName.c_str());
  }
}

void ClearMeasurements(_xmlDoc* doc) {
  // Static rows lose their values only; their names and dates stay.
  for (_xmlNode* item : Nodes(doc, std::string(metricxml::kStaticMeasurements) + "/item"))
    SetNodeAttrib(item, "value", "");
  const std::vector<_xmlNode*> rows = Nodes(doc, metricxml::kDynamicMeasurements);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) {
      // xmlFreeNode does not detach a node from its parent, so unlinking comes first; otherwise
      // the tree would keep pointers to freed memory. The loop itself runs over a list collected
      // beforehand, so removing nodes does not disturb it.
      xmlUnlinkNode(rows[i]);
      xmlFreeNode(rows[i]);
      continue;
    }
    SetNodeAttrib(rows[i], "date", "");
    std::vector<_xmlNode*> items;
    SimpleDoXPath("item", rows[i], items);
    for (_xmlNode* item : items) SetNodeAttrib(item, "value", "");
  }
}

SMetricList ReadMetricList(_xmlDoc* doc) {
  SMetricList list;
  for (_xmlNode* metric : Nodes(doc, "/metrics/metric")) {
    // Taken before the name is appended, the list's size is the index this metric is about to get:
    // for the second metric it is 1. A later marked metric overwrites an earlier one.
    if (GetNodeAttrib(metric, "selected") == "true") list.selected = static_cast<int>(list.names.size());
    list.names.push_back(GetNodeAttrib(metric, "name"));
  }
  return list;
}

std::string MetricIdByName(_xmlDoc* doc, const std::string& name) {
  // The path puts no quotes around the name, so SafeXPathString has to supply the complete string
  // literal.
  _xmlNode* metric = Node(doc, "/metrics/metric[@name=" + SafeXPathString(name) + "]");
  return metric ? GetNodeAttrib(metric, "id") : std::string();
}

void SelectMetricById(_xmlDoc* doc, const std::string& id) {
  // Every metric marked selected is unmarked: a file may mark more than one.
  for (_xmlNode* selected : Nodes(doc, metricxml::kSelectedMetric)) SetNodeAttrib(selected, "selected", "false");
  // Marking comes after the unmarking loop, which would otherwise clear the new mark as well. An
  // unknown id leaves the document with no selected metric.
  if (_xmlNode* chosen = Node(doc, metricxml::MetricById(id))) SetNodeAttrib(chosen, "selected", "true");
}

std::string ReferenceRowName(_xmlDoc* doc, int n) {
  const std::vector<_xmlNode*> rows = StaticMeasurements(doc);
  return n >= 0 && static_cast<std::size_t>(n) < rows.size() ? GetNodeAttrib(rows[n], "name") : std::string();
}

namespace {

// Whether `node` is an element of that name without a namespace, and the value of its
// attribute of that name without a namespace equals `value` (as the metric paths ask).
bool IsElement(const _xmlNode* node, const char* name) {
  // The children of an element also include text nodes, such as the white space between tags, and
  // the type test skips them. A null node is simply no match, which covers a document without a
  // root.
  return node && node->type == XML_ELEMENT_NODE && !node->ns && xmlStrEqual(node->name, BAD_CAST name);
}

bool AttributeIs(_xmlNode* node, const char* name, const std::string& value) {
  // xmlGetNoNsProp returns a copy that has to be freed here, or null when the attribute is
  // missing. A missing attribute therefore equals nothing, not even an empty `value`.
  xmlChar* text = xmlGetNoNsProp(node, BAD_CAST name);
  const bool same = text && value == reinterpret_cast<const char*>(text);
  xmlFree(text);
  return same;
}

// The first item of the variable in a measurement of the selected metric (in document
// order) that `accept` takes, walking the tree as the metric paths select it; null for
// none. Reading every item of a large metric through a path query costs a query context
// per call.
template <class Accept>
_xmlNode* FindVariableItem(_xmlDoc* doc, const std::string& variableId, Accept accept) {
  _xmlNode* root = doc ? xmlDocGetRootElement(doc) : nullptr;
  if (!IsElement(root, "metrics")) return nullptr;
  for (_xmlNode* metric = root->children; metric; metric = metric->next) {
    // The walk goes on past a metric that does not match and also after one that does, because a
    // file may mark several metrics as selected and a path would take them all.
    if (!IsElement(metric, "metric") || !AttributeIs(metric, "selected", "true")) continue;
    for (_xmlNode* measurement = metric->children; measurement; measurement = measurement->next) {
      if (!IsElement(measurement, "measurement")) continue;
      for (_xmlNode* item = measurement->children; item; item = item->next)
        if (IsElement(item, "item") && AttributeIs(item, "id", variableId) && accept(measurement, item)) return item;
    }
  }
  return nullptr;
}

// The children named `name` of the selected metrics in document order, those whose
// attribute `attribute` reads `value` when one is named: what a metric path of that shape
// selects, read without a path query over every measurement.
std::vector<_xmlNode*> SelectedMetricChildren(_xmlDoc* doc, const char* name, const char* attribute = nullptr,
                                              const std::string& value = std::string()) {
  std::vector<_xmlNode*> out;
  _xmlNode* root = doc ? xmlDocGetRootElement(doc) : nullptr;
  if (!IsElement(root, "metrics")) return out;
  for (_xmlNode* metric = root->children; metric; metric = metric->next) {
    if (!IsElement(metric, "metric") || !AttributeIs(metric, "selected", "true")) continue;
    // A null `attribute` switches the filter off, which is how Variables gets every variable,
    // while StaticMeasurements filters on the type.
    for (_xmlNode* child = metric->children; child; child = child->next)
      if (IsElement(child, name) && (!attribute || AttributeIs(child, attribute, value))) out.push_back(child);
  }
  return out;
}

}  // namespace

std::vector<_xmlNode*> StaticMeasurements(_xmlDoc* doc) {
  return SelectedMetricChildren(doc, "measurement", "type", "static");
}

std::vector<_xmlNode*> Variables(_xmlDoc* doc) { return SelectedMetricChildren(doc, "variable"); }

// The test is on text, not on a number: "0" counts as data. The search stops at the first filled
// item, so a full pass happens only for a variable without data.
bool VariableHasData(_xmlDoc* doc, const std::string& variableId) {
  return FindVariableItem(doc, variableId,
                          [](_xmlNode*, _xmlNode* item) { return !GetNodeAttrib(item, "value").empty(); }) != nullptr;
}

// If several measurements share the id, one without an item for the variable does not end the
// search; the next is tried.
_xmlNode* FindCell(_xmlDoc* doc, const std::string& measurementId, const std::string& variableId) {
  // The measurement's id first: only the items of a measurement of that id are read.
  for (_xmlNode* measurement : SelectedMetricChildren(doc, "measurement", "id", measurementId))
    for (_xmlNode* item = measurement->children; item; item = item->next)
      if (IsElement(item, "item") && AttributeIs(item, "id", variableId)) return item;
  return nullptr;
}

// Value cells take the tree walk and the other kinds run their path as a query; both ways have to
// select the same node that CellNodePath describes.
_xmlNode* CellNode(_xmlDoc* doc, const SCellId& cell) {
  return cell.kind == ECellKind::kValue ? FindCell(doc, cell.key, cell.variable) : Node(doc, CellNodePath(cell));
}

std::u16string VariableDisplayKey(const std::string& variableId) {
  return kDisplayPrefix + groundwork::FromUtf8(variableId);
}

int ReadDisplayValue(const CPropertyMap* map, const char16_t* key, int defaultValue) {
  // The default stands in for an absent map or key only. A key that exists is parsed whatever its
  // text is.
  if (!map || !map->Contains(key, /*partial=*/false)) return defaultValue;
  return groundwork::LeadingIntToInt(map->GetValue(key));
}

void WriteDisplayValue(CPropertyMap* map, const char16_t* key, int value) {
  if (map) map->SetValue(key, groundwork::BaseIntToStr(value, 10).c_str());
}

void WriteMissingDisplayDefaults(CPropertyMap* map) {
  struct Default {
    const char16_t* key;
    int value;
  };
  // Keys already present keep their value, so a goal line stored as 0 is not set back to 1. Each
  // element spells out Default because a bare nested brace list would give the loop no type to
  // deduce.
  for (const Default& entry :
       {Default{kBaselineKey, 1}, Default{kGoalKey, 1}, Default{kStretchGoalKey, 1}, Default{kMilestoneAngleKey, 0}})
    if (map && !map->Contains(entry.key, /*partial=*/false)) WriteDisplayValue(map, entry.key, entry.value);
}

}  // namespace metricsview
