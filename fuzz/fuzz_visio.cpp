// Visio XML drawings from other programs: any bytes converted page by page into in-memory
// projects made from a small template, read as a stream as the import reads a file, and
// parsed whole and converted as a tree; nothing is written to disk. Checks that every
// page's project still holds its diagram data and that both readings give the same
// projects but for their new GUIDs, and that a drawing of more pages than the import takes
// gives none.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "groundwork/VisioImport.h"
#include "groundwork/VisioImportInternal.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

namespace {

constexpr char kTemplate[] =
    "<Flowchart><Document><Name>Process Map</Name><Storages><Storage><Name>diagram-xml</Name><Data/>"
    "</Storage></Storages></Document><AutoInc>1</AutoInc><FlowActivitys/></Flowchart>";

// The text with each run of 8-4-4-4-12 hex digits as "G".
std::string MaskGuids(const std::string& text) {
  static constexpr int kGroups[] = {8, 4, 4, 4, 12};
  std::string masked;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = at;
    bool guid = true;
    for (int group = 0; group < 5 && guid; ++group) {
      for (int i = 0; i < kGroups[group] && guid; ++i, ++end)
        guid = end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]));
      if (guid && group < 4) guid = end < text.size() && text[end++] == '-';
    }
    if (guid) {
      masked += 'G';
      at = end;
    } else {
      masked += text[at++];
    }
  }
  return masked;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> streamed;
  std::string joined;
  groundwork::VisioProjectOutput output;
  output.Write = [&joined](std::string_view piece) { joined += piece; };
  output.End = [&] {
    xmlDoc* doc = ParseXML(joined.c_str(), static_cast<int>(joined.size()));
    if (!DoXPath("//Flowchart/Document/Storages/Storage/Data", doc)) std::abort();
    FreeXMLDoc(doc);
    streamed.push_back(MaskGuids(joined));
    joined.clear();
  };
  groundwork::ConvertVisioText(
      text, [] { return ParseXML(kTemplate, -1); }, output);
  if (!joined.empty()) std::abort();  // a project without its end
  if (streamed.size() > size) std::abort();
  // A drawing of more pages than the import takes gives no page at all.
  if (streamed.size() > groundwork::kMaxVisioPages) std::abort();
  xmlDoc* drawing = ParseXMLRecovering(text, nullptr, size + 1024, nullptr, /*compact=*/true);
  if (!drawing) {
    if (!streamed.empty()) std::abort();
    return 0;
  }
  std::size_t page = 0;
  groundwork::ConvertVisioDrawing(
      drawing, [] { return ParseXML(kTemplate, -1); },
      [&](xmlDoc* project) {
        if (page >= streamed.size() || MaskGuids(GetXML(project)) != streamed[page]) std::abort();
        ++page;
        FreeXMLDoc(project);
      });
  if (page != streamed.size()) std::abort();
  FreeXMLDoc(drawing);
  return 0;
}
