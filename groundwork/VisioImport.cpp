#include "groundwork/VisioImport.h"

#include <libxml/tree.h>
#include <libxml/xmlreader.h>
#include <unistd.h>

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
#include "platform/base/CodePage.h"
#include "platform/base/Folders.h"
#include "platform/base/SafeFiles.h"

namespace groundwork {

namespace {

// A drawing that is not UTF-8 throughout is recovered by the parser with its bytes as they
// stand, which the project's page must not take over. Every text, comment and attribute
// value below the node gets each sequence that is not UTF-8 as U+FFFD, as text read at the
// program's UTF-8 edge gets it: the tree and the stream so give the project the same text.
void RepairUtf8(xmlNode* top) {
  const auto repair = [](xmlNode* node) {
    // The program's own rule decides, not libxml2's check, which lets overlong forms pass.
    if (!node->content || platform::IsValidUtf8(reinterpret_cast<const char*>(node->content))) return;
    const std::string fixed = ToUtf8(FromUtf8(reinterpret_cast<const char*>(node->content)));
    xmlNodeSetContent(node, ToXmlChar(fixed.c_str()));
  };
  for (xmlNode* node = top; node;) {
    if (node->type == XML_ELEMENT_NODE) {
      for (xmlAttr* attr = node->properties; attr; attr = attr->next)
        for (xmlNode* text = attr->children; text; text = text->next) repair(text);
    } else if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE || node->type == XML_COMMENT_NODE ||
               node->type == XML_PI_NODE) {
      repair(node);
    }
    // Depth first, without recursion: the drawing's depth is the file's.
    if (node->type == XML_ELEMENT_NODE && node->children) {
      node = node->children;
      continue;
    }
    while (node != top && !node->next) node = node->parent;
    node = node == top ? nullptr : node->next;
  }
}

}  // namespace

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
constexpr char kMapNamePath[] = "//Flowchart/Document/Name";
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

// A background page holds what foreground pages show behind their own shapes (a border,
// a title block, a logo): no process of its own, and the map has no layer that would stay
// behind the items of every page using it. It becomes no map.
bool IsBackgroundPage(const xmlNode* page) {
  const std::string background = VisioAttribute(page, "Background");
  return background == "1" || background == "true";
}

// The name the user gave the page (its local "Name", else its universal "NameU"), without
// the white space around it and at most as long as a tool's name may be typed; empty when
// the page has none, and the map keeps the template's name.
std::string PageName(const xmlNode* page) {
  constexpr std::size_t kMaxNameLength = 256;
  for (const char* attribute : {"Name", "NameU"}) {
    std::u16string name = Trim(FromUtf8(VisioAttribute(page, attribute)).c_str());
    if (name.empty()) continue;
    if (name.size() > kMaxNameLength) {
      std::size_t cut = kMaxNameLength;
      if (cut > 0 && name[cut - 1] >= 0xD800 && name[cut - 1] < 0xDC00) --cut;  // not between a pair's halves
      name.resize(cut);
    }
    return ToUtf8(name);
  }
  return std::string();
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
  ItemTexts.Clear();
}

