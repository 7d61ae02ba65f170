#pragma once
// The project tree: the frame in the left dock of the main window that shows the open
// project as a tree. The project node holds the Management group (project-wide data) and
// the Roadmap group (the phases and their tools); below Management sit the related
// documents and the user's data categories; a top-level Open Templates group lists the
// template documents opened for editing. Every node that stands for something carries a
// CNodeData (the node's Data), which the frame owns; open views are bound to their nodes
// as they open and forgotten as they close. The tree follows the project through observer
// notifications of the documents it shows.
//
// The frame is the one place where tool views are constructed (CreateView, the view
// factory, ViewFactory.h). Its popup menu and node commands are in NodeCommands.cpp.
//
// Failure model: a missing or unavailable view service leaves the view class of a phase's
// tools null (their nodes get no image and open nothing); a node of a document-backed type
// without a document is a programming error and asserted. User-interface thread only.

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lv/viewbase/EventSinks.h"
#include "lv/viewbase/NodeData.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Com.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "servicehub/ServiceBroker.h"

class CCustomHelp;
class CCustomTaskPane;
class CPersistStorage;
class CXmlStorage2;
class IProjectService;
class IViewService;
class CDocument;
class CCustomCatalogItem;
class CPhase;
using LVDSelection = std::map<std::u16string, std::set<std::u16string>>;
class CProjectDocument;
class CPropertyMap;
class TBaseView;
class TFormIdle;
namespace presenters {
class CProjectManagerViewModel;
class ProjectManagerState;
}  // namespace presenters
namespace vcl {
class TCustomImageList;
class TDragObject;
class TImageList;
class TMenuItem;
class TPanel;
class TTBXPopupMenu;
class TCustomTreeView;
class TTreeNode;
class TTreeView;
}  // namespace vcl

// The coach content of a node: its phase's for a phase, else its document's; null for none.
CCustomHelp* CoachOfNode(const CNodeData* data);

// Whether AddDocumentNode runs inside a build of the whole tree (the parent is left as
// it is) or adds one node later (a collapsed parent is expanded).
enum class ENodeLoading { kLoading, kAddingOne };
// Where AddFixedNode puts the node among its parent's children.
enum class EFixedNodePlace { kLast, kFirst };
// Whether GetCurrentPhaseNode falls back to the first phase.
enum class EPhaseFallback { kNone, kFirstPhase };

struct NodeMenuFlags;

class TProjectManager : public vcl::TFrame, public INodeTreeOwner {
 public:
  explicit TProjectManager(vcl::TComponent* owner);
  ~TProjectManager() override;

  vcl::TTreeView* NodeTree() const override { return tvProject; }

  // Also gives the New submenu's tool items their template categories.
  void SetViewModel(presenters::CProjectManagerViewModel* viewModel) {
    m_pViewModel = viewModel;
    SetNewToolCategories();
  }
  presenters::CProjectManagerViewModel* GetViewModel() const { return m_pViewModel; }
  CProjectDocument* GetProject() const { return m_pProject; }

  // Builds the tree for a project that has been opened.
  void SetProject(CProjectDocument* project);
  // Empties the tree as the project closes; the Open Templates group stays.
  void ClearProject();

  // The selected node; the project node is selected first when none is.
  vcl::TTreeNode* GetSelectedNode();
  CNodeData* GetSelectedData();
  vcl::TTreeNode* GetCurrentPhaseNode(EPhaseFallback fallback);
  vcl::TTreeNode* FindNodeByData(const CNodeData* data) const;
  static vcl::TTreeNode* FindNodeByDocument(vcl::TTreeView* tree, const CDocument* document);
  vcl::TTreeNode* FindNodeByView(vcl::TTreeView* tree, vcl::TCustomForm* form) const;
  // By caption, without regard to case, among the nodes with a document.
  vcl::TTreeNode* FindNodeByText(const std::u16string& text) const;

  // Adds a node for node data that has a document; a null parent means the current phase.
  // The node added, or null for data without a document.
  vcl::TTreeNode* AddDocumentNode(CNodeData* data, vcl::TTreeNode* parent, ENodeLoading loading);
  void AddFixedNode(const std::u16string& caption, vcl::TTreeNode* parent, EFixedNodePlace place, vcl::TTreeNode*& node,
                    const GUID& viewClass, CDocument* document, ENodeType type, int selectedImage, int image);
  void InsertFixedNode(const std::u16string& caption, vcl::TTreeNode* parent, vcl::TTreeNode* before,
                       vcl::TTreeNode*& node, const GUID& viewClass, CDocument* document, ENodeType type,
                       int selectedImage, int image);

