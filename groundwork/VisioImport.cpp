#include "groundwork/VisioImport.h"

#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <system_error>

#include "groundwork/FileUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/VisioImportInternal.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

namespace groundwork {

namespace {

constexpr char kPagesPath[] = "/Visio:VisioDocument/Visio:Pages/Visio:Page";
constexpr char kDiagramDataPath[] = "//Flowchart/Document/Storages/Storage[Name='diagram-xml']/Data";
constexpr char16_t kTemplateName[] = u"Internals/Visio Process Map.lvt";

bool IsElement(const xmlNode* node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, ToXmlChar(name)) == 0;
}

int ReadInt(const std::string& utf8) { return BaseStrToInt(FromUtf8(utf8).c_str(), 0); }

// Whether the pages hold more shapes and connectors (at any depth of groups) than the
// conversion takes; the walk stops at the first one beyond.
bool TooManyShapes(const std::vector<xmlNode*>& pages, const VisioIndex& index) {
  std::size_t shapes = 0;
  for (xmlNode* page : pages) {
    for (xmlNode* node = page->children; node && node != page;) {
      if (index.Is(node, "Shape") && ++shapes > kMaxVisioShapes) return true;
      if (node->children && node->type == XML_ELEMENT_NODE) {
        node = node->children;
        continue;
      }
      while (node != page && !node->next) node = node->parent;
      if (node != page) node = node->next;
    }
  }
  return false;
}

}  // namespace

void VisioConverterState::EndPageLookups() {
  ShapeRegistry.clear();
  RegisteredSheets.clear();
  std::vector<LinkHookupInfo>().swap(PendingLinks);
  std::vector<std::string>().swap(UsedActivityNames);
  UsedActivityNameSet.clear();
  IndexesShapeItems = false;
  ShapeItems.clear();
}

void VisioConverterState::StartPage() {
  EndPageLookups();
  GroupDepth = 0;
  GroupOrigins.clear();
  TopAdjust = 0;
  ItemTexts.clear();
}

namespace {

_xmlNode* LinkOn(xmlNode* target, int endKind, const std::string& linkId) {
  xmlNode* links = nullptr;
  for (xmlNode* child = target ? target->children : nullptr; child && !links; child = child->next) {
    if (IsElement(child, "Links")) links = child;
  }
  if (!links) return nullptr;
  xmlNode* link = CreateNode(links, "Link", nullptr);
  if (!link) return nullptr;
  SetNodeAttrib(link, "LinkID", linkId.c_str());
  SetNodeAttrib(link, "Type", ToUtf8(BaseIntToStr(endKind, 10)).c_str());
  return link;
}

}  // namespace

_xmlNode* AddShapeLink(_xmlNode* diagramRoot, int targetShapeId, int endKind, const std::string& linkId) {
  if (!diagramRoot) return nullptr;
  // Items are direct children of the diagram; the first with the number counts. PageID is
  // compared as a number, as the diagram model reads it.
  xmlNode* target = nullptr;
  for (xmlNode* child = diagramRoot->children; child && !target; child = child->next) {
    if (IsElement(child, "Shape") && ReadInt(GetNodeAttrib(child, "PageID")) == targetShapeId) target = child;
  }
  return LinkOn(target, endKind, linkId);
}

_xmlNode* AddShapeLink(_xmlNode* diagramRoot, const VisioConverterState& state, int targetShapeId, int endKind,
                       const std::string& linkId) {
  if (!state.IndexesShapeItems) return AddShapeLink(diagramRoot, targetShapeId, endKind, linkId);
  if (!diagramRoot) return nullptr;
  const auto found = state.ShapeItems.find(targetShapeId);
  return found == state.ShapeItems.end() ? nullptr : LinkOn(found->second, endKind, linkId);
}

void BindPendingLinks(_xmlNode* diagramRoot, const VisioConverterState& state) {
  for (const LinkHookupInfo& pending : state.PendingLinks) {
    AddShapeLink(diagramRoot, state, pending.TargetShapeId, pending.EndKind, pending.LinkId);
  }
}

void UpdateNextId(_xmlNode* diagramRoot) {
  if (!diagramRoot) return;
  int largest = 1;
  for (xmlNode* child = diagramRoot->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    largest = std::max(largest, ReadInt(GetNodeAttrib(child, "PageID")));
  }
  SetNodeAttrib(diagramRoot, "NextID", ToUtf8(BaseIntToStr(largest, 10)).c_str());
}

