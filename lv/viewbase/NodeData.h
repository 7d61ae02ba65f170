#pragma once
// The record a project-tree node carries, and the node types, apart from the tree itself:
// the dialogs and views that list or take the tree's nodes (the tool hyperlink dialog,
// the slides' tool drops) read them without depending on the frame that owns them.

#include <cstddef>
#include <string>

#include "platform/base/Com.h"

class CDocument;
class CPhase;
class TBaseView;
namespace vcl {
class TTreeNode;
class TTreeView;
}  // namespace vcl

// The type of a tree node, stored in its node data; 9 and 14 are not used.
// In a namespace of its own: the diagram's node shapes (lv/diagram/FlowNode.h) have an ntNone too.
namespace projecttree {
enum ENodeType : int {
  ntNone = 0,  // the Management group, which has no node data
  ntProject = 1,
  ntTeam = 2,
  ntTasks = 3,
  ntProjectToday = 4,
  ntProcessMapData = 5,
  ntYMetrics = 6,
  ntRoadmap = 7,
  ntPhase = 8,
  ntTool = 10,  // a tool of a phase, or a related document
  ntRelatedDocuments = 11,
  ntOpenTemplates = 12,
  ntTemplate = 13,
  ntCustomCategories = 15,
  ntFinancial = 16,
  ntCustomData = 17,  // a user category holding a single record
  ntCustomGrid = 18   // a user category holding a collection
};
}  // namespace projecttree
using projecttree::ENodeType;

// The data of one tree node.
struct CNodeData {
  int m_nType = ENodeType::ntNone;
  GUID m_guidView = GUID_NULL;   // the class of the view that opens for the node
  CDocument* m_pDoc = nullptr;   // not owned
  TBaseView* m_pView = nullptr;  // the node's open view; not owned
  CPhase* m_pPhase = nullptr;    // of a phase node; not owned
  std::u16string m_strName;      // caption of a fixed node; type name of a category

  // Records come from blocks and a free list of their own, as a tree of thousands of
  // nodes is rebuilt whole; user-interface thread only.
  static void* operator new(std::size_t size);
  static void operator delete(void* record, std::size_t size);
};

// The node data of a tree node of the frame, or null (for none and for the Management group).
CNodeData* NodeDataOf(const vcl::TTreeNode* node);

// Item images of the frame's image list, by absolute index; the toolkit images follow
// from m_nToolImageBase on.
enum EItemImage : int {
  iiGroup = 1,  // Management, Roadmap, Open Templates on a rebuild
  iiProjectToday = 2,
  iiTeam = 3,
  iiTasks = 4,
  iiProcessMapData = 5,  // also Open Templates when a template view creates it
  iiMetrics = 6,
  iiRelatedDocuments = 7,
  iiFinancial = 8,
  iiCustomCategories = 9,
  iiCustomGrid = 10,
  iiCustomData = 11,
  kItemImageCount = 12
};
// Toolkit images, relative to m_nToolImageBase.
enum EToolkitImage : int {
  tiProject = 0,
  tiProcessMap = 1,
  tiForm = 2,
  tiBrainstorm = 4,
  tiPhase = 5,
  tiRelatedDocument = 6,
  tiBallot = 7,
  tiPresentation = 8,
  tiValueStreamMap = 11
};

// A window that shows the project tree: drags that start in its node tree carry
// CNodeData records. The project tree's frame is one; a drop target asks the owners of a
// dragged tree view for this interface to tell the project's nodes from any other tree.
class INodeTreeOwner {
 public:
  // The tree view whose nodes carry CNodeData records.
  virtual vcl::TTreeView* NodeTree() const = 0;

 protected:
  ~INodeTreeOwner() = default;
};

// The main window's project tree (the tree view of the window's INodeTreeOwner); null
// without a main window.
vcl::TTreeView* ProjectNodeTree();
