#pragma once
// The steps of the Visio conversion behind ConvertVisioToProcessMap: its records, the state
// of one conversion and the page driver. Texts are UTF-8 as read from and written to XML.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct _xmlDoc;
struct _xmlNode;
class CDoXPath;

namespace groundwork {

struct VisioConverterState;

// One process-map activity collected from a converted shape.
struct ActivityData {
  ActivityData(int32_t nodeType, std::string name, std::string caption, std::string shapeId)
      : NodeType(nodeType), Name(std::move(name)), Caption(std::move(caption)), ShapeId(std::move(shapeId)) {}
  int32_t NodeType;
  std::string Name;
  std::string Caption;
  std::string ShapeId;  // the Visio shape's "ID" text
};

// A connector end glued to a shape whose item did not exist yet when the connector was
// converted; bound after the page's shapes.
struct LinkHookupInfo {
  LinkHookupInfo(int32_t targetShapeId, int32_t endKind, std::string linkId)
      : TargetShapeId(targetShapeId), EndKind(endKind), LinkId(std::move(linkId)) {}
  int32_t TargetShapeId;
  int32_t EndKind;     // 1 the connector's begin, 2 its end
  std::string LinkId;  // the connector's Visio "ID", the "PageID" of its item
};

// A vertex of a connector's route, in inches from the route's start, y upwards.
struct Point {
  double X;
  double Y;
};

// The drawing's masters, style sheets and pages, each by its "ID" text (the first in
// document order keeps an ID), found in one walk; element names are matched in the Visio
// namespace (the default namespace of the drawing's root). Look-ups never build an XPath
// from the drawing's text.
class VisioIndex {
 public:
  explicit VisioIndex(_xmlDoc* drawing);
  // The element is `local` in the Visio namespace.
  bool Is(const _xmlNode* node, const char* local) const;
  // The first child element `local` in the Visio namespace, or null.
  _xmlNode* Child(const _xmlNode* parent, const char* local) const;
  _xmlNode* Master(const std::string& id) const { return Find(m_masters, id); }
  _xmlNode* StyleSheet(const std::string& id) const { return Find(m_styleSheets, id); }
  _xmlNode* Page(const std::string& id) const { return Find(m_pages, id); }
  // A colour-table entry by its "IX" text.
  _xmlNode* Color(const std::string& ix) const { return Find(m_colors, ix); }
  // The "ToSheet" of the connect record of the page (its first "Connects") from that cell
  // of that shape; null when there is none. The records are kept as text, so the drawing's
  // "Connects" may go once the index is made.
  const std::string* ConnectTarget(const std::string& pageId, const std::string& fromCell,
                                   const std::string& fromSheet) const;
  // Forgets the connect records read under that page ID, for when no page still to be
  // converted looks them up: a large page's connects are a fair share of what a page holds.
  void ReleaseConnects(const std::string& pageId);
  // Indexes the connects of a page as the constructor does for each page it finds, for a
  // reader that makes the index from a drawing without its pages' connects.
  void AddPageConnects(const _xmlNode* page);
  // The same a record at a time, for a reader that meets the connects as it reads: whether
  // the page ID's connects are still to be indexed (they are the first page's with that ID
  // to have any, and are marked so), and one "Connect" of them.
  bool ClaimConnectPage(const std::string& pageId) { return m_connectPages.insert(pageId).second; }
  void AddConnect(const std::string& pageId, const _xmlNode* connect);
  // Takes over the connect records of an index made by such a reader.
  void TakeConnects(VisioIndex& other);

 private:
  static _xmlNode* Find(const std::map<std::string, _xmlNode*>& map, const std::string& id);
  void Collect(_xmlNode* list, const char* local, const char* key, std::map<std::string, _xmlNode*>& map) const;