  // Binding views to nodes, as the main window opens and closes them.
  void AttachView(TBaseView* view);
  void AttachTemplateView(TBaseView* view);
  void DetachView(TBaseView* view);
  // A tool document that came into the project without a view (an imported page): its node
  // joins the tree as a view's would, and its default view opens from there.
  void AttachNewDocument(CDocument* document);

  // The view factory (ViewFactory.cpp): constructs a view of the class unless one is
  // passed in; the first view of an empty MDI area is maximised. True when a view exists.
  bool CreateView(CDocument* document, TBaseView*& view, const std::u16string& hint, const GUID& viewClass);

  // Node commands (NodeCommands.cpp).
  void OnFormIdle(vcl::TObject* sender);
  void OpenNode(vcl::TTreeNode* node);
  void CloseNode(vcl::TTreeNode* node);
  // Runs the operation on the selected nodes ordered by their index among their siblings,
  // from the last to the first, with one answer shared by all (starting at 0); the walk
  // stops as soon as the answer is 9 (No to All).
  void ForEachSelected(void (TProjectManager::*operation)(vcl::TTreeNode*, int& answer));
  void OnOpenToolClick(vcl::TObject* sender);
  void OnCloseToolClick(vcl::TObject* sender);
  void OnRenameToolClick(vcl::TObject* sender);
  void OnPropertiesClick(vcl::TObject* sender);

  // Adding and deleting nodes (AddDeleteNodes.cpp). New tools reach the tree through their
  // first view (AttachView); a new phase opens its caption for editing.
  void OnNewToolClick(vcl::TObject* sender);
  void OnNewPhaseClick(vcl::TObject* sender);
  void OnNewRelatedDocumentClick(vcl::TObject* sender);
  void OnDeleteToolClick(vcl::TObject* sender);
  // Deletes the node, its children and what it stands for after asking, unless the answer
  // is already Yes to All (10); the answer becomes the message box's (6, 7, 9, 10; a
  // cancelled box counts as 9).
  void DeleteNode(vcl::TTreeNode* node, int& answer);
  // Asks whether the node may go: 7 (No) without asking when it may not.
  int ConfirmDelete(vcl::TTreeNode* node);

  // Management nodes and custom categories (ManagementNodes.cpp). The main window applies
  // the project's choice of shown tools after a build and whenever the user changes it,
  // and synchronises the categories when the data document tells of a change.
  void ApplyProjectManagerState(const presenters::ProjectManagerState& state);
  void SyncCustomCategories();
  // Whether a node holds node data equal to the category's; its caption is refreshed.
  bool FindCategoryNode(vcl::TTreeView* tree, const CNodeData* data);
  void OnNewDataGroupClick(vcl::TObject* sender);
  void OnEditCategoryClick(vcl::TObject* sender);

  // Whether the project node offers Properties (a project-data section is on).
  bool ProjectHasDataSections() const;
  // Shows a refused rename's message by its string id at a screen point, after the label
  // editor has closed (posted as message 4125 to the frame).
  void ShowNodeMessage(unsigned stringId, vcl::TPoint at);

  // Cut, copy and paste of phases and tools (RoadmapClipboard.cpp). A cut marks the nodes
  // and moves them at the next paste in this process; a paste from elsewhere inserts
  // copies under free names.
  void OnCutToolClick(vcl::TObject* sender);
  void OnCopyToolClick(vcl::TObject* sender);
  void OnPasteToolClick(vcl::TObject* sender);
  // Unmarks the cut nodes, and empties the clipboard when it holds a roadmap.
  void ClearCutState();
  std::vector<CNodeData*> CollectSelection() const;
  void CopySelection();
  // The roadmap text of the entries: phases, or the documents of tools; `related` tells
  // whether a related document was written.
  std::string WriteRoadmap(const std::vector<CNodeData*>& entries, bool& related);
  bool IsOwnClipboard() const;
  bool CutHoldsRelatedDocument() const;
  void MoveCutNodes(const std::vector<vcl::TTreeNode*>& nodes, vcl::TTreeNode* target);
  const std::vector<vcl::TTreeNode*>& CutNodes() const { return m_pCutNodes; }

