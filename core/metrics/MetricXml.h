#pragma once
// The addresses of the metric XML: the selected metric (the "metric" whose "selected" is
// exactly "true"), its variables (the columns, in document order), its measurements (the
// rows: static ones first, then dynamic ones), the items that hold a variable's value in
// each measurement, and metrics and milestones by id. Ids come from the file, so every
// literal built from one is quoted for XPath.

#include <string>

namespace metricxml {

inline constexpr char kSelectedMetric[] = "/metrics/metric[@selected='true']";
inline constexpr char kVariables[] = "/metrics/metric[@selected='true']/variable";
inline constexpr char kMeasurements[] = "/metrics/metric[@selected='true']/measurement";
inline constexpr char kStaticMeasurements[] = "/metrics/metric[@selected='true']/measurement[@type='static']";
inline constexpr char kDynamicMeasurements[] = "/metrics/metric[@selected='true']/measurement[@type='dynamic']";
inline constexpr char kMilestones[] = "//metrics/milestone";

// The items of one variable, one per measurement of the selected metric.
std::string ItemsOfVariable(const std::string& variableId);
// One cell: the item of a variable in one measurement of the selected metric.
std::string Cell(const std::string& measurementId, const std::string& variableId);
// A measurement and a variable of the selected metric, by id.
std::string MeasurementById(const std::string& id);
std::string VariableById(const std::string& id);
std::string MetricById(const std::string& id);
std::string MilestoneById(const std::string& id);
// The n-th (from 1) dynamic measurement of the selected metric.
std::string DynamicMeasurement(int n);

// A new id: a fresh GUID in its 36-character form without braces.
std::string NewId();

// A date text (in any form the user's locale reads) in the one form the metric XML stores
// dates in, "yyyy-MM-dd", which every locale reads alike; empty for a text that is no date.
std::u16string StoredDate(const std::u16string& text);

// The leading decimal number of a text (white space, a sign, digits with "." and an
// exponent), as the C library reads it; 0 when the text does not begin with one.
double LeadingNumber(const std::string& text);

}  // namespace metricxml
