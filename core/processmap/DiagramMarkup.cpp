#include "core/processmap/DiagramMarkup.h"

#include <cstddef>
#include <vector>

#include "core/document/DataStorage.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/HtmlStyle.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

namespace {

// Every attribute of that name that holds a number becomes the HTML form of that Windows
// colour; other values (HTML colours, colour names) stay.
void RewriteColours(_xmlDoc* doc, const char* attribute) {
  const std::string expression = std::string("//*[@") + attribute + "]";
  std::vector<_xmlNode*> nodes;
  SimpleDoXPath(expression.c_str(), doc, nodes);
  for (_xmlNode* node : nodes) {
    const std::u16string value = groundwork::FromUtf8(GetNodeAttrib(node, attribute));
    int colour = 0;
    if (!groundwork::BaseStrToInt(value.c_str(), &colour)) continue;
    const std::u16string html = groundwork::WindowsColorToHtmlColor(static_cast<COLORREF>(colour));
    SetNodeAttrib(node, attribute, groundwork::ToUtf8(html).c_str());
  }
}

}  // namespace

void AddDiagramStorage(CDataStorages* storages) {
  auto* storage = new CDataStorage();
  storage->SetTrackChanges(false);
  storage->SetName(kDiagramStorageName);
  storage->SetDirty(false);
  storage->SetTrackChanges(true);
  if (!storages || !storages->Add(storage)) delete storage;
}

CDataStorage* FindDiagramStorage(const CDataStorages* storages) {
  return storages ? storages->FindStorage(kDiagramStorageName) : nullptr;
}

std::string TransformDiagramXml(const char* diagramXml, const char* stylesheet, int stylesheetSize) {
  groundwork::XmlDocHandle diagram(ParseXML(diagramXml ? diagramXml : "", -1));
  if (!diagram) return {};
  RewriteColours(diagram.get(), "Color");
  RewriteColours(diagram.get(), "PatternColor");
  if (!stylesheet || stylesheetSize <= 0) return {};
  // The text form keeps the ownership of the stylesheet document plain whether it compiles
  // or not. The stylesheet sees only the diagram: no documents, no files, no network.
  const std::string sheet(stylesheet, static_cast<std::size_t>(stylesheetSize));
  return DoRestrictedXSLT(sheet.c_str(), GetXML(diagram.get()).c_str());
}

std::string GetDiagramMarkup(const CDataStorage* data) {
  if (!data) return {};
  void* stylesheet = nullptr;
  int size = 0;
  if (!groundwork::GetResourceData("IDT_FLOWDOC_XSL", "XML", "core.dll", &stylesheet, &size)) return {};
  return TransformDiagramXml(data->GetUTF8(), static_cast<const char*>(stylesheet), size);
}
