// The project tree's popup menu, its idle states, and the node commands Open, Close,
// Rename and Properties.

#include <memory>

#include "core/ballots/ConsensusDocument.h"
#include "core/brainstorm/BrainstormDocument.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/document/CustomHelp.h"
#include "core/document/PropertyMap.h"
#include "core/document/RelatedDocument.h"
#include "core/forms/FormDoc.h"
#include "core/globaldata/DataDocument.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/slides/SlideDocument.h"
#include "core/vsm/VsmDocument.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/TemplatePropertyDialog.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/projecttree/ViewFactory.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/DocumentNameLookup.h"
#include "lv/viewbase/MainWindowHost.h"
#include "lv/viewbase/StandardCommands.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

using namespace vcl;

// What the selected node offers; each flag is one column of the menu's rules.
struct NodeMenuFlags {
  // The flags start false, so a node type that ComputeMenuFlags does not name offers nothing. Cut
  // has no flag of its own: it is enabled only where both copy and remove are set.
  bool newItems = false, open = false, copy = false, remove = false, rename = false, properties = false;
  // clipboardItems shows Cut, Copy and Paste as a set, while other flags decide which of them is
  // enabled. pasteTarget counts only together with newItems, so a node with pasteTarget alone
  // takes no roadmap content.
  bool pasteTarget = false, clipboardItems = false, coach = false;
  // relatedTest first says that the node is a place for related documents. OnFormIdle then keeps
  // it only if the clipboard or the pending cut holds one, and from there on it means that such a
  // paste is possible.
  bool relatedTest = false, newRelatedDocument = false, newCategory = false, editCategory = false;
  bool hasData = false;
};

