#pragma once
// The test data of the metric document: the starter files, and filling a document's two
// storages.

#include <string>

#include "core/document/DataStorage.h"
#include "core/metrics/MetricDocument.h"
#include "testkit/TestFiles.h"

namespace lvtest {

inline std::string MetricData(const char* name) { return ReadAll(DataFile(std::string("metrics/") + name)); }

inline void FillMetricDocument(CMetricDocument& doc, const std::string& stylesheet, const std::string& xml) {
  doc.GetMetricsXSLT()->SetUTF8(stylesheet.c_str());
  doc.GetMetricsXML()->SetUTF8(xml.c_str());
}

}  // namespace lvtest
