// Visio XML drawings from other programs: any bytes parsed as a drawing and converted page
// by page into in-memory projects made from a small template; nothing is written to disk.
// Checks that every page's project still holds its diagram data.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "groundwork/VisioImportInternal.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

namespace {

constexpr char kTemplate[] =
    "<Flowchart><Document><Name>Process Map</Name><Storages><Storage><Name>diagram-xml</Name><Data/>"
    "</Storage></Storages></Document><AutoInc>1</AutoInc><FlowActivitys/></Flowchart>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  xmlDoc* drawing =
      ParseXMLRecovering(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, size + 1024);
  if (!drawing) return 0;
  std::size_t pages = 0;
  groundwork::ConvertVisioDrawing(
      drawing, [] { return ParseXML(kTemplate, -1); },
      [&pages](xmlDoc* project) {
        ++pages;
        if (!DoXPath("//Flowchart/Document/Storages/Storage/Data", project)) std::abort();
        if (GetXML(project).empty()) std::abort();
        FreeXMLDoc(project);
      });
  if (pages > size) std::abort();
  FreeXMLDoc(drawing);
  return 0;
}
