#pragma once
// What a diagram saves of its ids: the counter ("NextID"), then every item's id
// ("PageID") in the order written, captions' 0 included.

#include <regex>
#include <string>
#include <vector>

#include "lv/diagram/FlowChart.h"

namespace lvtest {

inline std::vector<int> SavedDiagramIds(TFlowChart& chart) {
  std::string xml;
  chart.Items().SaveToXml(xml, /*reset=*/false);
  std::vector<int> ids;
  static const std::regex id(" (?:NextID|PageID)=\"([0-9]+)\"");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), id); it != std::sregex_iterator(); ++it)
    ids.push_back(std::stoi((*it)[1]));
  return ids;
}

}  // namespace lvtest
