#pragma once
// The metric XML as the metrics view edits it, apart from the page: what a table cell's id
// addresses, storing a cell's new text, the reference-row names that all metrics share,
// clearing the measurements, the metric list and the selected metric, and the display
// keys of the chart in the document's property map.
//
// Cell ids and metric ids come from the stored file and the page made from it, so every
// address built from one goes through the quoted helpers of metricxml. A cell id without
// "|" addresses nothing. Reading a display key never writes it: an absent key reads as
// its default. User-interface thread only.

#include <string>
#include <vector>

struct _xmlDoc;
struct _xmlNode;
class CPropertyMap;

namespace metricsview {

// The nodes of an address in the document (none for a null document), and the first.
std::vector<_xmlNode*> MetricNodes(_xmlDoc* doc, const std::string& path);
_xmlNode* MetricNode(_xmlDoc* doc, const std::string& path);
// "Invalid date or date format, use format: %s" with today in the user's short form.
std::u16string InvalidDateMessage();

// The kind of a cell id ("kind|key"): a measurement's date or reference-row name, a
// variable's name, or a value cell (the kind is the measurement id, the key the variable).
enum class ECellKind { kDate, kName, kVariable, kValue };

struct SCellId {
  ECellKind kind = ECellKind::kValue;
  std::string key;       // the measurement id, or the variable id of kVariable
  std::string variable;  // kValue only
};

// Splits at the first "|"; false when there is none.
bool ParseCellId(const std::u16string& id, SCellId& out);
// The XPath of the node the cell edits, and the attribute.
std::string CellNodePath(const SCellId& cell);
const char* CellAttribute(ECellKind kind);

// The node the cell edits, as its path selects it; null when missing.
_xmlNode* CellNode(_xmlDoc* doc, const SCellId& cell);

enum class EStoreResult { kMissing, kUnchanged, kChanged };
// The attribute's current text; empty when the node is missing.
std::string CellValue(_xmlDoc* doc, const SCellId& cell);
// Sets the cell's attribute. A changed reference-row name is given to the reference row
// at the same place in every other metric.
EStoreResult StoreCellValue(_xmlDoc* doc, const SCellId& cell, const std::string& value);
void RenameReferenceLineInAllMetrics(_xmlDoc* doc, const std::string& oldName, const std::string& measurementId,
                                     const std::string& newName);

// Empties every value of the selected metric, keeps its first dynamic measurement with
// an empty date and removes the others.
void ClearMeasurements(_xmlDoc* doc);

// The names of the metrics in document order and the position of the last one marked
// selected (-1 for none).
struct SMetricList {
  std::vector<std::string> names;
  int selected = -1;
};
SMetricList ReadMetricList(_xmlDoc* doc);
// The id of the first metric of that name; empty for none.
std::string MetricIdByName(_xmlDoc* doc, const std::string& name);
// Unmarks the selected metric and marks the one of that id (none when absent).
void SelectMetricById(_xmlDoc* doc, const std::string& id);
// The name of static measurement n (from 0) of the selected metric; empty without one.
std::string ReferenceRowName(_xmlDoc* doc, int n);
// The reference rows (static measurements) and the variables of the selected metric, in
// document order, as the metric paths select them.
std::vector<_xmlNode*> StaticMeasurements(_xmlDoc* doc);
std::vector<_xmlNode*> Variables(_xmlDoc* doc);
// Whether any measurement of the selected metric holds a value for the variable.
bool VariableHasData(_xmlDoc* doc, const std::string& variableId);
// The cell of a measurement and a variable of the selected metric, as the cell path selects
// it (the first in document order); null for none.
_xmlNode* FindCell(_xmlDoc* doc, const std::string& measurementId, const std::string& variableId);

// The display keys of the chart.
inline constexpr char16_t kDisplayPrefix[] = u"\\Graph\\Display\\";
inline constexpr char16_t kBaselineKey[] = u"\\Graph\\Display\\Baseline";
inline constexpr char16_t kGoalKey[] = u"\\Graph\\Display\\Goal";
inline constexpr char16_t kStretchGoalKey[] = u"\\Graph\\Display\\StretchGoal";
inline constexpr char16_t kMilestoneAngleKey[] = u"\\Graph\\Display\\MilestoneLabelAngle";
std::u16string VariableDisplayKey(const std::string& variableId);
// The key's whole number; the default when the map or the key is absent.
int ReadDisplayValue(const CPropertyMap* map, const char16_t* key, int defaultValue);
void WriteDisplayValue(CPropertyMap* map, const char16_t* key, int value);
// Writes the defaults of the three reference lines ("1") and the label angle ("0") where
// they are missing.
void WriteMissingDisplayDefaults(CPropertyMap* map);

}  // namespace metricsview