namespace {

std::size_t TextPlace(const xmlNode* node) { return reinterpret_cast<std::uintptr_t>(node->_private); }

// The record of an item kept as text; null for an item that is a tree.
VisioItemTexts::Item* ItemRecord(const xmlNode* item, VisioConverterState* state) {
  const std::size_t place = TextPlace(item);
  return place == 0 || !state ? nullptr : state->ItemTexts.At(place);
}

// A "Link" of the connector's end appended to the "Links".
bool AppendLink(xmlNode* links, const std::string& linkId, int endKind) {
  xmlNode* link = links ? CreateNode(links, "Link", nullptr) : nullptr;
  if (!link) return false;
  SetNodeAttrib(link, "LinkID", linkId.c_str());
  SetNodeAttrib(link, "Type", ToUtf8(BaseIntToStr(endKind, 10)).c_str());
  return true;
}

// The "Link" appended to the first "Links" of the target, or to its record when it is kept
// as text.
bool LinkOn(xmlNode* target, VisioConverterState* state, int endKind, const std::string& linkId) {
  if (!target) return false;
  if (VisioItemTexts::Item* record = ItemRecord(target, state)) {
    if (!record->HasLinks) return false;
    record->Links.emplace_back(linkId, endKind);
    return true;
  }
  xmlNode* links = nullptr;
  for (xmlNode* child = target->children; child && !links; child = child->next) {
    if (IsElement(child, "Links")) links = child;
  }
  return AppendLink(links, linkId, endKind);
}

// An item's "PageID" read as a number, as the diagram model reads it.
int ItemPageId(xmlNode* item, VisioConverterState* state) {
  if (const VisioItemTexts::Item* record = ItemRecord(item, state)) return record->PageId;
  return ReadInt(GetNodeAttrib(item, "PageID"));
}

bool AddShapeLinkByWalk(xmlNode* diagramRoot, VisioConverterState* state, int targetShapeId, int endKind,
                        const std::string& linkId) {
  if (!diagramRoot) return false;
  // Items are direct children of the diagram; the first with the number counts.
  xmlNode* target = nullptr;
  for (xmlNode* child = diagramRoot->children; child && !target; child = child->next) {
    const bool readable = TextPlace(child) == 0 || ItemRecord(child, state);
    if (IsElement(child, "Shape") && readable && ItemPageId(child, state) == targetShapeId) target = child;
  }
  return LinkOn(target, state, endKind, linkId);
}

void UpdateNextIdOf(xmlNode* diagramRoot, VisioConverterState* state) {
  if (!diagramRoot) return;
  int largest = 1;
  for (xmlNode* child = diagramRoot->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    largest = std::max(largest, ItemPageId(child, state));
  }
  SetNodeAttrib(diagramRoot, "NextID", ToUtf8(BaseIntToStr(largest, 10)).c_str());
}

}  // namespace

bool AddShapeLink(_xmlNode* diagramRoot, int targetShapeId, int endKind, const std::string& linkId) {
  return AddShapeLinkByWalk(diagramRoot, nullptr, targetShapeId, endKind, linkId);
}

bool AddShapeLink(_xmlNode* diagramRoot, VisioConverterState& state, int targetShapeId, int endKind,
                  const std::string& linkId) {
  if (!state.IndexesShapeItems) return AddShapeLinkByWalk(diagramRoot, &state, targetShapeId, endKind, linkId);
  if (!diagramRoot) return false;
  const auto found = state.ShapeItems.find(targetShapeId);
  return found != state.ShapeItems.end() && LinkOn(found->second, &state, endKind, linkId);
}

void BindPendingLinks(_xmlNode* diagramRoot, VisioConverterState& state) {
  for (const LinkHookupInfo& pending : state.PendingLinks) {
    AddShapeLink(diagramRoot, state, pending.TargetShapeId, pending.EndKind, pending.LinkId);
  }
}

void UpdateNextId(_xmlNode* diagramRoot) { UpdateNextIdOf(diagramRoot, nullptr); }

void UpdateNextId(_xmlNode* diagramRoot, VisioConverterState& state) { UpdateNextIdOf(diagramRoot, &state); }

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

}  // namespace

void CompactVisioItem(_xmlNode* item, VisioConverterState& state) {
  if (!item || item->type != XML_ELEMENT_NODE || TextPlace(item) != 0) return;
  xmlNode* links = xmlGetLastChild(item);
  if (!IsElement(links, "Links") || links->children) links = nullptr;
  const std::string text = DumpItem(item, 1);
  std::string_view head = text, tail;
  if (links) {
    constexpr std::string_view kEmptyLinks = "<Links/>";
    const std::size_t at = head.rfind(kEmptyLinks);
    if (at == std::string::npos) return;  // not written as expected: the item stays a tree
    tail = head.substr(at + kEmptyLinks.size());
    head = head.substr(0, at);
  }
  const std::size_t place =
      state.ItemTexts.Add(head, tail, ReadInt(GetNodeAttrib(item, "PageID")), /*hasLinks=*/links != nullptr);
  if (place == 0) return;  // not kept: the item stays a tree
  for (xmlNode* child = item->children; child;) {
    xmlNode* next = child->next;
    xmlUnlinkNode(child);
    xmlFreeNode(child);
    child = next;
  }
  xmlFreePropList(item->properties);
  item->properties = nullptr;
  item->_private = reinterpret_cast<void*>(static_cast<std::uintptr_t>(place));
}