namespace {

// The node as the document's dump writes it at that depth below the root.
std::string DumpItem(xmlNode* node, int level) {
  xmlOutputBuffer* out = xmlAllocOutputBuffer(nullptr);
  if (!out) return std::string();
  // Attributes keep their characters only where the document names its encoding, as the
  // document's dump does for the time it writes.
  xmlDoc* doc = node->doc;
  const xmlChar* encoding = doc ? doc->encoding : nullptr;
  static const xmlChar kUtf8[] = "UTF-8";
  if (doc && !encoding) doc->encoding = kUtf8;
  xmlNodeDumpOutput(out, doc, node, level, 1, "UTF-8");
  if (doc) doc->encoding = encoding;
  xmlOutputBufferFlush(out);
  std::string text(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out)), xmlOutputBufferGetSize(out));
  xmlOutputBufferClose(out);
  return text;
}

std::size_t TextPlace(const xmlNode* node) { return reinterpret_cast<std::uintptr_t>(node->_private); }

}  // namespace

void CompactVisioItem(_xmlNode* item, VisioConverterState& state) {
  if (!item || item->type != XML_ELEMENT_NODE || TextPlace(item) != 0) return;
  xmlNode* links = xmlGetLastChild(item);
  if (!IsElement(links, "Links") || links->children) links = nullptr;
  std::string text = DumpItem(item, 1);
  std::string tail;
  if (links) {
    constexpr char kEmptyLinks[] = "<Links/>";
    const std::size_t at = text.rfind(kEmptyLinks);
    if (at == std::string::npos) return;  // not written as expected: the item stays a tree
    tail = text.substr(at + sizeof(kEmptyLinks) - 1);
    text.erase(at);
  }
  const std::string pageId = GetNodeAttrib(item, "PageID");
  for (xmlNode* child = item->children; child;) {
    xmlNode* next = child->next;
    if (child != links) {
      xmlUnlinkNode(child);
      xmlFreeNode(child);
    }
    child = next;
  }
  xmlFreePropList(item->properties);
  item->properties = nullptr;
  SetNodeAttrib(item, "PageID", pageId.c_str());
  state.ItemTexts.emplace_back(std::move(text), std::move(tail));
  item->_private = reinterpret_cast<void*>(static_cast<std::uintptr_t>(state.ItemTexts.size()));
}

std::string VisioDiagramText(_xmlDoc* diagram, VisioConverterState& state) {
  xmlNode* root = diagram ? GetXMLRoot(diagram) : nullptr;
  if (!root || !root->children || state.ItemTexts.empty()) return GetXML(diagram);
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  {
    xmlNode* bare = xmlCopyNode(root, 2);  // the root's attributes, no children
    if (!bare) return std::string();
    std::string tag = DumpItem(bare, 0);
    xmlFreeNode(bare);
    if (tag.size() < 2 || tag.compare(tag.size() - 2, 2, "/>") != 0) return std::string();
    tag.erase(tag.size() - 2);
    text += tag + ">\n";
  }
  const std::string end = std::string("</") + FromXmlChar(root->name) + ">\n";
  // Each item's whole text first, its element let go at once (an item's text takes over
  // the storage of its first part), so that the diagram's elements and the items' texts
  // are never held beside the whole text, which is then joined in one block.
  std::vector<std::string> parts;
  std::size_t size = text.size() + end.size();
  for (xmlNode* child = root->children; child;) {
    xmlNode* next = child->next;
    const std::size_t place = TextPlace(child);
    std::string part;
    if (place == 0 || place > state.ItemTexts.size()) {
      part = DumpItem(child, 1);
    } else {
      auto& [head, tail] = state.ItemTexts[place - 1];
      part = std::move(head);
      if (xmlNode* links = xmlGetLastChild(child)) part += DumpItem(links, 2);
      part += tail;
      std::string().swap(tail);
    }
    xmlUnlinkNode(child);
    xmlFreeNode(child);
    size += part.size() + 3;
    parts.push_back(std::move(part));
    child = next;
  }
  std::vector<std::pair<std::string, std::string>>().swap(state.ItemTexts);
  text.reserve(size);
  for (std::string& part : parts) {
    text += "  ";
    text += part;
    text += "\n";
    std::string().swap(part);  // each item's text goes once it is written
  }
  text += end;
  return text;
}

