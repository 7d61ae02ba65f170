#include "groundwork/VisioImport.h"

#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <climits>
#include <cstring>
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
#include "platform/base/SafeFiles.h"

namespace groundwork {

std::size_t CountVisioShapes(_xmlNode* top, const VisioIndex& index, std::size_t limit) {
  std::size_t shapes = 0;
  for (xmlNode* node = top->children; node && node != top;) {
    if (index.Is(node, "Shape") && ++shapes >= limit) return shapes;
    if (node->children && node->type == XML_ELEMENT_NODE) {
      node = node->children;
      continue;
    }
    while (node != top && !node->next) node = node->parent;
    if (node != top) node = node->next;
  }
  return shapes;
}

namespace {

constexpr char kPagesPath[] = "/Visio:VisioDocument/Visio:Pages/Visio:Page";
constexpr char kDiagramDataPath[] = "//Flowchart/Document/Storages/Storage[Name='diagram-xml']/Data";
constexpr char16_t kTemplateName[] = u"Internals/Visio Process Map.lvt";

bool IsElement(const xmlNode* node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, ToXmlChar(name)) == 0;
}

int ReadInt(const std::string& utf8) { return BaseStrToInt(FromUtf8(utf8).c_str(), 0); }

// The storage of the diagram's Data holds the page's bytes as they are written (type 2):
// the map views read only such a diagram, and take a storage of another type (the
// template's empty one is plain text) for a map never drawn, showing nothing.
void MarkDiagramUtf8(xmlNode* data) {
  constexpr char kUtf8Type[] = "2";
  xmlNode* storage = data->parent;
  if (!storage) return;
  for (xmlNode* child = storage->children; child; child = child->next) {
    if (IsElement(child, "Type")) {
      SetNodeValue(child, kUtf8Type, true);
      return;
    }
  }
  xmlNode* type = xmlNewDocNode(data->doc, data->ns, ToXmlChar("Type"), ToXmlChar(kUtf8Type));
  if (type) xmlAddPrevSibling(data, type);
}

// Whether the pages hold more shapes and connectors (at any depth of groups) than the
// conversion takes; the walk stops at the first one beyond.
bool TooManyShapes(const std::vector<xmlNode*>& pages, const VisioIndex& index) {
  std::size_t shapes = 0;
  for (xmlNode* page : pages) {
    shapes += CountVisioShapes(page, index, kMaxVisioShapes + 1 - shapes);
    if (shapes > kMaxVisioShapes) return true;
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

VisioProjectText VisioDiagramPieces(_xmlDoc* diagram, VisioConverterState& state) {
  xmlNode* root = diagram ? GetXMLRoot(diagram) : nullptr;
  if (!root || !root->children || state.ItemTexts.empty()) return {GetXML(diagram)};
  VisioProjectText pieces;
  {
    xmlNode* bare = xmlCopyNode(root, 2);  // the root's attributes, no children
    if (!bare) return {};
    std::string tag = DumpItem(bare, 0);
    xmlFreeNode(bare);
    if (tag.size() < 2 || tag.compare(tag.size() - 2, 2, "/>") != 0) return {};
    tag.erase(tag.size() - 2);
    pieces.push_back("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + tag + ">\n");
  }
  // Each item's text is made once and its element let go at once (an item's text takes
  // over the storage of its first part), so that the diagram's elements and the items'
  // texts are never held twice.
  for (xmlNode* child = root->children; child;) {
    xmlNode* next = child->next;
    const std::size_t place = TextPlace(child);
    std::string part = "  ";
    if (place == 0 || place > state.ItemTexts.size()) {
      part += DumpItem(child, 1);
    } else {
      auto& [head, tail] = state.ItemTexts[place - 1];
      part += head;
      std::string().swap(head);
      if (xmlNode* links = xmlGetLastChild(child)) part += DumpItem(links, 2);
      part += tail;
      std::string().swap(tail);
    }
    part += '\n';
    xmlUnlinkNode(child);
    xmlFreeNode(child);
    pieces.push_back(std::move(part));
    child = next;
  }
  std::vector<std::pair<std::string, std::string>>().swap(state.ItemTexts);
  pieces.push_back(std::string("</") + FromXmlChar(root->name) + ">\n");
  return pieces;
}

std::string VisioDiagramText(_xmlDoc* diagram, VisioConverterState& state) {
  VisioProjectText pieces = VisioDiagramPieces(diagram, state);
  std::size_t size = 0;
  for (const std::string& piece : pieces) size += piece.size();
  std::string text;
  text.reserve(size);
  for (std::string& piece : pieces) {
    text += piece;
    std::string().swap(piece);  // each item's text goes once it is written
  }
  return text;
}

namespace {

// Stand-ins whose places in the template's dump take the diagram's and the activities'
// texts.
constexpr char kDiagramStandIn[] = "lumivane-visio-diagram-text";
constexpr char kActivityStandIn[] = "LumivaneVisioActivities";

std::size_t FindOnce(const std::string& text, const std::string& what) {
  const std::size_t at = text.find(what);
  if (at == std::string::npos || text.find(what, at + 1) != std::string::npos) return std::string::npos;
  return at;
}

// Whether the pieces, joined, hold the end of a CDATA section, which the dump of a CDATA
// node would split.
bool HoldsCDataEnd(const VisioProjectText& pieces) {
  std::string last;  // the last two bytes before the piece
  for (const std::string& piece : pieces) {
    if (piece.find("]]>") != std::string::npos || (last + piece.substr(0, 2)).find("]]>") != std::string::npos)
      return true;
    if (piece.size() >= 2) {
      last = piece.substr(piece.size() - 2);
    } else {
      last += piece;
      if (last.size() > 2) last.erase(0, last.size() - 2);
    }
  }
  return false;
}

int DepthBelowRoot(const xmlNode* node) {
  int depth = 0;
  for (const xmlNode* up = node->parent; up && up->type == XML_ELEMENT_NODE; up = up->parent) ++depth;
  return depth;
}

}  // namespace

VisioProjectText VisioProjectPieces(_xmlDoc* project, CDoXPath* templ, _xmlNode* data, VisioProjectText diagram,
                                    std::vector<ActivityData> activities) {
  const auto whole = [&] {
    std::string text;
    for (std::string& piece : diagram) {
      text += piece;
      std::string().swap(piece);
    }
    SetCDataValue(data, text.c_str());
    std::string().swap(text);
    WritePageActivities(templ, std::move(activities));
    return VisioProjectText{GetXML(project)};
  };
  if (!project || !templ || !data || HoldsCDataEnd(diagram)) return whole();
  // The template is written once with stand-ins for the diagram and for the activities,
  // and the stand-ins' places take the texts, each activity made and written alone: the
  // same bytes as the whole tree's dump, without the page ever held as one tree or one text.
  xmlNode* collection = WriteActivityCounts(templ, activities);
  xmlNode* standIn = collection && !activities.empty() ? CreateNode(collection, kActivityStandIn, nullptr) : nullptr;
  SetCDataValue(data, kDiagramStandIn);
  std::string text = GetXML(project);
  const std::size_t diagramAt = FindOnce(text, std::string("<![CDATA[") + kDiagramStandIn + "]]>");
  const std::string activityTag = std::string("<") + kActivityStandIn + "/>";
  const std::size_t activityAt = standIn ? FindOnce(text, activityTag) : std::string::npos;
  const int level = standIn ? DepthBelowRoot(standIn) : 0;
  const std::string indent(static_cast<std::size_t>(2 * level), ' ');
  const bool placed =
      diagramAt != std::string::npos &&
      (!standIn || (activityAt != std::string::npos && activityAt >= indent.size() + 1 &&
                    text.compare(activityAt - indent.size() - 1, indent.size() + 1, "\n" + indent) == 0));
  if (standIn) {
    xmlUnlinkNode(standIn);
    xmlFreeNode(standIn);
  }
  if (!placed) {
    return whole();
  }
  struct Place {
    std::size_t at, length;
    bool diagram;
  };
  std::vector<Place> places{{diagramAt + 9, std::strlen(kDiagramStandIn), true}};
  if (standIn) places.push_back({activityAt, activityTag.size(), false});
  std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.at < b.at; });
  VisioProjectText pieces;
  std::size_t from = 0;
  for (const Place& place : places) {
    pieces.push_back(text.substr(from, place.at - from));
    from = place.at + place.length;
    if (place.diagram) {
      for (std::string& piece : diagram) pieces.push_back(std::move(piece));
      VisioProjectText().swap(diagram);
      continue;
    }
    for (std::size_t i = 0; i < activities.size(); ++i) {
      xmlNode* element = AddActivityObject(collection, activities[i]);
      if (!element) continue;
      std::string piece = i == 0 ? std::string() : "\n" + indent;
      piece += DumpItem(element, level);
      xmlUnlinkNode(element);
      xmlFreeNode(element);
      pieces.push_back(std::move(piece));
    }
  }
  pieces.push_back(text.substr(from));
  return pieces;
}

namespace {

// The pages of one conversion, each into a fresh template: the state, the index and the
// connect records' lifetimes, shared by the reading of a whole tree and of a stream.
class CPageConverter {
 public:
  CPageConverter(VisioIndex& index, CDoXPath& visio, const std::vector<xmlNode*>& pages,
                 const std::function<_xmlDoc*()>& loadTemplate)
      : m_index(index), m_visio(visio), m_loadTemplate(loadTemplate) {
    // A page looks its connects up by its ID read as a number: the pages still to come of
    // each such key, so that the connects of a key go with its last page.
    for (xmlNode* page : pages) ++m_pagesToCome[std::to_string(ReadInt(GetNodeAttrib(page, "ID")))];
  }

  VisioConverterState& State() { return m_state; }

  // Converts the page (its top-level shapes from `shapes`, or from its own tree when empty)
  // and hands the template, its diagram's Data, the diagram and the activities to `finish`,
  // which takes the two documents. False when the page was left out (no usable template):
  // `shapes` was not asked then.
  using Finish = std::function<void(_xmlDoc* project, CDoXPath& templ, xmlNode* data, _xmlDoc* diagram,
                                    std::vector<ActivityData>&& activities)>;
  bool Convert(xmlNode* page, const VisioShapeSource& shapes, const Finish& finish) {
    m_state.StartPage();
    const int pageId = ReadInt(GetNodeAttrib(page, "ID"));
    const std::string connectsKey = std::to_string(pageId);
    xmlDoc* templateDoc = m_loadTemplate();
    if (!templateDoc) return false;
    CDoXPath templ(templateDoc, nullptr);
    xmlNode* data = templ.DoXPath(kDiagramDataPath);
    if (data) MarkDiagramUtf8(data);
    xmlDoc* diagram = data ? NewXML(nullptr) : nullptr;
    if (!diagram) {
      FreeXMLDoc(templateDoc);
      return false;
    }
    std::vector<ActivityData> activities;
    ConvertVisioPage(m_state, m_index, &m_visio, &templ, diagram, page, pageId, activities, shapes);
    if (--m_pagesToCome[connectsKey] == 0) m_index.ReleaseConnects(connectsKey);
    m_state.EndPageLookups();
    finish(templateDoc, templ, data, diagram, std::move(activities));
    return true;
  }

 private:
  VisioIndex& m_index;
  CDoXPath& m_visio;
  const std::function<_xmlDoc*()>& m_loadTemplate;
  std::map<std::string, std::size_t> m_pagesToCome;
  VisioConverterState m_state;
};

}  // namespace

void ConvertVisioPage(VisioConverterState& state, const VisioIndex& index, CDoXPath* visio, CDoXPath* templ,
                      _xmlDoc* diagram, _xmlNode* page, int pageId, std::vector<ActivityData>& activities,
                      const VisioShapeSource& shapes) {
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
  const VisioItemWriter convert = [&write, &state](const DispatchedShape& shape) {
    xmlNode* item = write(shape);
    if (item && shape.Kind != VisioShapeKind::FunctionalBand && shape.Kind != VisioShapeKind::Separator)
      CompactVisioItem(item, state);
    if (shape.Shape && shape.Kind != VisioShapeKind::GroupEnd) {
      xmlUnlinkNode(shape.Shape);
      xmlFreeNode(shape.Shape);
    }
    return item;
  };
  if (shapes) {
    VisioLevelDispatch level(state, index, page, false, table, pageId, convert);
    shapes([&level](xmlNode* shape) { level.Dispatch(shape); });
    level.Finish();
  } else {
    ConvertVisioShapes(state, index, page, false, table, pageId, convert);
  }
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
  CPageConverter converter(index, visio, pages, loadTemplate);
  for (xmlNode* page : pages) {
    converter.Convert(
        page, {},
        [&](xmlDoc* project, CDoXPath& templ, xmlNode* data, xmlDoc* diagram, std::vector<ActivityData>&& activities) {
          {
            // The diagram's text is let go before the activities are written:
            // with the section's copy it is the largest thing the page holds.
            const std::string text = VisioDiagramText(diagram, converter.State());
            FreeXMLDoc(diagram);
            SetCDataValue(data, text.c_str());
          }
          WritePageActivities(&templ, std::move(activities));
          keepPage(project);
        });
  }
}

namespace {

// A pull reader over a drawing's text, moving over whole elements.
class CReader {
 public:
  explicit CReader(std::string_view text) : m_reader(NewXmlReader(text, /*compact=*/true)) {}
  ~CReader() {
    if (m_reader) xmlFreeTextReader(m_reader);
  }
  CReader(const CReader&) = delete;
  CReader& operator=(const CReader&) = delete;

  bool Failed() const { return !m_reader || m_state < 0; }
  bool More() const { return m_reader && m_state == 1; }
  void Read() { m_state = xmlTextReaderRead(m_reader); }
  // Past the current node and everything below it.
  void Skip() { m_state = xmlTextReaderNext(m_reader); }
  int Type() const { return xmlTextReaderNodeType(m_reader); }
  xmlNode* Node() const { return xmlTextReaderCurrentNode(m_reader); }
  // The current element with everything below it, valid until the reader moves on.
  xmlNode* Expand() {
    xmlNode* node = xmlTextReaderExpand(m_reader);
    if (!node) m_state = -1;
    return node;
  }
  // The current node is the element `local` in the namespace.
  bool Is(const std::string& ns, const char* local) const {
    if (Type() != XML_READER_TYPE_ELEMENT) return false;
    const xmlChar* uri = xmlTextReaderConstNamespaceUri(m_reader);
    return uri && ns == FromXmlChar(uri) && xmlStrEqual(xmlTextReaderConstLocalName(m_reader), ToXmlChar(local));
  }
  // Reads up to the first element; false at a document type (its declarations are the
  // whole parse's to refuse) or when there is none.
  bool ToRoot() {
    for (Read(); More(); Read()) {
      if (Type() == XML_READER_TYPE_DOCUMENT_TYPE) return false;
      if (Type() == XML_READER_TYPE_ELEMENT) return true;
    }
    return false;
  }
  // On an element: `visit` for each child element, which leaves the reader past that child
  // (Skip, or Children of its own); the reader is then past the element's end.
  template <typename Visit>
  void Children(const Visit& visit) {
    if (xmlTextReaderIsEmptyElement(m_reader)) {
      Read();
      return;
    }
    const int depth = xmlTextReaderDepth(m_reader);
    Read();
    while (More() && xmlTextReaderDepth(m_reader) > depth) {
      if (Type() == XML_READER_TYPE_ELEMENT)
        visit();
      else
        Read();
    }
    if (More()) Read();  // the end tag
  }
  // On an element: the "Shape" elements of that namespace below it, at any depth; the
  // reader is then past the element's end.
  std::size_t CountShapes(const std::string& ns) {
    std::size_t shapes = 0;
    if (xmlTextReaderIsEmptyElement(m_reader)) {
      Read();
      return shapes;
    }
    const int depth = xmlTextReaderDepth(m_reader);
    for (Read(); More() && xmlTextReaderDepth(m_reader) > depth; Read())
      if (Is(ns, "Shape")) ++shapes;
    if (More()) Read();
    return shapes;
  }

 private:
  xmlTextReader* m_reader;
  int m_state = 0;
};

// A copy of the node into the document, appended to the parent; null when it fails.
// recursive: 1 the whole element, 2 its attributes and namespaces only.
xmlNode* AddCopy(xmlNode* parent, xmlNode* node, int recursive) {
  xmlNode* copy = node ? xmlDocCopyNode(node, parent->doc, recursive) : nullptr;
  if (copy) xmlAddChild(parent, copy);
  return copy;
}

bool Contains(const xmlNode* tree, const xmlNode* node) {
  for (const xmlNode* up = node; up; up = up->parent)
    if (up == tree) return true;
  return false;
}

// A drawing read as a stream in two passes over its text. The first keeps its outline:
// the root and, of the parts the conversion reads, the masters, style sheets and colour
// tables whole and each page without its shapes (its sheet, its connects, which the index
// keeps as records); it counts the pages' shapes and checks that the whole text is
// well-formed. The second converts page by page, reading each top-level shape, converting
// it and letting it go.
class CDrawingStream {
 public:
  enum class EOutline { kRead, kTooManyShapes, kUnreadable };

  explicit CDrawingStream(std::string_view text) : m_text(text), m_outline(NewXML(nullptr)) {}

  EOutline ReadOutline() {
    if (!m_outline) return EOutline::kUnreadable;
    CReader reader(m_text);
    if (!reader.ToRoot()) return EOutline::kUnreadable;
    xmlNode* root = xmlDocCopyNode(reader.Node(), m_outline.get(), 2);
    if (!root) return EOutline::kUnreadable;
    SetXMLRoot(m_outline.get(), root);
    for (const xmlNs* ns = root->nsDef; ns; ns = ns->next)
      if (!ns->prefix && ns->href) {
        m_namespace = FromXmlChar(ns->href);
        break;
      }
    const VisioIndex index(m_outline.get());  // for its namespace test only
    std::size_t shapes = 0;
    if (!index.Is(root, "VisioDocument")) {
      reader.Skip();
    } else {
      reader.Children([&] {
        if (reader.Is(m_namespace, "Pages")) {
          ReadPages(reader, AddCopy(root, reader.Node(), 2), index, shapes);
        } else if (reader.Is(m_namespace, "Masters") || reader.Is(m_namespace, "StyleSheets") ||
                   reader.Is(m_namespace, "Colors")) {
          AddCopy(root, reader.Expand(), 1);
          reader.Skip();
        } else {
          reader.Skip();
        }
      });
    }
    while (reader.More()) reader.Read();  // what follows the root, to its end
    if (reader.Failed() || m_failed) return EOutline::kUnreadable;
    return shapes > kMaxVisioShapes ? EOutline::kTooManyShapes : EOutline::kRead;
  }

  void Convert(const std::function<_xmlDoc*()>& loadTemplate,
               const std::function<void(VisioProjectText&&)>& keepProject) {
    xmlDoc* outline = m_outline.get();
    CDoXPath visio(outline, "Visio");
    std::vector<xmlNode*> pages;
    visio.DoXPath(kPagesPath, pages);
    VisioIndex index(outline);
    index.TakeConnects(m_connects);
    CPageConverter converter(index, visio, pages, loadTemplate);
    const CPageConverter::Finish finish = [&](xmlDoc* project, CDoXPath& templ, xmlNode* data, xmlDoc* diagram,
                                              std::vector<ActivityData>&& activities) {
      VisioProjectText text = VisioDiagramPieces(diagram, converter.State());
      FreeXMLDoc(diagram);
      VisioProjectText pieces = VisioProjectPieces(project, &templ, data, std::move(text), std::move(activities));
      FreeXMLDoc(project);
      keepProject(std::move(pieces));
    };
    // The shape being converted hangs below a holder of its own; what the conversion did
    // not let go of goes once the shape is done, but for a lane holder whose fill the
    // page's bands still read, which goes with the page.
    xmlNode* holder = xmlNewDocNode(outline, nullptr, ToXmlChar("Shapes"), nullptr);
    if (!holder) return;
    std::vector<xmlNode*> kept;
    CReader reader(m_text);
    std::size_t next = 0;
    if (reader.ToRoot() && index.Is(GetXMLRoot(outline), "VisioDocument")) {
      reader.Children([&] {
        if (!reader.Is(m_namespace, "Pages")) return reader.Skip();
        reader.Children([&] {
          if (!reader.Is(m_namespace, "Page") || next >= pages.size()) return reader.Skip();
          bool read = false;
          const VisioShapeSource shapes = [&](const std::function<void(xmlNode*)>& dispatch) {
            read = true;
            reader.Children([&] {
              if (!reader.Is(m_namespace, "Shapes")) return reader.Skip();
              reader.Children([&] {
                xmlNode* shape = reader.Is(m_namespace, "Shape") ? AddCopy(holder, reader.Expand(), 1) : nullptr;
                reader.Skip();
                if (shape && IsVisioLevelShape(index, shape)) dispatch(shape);
                VisioConverterState& state = converter.State();
                for (xmlNode* left = holder->children; left;) {
                  xmlNode* after = left->next;
                  xmlUnlinkNode(left);
                  if (state.LaneFill && Contains(left, state.LaneFill))
                    kept.push_back(left);
                  else
                    xmlFreeNode(left);
                  left = after;
                }
              });
            });
          };
          converter.Convert(pages[next++], shapes, finish);
          if (!read) reader.Skip();
          converter.State().LaneFill = nullptr;
          for (xmlNode* shape : kept) xmlFreeNode(shape);
          kept.clear();
        });
      });
    }
    xmlFreeNode(holder);
  }

 private:
  void ReadPages(CReader& reader, xmlNode* pages, const VisioIndex& index, std::size_t& shapes) {
    if (!pages) {
      m_failed = true;
      return reader.Skip();
    }
    reader.Children([&] {
      if (!reader.Is(m_namespace, "Page")) return reader.Skip();
      xmlNode* page = AddCopy(pages, reader.Node(), 2);
      if (!page) m_failed = true;
      bool connectsSeen = false;
      reader.Children([&] {
        if (reader.Is(m_namespace, "Shapes")) {
          shapes += reader.CountShapes(m_namespace);
          return;
        }
        if (reader.Is(m_namespace, "Connects")) {
          // Only the first is read; none stays in the outline.
          if (connectsSeen) {
            shapes += reader.CountShapes(m_namespace);
          } else {
            connectsSeen = true;
            shapes += ReadConnects(reader, page, index);
          }
          return;
        }
        if (page && !AddCopy(page, reader.Expand(), 1)) m_failed = true;
        reader.Skip();
      });
      if (page) shapes += CountVisioShapes(page, index, kMaxVisioShapes + 1);
    });
  }

  // The page's first "Connects", straight into the records: a large page's connects are a
  // fair share of its drawing. The shapes below it, counted as all of a page's are.
  std::size_t ReadConnects(CReader& reader, xmlNode* page, const VisioIndex& index) {
    const XmlStringHandle id(page ? xmlGetNoNsProp(page, ToXmlChar("ID")) : nullptr);
    if (!id || !m_connects.ClaimConnectPage(FromXmlChar(id.get()))) return reader.CountShapes(m_namespace);
    const std::string pageId = FromXmlChar(id.get());
    std::size_t shapes = 0;
    reader.Children([&] {
      if (!reader.Is(m_namespace, "Connect")) {
        shapes += reader.Is(m_namespace, "Shape") + reader.CountShapes(m_namespace);
        return;
      }
      if (xmlNode* connect = reader.Expand()) {
        m_connects.AddConnect(pageId, connect);
        shapes += CountVisioShapes(connect, index, kMaxVisioShapes + 1);
      }
      reader.Skip();
    });
    return shapes;
  }

  std::string_view m_text;
  XmlDocHandle m_outline;
  VisioIndex m_connects{nullptr};  // the connect records read
  std::string m_namespace;
  bool m_failed = false;
};

}  // namespace

void ConvertVisioText(std::string_view text, const std::function<_xmlDoc*()>& loadTemplate,
                      const std::function<void(VisioProjectText&&)>& keepProject) {
  const std::size_t maxNodes = std::min<std::size_t>(text.size() + 1024, kMaxVisioNodes);
  if (text.empty() || !XmlWithinParseLimits(text, maxNodes)) return;
  CDrawingStream stream(text);
  switch (stream.ReadOutline()) {
    case CDrawingStream::EOutline::kRead: return stream.Convert(loadTemplate, keepProject);
    case CDrawingStream::EOutline::kTooManyShapes: return;
    case CDrawingStream::EOutline::kUnreadable: break;
  }
  xmlDoc* drawing = ParseXMLRecovering(text, nullptr, maxNodes, nullptr, /*compact=*/true);
  ConvertVisioDrawing(drawing, loadTemplate, [&keepProject](xmlDoc* project) {
    keepProject(VisioProjectText{GetXML(project)});
    FreeXMLDoc(project);
  });
  FreeXMLDoc(drawing);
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

std::u16string VisioTemplatePath() { return GetLocaleResourcePath(true) + kTemplateName; }

std::vector<std::u16string> ConvertVisioToProcessMap(const std::u16string& path, const std::u16string& templatePath) {
  std::vector<std::u16string> result;
  std::string bytes;
  if (platform::ReadFileCapped(ToNativePath(path), kMaxVisioFileSize, bytes) != platform::FileRead::kRead)
    return result;
  ConvertVisioText(
      bytes, [&templatePath] { return LoadXML(templatePath.c_str()); },
      [&result](VisioProjectText&& project) {
        const std::u16string name = BuildTempFileName(u"");
        platform::AtomicFileWriter file(ToNativePath(name));
        for (std::string& piece : project) {
          file.Write(piece.data(), piece.size());
          std::string().swap(piece);
        }
        if (file.Commit()) result.push_back(name);
      });
  return result;
}

}  // namespace groundwork
