// Chart controls of stored forms, regenerated as the form view does. Input: kind byte (the
// four chart types and one that is none of them, modulo 5), flags byte (bit 0 design mode,
// bit 1 no size object, bit 2 a size too small for the chart, bit 3 the size read from the
// next two numbers, width first), then the control's options document, NUL, then the form
// data XML. The markup of a known kind, in the form view's
// root, must be well-formed, and the size object must hold the size the layout settled on.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/charts/GraphCtrl.h"
#include "fuzz/FuzzSupport.h"
#include "groundwork/XmlUtil.h"

namespace {

const char* const kTypes[] = {"scatter-plot", "bar-chart", "pareto-chart", "gantt-chart", "Bar-chart"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ToleratePreconditionAsserts();
  fuzz::Reader reader(data, size);
  const int kind = reader.Byte() % 5;
  const uint8_t flags = reader.Byte();
  const int width = static_cast<int>(reader.Number());
  const int height = static_cast<int>(reader.Number());
  const std::string options = reader.Text();
  const std::string form = reader.Rest();
  groundwork::XmlDocHandle doc(form.empty() ? nullptr : ParseXML(form.c_str(), static_cast<int>(form.size())));

  CGraphSize chartSize = (flags & 8)   ? CGraphSize(width, height)
                         : (flags & 4) ? CGraphSize(30, 20)
                                       : CGraphSize(600, 400);
  const std::string markup =
      UpdateGraphicControl(doc.get(), options.c_str(), kTypes[kind], (flags & 2) ? nullptr : &chartSize, flags & 1);
  if ((flags & 2) || kind == 4) {
    FUZZ_CHECK(markup.empty());
    return 0;
  }
  FUZZ_CHECK(!markup.empty());
  FUZZ_CHECK(chartSize.GetWidth() >= 1 && chartSize.GetHeight() >= 1);
  const std::string wrapped =
      "<Graph xmlns:v=\"urn:schemas-microsoft-com:vml\" "
      "xmlns:clv=\"http://schemas.corvanta.com/clv/2005\">" +
      markup + "</Graph>";
  groundwork::XmlDocHandle out(ParseXML(wrapped.c_str(), static_cast<int>(wrapped.size())));
  FUZZ_CHECK(out != nullptr);
  const std::string coords =
      "coordsize=\"" + std::to_string(chartSize.GetWidth()) + "," + std::to_string(chartSize.GetHeight()) + "\"";
  FUZZ_CHECK(markup.find(coords) != std::string::npos);
  return 0;
}