namespace {

// The tool documents that the New submenu offers more of.
bool IsToolkitDocument(CDocument* document) {
  return dynamic_cast<CFlowDocument*>(document) || dynamic_cast<CFormDocument*>(document) ||
         dynamic_cast<CBrainstormDocument*>(document) || dynamic_cast<CConsensusDocument*>(document) ||
         dynamic_cast<CSlideDocument*>(document) || dynamic_cast<CVsmDocument*>(document);
}

// The owner frees the item, while the parent decides where it shows. Items appear in the order
// they are added, so the order of calls in CreatePopupMenu is the menu's layout.
TMenuItem* AddItem(TComponent* owner, TMenuItem* parent, const char16_t* name, const char16_t* caption,
                   TNotifyEvent onClick = nullptr) {
  auto* item = New<TTBXItem>(owner);
  item->SetName(name);
  item->SetCaption(caption);
  item->OnClick = std::move(onClick);
  parent->Add(item);
  return item;
}

void AddSeparator(TComponent* owner, TMenuItem* parent) { parent->Add(New<TTBXSeparatorItem>(owner)); }

// Strips blanks, tabs and line ends from both ends and leaves inner ones. For "  Scope " the first
// kept index is 2 and the last is 6, so substr takes 6 - 2 + 1 = 5 characters.
std::u16string Trimmed(const std::u16string& text) {
  const auto first = text.find_first_not_of(u" \t\r\n");
  // Text made up of blanks has to leave here, as substr with npos as its start would throw.
  if (first == std::u16string::npos) return {};
  return text.substr(first, text.find_last_not_of(u" \t\r\n") - first + 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The menu

void TProjectManager::CreatePopupMenu() {
  pmManager = New<TTBXPopupMenu>(this);
  pmManager->SetName(u"pmManager");
  tvProject->SetPopupMenu(pmManager);
  TMenuItem* root = pmManager->Items();
  auto click = [this](void (TProjectManager::*handler)(TObject*)) {
    return [this, handler](TObject* sender) { (this->*handler)(sender); };
  };
  miNewDataGroup =
      AddItem(this, root, u"miNewDataGroup", u"New Categor&y", click(&TProjectManager::OnNewDataGroupClick));
  miNewDataGroup->SetVisible(false);
  miEditCategory =
      AddItem(this, root, u"miEditCategory", u"Ed&it Category", click(&TProjectManager::OnEditCategoryClick));
  // The tool items share this one handler and the two related document items share the next; the
  // clicked item arrives as the sender.
  const TNotifyEvent newTool = click(&TProjectManager::OnNewToolClick);
  const TNotifyEvent newRelated = click(&TProjectManager::OnNewRelatedDocumentClick);
  miNewRelatedDocumentRoot = AddItem(this, root, u"miNewRelatedDocumentRoot", u"New Related Doc&ument...", newRelated);
  miNewRelatedDocumentRoot->SetVisible(false);
  AddSeparator(this, root);
  miNew = New<TTBXSubmenuItem>(this);
  miNew->SetName(u"miNew");
  miNew->SetCaption(u"&New");
  root->Add(miNew);
  miNewPhase = AddItem(this, miNew, u"miNewPhase", u"P&hase", click(&TProjectManager::OnNewPhaseClick));
  AddSeparator(this, miNew);
  miNewFlowchart = AddItem(this, miNew, u"miNewFlowchart", u"Process &Map...", newTool);
  miNewVsm = AddItem(this, miNew, u"miNewVsm", u"&Value Stream Map...", newTool);
  AddSeparator(this, miNew);
  miNewForm = AddItem(this, miNew, u"miNewForm", u"&Form...", newTool);
  miNewAnalysisCapture = AddItem(this, miNew, u"miNewAnalysisCapture", u"&Analysis Capture...", newTool);
  AddSeparator(this, miNew);
  miNewIdeaMap = AddItem(this, miNew, u"miNewIdeaMap", u"&Idea Map...", newTool);
  miNewFishbone = AddItem(this, miNew, u"miNewFishbone", u"Fi&shbone...", newTool);
  miNewCTTree = AddItem(this, miNew, u"miNewCTTree", u"&CT Tree...", newTool);
  AddSeparator(this, miNew);
  miNewBallot = AddItem(this, miNew, u"miNewBallot", u"&Ballot...", newTool);
  AddSeparator(this, miNew);
  miNewPresentation = AddItem(this, miNew, u"miNewPresentation", u"&Presentation...", newTool);
  AddSeparator(this, miNew);
  miNewRelatedDocument = AddItem(this, miNew, u"miNewRelatedDocument", u"Related &Document...", newRelated);
  AddSeparator(this, miNew);
  // The main window links it to its own User Defined Tool action.
  miNewUserDefinedTool = AddItem(this, miNew, u"miNewUserDefinedTool", u"&User Defined Tool...", newTool);
  miOpen = AddItem(this, root, u"miOpen", u"&Open", click(&TProjectManager::OnOpenToolClick));
  miClose = AddItem(this, root, u"miClose", u"Clos&e", click(&TProjectManager::OnCloseToolClick));
  AddSeparator(this, root);
  miOpenCoach = AddItem(this, root, u"miOpenCoach", u"Open Co&ach", click(&TProjectManager::OnOpenCoachClick));
  miEditCoach = AddItem(this, root, u"miEditCoach", u"Edit Coac&h", click(&TProjectManager::OnEditCoachClick));
  AddSeparator(this, root);
  miCut = AddItem(this, root, u"miCut", StandardCommand(cmd::kCut).caption, click(&TProjectManager::OnCutToolClick));
  miCopy =
      AddItem(this, root, u"miCopy", StandardCommand(cmd::kCopy).caption, click(&TProjectManager::OnCopyToolClick));
  miPaste =
      AddItem(this, root, u"miPaste", StandardCommand(cmd::kPaste).caption, click(&TProjectManager::OnPasteToolClick));
  AddSeparator(this, root);
  miDelete = AddItem(this, root, u"miDelete", StandardCommand(cmd::kDelete).caption,
                     click(&TProjectManager::OnDeleteToolClick));
  miRename = AddItem(this, root, u"miRename", u"&Rename", click(&TProjectManager::OnRenameToolClick));
  AddSeparator(this, root);
  miEditLink = AddItem(this, root, u"miEditLink", u"Edit Settin&gs...", click(&TProjectManager::OnEditLinkClick));
  miProperties = AddItem(this, root, u"miProperties", u"Propertie&s", click(&TProjectManager::OnPropertiesClick));
}

// ---------------------------------------------------------------------------------------
// Idle states

bool TProjectManager::ProjectHasDataSections() const {
  // One chosen section out of the four is enough. Both the Properties flag of the project node and
  // OpenNode ask this, so the menu and the opening of that node agree.
  if (!m_pProject) return false;
  const presenters::ProjectManagerState state(m_pProject->GetPropertyMap());
  return state.ProjectData || state.ProjectSummary || state.CapabilityMetrics || state.Financial;
}

NodeMenuFlags TProjectManager::ComputeMenuFlags(TTreeNode* node, CNodeData* data) {
  NodeMenuFlags f;
  f.hasData = data != nullptr;
  if (!data) return f;
  // Related documents and the tools of a phase both have type ntTool, so the parent has to tell
  // them apart. The first test keeps a null parent from matching while m_pRelatedDocumentsNode is
  // null.
  const bool inRelated = node->Parent() && node->Parent() == m_pRelatedDocumentsNode;
  switch (data->m_nType) {
    case ENodeType::ntProject:
      f.newItems = f.open = f.rename = f.coach = true;
      f.properties = ProjectHasDataSections();
      break;
    case ENodeType::ntTeam:
    case ENodeType::ntTasks:
    case ENodeType::ntProjectToday:
    case ENodeType::ntProcessMapData:
    case ENodeType::ntYMetrics:
    case ENodeType::ntFinancial: f.open = true; break;
    case ENodeType::ntRoadmap: f.newItems = f.pasteTarget = true; break;
    case ENodeType::ntPhase:
      f.newItems = f.copy = f.remove = f.rename = f.pasteTarget = f.clipboardItems = f.coach = true;
      break;
    case ENodeType::ntTool: {
      const bool related = dynamic_cast<CRelatedDocument*>(data->m_pDoc) != nullptr;
      f.open = f.copy = f.remove = f.rename = f.properties = f.clipboardItems = true;
      if (inRelated) {
        f.relatedTest = f.newRelatedDocument = true;
      } else {
        f.pasteTarget = true;
        // Pasting roadmap content needs newItems as well as pasteTarget, so a tool that fails this
        // test offers neither New nor such a paste.
        if (IsToolkitDocument(data->m_pDoc) || related) f.newItems = f.coach = true;
      }
      break;
    }
    case ENodeType::ntRelatedDocuments: f.relatedTest = f.newRelatedDocument = true; break;
    case ENodeType::ntTemplate: f.open = f.rename = f.properties = f.coach = true; break;
    case ENodeType::ntCustomCategories: f.newCategory = true; break;
    case ENodeType::ntCustomData:
    case ENodeType::ntCustomGrid: f.open = f.remove = f.rename = f.newCategory = f.editCategory = true; break;
    default: break;
  }
  return f;
}

// Called by fiIdle and directly by OnTreeNodeEditing, it brings the menu in line with the
// selection and the clipboard. GetSelectedNode selects the project node when nothing is selected,
// so this can change the selection.
void TProjectManager::OnFormIdle(TObject*) {
  TClipboard& clipboard = Clipboard();
  std::u16string typeText;
  if (clipboard.HasFormat(m_cfType)) {
    if (auto bytes = clipboard.GetBuffer(m_cfType))
      typeText = platform::FromUtf8(std::string(bytes->begin(), bytes->end()));
  }
  // A cut is pending only while the clipboard holds the roadmap format. Once something else
  // replaces it the cut is dropped, or nodes would stay cut with nothing left to paste.
  if (!clipboard.HasFormat(m_cfRoadmap) && !m_pCutNodes.empty()) ClearCutState();
  TTreeNode* node = GetSelectedNode();
  CNodeData* data = NodeDataOf(node);
  // A node without a record, such as the Management group, has no commands to offer.
  m_bNoPopup = data == nullptr;
  NodeMenuFlags flags = ComputeMenuFlags(node, data);
  // A related document may be pasted where the clipboard holds one.
  const std::u16string relatedClass = platform::FromUtf8(CRelatedDocument::GetClassGuidString());
  // With no cut pending, the class id on the clipboard decides, compared without regard to case.
  // During a cut the cut nodes are asked instead.
  const bool relatedOnClipboard =
      m_pCutNodes.empty() ? groundwork::StringsEqual(typeText.c_str(), relatedClass.c_str(), /*caseSensitive=*/false)
                          : CutHoldsRelatedDocument();
  flags.relatedTest = flags.relatedTest && relatedOnClipboard;
  ApplyMenuFlags(flags, node, data);
  PaintProjectCoachMark();
}

// Visibility and enabling are set apart because some commands need more than a suitable node:
// Close, for one, shows on a node that can be opened but is enabled only while its record holds a
// view.
void TProjectManager::ApplyMenuFlags(NodeMenuFlags f, TTreeNode* node, CNodeData* data) {
  const bool open = m_pProject != nullptr;
  const bool roadmapOnClipboard = Clipboard().HasFormat(m_cfRoadmap);
  miOpen->SetVisible(f.open);
  miOpen->SetEnabled(f.open);
  miClose->SetVisible(f.open);
  miClose->SetEnabled(open && f.open && data && data->m_pView);
  for (TMenuItem* item : {miCut, miCopy, miPaste}) item->SetVisible(f.clipboardItems);
  miCut->SetEnabled(open && f.remove && f.copy);
  miCopy->SetEnabled(open && f.copy);
  const bool relatedPlace = node && (node == m_pRelatedDocumentsNode || node->Parent() == m_pRelatedDocumentsNode);
  // Roadmap content can go to two kinds of place: a paste target that also offers New, such as a
  // phase, or the Related Documents group and its children when a related document is on offer.
  const bool pasteRoadmap = roadmapOnClipboard && ((f.newItems && f.pasteTarget) || (relatedPlace && f.relatedTest));
  // While a label is being edited Paste serves the edit box, so text on the clipboard is enough
  // whatever the node allows.
  const bool pasteText = tvProject->IsEditing() && Clipboard().HasFormat(CF_UNICODETEXT);
  miPaste->SetEnabled((open && pasteRoadmap) || pasteText);
  miDelete->SetVisible(open && f.remove);
  miDelete->SetEnabled(open && f.remove);
  miRename->SetVisible(open && f.rename);
  miRename->SetEnabled(open && f.rename);
  miProperties->SetVisible(f.properties);
  miProperties->SetEnabled(f.properties);
  // The view class decides, not the type, because a related document has the same ntTool type as
  // other tools.
  const bool link = data && data->m_guidView == CLSID_TRelatedDocumentView;
  miEditLink->SetVisible(link);
  miEditLink->SetEnabled(link);
  miNew->SetVisible(open && f.newItems);
  CCustomHelp* coach = f.coach ? CoachOfNode(data) : nullptr;
  // A missing coach and a disabled one are treated alike: Open Coach is greyed and the edit item,
  // which stays enabled, offers to add one.
  const bool coachOn = coach && coach->IsEnabled();
  miOpenCoach->SetVisible(f.coach);
  miEditCoach->SetVisible(f.coach);
  miEditCoach->SetEnabled(f.coach);
  miOpenCoach->SetEnabled(coachOn);
  miEditCoach->SetCaption(LoadLvString(coachOn ? IDS_EDIT_COACH : IDS_ADD_COACH));
  miNewRelatedDocumentRoot->SetVisible(f.newRelatedDocument);
  miNewDataGroup->SetVisible(f.newCategory);
  miEditCategory->SetVisible(f.editCategory);
}

// ---------------------------------------------------------------------------------------
// Open, close

void TProjectManager::ForEachSelected(void (TProjectManager::*operation)(TTreeNode*, int&)) {
  // The nodes are collected before the first call, so an operation may change the selection
  // without disturbing the loop. They are visited from last to first: a list of A, B, C is handled
  // as C, B, A.
  std::vector<TTreeNode*> nodes = SelectedInSiblingOrder();
  if (nodes.empty() && tvProject->Selected()) nodes.push_back(tvProject->Selected());
  // One answer travels by reference through the whole run, so mrNoToAll given for one node stops
  // the nodes that remain. OpenEach and CloseEach ignore it.
  int answer = 0;
  for (auto node = nodes.rbegin(); node != nodes.rend() && answer != mrNoToAll; ++node)
    (this->*operation)(*node, answer);
}

void TProjectManager::OpenEach(TTreeNode* node, int&) { OpenNode(node); }
void TProjectManager::CloseEach(TTreeNode* node, int&) { CloseNode(node); }
void TProjectManager::OnOpenToolClick(TObject*) { ForEachSelected(&TProjectManager::OpenEach); }
void TProjectManager::OnCloseToolClick(TObject*) { ForEachSelected(&TProjectManager::CloseEach); }

namespace {
// Raises the main window's node-opening flag for a scope.
class COpeningNode {
 public:
  // OpenNode returns at once while this flag is up, which keeps one opening from starting another
  // inside it.
  COpeningNode() {
    if (IMainWindowHost* main = MainWindowHost()) main->SetOpeningNode(true);
  }
  ~COpeningNode() { Release(); }
  COpeningNode(const COpeningNode&) = delete;
  COpeningNode& operator=(const COpeningNode&) = delete;
  void Release() {
    // After an early Release the destructor must do nothing, or it would lower a flag that may by
    // then belong to another opening. m_held records that.
    if (IMainWindowHost* main = MainWindowHost(); main && m_held) main->SetOpeningNode(false);
    m_held = false;
  }

 private:
  bool m_held = true;
};
}  // namespace

// Opening a node moves away from the active view, so that view is asked first and may refuse. With
// no active child, or one that is not a TBaseView, the answer is yes.
bool TProjectManager::ActiveViewMayBeLeft() {
  auto* main = Application ? Application->MainForm() : nullptr;
  auto* active = main ? dynamic_cast<TBaseView*>(main->ActiveMDIChild()) : nullptr;
  return !active || active->CanLeaveView();
}

// Shows the node's document through the view service and keeps the resulting view in the record,
// where CloseNode and the menu find it.
void TProjectManager::OpenNode(TTreeNode* node) {
  if (!node || (MainWindowHost() && MainWindowHost()->IsOpeningNode())) return;
  COpeningNode opening;
  CNodeData* data = NodeDataOf(node);
  if (!data) return;
  if (!data->m_pDoc) {
    // The New commands can end in another OpenNode call, as a new category does through
    // SetCategoryCaption. That call would return at once if the flag were still up.
    opening.Release();
    // The empty groups start their New commands.
    if (data->m_nType == ENodeType::ntRelatedDocuments && !node->HasChildren()) OnNewRelatedDocumentClick(this);
    if (data->m_nType == ENodeType::ntCustomCategories && !node->HasChildren()) OnNewDataGroupClick(this);
    return;
  }
  IViewService* views = AvailableViewService();
  if (!views || !ActiveViewMayBeLeft()) return;
  // The record's class is the default, and some fixed nodes below set theirs explicitly. The hint
  // picks the content where one document and class serve several nodes: a section of the project
  // data, or a category by its type name.
  GUID viewClass = data->m_guidView;
  std::u16string hint;
  switch (data->m_nType) {
    case ENodeType::ntProject:
      if (!ProjectHasDataSections()) return;
      viewClass = CLSID_TProjectView, hint = kProjectSection;
      break;
    case ENodeType::ntProjectToday: viewClass = CLSID_THomeView; break;
    case ENodeType::ntProcessMapData: viewClass = CLSID_TProcessView; break;
    case ENodeType::ntFinancial: viewClass = CLSID_TProjectView, hint = kFinancialSection; break;
    case ENodeType::ntCustomData:
    case ENodeType::ntCustomGrid: hint = data->m_strName; break;
    case ENodeType::ntCustomCategories: return;
    default: break;
  }
  data->m_pView = views->ShowDocument(data->m_pDoc, &viewClass, hint);
}

// m_pView is left as it is here; DetachView sets it to null in the records that point at the view.
void TProjectManager::CloseNode(TTreeNode* node) {
  CNodeData* data = NodeDataOf(node);
  if (data && data->m_pView) data->m_pView->Close();
}

// ---------------------------------------------------------------------------------------
// Rename

void TProjectManager::OnRenameToolClick(TObject*) {
  TTreeNode* node = m_pContextNode && tvProject->IsSelected(m_pContextNode) ? m_pContextNode : GetSelectedNode();
  if (NodeDataOf(node)) {
    // Label editing works on one node, so a multiple selection is first reduced to it.
    tvProject->ClearSelection();
    tvProject->Select(node);
    node->EditText();
  }
  tvProject->Repaint();
}

void TProjectManager::OnTreeNodeEditing(TObject*, TTreeNode*, bool& allowEdit) {
  // The menu may still reflect an earlier selection, so it is refreshed first. A label can then be
  // edited exactly where the menu shows Rename.
  OnFormIdle(this);
  allowEdit = miRename->Visible();
}

// The caption is both input and result: what it holds on return becomes the label. Blank input and
// a refused name put the old text back, while a node without a record takes the new text with
// nothing else to rename.
void TProjectManager::OnTreeNodeEdited(TObject*, TTreeNode* node, std::u16string& caption) {
  const std::u16string trimmed = Trimmed(caption);
  if (trimmed.empty()) {
    caption = node->Text();
    return;
  }
  CNodeData* data = NodeDataOf(node);
  if (data && trimmed == node->Text()) return;
  caption = trimmed;
  if (data) {
    // RenameNode returns 0, or the string id of the reason for refusing, in which case it has
    // changed nothing.
    if (unsigned refusal = RenameNode(node, data, trimmed)) {
      caption = node->Text();
      const TRect label = node->DisplayRect(/*textOnly=*/true);
      ShowNodeMessage(refusal, tvProject->ClientToScreen({label.Right, label.Top}));
    }
  }
  tvProject->Select(node);
  tvProject->Repaint();
}

unsigned TProjectManager::RenameNode(TTreeNode*, CNodeData* data, const std::u16string& caption) {
  switch (data->m_nType) {
    case ENodeType::ntProject: m_pProject->SetName(caption.c_str()); return 0;
    case ENodeType::ntTool: {
      CDocument* other = FindDocumentByName(m_pProject->GetDocs(), CDocumentFindByName(caption.c_str()));
      // Finding the document itself is no clash; another document of the project under that name
      // is.
      if (other && other != data->m_pDoc) return IDS_TOOL_EXISTS;
      data->m_pDoc->SetName(caption.c_str());
      return 0;
    }
    case ENodeType::ntPhase: data->m_pPhase->SetName(caption.c_str()); return 0;
    case ENodeType::ntCustomData:
    case ENodeType::ntCustomGrid: return RenameCategory(data, caption);
    default: return 0;
  }
}

// Item flag 1 is the type name that records keep in m_strName, and flag 3 is the caption shown in
// the tree. A rename leaves flag 1 alone, so records and views still find the category by it.
unsigned TProjectManager::RenameCategory(CNodeData* data, const std::u16string& caption) {
  CDataDocument* dataDoc = m_pProject->GetDataDoc();
  CCustomCatalogItems* items = dataDoc ? dataDoc->GetCustomCatalogItems() : nullptr;
  if (!items) return 0;
  CCustomCatalogItem* own = items->Find([&](CCustomCatalogItem* i) { return i->GetItemFlag(1) == data->m_strName; });
  if (!own) return 0;
  // Captions are compared in upper case: with a category Costs present, another cannot become
  // COSTS. The category itself is skipped, so it may change the case of its own caption.
  const std::u16string upper = groundwork::ToUpper(caption.c_str());
  if (items->Find(
          [&](CCustomCatalogItem* i) { return i != own && groundwork::ToUpper(i->GetItemFlag(3).c_str()) == upper; }))
    return IDS_CATEGORY_EXISTS;
  own->SetItemFlag(3, caption.c_str());
  own->SetItemFlag(4, caption.c_str());
  dataDoc->UpdateCustomDataItems(nullptr);
  return 0;
}

// The message is posted, so the hint appears when the message loop reaches it and not inside the
// label edit that caused it.
void TProjectManager::ShowNodeMessage(unsigned stringId, TPoint at) {
  // The point travels inside the message and is freed by its handler.
  auto* point = new TPoint(at);
  // If posting fails no handler will run, so the point has to be freed here.
  if (!PostMessage(Handle(), WM_SHOW_NODE_MESSAGE, stringId, reinterpret_cast<LPARAM>(point))) delete point;
}

void TProjectManager::Dispatch(TMessage& Message) {
  if (Message.Msg != WM_SHOW_NODE_MESSAGE) return TFrame::Dispatch(Message);
  // Taking ownership first frees the point also if showing the hint throws.
  std::unique_ptr<TPoint> point(reinterpret_cast<TPoint*>(Message.LParam));
  ShowBalloonHintAt(LoadLvString(static_cast<unsigned>(Message.WParam)), bkError, point->X, point->Y);
}

// ---------------------------------------------------------------------------------------
// Properties

void TProjectManager::OnPropertiesClick(TObject*) {
  CNodeData* data = GetSelectedData();
  if (!data) return;
  TWinControl* focused = Screen->ActiveControl();
  if (data->m_nType == ENodeType::ntProject)
    ShowProjectProperties(data);
  else if (data->m_pDoc)
    ShowDocumentProperties(GetSelectedNode(), data);
  if (focused && focused->CanFocus()) focused->SetFocus();
}

void TProjectManager::ShowDocumentProperties(TTreeNode* node, CNodeData* data) {
  if (data->m_nType == ENodeType::ntTemplate) {
    TTemplatePropertyDialog dialog(this);
    dialog.Setup(nullptr, data->m_pDoc, TTemplatePropertyDialog::kGeneralPage, EPropertyEditing::Editable);
    dialog.ShowModal();
    return;
  }
  // The walk goes up through all ancestors because a tool sits below a phase, which in turn sits
  // below Roadmap. Related documents sit below Management and get the tool fields hidden.
  bool underRoadmap = false;
  for (TTreeNode* parent = node ? node->Parent() : nullptr; parent && !underRoadmap; parent = parent->Parent())
    underRoadmap = parent == m_pRoadmapNode;
  TDocumentPropertyDialog dialog(this);
  dialog.SetDocument(data->m_pDoc, TDocumentPropertyDialog::spGeneral,
                     underRoadmap ? EToolFields::Shown : EToolFields::Hidden, EDocumentEditing::Editable);
  dialog.ShowModal();
}

// The project node shows the project-data view, which becomes the open view of the
// Financial Data node too.
void TProjectManager::ShowProjectProperties(CNodeData* data) {
  IViewService* views = AvailableViewService();
  if (!views) return;
  const GUID viewClass = CLSID_TProjectView;
  TBaseView* view = views->ShowDocument(m_pProject, &viewClass, kProjectSection);
  data->m_pView = view;
  if (CNodeData* financial = NodeDataOf(m_pFinancialNode)) financial->m_pView = view;
}