void ConvertVisioPage(VisioConverterState& state, const VisioIndex& index, CDoXPath* visio, CDoXPath* templ,
                      _xmlDoc* diagram, _xmlNode* page, int pageId, std::vector<ActivityData>& activities) {
  if (!visio || !templ || !diagram || !page) return;
  xmlNode* root = CreateNode(nullptr, "Diagram", nullptr);
  if (!root) return;
  MasterNameTable table;
  FillMasterNameTable(table);
  SetXMLRoot(diagram, root);
  SetNodeAttrib(root, "Version", "2");
  SetNodeAttrib(root, "NextID", "1");
  state.PageStart = true;
  state.IndexesShapeItems = true;
  const VisioPageWriting writing{root, &index, templ, pageId, &state, &activities};
  // Items are written as text as soon as they are made (the bands and phases stay trees, as
  // the level's end orders them by their tops), and the drawing's shape goes once its item
  // is made; a group's own shape stays, as the lane holder's fill may lie in it.
  const VisioItemWriter write = PageItemWriter(writing);
  ConvertVisioShapes(state, index, page, false, table, pageId, [&write, &state](const DispatchedShape& shape) {
    xmlNode* item = write(shape);
    if (item && shape.Kind != VisioShapeKind::FunctionalBand && shape.Kind != VisioShapeKind::Separator)
      CompactVisioItem(item, state);
    if (shape.Shape && shape.Kind != VisioShapeKind::GroupEnd) {
      xmlUnlinkNode(shape.Shape);
      xmlFreeNode(shape.Shape);
    }
    return item;
  });
  BindPendingLinks(root, state);
  UpdateNextId(root);
}

void ConvertVisioDrawing(_xmlDoc* drawing, const std::function<_xmlDoc*()>& loadTemplate,
                         const std::function<void(_xmlDoc*)>& keepPage) {
  if (!drawing || !GetXMLRoot(drawing)) return;
  CDoXPath visio(drawing, "Visio");
  std::vector<xmlNode*> pages;
  visio.DoXPath(kPagesPath, pages);
  VisioIndex index(drawing);
  if (TooManyShapes(pages, index)) return;
  // A page looks its connects up by its ID read as a number: the pages still to come of
  // each such key, so that the connects of a key go with its last page.
  std::map<std::string, std::size_t> pagesToCome;
  for (xmlNode* page : pages) ++pagesToCome[std::to_string(ReadInt(GetNodeAttrib(page, "ID")))];
  VisioConverterState state;
  for (xmlNode* page : pages) {
    state.StartPage();
    const int pageId = ReadInt(GetNodeAttrib(page, "ID"));
    const std::string connectsKey = std::to_string(pageId);
    xmlDoc* templateDoc = loadTemplate();
    if (templateDoc) {
      CDoXPath templ(templateDoc, nullptr);
      xmlNode* data = templ.DoXPath(kDiagramDataPath);
      xmlDoc* diagram = data ? NewXML(nullptr) : nullptr;
      if (diagram) {
        std::vector<ActivityData> activities;
        ConvertVisioPage(state, index, &visio, &templ, diagram, page, pageId, activities);
        if (--pagesToCome[connectsKey] == 0) index.ReleaseConnects(connectsKey);
        state.EndPageLookups();
        {
          // The diagram's text is let go before the activities are written: with the
          // section's copy it is the largest thing the page holds.
          const std::string text = VisioDiagramText(diagram, state);
          FreeXMLDoc(diagram);
          SetCDataValue(data, text.c_str());
        }
        WritePageActivities(&templ, std::move(activities));
      } else {
        FreeXMLDoc(templateDoc);
        templateDoc = nullptr;
      }
    }
    if (templateDoc) keepPage(templateDoc);
  }
}

_xmlDoc* LoadVisioDrawing(const std::u16string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(ToNativePath(path), error);
  if (error || size == 0 || size > kMaxVisioFileSize) return nullptr;
  // The node count is checked on the text, before any tree is made.
  const std::size_t maxNodes = std::min<std::size_t>(static_cast<std::size_t>(size) + 1024, kMaxVisioNodes);
  // Compact: the drawing is only read, and its many short cell values then live inside
  // their nodes.
  return LoadXML(path.c_str(), nullptr, maxNodes, /*compact=*/true);
}

std::vector<std::u16string> ConvertVisioToProcessMap(const std::u16string& path) {
  std::vector<std::u16string> result;
  xmlDoc* drawing = LoadVisioDrawing(path);
  if (!drawing) return result;
  const std::u16string templatePath = GetLocaleResourcePath(true) + kTemplateName;
  ConvertVisioDrawing(
      drawing, [&templatePath] { return LoadXML(templatePath.c_str()); },
      [&result](xmlDoc* project) {
        const std::u16string name = BuildTempFileName(u"");
        if (SaveXML(name.c_str(), project)) result.push_back(name);
        FreeXMLDoc(project);
      });
  FreeXMLDoc(drawing);
  return result;
}

}  // namespace groundwork