  std::string m_namespace;
  bool m_hasNamespace = false;
  std::map<std::string, _xmlNode*> m_masters, m_styleSheets, m_pages, m_colors;
  std::map<std::string, std::string> m_connects;  // by page ID, then cell and sheet joined by NULs
  std::set<std::string> m_connectPages;           // the page IDs whose connects were indexed
};

// An attribute in no namespace (as "@name" of an XPath reads it); empty when missing.
std::string VisioAttribute(const _xmlNode* node, const char* name);

// ---- Sections, masters and arrowheads ----

enum class VisioSection { Fill, Line, Para };

// The section reached through the shape's style sheets (the shape's style attribute and
// that style's parent: two style sheets deep at most); null when none.
_xmlNode* FindStyleSection(_xmlNode* shape, const VisioIndex& index, VisioSection section);
// The section of the first shape of the shape's master: its own, else through its style
// chain.
_xmlNode* FindMasterSection(_xmlNode* shape, const VisioIndex& index, VisioSection section);
// The section a shape is formatted by: its own, else its style's, else its master's.
_xmlNode* ResolveSection(_xmlNode* shape, const VisioIndex& index, VisioSection section);
// The diagram's arrowhead type for a Visio arrowhead number.
int ArrowTypeOf(int visioArrow);
// The arrowhead type of the shape's begin or end arrow; 0 when there is none.
int GetArrowType(_xmlNode* shape, const VisioIndex& index, bool begin);
// The master's "NameU"; empty when there is no such master or it has no name.
std::string GetMasterNameU(const VisioIndex& index, const std::string& masterId);
// The master shape a shape inherits its cells from (an instance's, or for a member of an
// instanced group the one it names in the enclosing instance's master); null for none.
_xmlNode* FindVisioMasterShape(_xmlNode* shape, const VisioIndex& index);

// ---- Line, fill and shadow ----

// Diagram colours: red + 256 x green + 65536 x blue.
inline constexpr int kVisioWhite = 16777215;
inline constexpr int kVisioNoColor = 536870911;

// "#RRGGBB" (its last six characters) as "#BBGGRR"; a text of fewer than six characters
// after its first one comes back empty.
std::string VisioRgbToBgr(std::string text);
// The diagram colour of a "#RRGGBB" text; 0 (black) for a text too short to hold one.
int VisioColorValue(const std::string& text);
// The colour of a colour cell: a literal "#RRGGBB", else an index into the colour table.
// `missing` stands for a missing cell; an index without an entry gives `unknownIndex`, or
// the index read as a number when `indexAsColor` is set.
int ResolveVisioColor(const VisioIndex& index, _xmlNode* cell, int missing, int unknownIndex, bool indexAsColor);

// Appends the item's "Pen" from the shape's line section (own, style's or master's);
// null, with nothing written, when there is none. The white-line option writes a white,
// solid, zero-width pen.
_xmlNode* AddVisioLineFormat(_xmlNode* item, _xmlNode* shape, const VisioIndex& index, bool whiteLine);
// Whether the colour cell's transparency ("<cell>Trans", 0 to 1) is more than half: the map
// cannot blend a colour, and an opaque box would hide the shapes beneath, so it is no fill.
bool IsTransparentVisioColor(const VisioIndex& index, _xmlNode* section, const char* colorCell);
// Appends the item's "Background" (with its empty "Image") from the fill section; a
// transparent solid fill, or a pattern on two transparent colours, is no fill.
_xmlNode* AddVisioFillFormat(_xmlNode* item, _xmlNode* fill, _xmlNode* shape, const VisioIndex& index);
// Appends the item's "Shadow" from the shadow cells of the fill section.
_xmlNode* AddVisioShadowFormat(_xmlNode* item, _xmlNode* fill, _xmlNode* shape, const VisioIndex& index);

// ---- Text, activities and markers ----

// The text a shape shows: its "Text", else its master shape's, with each field ("fld") as
// the value it shows: the field's own text, else the "Value" of the "Field" row of its
// "IX" (the shape's own row, else its master shape's; a date as year-month-day). False when
// neither the shape nor its master shape has a text.
bool VisioShownText(_xmlNode* shape, const VisioIndex& index, std::string& text);
// How many elements the field look-ups of this thread have walked: once the shape's and
// its master shape's children for a text, however many fields it holds.
uint64_t VisioFieldRowsRead();
// Whether the shape is a group that shows no text of its own: a group written as one item
// then shows its members' texts.
bool ShowsMemberTexts(_xmlNode* shape, const VisioIndex& index);

// Appends the item's "Text" (its text-box attributes, "RichText" with the shape's text as
// escaped RTF, "PlainText" with the text as read); null, with nothing written, when the
// shape has no text. With `subShapes` the text is the first non-empty text of the shape's
// sub-shapes. Paragraphs are bulleted when the shape's paragraph section says so.
_xmlNode* AddVisioShapeText(_xmlNode* item, _xmlNode* shape, const VisioIndex& index, bool subShapes,
                            const std::string& textAngle);
// Names the shape's activity uniquely on the page (its text, else or when taken "Shape" +
// ID), records it and appends the item's "CustomProps".
_xmlNode* AddVisioActivityProps(_xmlNode* item, _xmlNode* shape, const VisioIndex& index, CDoXPath* templ,
                                const std::string& shapeId, int nodeType, VisioConverterState& state,
                                std::vector<ActivityData>& activities);
// Appends the "Markers" element that every converted item carries.
_xmlNode* AddDefaultMarkers(_xmlNode* item);

// The activity shape code of a node type; 0 for types without one.
int NodeTypeToActivityShape(int nodeType);
// Writes the page's activities into the template as "FlowActivity" objects and moves its
// activity counter past the largest shape ID among them.
void WritePageActivities(CDoXPath* templ, std::vector<ActivityData> activities);
// The two steps of it: the counter and the collection's count (the collection returned, or
// null when the template has none), and one "FlowActivity" appended to the collection.
_xmlNode* WriteActivityCounts(CDoXPath* templ, const std::vector<ActivityData>& activities);
_xmlNode* AddActivityObject(_xmlNode* collection, const ActivityData& activity);

// ---- Transform and units ----

// The height of a new drawing's page (a Letter sheet upright), in inches.
inline constexpr double kDefaultVisioPageHeight = 11.0;
// A Visio y (inches upwards from the page bottom) as inches down from the top of the page
// with that ID; 0 when y lies above the page. A page that is missing or gives no height
// counts as kDefaultVisioPageHeight high.
double FlipVisioPageY(const VisioIndex& index, int pageId, double y);
// Inches to twips, cut toward zero and held within the int range.
int32_t InchesToTwips(double inches);

struct VisioBox {
  std::string Left, Top, Width, Height;  // decimal twips
};

// The item rectangle of a shape in twips from the page's top-left corner; false when the
// shape has no transform. Members of a group count from the group's origin (its left and
// bottom edge, inches, bottom measured from the page top); text blocks and bands are
// placed by their top-left corner, everything else by its centre.
bool GetShapeRect(_xmlNode* shape, const VisioIndex& index, bool inGroup, double originX, double originY, int pageId,
                  bool textBlock, bool band, const std::string& shapeName, int topShift, VisioBox& box);

// The quarter turns counter-clockwise (1 to 3) of a shape's "Angle" (radians, the shape's
// own else its master shape's) when it is a quarter turn within a small tolerance; 0 for no
// turn and for any other angle, which the map cannot hold.
int VisioQuarterTurns(_xmlNode* shape, const VisioIndex& index);

struct VisioExtent {
  double Left = 0, Bottom = 0, Width = 0, Height = 0;  // inches, bottom measured from the page top
};
// The extent of a group shape; only what the shape's transform gives is overwritten.
void GetGroupExtent(_xmlNode* shape, const VisioIndex& index, bool applyOrigin, double originX, double originY,
                    int pageId, VisioExtent& extent);

// ---- Shape dispatch ----

// Visio master names that become nodes of a given node type.
using MasterNameTable = std::map<std::string, int>;
void FillMasterNameTable(MasterNameTable& table);

enum class VisioShapeKind {
  Node,            // a "Shape" item of NodeType
  Connector,       // a "Connector" item
  TextBlock,       // a "TextArea" item
  TitleBlock,      // a "Shape" item with the title block's text
  FunctionalBand,  // a "Department" item
  Separator,       // a "Phase" item
  GroupEnd,        // the "Group" item that follows a group's members
};

// One shape as the dispatch hands it to the item writers.
struct DispatchedShape {
  VisioShapeKind Kind = VisioShapeKind::Node;
  std::string ItemId;   // a new GUID without braces
  std::string ShapeId;  // the Visio "ID" text
  int NodeType = 0;
  std::string Name;  // the shape's name cut at its first "."
  VisioBox Box;      // for kinds with a box
  _xmlNode* Shape = nullptr;
  bool InGroup = false;
  double OriginX = 0, OriginY = 0;  // the level's origin (the page: 0, 0)
  // TextBlock of a group's own text: the shape's text without its line and fill; the
  // shape is the group's and stays until the group's item is made.
  bool TextOnly = false;
  // Node of a group that is one item and shows its members' texts: each comes after it as
  // a text area of its own at its member's place, so the node shows none, and the shape
  // stays for them.
  bool MembersApart = false;
  // Node of a group that draws nothing itself: the member that draws its body, whose line
  // and fill the node takes (the group's outline is that member's too). Null otherwise.
  _xmlNode* Body = nullptr;
  VisioExtent GroupExtent;             // GroupEnd: the group's extent
  std::vector<std::string> MemberIds;  // GroupEnd: the "ID" texts of the group's shapes
};

// Writes the item of a dispatched shape into the diagram; the element made, or null.
using VisioItemWriter = std::function<_xmlNode*(const DispatchedShape&)>;

// The dispatch of one level (the page or a group shape): every "Shape" or "Group" shape,
// in document order, is registered, classified by its name and handed to the writer;
// groups without a name are entered. The group nesting is kept in the state.
void ConvertVisioShapes(VisioConverterState& state, const VisioIndex& index, _xmlNode* container, bool inGroup,
                        const MasterNameTable& table, int pageId, const VisioItemWriter& write);

// A shape the dispatch of a level takes: a "Shape" of type "Shape" or "Group".
bool IsVisioLevelShape(const VisioIndex& index, const _xmlNode* shape);

// The same dispatch a shape at a time, for a reader that hands the level's shapes over as
// it reads them: construct at the level's start, Dispatch each shape in document order,
// Finish at its end (the group's item, the departments ordered).
class VisioLevelDispatch {
 public:
  VisioLevelDispatch(VisioConverterState& state, const VisioIndex& index, _xmlNode* container, bool inGroup,
                     const MasterNameTable& table, int pageId, const VisioItemWriter& write);
  VisioLevelDispatch(const VisioLevelDispatch&) = delete;
  VisioLevelDispatch& operator=(const VisioLevelDispatch&) = delete;
  void Dispatch(_xmlNode* shape);
  void Finish();