namespace {

// The "Links" of an item kept as text, as its element would hold them: made below the
// element for the time of its dump.
void WriteItemLinks(xmlNode* item, const VisioItemTexts::Item& record, const VisioTextSink& out) {
  if (!record.HasLinks) return;
  xmlNode* links = CreateNode(item, "Links", nullptr);
  if (!links) return;
  for (const auto& [linkId, endKind] : record.Links) AppendLink(links, linkId, endKind);
  out(DumpItem(links, 2));
  xmlUnlinkNode(links);
  xmlFreeNode(links);
}

}  // namespace

void WriteVisioDiagram(_xmlDoc* diagram, VisioConverterState& state, const VisioTextSink& out) {
  xmlNode* root = diagram ? GetXMLRoot(diagram) : nullptr;
  if (!root || !root->children || state.ItemTexts.Size() == 0) return out(GetXML(diagram));
  {
    xmlNode* bare = xmlCopyNode(root, 2);  // the root's attributes, no children
    if (!bare) return;
    std::string tag = DumpItem(bare, 0);
    xmlFreeNode(bare);
    if (tag.size() < 2 || tag.compare(tag.size() - 2, 2, "/>") != 0) return;
    tag.erase(tag.size() - 2);
    out("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + tag + ">\n");
  }
  // Each item is written and its element let go at once, so that the diagram's elements
  // and the items' texts are never held twice.
  for (xmlNode* child = root->children; child;) {
    xmlNode* next = child->next;
    out("  ");
    const VisioItemTexts::Item* record = ItemRecord(child, &state);
    if (!record) {
      out(DumpItem(child, 1));
    } else {
      state.ItemTexts.Write(TextPlace(child), out, [&] { WriteItemLinks(child, *record, out); });
    }
    out("\n");
    xmlUnlinkNode(child);
    xmlFreeNode(child);
    child = next;
  }
  state.ItemTexts.Clear();
  out(std::string("</") + FromXmlChar(root->name) + ">\n");
}

std::string VisioDiagramText(_xmlDoc* diagram, VisioConverterState& state) {
  std::string text;
  WriteVisioDiagram(diagram, state, [&text](std::string_view piece) { text += piece; });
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

int DepthBelowRoot(const xmlNode* node) {
  int depth = 0;
  for (const xmlNode* up = node->parent; up && up->type == XML_ELEMENT_NODE; up = up->parent) ++depth;
  return depth;
}

// Writes a text that comes a piece at a time as the content of a CDATA section, as the
// dump of a CDATA node writes it: a "]]>" in the text ends the section after its "]]" and
// a new one starts before its ">". A piece's closing "]" or "]]" waits for the next.
class CCDataContent {
 public:
  explicit CCDataContent(const VisioTextSink& out) : m_out(out) {}

  void Write(std::string_view piece) {
    while (m_held > 0 && !piece.empty()) {
      if (m_held == 2 && piece.front() == '>') {
        Out(kSplitEnd);
        m_held = 0;
        piece.remove_prefix(1);
      } else if (piece.front() == ']') {
        if (m_held == 2) Out("]");  // the first of three can begin no end
        m_held = 2;
        piece.remove_prefix(1);
      } else {
        Finish();
      }
    }
    std::size_t from = 0;
    for (std::size_t at = piece.find("]]>"); at != std::string_view::npos; at = piece.find("]]>", from)) {
      Out(piece.substr(from, at - from));
      Out(kSplitEnd);
      from = at + 3;
    }
    piece.remove_prefix(from);
    while (m_held < 2 && !piece.empty() && piece.back() == ']') {
      ++m_held;
      piece.remove_suffix(1);
    }
    Out(piece);
  }

  // Writes what waits.
  void Finish() {
    Out(std::string_view("]]", m_held));
    m_held = 0;
  }

 private:
  // A "]]>" of the text, split between two sections.
  static constexpr std::string_view kSplitEnd = "]]]]><![CDATA[>";

  void Out(std::string_view text) {
    if (!text.empty()) m_out(text);
  }

  const VisioTextSink& m_out;
  std::size_t m_held = 0;  // the closing "]"s of the text so far not yet written
};

}  // namespace

void WriteVisioProject(_xmlDoc* project, CDoXPath* templ, _xmlNode* data,
                       const std::function<void(const VisioTextSink&)>& diagram, std::vector<ActivityData> activities,
                       const VisioTextSink& out) {
  const auto whole = [&] {
    std::string text;
    if (diagram) diagram([&text](std::string_view piece) { text += piece; });
    SetCDataValue(data, text.c_str());
    std::string().swap(text);
    WritePageActivities(templ, std::move(activities));
    out(GetXML(project));
  };
  if (!project || !templ || !data) return whole();
  // The template is written once with stand-ins for the diagram and for the activities,
  // and the stand-ins' places take the texts, each activity made and written alone: the
  // same bytes as the whole tree's dump, without the page ever held as one tree or one text.
  xmlNode* collection = WriteActivityCounts(templ, activities);
  xmlNode* standIn = collection && !activities.empty() ? CreateNode(collection, kActivityStandIn, nullptr) : nullptr;
  SetCDataValue(data, kDiagramStandIn);
  const std::string text = GetXML(project);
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
  if (!placed) return whole();
  struct Place {
    std::size_t at, length;
    bool diagram;
  };
  std::vector<Place> places{{diagramAt + 9, std::strlen(kDiagramStandIn), true}};
  if (standIn) places.push_back({activityAt, activityTag.size(), false});
  std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.at < b.at; });
  const std::string_view templateText = text;
  std::size_t from = 0;
  for (const Place& place : places) {
    out(templateText.substr(from, place.at - from));
    from = place.at + place.length;
    if (place.diagram) {
      CCDataContent content(out);
      if (diagram) diagram([&content](std::string_view piece) { content.Write(piece); });
      content.Finish();
      continue;
    }
    for (std::size_t i = 0; i < activities.size(); ++i) {
      xmlNode* element = AddActivityObject(collection, activities[i]);
      if (!element) continue;
      std::string piece = i == 0 ? std::string() : "\n" + indent;
      piece += DumpItem(element, level);
      xmlUnlinkNode(element);
      xmlFreeNode(element);
      out(piece);
    }
  }
  out(templateText.substr(from));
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
    if (IsBackgroundPage(page)) {
      if (--m_pagesToCome[connectsKey] == 0) m_index.ReleaseConnects(connectsKey);
      return false;
    }
    xmlDoc* templateDoc = m_loadTemplate();
    if (!templateDoc) return false;
    CDoXPath templ(templateDoc, nullptr);
    // The map is named after its page, before its shapes take the map's name into their
    // activities; the project's rule for a name already taken applies when it opens.
    const std::string name = PageName(page);
    if (xmlNode* mapName = name.empty() ? nullptr : templ.DoXPath(kMapNamePath))
      SetNodeValue(mapName, name.c_str(), true);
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
  // is made; a group's own shape stays, as the lane holder's fill may lie in it (and its
  // text's item is made from it before the group's).
  const VisioItemWriter write = PageItemWriter(writing);
  const VisioItemWriter convert = [&write, &state](const DispatchedShape& shape) {
    xmlNode* item = write(shape);
    if (item && shape.Kind != VisioShapeKind::FunctionalBand && shape.Kind != VisioShapeKind::Separator)
      CompactVisioItem(item, state);
    if (shape.Shape && shape.Kind != VisioShapeKind::GroupEnd && !shape.TextOnly && !shape.MembersApart) {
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
  UpdateNextId(root, state);
}

void ConvertVisioDrawing(_xmlDoc* drawing, const std::function<_xmlDoc*()>& loadTemplate,
                         const std::function<void(_xmlDoc*)>& keepPage) {
  if (!drawing || !GetXMLRoot(drawing)) return;
  RepairUtf8(GetXMLRoot(drawing));
  CDoXPath visio(drawing, "Visio");
  std::vector<xmlNode*> pages;
  visio.DoXPath(kPagesPath, pages);
  VisioIndex index(drawing);
  if (pages.size() > kMaxVisioPages || TooManyShapes(pages, index)) return;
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
  if (!copy) return nullptr;
  RepairUtf8(copy);
  xmlAddChild(parent, copy);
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
  enum class EOutline { kRead, kTooManyShapes, kTooManyPages, kUnreadable };

  explicit CDrawingStream(std::string_view text) : m_text(text), m_outline(NewXML(nullptr)) {}

  EOutline ReadOutline() {
    if (!m_outline) return EOutline::kUnreadable;
    CReader reader(m_text);
    if (!reader.ToRoot()) return EOutline::kUnreadable;
    xmlNode* root = xmlDocCopyNode(reader.Node(), m_outline.get(), 2);
    if (!root) return EOutline::kUnreadable;
    RepairUtf8(root);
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
    if (m_pages > kMaxVisioPages) return EOutline::kTooManyPages;
    return shapes > kMaxVisioShapes ? EOutline::kTooManyShapes : EOutline::kRead;
  }

  // False when the output's Page stopped it.
  bool Convert(const std::function<_xmlDoc*()>& loadTemplate, const VisioProjectOutput& output) {
    xmlDoc* outline = m_outline.get();
    CDoXPath visio(outline, "Visio");
    std::vector<xmlNode*> pages;
    visio.DoXPath(kPagesPath, pages);
    VisioIndex index(outline);
    index.TakeConnects(m_connects);
    CPageConverter converter(index, visio, pages, loadTemplate);
    const CPageConverter::Finish finish = [&](xmlDoc* project, CDoXPath& templ, xmlNode* data, xmlDoc* diagram,
                                              std::vector<ActivityData>&& activities) {
      // The project goes out as it is written: the diagram's items one by one from their
      // texts, each activity made and let go alone.
      WriteVisioProject(
          project, &templ, data, [&](const VisioTextSink& out) { WriteVisioDiagram(diagram, converter.State(), out); },
          std::move(activities), output.Write);
      FreeXMLDoc(diagram);
      FreeXMLDoc(project);
      if (output.End) output.End();
    };
    // The shape being converted hangs below a holder of its own; what the conversion did
    // not let go of goes once the shape is done, but for a lane holder whose fill the
    // page's bands still read, which goes with the page.
    xmlNode* holder = xmlNewDocNode(outline, nullptr, ToXmlChar("Shapes"), nullptr);
    if (!holder) return true;
    std::vector<xmlNode*> kept;
    CReader reader(m_text);
    std::size_t next = 0;
    bool stopped = false;
    if (reader.ToRoot() && index.Is(GetXMLRoot(outline), "VisioDocument")) {
      reader.Children([&] {
        if (!reader.Is(m_namespace, "Pages")) return reader.Skip();
        reader.Children([&] {
          if (!reader.Is(m_namespace, "Page") || next >= pages.size() || stopped) return reader.Skip();
          if (output.Page && !output.Page(next + 1, pages.size())) {
            stopped = true;
            return reader.Skip();
          }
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
    return !stopped;
  }

 private:
  void ReadPages(CReader& reader, xmlNode* pages, const VisioIndex& index, std::size_t& shapes) {
    if (!pages) {
      m_failed = true;
      return reader.Skip();
    }
    reader.Children([&] {
      if (!reader.Is(m_namespace, "Page")) return reader.Skip();
      // Past the bound the drawing is refused: its pages need not be kept.
      if (++m_pages > kMaxVisioPages) return reader.Skip();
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
        RepairUtf8(connect);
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
  std::size_t m_pages = 0;
  bool m_failed = false;
};

}  // namespace

EVisioText ConvertVisioText(std::string_view text, const std::function<_xmlDoc*()>& loadTemplate,
                            const VisioProjectOutput& output) {
  const std::size_t maxNodes = std::min<std::size_t>(text.size() + 1024, kMaxVisioNodes);
  if (text.empty() || !XmlWithinParseLimits(text, maxNodes)) return EVisioText::kUnreadable;
  CDrawingStream stream(text);
  switch (stream.ReadOutline()) {
    case CDrawingStream::EOutline::kRead:
      return stream.Convert(loadTemplate, output) ? EVisioText::kConverted : EVisioText::kStopped;
    case CDrawingStream::EOutline::kTooManyShapes: return EVisioText::kTooManyShapes;
    case CDrawingStream::EOutline::kTooManyPages: return EVisioText::kTooManyPages;
    case CDrawingStream::EOutline::kUnreadable: break;
  }
  // A damaged drawing, recovered as far as it goes, is converted whole.
  xmlDoc* drawing = ParseXMLRecovering(text, nullptr, maxNodes, nullptr, /*compact=*/true);
  bool any = false;
  ConvertVisioDrawing(drawing, loadTemplate, [&output, &any](xmlDoc* project) {
    any = true;
    output.Write(GetXML(project));
    if (output.End) output.End();
    FreeXMLDoc(project);
  });
  FreeXMLDoc(drawing);
  return any ? EVisioText::kConverted : EVisioText::kUnreadable;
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
  return ImportVisioDrawing(path, templatePath).files;
}

VisioImportResult ImportVisioDrawing(const std::u16string& path, const std::u16string& templatePath,
                                     const VisioImportProgress& progress) {
  VisioImportResult result;
  std::string bytes;
  if (platform::ReadFileCapped(ToNativePath(path), kMaxVisioFileSize, bytes) != platform::FileRead::kRead)
    return result;
  // Each page's project goes into a new private temporary file of its own as it is written,
  // gathered into writes of some 64 KB. The files are read back at once and deleted by the
  // caller: they are not flushed to the disk, which would cost each page a wait.
  constexpr std::size_t kWriteSize = 64 * 1024;
  std::u16string name;
  int file = -1;
  bool failed = false;
  std::string buffer;
  std::size_t page = 0;
  const auto write = [&](std::string_view bytes) {
    if (file >= 0 && !failed && !bytes.empty()) failed = !platform::WriteAll(file, bytes.data(), bytes.size());
  };
  const auto flush = [&] {
    write(buffer);
    buffer.clear();
  };
  // A background page is passed over before a template is loaded for it: pages offered but
  // no template asked for means every page was a background page.
  std::size_t pagesOffered = 0, templatesLoaded = 0;
  VisioProjectOutput output;
  output.Page = [&](std::size_t number, std::size_t pages) {
    page = number;
    ++pagesOffered;
    return !progress || progress(number, pages);
  };
  output.Write = [&](std::string_view piece) {
    if (file < 0 && !failed) {
      name = BuildTempFileName(u"");
      file = platform::CreateNewFile(ToNativePath(name));
      failed = file < 0;
      buffer.reserve(kWriteSize);
    }
    if (buffer.size() + piece.size() > kWriteSize) flush();
    if (piece.size() >= kWriteSize) {
      write(piece);
    } else {
      buffer += piece;
    }
  };
  output.End = [&] {
    flush();
    bool written = file >= 0 && !failed;
    if (file >= 0 && ::close(file) != 0) written = false;
    if (file >= 0 && !written) DeleteFile(name);
    if (written) {
      result.files.push_back(name);
      result.filePages.push_back(page);
    } else {
      result.unwritten.push_back(page);
    }
    file = -1;
    failed = false;
    buffer.clear();
  };
  const auto loadTemplate = [&templatePath, &templatesLoaded] {
    ++templatesLoaded;
    return LoadXML(templatePath.c_str());
  };
  switch (ConvertVisioText(bytes, loadTemplate, output)) {
    case EVisioText::kTooManyPages: result.outcome = EVisioImport::kTooManyPages; break;
    case EVisioText::kStopped:
      for (const std::u16string& written : result.files) DeleteFile(written);
      result.files.clear();
      result.filePages.clear();
      result.outcome = EVisioImport::kCancelled;
      break;
    case EVisioText::kConverted:
      if (result.files.empty() && pagesOffered > 0 && templatesLoaded == 0) {
        result.outcome = EVisioImport::kOnlyBackground;
        break;
      }
      [[fallthrough]];
    default: result.outcome = result.files.empty() ? EVisioImport::kNothing : EVisioImport::kConverted; break;
  }
  return result;
}

}  // namespace groundwork
