#pragma once
// The steps of the Visio conversion behind ConvertVisioToProcessMap: its records, the state
// of one conversion and the page driver. Texts are UTF-8 as read from and written to XML.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct _xmlDoc;
struct _xmlNode;
class CDoXPath;

namespace groundwork {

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

// The state of one conversion. Page lists are emptied at the start of every page.
struct VisioConverterState {
  // Visio shape ID -> a sheet name under which a connector's formula may name the shape;
  // equal keys keep their insertion order.
  std::multimap<int, std::string> ShapeRegistry;
  std::vector<LinkHookupInfo> PendingLinks;
  std::vector<std::string> UsedActivityNames;
  int GroupDepth = 0;

  void StartPage();
};

// Drawings larger than this are not read.
inline constexpr std::uintmax_t kMaxVisioFileSize = 64u << 20;

// The page driver: makes "Diagram" the root of the empty diagram document, converts the
// page's shapes into it and binds the pending links. Does nothing when a document, context
// or the page is missing.
void ConvertVisioPage(VisioConverterState& state, CDoXPath* visio, CDoXPath* templ, _xmlDoc* diagram,
                      _xmlNode* page, int pageId, std::vector<ActivityData>& activities);

// Records on the first "Shape" child of the diagram whose "PageID" is the target that the
// connector `linkId` ends there (endKind 1 begin, 2 end): a "Link" in its "Links". Returns
// the new "Link", or null when there is no such item or it has no "Links".
_xmlNode* AddShapeLink(_xmlNode* diagramRoot, int targetShapeId, int endKind, const std::string& linkId);

// Binds every pending link of the page, in order.
void BindPendingLinks(_xmlNode* diagramRoot, const VisioConverterState& state);

// Sets the diagram's "NextID" to the largest "PageID" of its items, at least 1, so that
// the diagram never hands out an id that an item already carries.
void UpdateNextId(_xmlNode* diagramRoot);

// Converts every page of a parsed drawing in memory. For each page, loadTemplate gives a
// fresh template document (null: the page is skipped); the filled template goes to
// keepPage, which takes ownership of it.
void ConvertVisioDrawing(_xmlDoc* drawing, const std::function<_xmlDoc*()>& loadTemplate,
                         const std::function<void(_xmlDoc*)>& keepPage);

}  // namespace groundwork
