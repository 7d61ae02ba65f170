#pragma once
// The round trip that the chart-option targets share: a loaded chart is written in design
// mode and with drawing, each written chart must be well-formed, and from the second pass
// on a chart must read back exactly as written.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "groundwork/XmlUtil.h"

namespace fuzz {

template <class Proxy>
std::string WrappedChart(Proxy& proxy, bool design) {
  return "<Graph xmlns:v=\"microsoft-vml\" xmlns:clv=\"corvanta-clv\">" + proxy.CreateGraph(design, nullptr) +
         "</Graph>";
}

// `same` checks two proxies for equal options; `firstPass` the loaded proxy against its
// first read-back, where a CR LF pair of a text may have become "<br/>".
template <class Proxy, class Same, class FirstPass>
void CheckChartRoundTrip(Proxy& loaded, Same same, FirstPass firstPass) {
  for (bool design : {true, false}) {
    const std::string wrapped = WrappedChart(loaded, design);
    groundwork::XmlDocHandle doc(ParseXML(wrapped.c_str(), static_cast<int>(wrapped.size())));
    FUZZ_CHECK(doc != nullptr);
    Proxy again;
    again.LoadOptions(wrapped.c_str());
    firstPass(loaded, again);
    Proxy third;
    third.LoadOptions(WrappedChart(again, design).c_str());
    same(again, third);
  }
}

}  // namespace fuzz