 private:
  VisioConverterState& m_state;
  const VisioIndex& m_index;
  _xmlNode* m_container;
  bool m_inGroup;
  const MasterNameTable& m_table;
  int m_pageId;
  const VisioItemWriter& m_write;
  bool m_usable;
  void DispatchMemberTexts(_xmlNode* group, int depth);

  VisioExtent m_extent;
  double m_originX = 0, m_originY = 0;
  std::vector<std::string> m_memberIds;
  std::vector<_xmlNode*> m_departments, m_phases;
};

// ---- Items of shapes ----

// What the item writers share of a page: the diagram root, the contexts, the page and its
// activity list.
struct VisioPageWriting {
  _xmlNode* Diagram = nullptr;
  const VisioIndex* Index = nullptr;
  CDoXPath* Template = nullptr;
  int PageId = 0;
  VisioConverterState* State = nullptr;
  std::vector<ActivityData>* Activities = nullptr;
};

// A "Shape" node (turned and mirrored after its 1-D transform), a "TextArea", and the
// "Shape" node of a title block whose text comes from its sub-shapes; each null, with
// nothing written, when the page's writing context is incomplete.
_xmlNode* WriteShapeItem(const VisioPageWriting& page, const DispatchedShape& shape);
_xmlNode* WriteTextAreaItem(const VisioPageWriting& page, const DispatchedShape& shape);
_xmlNode* WriteTitleBlockItem(const VisioPageWriting& page, const DispatchedShape& shape);
// The "Group" item that follows a group's members, naming them in its "Nodes"; its box is
// the group's extent in twips, moved up by the page's shift.
_xmlNode* CreateGroupItem(const VisioPageWriting& page, const DispatchedShape& group);
// ---- Swim lanes and phases ----

// Reads the lane holder's measures into the state: the label width, its top, the lane
// area's and header's heights and the lane area's fill. What the holder lacks keeps its value.
void ReadLaneHolderMetrics(_xmlNode* holder, const VisioIndex& index, int pageId, VisioConverterState& state);
// A "Department" of a functional band and a "Phase" of a separator (placed from the
// previous phase, or the label width at the page's first phase).
_xmlNode* CreateDepartmentItem(const VisioPageWriting& page, const DispatchedShape& band);
_xmlNode* CreatePhaseItem(const VisioPageWriting& page, const DispatchedShape& separator);
// Appends an empty "Nodes".
_xmlNode* CreateNodesElement(_xmlNode* item);
// Orders the departments of a level by their "Top" as one run where they stood (equal
// Tops keep their order).
void SortDepartmentsByTop(const std::vector<_xmlNode*>& departments);
// Moves each element, in list order, directly after the anchor.
void MoveItemsAfter(const std::vector<_xmlNode*>& items, _xmlNode* anchor);

// ---- Connectors ----

// The sheet name in a glue formula: between "PAR(PNT(" and "!Connections".
std::string GetGlueSheetName(const std::string& formula);
// Records one end of the connector on the item it is glued to, or keeps it pending when
// that shape's item cannot be confirmed yet; whether the link was recorded.
bool HookupConnectorEnd(const VisioPageWriting& page, const std::string& sheetName, const std::string& connectorId,
                        int endKind);
// The end points of a connector (inches, y down the page), and its route: offsets from the
// begin point, y up.
struct VisioConnectorPath {
  double BeginX = 0, BeginY = 0, EndX = 0, EndY = 0;
  std::vector<Point> Route;
};
_xmlNode* WriteLinkBegin(_xmlNode* connector, _xmlNode* shape, const VisioIndex& index, const VisioConnectorPath& path,
                         int topAdjust);
_xmlNode* WriteLinkEnd(_xmlNode* connector, _xmlNode* shape, const VisioIndex& index, const VisioConnectorPath& path,
                       int topAdjust);
_xmlNode* WriteLinkPoints(_xmlNode* connector, const VisioConnectorPath& path, int topAdjust);
// The connector's "Caption" from its text block; empty (no attributes) for a connector
// with neither a text transform nor text.
_xmlNode* WriteLinkCaption(_xmlNode* connector, _xmlNode* shape, const VisioIndex& index, double beginX, double beginY,
                           int topAdjust);
// The "Connector" item of a 1-D connector shape; null without a 1-D transform or geometry
// (its ends are looked up all the same once it has a 1-D transform).
_xmlNode* WriteConnectorItem(const VisioPageWriting& page, const DispatchedShape& connector);

// Appends the empty "Links" in which the connectors ending at the item are recorded.
_xmlNode* AddLinksNode(_xmlNode* item);
// The item writer of a page: the kinds whose writers exist make their items.
VisioItemWriter PageItemWriter(const VisioPageWriting& page);

// A text written a piece at a time, in order.
using VisioTextSink = std::function<void(std::string_view piece)>;

// The texts of a page's finished items, with a record each of what the links and the NextID
// still read. An item's text is some 1.8 KB, so a large page's items come to several times
// its drawing: the texts are kept deflated, one stream in the order they came, and read
// back once, in that order, as the diagram is written (an item asked out of that order is
// found by reading the stream again from its start). Each item's text is the part before
// its empty "Links" and the part after them (the whole item, second part empty, when it has
// no place for links).
class VisioItemTexts {
 public:
  struct Item {
    int32_t PageId = 0;     // its "PageID" read as a number
    bool HasLinks = false;  // its text has the place of an empty "Links", which links fill
    // The "LinkID" and "Type" of each link bound to the item, in the order bound.
    std::vector<std::pair<std::string, int32_t>> Links;
  };

