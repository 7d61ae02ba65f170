// Stored metric XML as the metrics and milestones dialogs read and write it: each dialog is
// loaded from the text and confirmed unchanged. Checks that what OK stores parses again,
// keeps as many metrics (the metrics dialog) and as many milestones (the milestones
// dialog) as the grid showed, and that a confirmed text is stable: a second OK stores the
// same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/document/DataStorage.h"
#include "core/metrics/MetricDocument.h"
#include "core/project/ProjectDocument.h"
#include "fuzz/FuzzSupport.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/metricsview/MetricsDialog.h"
#include "lv/metricsview/MilestonesDialog.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtPeer.h"

namespace {

int Count(const std::string& xml, const char* path) {
  groundwork::XmlDocHandle doc(ParseXML(xml.c_str(), -1));
  if (!doc) return -1;
  std::vector<_xmlNode*> nodes;
  SimpleDoXPath(path, doc.get(), nodes);
  return static_cast<int>(nodes.size());
}

template <class Dialog>
std::string Confirm(CMetricDocument& metrics, int& rows) {
  Dialog dialog(vcl::Application);
  dialog.Setup(&metrics, nullptr);
  rows = dialog.Grid()->RowCount();
  // Without rows the metrics dialog only shows its balloon.
  if (rows > 0) dialog.OnOkClick(nullptr);
  return metrics.GetMetricsXML()->GetUTF8();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vcl::peer::EnsureApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1u << 16)) return 0;
  const std::string xml(reinterpret_cast<const char*>(data), size);
  if (Count(xml, "/*") < 0) return 0;
  CProjectDocument project;
  CMetricDocument metrics(&project);
  metrics.GetMetricsXML()->SetUTF8(xml.c_str());

  int rows = 0;
  const std::string afterMetrics = Confirm<TMetricsDialog>(metrics, rows);
  if (rows > 0) {
    FUZZ_CHECK(Count(afterMetrics, "/*") == 1);
    if (Count(xml, "/metrics") > 0) FUZZ_CHECK(Count(afterMetrics, "/metrics/metric") >= rows);
    int again = 0;
    FUZZ_CHECK(Confirm<TMetricsDialog>(metrics, again) == afterMetrics);
  }

  const std::string afterMilestones = Confirm<TMilestonesDialog>(metrics, rows);
  if (rows > 0) {
    FUZZ_CHECK(Count(afterMilestones, "/*") == 1);
    if (Count(afterMetrics, "/metrics") > 0) FUZZ_CHECK(Count(afterMilestones, "//metrics/milestone") >= rows);
  }
  return 0;
}
