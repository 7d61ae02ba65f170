#pragma once
// The test data of the metric document: the starter files that a new project's metric
// document carries (product data of the locale resource folder), and filling a
// document's two storages.

#include <string>

#include "core/document/DataStorage.h"
#include "core/metrics/MetricDocument.h"
#include "testkit/TestFiles.h"

namespace lvtest {

// "Metrics.xml" or "Metrics.xsl".
inline std::string StarterMetricsFile(const char* name) {
  return lvtest::SourceFile(std::string("resources/1033/Internals/") + name);
}
inline std::string MetricData(const char* name) { return ReadAll(StarterMetricsFile(name)); }

inline void FillMetricDocument(CMetricDocument& doc, const std::string& stylesheet, const std::string& xml) {
  doc.GetMetricsXSLT()->SetUTF8(stylesheet.c_str());
  doc.GetMetricsXML()->SetUTF8(xml.c_str());
}

}  // namespace lvtest