  // Mouse, keys and drag and drop (TreeInput.cpp).
  void OnTreeKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
  void OnTreeKeyPress(vcl::TObject* sender, char16_t& key);
  void OnTreeMouseDown(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
  void OnTreeNodeExpanding(vcl::TObject* sender, vcl::TTreeNode* node, bool& allow);
  void OnTreeNodeCollapsing(vcl::TObject* sender, vcl::TTreeNode* node, bool& allow);
  void OnTreeContextPopup(vcl::TObject* sender, vcl::TPoint at, bool& handled);
  // Nodes marked as cut are drawn dimmed.
  void OnTreeCustomDrawItem(vcl::TCustomTreeView* sender, vcl::TTreeNode* node, vcl::TCustomDrawState state,
                            bool& defaultDraw);
  void OnFormResize(vcl::TObject* sender);
  void OnTreeStartDrag(vcl::TObject* sender, vcl::TDragObject*& dragObject);
  void OnTreeDragOver(vcl::TObject* sender, vcl::TObject* source, int x, int y, vcl::TDragState state, bool& accept);
  void OnTreeDragDrop(vcl::TObject* sender, vcl::TObject* source, int x, int y);
  // Moves a phase or a tool onto a target node, in the tree and in the project's
  // collections; a combination that does not move anything leaves both alone.
  void MoveNode(vcl::TTreeNode* node, vcl::TTreeNode* target);
  static bool SelectionHasRelatedDocumentView(const std::vector<vcl::TTreeNode*>& nodes);
  vcl::TTreeNode* ContextNode() const { return m_pContextNode; }

  // The observers' calls.
  void OnSubjectNotify(CDocument* subject, int hint, std::intptr_t data);
  void OnSubjectNotify(CCustomHelp* subject, int hint, std::intptr_t data);

  // Coach marks, and the coach and link commands (TreeDrawing.cpp). The project node shows
  // no expand button while the tree is not scrolled sideways.
  void OnTreeAdvancedCustomDrawItem(vcl::TCustomTreeView* sender, vcl::TTreeNode* node, vcl::TCustomDrawState state,
                                    vcl::TCustomDrawStage stage, bool& paintImages, bool& defaultDraw);
  void PaintProjectCoachMark();
  // Opens the selection's coach: in a coach window, in the coach pane, or with its tool.
  void OnOpenCoachClick(vcl::TObject* sender);
  void OnEditCoachClick(vcl::TObject* sender);
  // The settings of a related document; its picture follows a changed link.
  void OnEditLinkClick(vcl::TObject* sender);
  // Desktop layout (DesktopLayout.cpp): the tree's expansion and the open tool windows,
  // kept in the project's property map under "\Desktop\". The main window stores it before
  // each save the user asks for and restores it once the tree is built for an opened project.
  void StoreDesktopLayout();
  void RestoreDesktopLayout();

  // For the main window: shows the coach in the project coach pane of the task-pane
  // service. The tree itself asks the main window (TMainForm::ShowCoachPane).
  void ShowProjectCoachPane(CCustomHelp* coach);
  // The project's own coach in the task-pane service, without showing it: the pane is
  // there while the content is enabled and not set to open in a separate window, its title
  // and page follow the content, and it goes when the content no longer qualifies. Run
  // when a project opens and whenever the project's coach content changes.
  void UpdateProjectCoachPane();
  CCustomTaskPane* ProjectCoachPane() const { return m_pProjectCoachPane.get(); }

  // For the main window: the selection's coach content (null for the project's own views
  // but the project node); selecting the node of the active view; deleting the document
  // of a view after the usual question.
  CCustomHelp* GetSelectedCoachContent();
  void SelectViewNode(vcl::TCustomForm* form);
  void DeleteViewDocument(TBaseView* view);

  // The item image of a related document's link: the picture of its file type, cached by
  // extension; the related-document image when the type has none.
  int GetLinkImageIndex(const std::u16string& link);

  int GetToolImageBase() const { return m_nToolImageBase; }
  const std::vector<CNodeData*>& GetNodes() const { return m_Nodes; }
  const std::vector<CNodeData*>& GetTemplates() const { return m_Templates; }
  vcl::TTreeNode* ProjectNode() const { return m_pProjectNode; }
  vcl::TTreeNode* ManagementNode() const { return m_pManagementNode; }
  vcl::TTreeNode* RoadmapNode() const { return m_pRoadmapNode; }
  vcl::TTreeNode* RelatedDocumentsNode() const { return m_pRelatedDocumentsNode; }
  vcl::TTreeNode* CustomCategoriesNode() const { return m_pCustomCategoriesNode; }
  vcl::TTreeNode* FinancialNode() const { return m_pFinancialNode; }
  vcl::TTreeNode* OpenTemplatesNode() const { return m_pOpenTemplatesNode; }
  bool IsPopupSuppressed() const { return m_bNoPopup; }
  // Whether the setting-independent clipboard formats of the roadmap are registered.
  unsigned RoadmapFormat() const { return m_cfRoadmap; }
  unsigned TypeFormat() const { return m_cfType; }

  // Form components, owned by the frame.
  vcl::TPanel* pnlPages = nullptr;
  vcl::TTreeView* tvProject = nullptr;
  TFormIdle* fiIdle = nullptr;
  vcl::TApplicationEvents* aeEvents = nullptr;
  vcl::TTBXPopupMenu* pmManager = nullptr;
  vcl::TImageList* imlItemImages = nullptr;
  vcl::TImageList* imlStateImages = nullptr;
  // The popup menu's items (NodeCommands.cpp builds them).
  vcl::TMenuItem *miNewDataGroup = nullptr, *miEditCategory = nullptr, *miNewRelatedDocumentRoot = nullptr;
  vcl::TMenuItem *miNew = nullptr, *miNewPhase = nullptr, *miNewFlowchart = nullptr, *miNewVsm = nullptr;
  vcl::TMenuItem *miNewForm = nullptr, *miNewAnalysisCapture = nullptr, *miNewIdeaMap = nullptr;
  vcl::TMenuItem *miNewFishbone = nullptr, *miNewCTTree = nullptr, *miNewBallot = nullptr;
  vcl::TMenuItem *miNewPresentation = nullptr, *miNewRelatedDocument = nullptr, *miNewUserDefinedTool = nullptr;
  vcl::TMenuItem *miOpen = nullptr, *miClose = nullptr, *miOpenCoach = nullptr, *miEditCoach = nullptr;
  vcl::TMenuItem *miCut = nullptr, *miCopy = nullptr, *miPaste = nullptr, *miDelete = nullptr;
  vcl::TMenuItem *miRename = nullptr, *miEditLink = nullptr, *miProperties = nullptr;

 protected:
  void Dispatch(vcl::TMessage& Message) override;

 private:
  void CreateComponents();
  // The property dialog of a tool or template node, and the project-data view.
  void ShowDocumentProperties(vcl::TTreeNode* node, CNodeData* data);
  void ShowProjectProperties(CNodeData* data);
  void CreatePopupMenu();
  // The item images, then the toolkit images from m_nToolImageBase on (TreeDrawing.cpp).
  void FillItemImages();
  void AddFixedNodes();
  void AddPhaseNodes();
  void AddRelatedDocumentNodes();
  void AddTemplateNodes();
  void AddCategoryNodes();
  void SetToolImage(vcl::TTreeNode* node, CNodeData* data);
  void SetCategoryCaption(vcl::TTreeNode* node, CNodeData* data);
  bool MatchesView(CNodeData* entry, TBaseView* view);
  void AttachNewTool(CNodeData* data);
  void DetachTemplateView(TBaseView* view);
  void FreeNodes();
  CNodeData* TakeNodeData(ENodeType type, CDocument* document, const GUID& viewClass);
  // A tool's record, with the class of the view that the view service (if any) gives it.
  CNodeData* TakeToolNodeData(CDocument* document, IViewService* views);
  void FreeRecycledNodes();
  void ObserveDocument(CDocument* document);
  // Whether a node of the tree stands for the document.
  bool HasNodeOf(CDocument* document) const;
  void OnTreeNodeEditing(vcl::TObject* sender, vcl::TTreeNode* node, bool& allowEdit);
  void OnTreeNodeEdited(vcl::TObject* sender, vcl::TTreeNode* node, std::u16string& caption);
  // The id of the message that refuses a rename, or 0 when the new caption is taken.
  unsigned RenameNode(vcl::TTreeNode* node, CNodeData* data, const std::u16string& caption);
  unsigned RenameCategory(CNodeData* data, const std::u16string& caption);
  void ConnectTreeInput();
  void WriteDocument(CNodeData* entry, CXmlStorage2& storage, LVDSelection& selection, bool& related);
  // False when nothing could be pasted at all (no service, no roadmap, no package).
  bool PasteFromClipboard(vcl::TTreeNode* target);
  void ImportDefinitions(std::string definitions, IProjectService* projects);
  // False when the object could not be loaded.
  bool PasteObject(CPersistStorage& storage, vcl::TTreeNode* target, IProjectService* projects, IViewService* views);
  bool PastePhase(CPersistStorage& storage, vcl::TTreeNode* target, IViewService* views);
  // The tool's name, or "Copy of" it as often as another document of the project has it.
  std::u16string FreeToolName(const CDocument* tool) const;
  bool AcceptsDrop(vcl::TTreeNode* target, vcl::TTreeNode* selected);
  vcl::TTreeNode* DropTarget(int x, int y, vcl::TTreeNode* selected) const;
  void DropOnEmptySpace(const std::vector<vcl::TTreeNode*>& moved);
  std::vector<vcl::TTreeNode*> SelectedInSiblingOrder() const;
  void MoveToRelatedDocuments(vcl::TTreeNode* node, vcl::TTreeNode* target);
  void MoveToolBeforeTool(vcl::TTreeNode* node, vcl::TTreeNode* target);
  struct ManagementRow;
  std::vector<ManagementRow> ManagementRows() const;
  // Every child of the Management group, as a build of the tree makes them.
  void AddManagementChildren();
  void InsertManagementChild(const ManagementRow& row, vcl::TTreeNode* before);
  void AddManagementChild(const ManagementRow& row, vcl::TTreeNode* follower);
  void RemoveManagementChild(vcl::TTreeNode*& node);
  void ForgetNode(vcl::TTreeNode* node);
  CNodeData* NewCategoryData(CCustomCatalogItem* item);
  void SetNewToolCategories();
  // Whether the active view, when there is one, lets the user go elsewhere.
  static bool ActiveViewMayBeLeft();
  void OpenEach(vcl::TTreeNode* node, int& answer);
  void CloseEach(vcl::TTreeNode* node, int& answer);
  vcl::TTreeNode* PlaceRelatedDocument(CDocument* document, vcl::TTreeNode* selected);
  bool IsLastPhase(const CNodeData* data) const;
  bool ViewsMayClose(vcl::TTreeNode* node) const;
  std::vector<vcl::TTreeNode*> NodesToSelectAfterDeleting(vcl::TTreeNode* node) const;
  void DeleteWhatNodeStandsFor(CNodeData* data);
  void DeleteCategory(const std::u16string& typeName);
  void ApplyMenuFlags(NodeMenuFlags flags, vcl::TTreeNode* node, CNodeData* data);
  NodeMenuFlags ComputeMenuFlags(vcl::TTreeNode* node, CNodeData* data);
  void OpenCoachAtRow(int y);
  void OpenDocumentCoach(vcl::TTreeNode* node, CDocument* document);
  void OpenPhaseCoach(CPhase* phase);
  void RemoveProjectCoachPane();
  // The view service when it is registered and available, else null.
  static IViewService* AvailableViewService();
  // The tree's expansion from a stored layout, or the default one without it.
  void RestoreTreeExpansion(const CPropertyMap& map);

  CProjectDocument* m_pProject = nullptr;
  presenters::CProjectManagerViewModel* m_pViewModel = nullptr;
  std::unique_ptr<CObserverHelper<CDocument, TProjectManager>> m_pDocObserver;
  std::unique_ptr<CObserverHelper<CCustomHelp, TProjectManager>> m_pHelpObserver;
  // How far a rebuild has read the document observer's list in step (see ObserveDocument).
  std::size_t m_nObservedInStep = 0;
  bool m_bCanExpand = true;
  bool m_bNoPopup = false;
  bool m_bOpenNewCategory = false;
  unsigned m_cfRoadmap = 0, m_cfType = 0;
  int m_nToolImageBase = kItemImageCount;
  // The fixed nodes (null while absent) and the node of the last right click; not owned.
  vcl::TTreeNode *m_pProjectNode = nullptr, *m_pManagementNode = nullptr, *m_pRoadmapNode = nullptr;
  vcl::TTreeNode *m_pTeamNode = nullptr, *m_pTasksNode = nullptr, *m_pProjectTodayNode = nullptr;
  vcl::TTreeNode *m_pProcessMapDataNode = nullptr, *m_pYMetricsNode = nullptr, *m_pFinancialNode = nullptr;
  vcl::TTreeNode *m_pRelatedDocumentsNode = nullptr, *m_pCustomCategoriesNode = nullptr;
  vcl::TTreeNode *m_pOpenTemplatesNode = nullptr, *m_pContextNode = nullptr;
  std::vector<vcl::TTreeNode*> m_pCutNodes;  // nodes not owned
  std::vector<CNodeData*> m_Nodes;           // owned
  std::vector<CNodeData*> m_Recycled;        // owned from m_nRecycledTaken on; only during SetProject
  std::size_t m_nRecycledTaken = 0;
  std::vector<CNodeData*> m_Templates;  // owned; the group's own data first
  std::map<std::u16string, int> m_IconCache;
  std::unique_ptr<CCustomTaskPane> m_pProjectCoachPane;  // added to the task-pane service while shown
};

// The column of the coach marks at the tree's left edge, in pixels.
inline constexpr int kCoachColumnWidth = 16;

// The message a refused rename posts to the frame (wParam the string id, lParam the point).
inline constexpr UINT WM_SHOW_NODE_MESSAGE = 4125;