  VisioItemTexts();
  ~VisioItemTexts();
  VisioItemTexts(const VisioItemTexts&) = delete;
  VisioItemTexts& operator=(const VisioItemTexts&) = delete;

  // Keeps an item's text; its place (from 1), or 0 when it was not kept (the texts are
  // being read back, or deflating failed).
  std::size_t Add(std::string_view head, std::string_view tail, int32_t pageId, bool hasLinks);
  std::size_t Size() const;
  // The record of the item at that place; null for a place not kept.
  Item* At(std::size_t place);
  // Writes the item's text to `out`: its head, what `links` writes, its tail. False when
  // its text cannot be read back (what was written of it stays written).
  bool Write(std::size_t place, const VisioTextSink& out, const std::function<void()>& links);
  // Forgets every item: the store is as new.
  void Clear();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// The state of one conversion. Page lists are emptied at the start of every page.
struct VisioConverterState {
  // Visio shape ID -> a sheet name under which a connector's formula may name the shape;
  // equal keys keep their insertion order.
  std::multimap<int, std::string> ShapeRegistry;
  std::set<std::pair<int, std::string>> RegisteredSheets;  // the same pairs, for look-ups
  void Register(int shapeId, const std::string& sheet) {
    ShapeRegistry.emplace(shapeId, sheet);
    RegisteredSheets.emplace(shapeId, sheet);
  }
  std::vector<LinkHookupInfo> PendingLinks;
  std::vector<std::string> UsedActivityNames;
  std::set<std::string> UsedActivityNameSet;  // the same, for look-ups
  // The "Shape" items the page's writers made, the first for each "PageID" number.
  bool IndexesShapeItems = false;
  std::map<int, _xmlNode*> ShapeItems;
  int GroupDepth = 0;
  // The origins of the open groups, innermost last.
  std::vector<std::pair<double, double>> GroupOrigins;
  // The lane holder's measures in twips (all but the label width reset on every page),
  // the page's vertical shift they give, and the lane area's fill.
  int LabelWidth = 0;
  int HolderTop = 0;
  int LaneAreaHeight = 0;
  int HeaderHeight = 0;
  int TopAdjust = 0;
  _xmlNode* LaneFill = nullptr;
  // The left edge of the next phase, and whether the page's first phase is still to come.
  int PhaseStartX = 0;
  bool PageStart = true;
  // The page's finished items as text: an item's element keeps only its name, its text and
  // what links and the NextID still read are kept here, and the element's `_private`
  // holds its place here.
  VisioItemTexts ItemTexts;

