/*
 * Builds the XPath expressions that address parts of the metric XML, and makes or reads the ids,
 * dates and numbers stored in it. The builders only join paths and predicates into text; the
 * caller runs the expression against its own document.
 */
#include "core/metrics/MetricXml.h"

#include <charconv>

#include "groundwork/DateUtil.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "platform/base/Com.h"

namespace metricxml {

std::string ItemsOfVariable(const std::string& variableId) {
  return std::string(kMeasurements) + "/item[@id=" + SafeXPathString(variableId) + "]";
}

std::string Cell(const std::string& measurementId, const std::string& variableId) {
  return std::string(kMeasurements) + "[@id=" + SafeXPathString(measurementId) +
         "]/item[@id=" + SafeXPathString(variableId) + "]";
}

std::string MeasurementById(const std::string& id) {
  return std::string(kMeasurements) + "[@id=" + SafeXPathString(id) + "]";
}

std::string VariableById(const std::string& id) {
  return std::string(kVariables) + "[@id=" + SafeXPathString(id) + "]";
}

std::string MetricById(const std::string& id) { return "/metrics/metric[@id=" + SafeXPathString(id) + "]"; }

std::string MilestoneById(const std::string& id) {
  return std::string(kMilestones) + "[@id=" + SafeXPathString(id) + "]";
}

// The position applies after the type test, so it counts dynamic measurements only: behind 3
// static ones, n = 1 is the metric's fourth measurement.
std::string DynamicMeasurement(int n) { return std::string(kDynamicMeasurements) + "[" + std::to_string(n) + "]"; }

std::string NewId() {
  GUID guid{};
  platform::CoCreateGuid(&guid);
  return groundwork::ToUtf8(groundwork::GUIDToString(guid, /*withoutBraces=*/true));
}

std::u16string StoredDate(const std::u16string& text) {
  double date = 0;
  std::u16string stored;
  if (text.empty() || !groundwork::ConvertStrToDate(text.c_str(), &date, LOCALE_USER_DEFAULT)) return {};
  groundwork::ConvertDateToStr(date, u"yyyy-MM-dd", stored, LOCALE_USER_DEFAULT);
  return stored;
}

double LeadingNumber(const std::string& text) {
  std::size_t at = text.find_first_not_of(" \t\n\v\f\r");
  if (at == std::string::npos) return 0.0;
  bool negative = false;
  // std::from_chars skips no white space and takes no plus sign, so both are handled by hand. For
  // " -2.5x" the blank and the minus are passed, 2.5 is read up to the x, and the result is -2.5.
  if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';
  // A second sign is no number.
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) return 0.0;
  double value = 0.0;
  const auto result = std::from_chars(text.data() + at, text.data() + text.size(), value, std::chars_format::general);
  // Taken when no number could be read, and also when the number does not fit a double.
  if (result.ec != std::errc()) return 0.0;
  return negative ? -value : value;
}

}  // namespace metricxml