  void StartPage();
  // Lets the page's look-ups go (its registry, pending links, activity names and items by
  // ID) once its links are bound; the lane and text state stay.
  void EndPageLookups();
};

// Writes a finished item of the diagram's root as text and lets its element go (see
// VisioConverterState::ItemTexts); what it keeps is what links and the NextID still read.
void CompactVisioItem(_xmlNode* item, VisioConverterState& state);
// The diagram as GetXML writes it, to `out` a piece at a time (the declaration with the
// root's start tag, each item with its indent and line end, the root's end tag), the
// compacted items written from their texts. The items' texts and the root's children are
// let go as they are written: the diagram is left with its bare root.
void WriteVisioDiagram(_xmlDoc* diagram, VisioConverterState& state, const VisioTextSink& out);
std::string VisioDiagramText(_xmlDoc* diagram, VisioConverterState& state);
// The filled template as GetXML writes it, to `out` a piece at a time: the diagram's text
// (what `diagram` writes to the sink it is given, once) as the CDATA of its Data and the
// activities written as WritePageActivities writes them, without either ever held as a
// tree in it or as one text: the template is written once with stand-ins, and each
// activity is made, written and let go alone. The template keeps the counts and is the
// caller's to free.
void WriteVisioProject(_xmlDoc* project, CDoXPath* templ, _xmlNode* data,
                       const std::function<void(const VisioTextSink&)>& diagram, std::vector<ActivityData> activities,
                       const VisioTextSink& out);

// Drawings larger than this are not read.
inline constexpr std::uintmax_t kMaxVisioFileSize = 64u << 20;
// The tree of a drawing read from a file holds at most this many nodes (about 130 bytes
// each, some 200 MB at most); a drawing that needs more is not read.
inline constexpr std::size_t kMaxVisioNodes = 1'500'000;
// A drawing whose pages hold more shapes and connectors than this (groups' members
// counted) is not converted. A page's items are kept as deflated text once written (some
// 1.8 KB each before), its shapes are freed once converted, and its project is written out
// as it is made, so that at the cap the most held at once stays near 2.3 times a dense
// drawing's bytes (some 9 MB), the page's look-ups and records at the end of its shapes.
inline constexpr std::size_t kMaxVisioShapes = 10'000;

// The "Shape" elements below the top node, at any depth, counted up to `limit`.
std::size_t CountVisioShapes(_xmlNode* top, const VisioIndex& index, std::size_t limit);

// The drawing file parsed within the limits above; null when it is missing, empty, too
// large or does not parse.
_xmlDoc* LoadVisioDrawing(const std::u16string& path);

// The page driver: makes "Diagram" the root of the empty diagram document, converts the
// page's shapes into it and binds the pending links. Does nothing when a document, context
// or the page is missing.
// Hands the shapes of a page's top level, in document order, to `dispatch`; each shape is
// the source's until the dispatch returns (the item writers free the shapes they convert).
using VisioShapeSource = std::function<void(const std::function<void(_xmlNode*)>& dispatch)>;
void ConvertVisioPage(VisioConverterState& state, const VisioIndex& index, CDoXPath* visio, CDoXPath* templ,
                      _xmlDoc* diagram, _xmlNode* page, int pageId, std::vector<ActivityData>& activities,
                      const VisioShapeSource& shapes = {});

// Records on the first "Shape" child of the diagram whose "PageID" is the target that the
// connector `linkId` ends there (endKind 1 begin, 2 end): a "Link" in its "Links" (for an
// item kept as text, in its record). False when there is no such item or it has no
// "Links". Without the state, the diagram's items are all trees.
bool AddShapeLink(_xmlNode* diagramRoot, int targetShapeId, int endKind, const std::string& linkId);
// The same through the page's index of "Shape" items, when the page keeps one (the items
// its writers made); otherwise by walking the diagram.
bool AddShapeLink(_xmlNode* diagramRoot, VisioConverterState& state, int targetShapeId, int endKind,
                  const std::string& linkId);

// Binds every pending link of the page, in order.
void BindPendingLinks(_xmlNode* diagramRoot, VisioConverterState& state);

// Sets the diagram's "NextID" to the largest "PageID" of its items, at least 1, so that
// the diagram never hands out an id that an item already carries; with the state, items
// kept as text count by their records.
void UpdateNextId(_xmlNode* diagramRoot);
void UpdateNextId(_xmlNode* diagramRoot, VisioConverterState& state);

// Converts every page of a parsed drawing in memory; the pages' shapes are freed from the
// drawing as they are converted. For each page, loadTemplate gives a
// fresh template document (null: the page is skipped); the filled template goes to
// keepPage, which takes ownership of it. A drawing over kMaxVisioShapes or kMaxVisioPages
// gives nothing.
void ConvertVisioDrawing(_xmlDoc* drawing, const std::function<_xmlDoc*()>& loadTemplate,
                         const std::function<void(_xmlDoc*)>& keepPage);

// Where a converted page's project goes: its text, as SaveXML would write it, a piece at a
// time, then the end of the page. The pages come one after another.
struct VisioProjectOutput {
  VisioTextSink Write;
  std::function<void()> End;
  // Before each page that may become a project: its number (from 1) and the drawing's
  // count of pages; false stops the conversion.
  std::function<bool(std::size_t page, std::size_t pages)> Page;
};

// How a conversion of a drawing's text ended.
enum class EVisioText { kConverted, kUnreadable, kTooManyShapes, kTooManyPages, kStopped };

// Converts a drawing's text as ConvertVisioDrawing converts its tree, each page's project
// written to `output` as it is made, so that it is never held whole. The drawing is read as a
// stream: the masters, style sheets, colours and pages' sheets are kept as a tree, the
// connects as their records, and the shapes are read, converted and let go a top-level
// shape at a time, so that the drawing's tree is never held whole. A text that cannot be
// read so (not well-formed, or with a document type) is parsed whole, with recovery, as
// LoadVisioDrawing reads a file. Within the same limits of nodes as LoadVisioDrawing.
EVisioText ConvertVisioText(std::string_view text, const std::function<_xmlDoc*()>& loadTemplate,
                            const VisioProjectOutput& output);

}  // namespace groundwork
