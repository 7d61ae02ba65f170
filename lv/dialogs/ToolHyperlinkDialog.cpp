/*
 * Lets the user pick a tool of the project from a tree and writes the choice into a hyperlink.
 * Setup fills the tree with the project and its tabs, the management documents and the road map;
 * nearly every node points to a CNodeData record holding kind, view class, document and name. On
 * OK or a double click RefusalOf judges the selected record, and then either Refuse explains and
 * keeps the dialog open or Accept fills the hyperlink and closes it. Whether a record has a name
 * is itself a signal: it tells a project tab or process map child from its parent. The records
 * live in FNodeData and must outlast the tree nodes.
 */
#include "lv/dialogs/ToolHyperlinkDialog.h"

#include "core/catalog/CustomCatalogItem.h"
#include "core/document/Hyperlink.h"
#include "core/document/PropertyMap.h"
#include "core/document/RelatedDocument.h"
#include "core/globaldata/DataDocument.h"
#include "core/metrics/MetricDocument.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/project/ProjectFinancial.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/Format.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/UIModule.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/vcl/Cursors.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

using namespace vcl;

namespace {

constexpr int kBottomHeight = 40;
// The item images a fresh list holds before the toolkit images, so that the related
// document's stand-in image has its place without the user-interface module.
constexpr int kItemImagesWithoutModule = TToolHyperlinkDialog::kRelatedDocumentImage + 1;

// A service that is registered but not available counts as none, so callers need only one null
// test.
IViewService* AvailableViewService() {
  auto* service = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  return service && service->IsAvailable() ? service : nullptr;
}

// Without a service the result is GUID_NULL, which has no toolkit image, so the tool's node is
// added without a picture of its own.
GUID ViewClassOf(IViewService* views, CDocument* document) {
  return views ? views->GetViewClass(document, u"") : GUID_NULL;
}

// The toolkit image of a tool's view class, -1 for none.
int ToolkitImageOf(const GUID& viewClass) {
  // The numbers count within the toolkit images alone. DocumentImage adds FToolkitBase to reach
  // the place in the combined list.
  const std::pair<GUID, int> images[] = {{CLSID_TFlowView, 1},      {CLSID_TFormView, 2},  {CLSID_TBrainstormView, 4},
                                         {CLSID_TConsensusView, 7}, {CLSID_TSlideView, 8}, {CLSID_TVsmView, 11}};
  for (const auto& [view, image] : images)
    if (view == viewClass) return image;
  return -1;
}

// A tree node has a separate image for its selected state; with only one set, the picture would
// change on selection.
void SetImages(TTreeNode* node, int image) {
  node->SetImageIndex(image);
  node->SetSelectedIndex(image);
}

// Appends to the target, so the order of calls decides the indexes. White pixels become
// transparent, and a null source adds nothing.
void CopyImages(const TImageList* from, TImageList& to) {
  for (int i = 0; from && i < from->Count(); ++i) {
    TBitmap bitmap;
    from->GetBitmap(i, &bitmap);
    to.AddMasked(&bitmap, clWhite);
  }
}

std::u16string Quoted(const std::u16string& text) { return u"\"" + text + u"\""; }

}  // namespace

// A fixed node of the project or of Management: caption, kind, view class, document,
// whether its record carries the caption as its name, image, and whether it is listed.
struct TToolHyperlinkDialog::TFixedRow {
  unsigned caption;
  int kind;
  GUID view;
  // Null for the Related Documents heading, which makes RefusalOf turn that node down.
  CDocument* document;
  int image;
  bool shown;
};

// Makes an empty dialog; the tree has no nodes until Setup is called. The images come before the
// tree, which is given a pointer to the finished list.
TToolHyperlinkDialog::TToolHyperlinkDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"ToolHyperlinkDialog");
  SetCaption(u"Browse Tools");
  SetBorderStyle(bsSizeable);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  SetConstraints({kMinWidth, kMinHeight, 0, 0});
  BuildImages();
  pnlBottom = MakePanel(this, this, u"pnlBottom", 0, kClientHeight - kBottomHeight, kClientWidth, kBottomHeight);
  pnlBottom->SetAlign(alBottom);
  tvTools = MakeControl<TTreeView>(this, this, u"tvTools", 8, 8, kClientWidth - 16, kClientHeight - kBottomHeight - 8);
  tvTools->SetAnchors(akLeft | akTop | akRight | akBottom);
  tvTools->SetReadOnly(true);
  tvTools->SetIndent(19);
  tvTools->SetImages(FImages.get());
  tvTools->OnDblClick = [this](TObject* s) { OnToolsDblClick(s); };
  pbGripper = MakeControl<TPaintBox>(this, pnlBottom, u"pbGripper", kClientWidth - 16, kBottomHeight - 16, 16, 16);
  pbGripper->SetAnchors(akRight | akBottom);
  pbGripper->OnPaint = [this](TObject* s) { OnGripperPaint(s); };
  btnHelp = MakeButton(this, pnlBottom, u"btnHelp", u"Help", 8, 8, mrNone);
  btnHelp->OnClick = [this](TObject* s) { OnHelpClick(s); };
  // No modal result of its own: the dialog may close only when Accept sets mrOk, so that a refused
  // node leaves it open. Cancel carries its result and closes by itself.
  btnOk = MakeButton(this, pnlBottom, u"btnOk", u"OK", kClientWidth - 178, 8, mrNone, EButtonRole::Default);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnCancel = MakeButton(this, pnlBottom, u"btnCancel", u"Cancel", kClientWidth - 97, 8, mrCancel, EButtonRole::Cancel);
  for (TButton* button : {btnOk, btnCancel}) button->SetAnchors(akRight | akBottom);
  ApplyHelpButtonRule(*btnHelp);
  // The buttons' panel comes first in the tab order; the dialog opens on the tree.
  SetActiveControl(tvTools);
}

// The nodes point into FNodeData and the tree uses FImages. Both members are destroyed before the
// base form frees its controls, so the nodes are removed while their records still exist.
TToolHyperlinkDialog::~TToolHyperlinkDialog() { tvTools->Items().Clear(); }

// Lays out one list for the tree: the item images first, the toolkit images behind them.
void TToolHyperlinkDialog::BuildImages() {
  FImages = std::make_unique<TImageList>(nullptr);
  CopyImages(UIModule ? UIModule->imlItemImages : nullptr, *FImages);
  FToolkitBase = UIModule ? FImages->Count() : kItemImagesWithoutModule;
  CopyImages(UIModule ? UIModule->imlToolkit : nullptr, *FImages);
}

// The address returned is kept by the tree nodes and later by FSelection, so FNodeData must not
// move its elements when it grows.
CNodeData* TToolHyperlinkDialog::NewRecord(int kind, const GUID& viewClass, CDocument* document, std::u16string name) {
  CNodeData& record = FNodeData.emplace_back();
  record.m_nType = kind;
  record.m_guidView = viewClass;
  record.m_pDoc = document;
  record.m_strName = std::move(name);
  return &record;
}

// A null record marks a pure heading that cannot be chosen. A negative image leaves the node's
// image indexes as they were created.
TTreeNode* TToolHyperlinkDialog::AddNode(TTreeNode* parent, std::u16string_view text, CNodeData* record, int image) {
  TTreeNode* node = tvTools->Items().AddChildObject(parent, text, record);
  if (image >= 0) SetImages(node, image);
  return node;
}

// Needs both an open project and a hyperlink; without either the tree stays empty. The hyperlink
// is only remembered here and is written to in Accept.
void TToolHyperlinkDialog::Setup(CHyperlink* hyperlink, int mode, int helpContext) {
  CResizeDialog(this).Resize(kMinWidth, kMinHeight);
  const TCursorGuard busy(crHourGlass);
  SetHelpContext(helpContext);
  FHyperlink = hyperlink;
  FMode = mode;
  FProject = FindProjectData().project;
  tvTools->Items().Clear();
  if (!FProject || !FHyperlink) return;
  const presenters::ProjectManagerState state(FProject->GetPropertyMap());
  // Set from the state and not from the listed tabs, because with thmNoProjectTabs no tab is
  // listed and the project node itself may then be the choice.
  FProjectSelectable = state.ProjectData || state.ProjectSummary || state.CapabilityMetrics || state.Financial;
  tvTools->Items().BeginUpdate();
  AddProjectNodes(state);
  AddManagementNodes(state);
  AddRoadMap();
  // The management node is null when it had nothing to list. The road map is missing here because
  // AddRoadMap opens its own nodes.
  for (TTreeNode* node : {FProjectNode, FManagementNode})
    if (node) node->Expand(/*recurse=*/true);
  tvTools->Items().EndUpdate();
  tvTools->Select(FProjectNode);
}

// The root record has no name, while each tab record carries its caption as name. Kind, view class
// and document are the same in all of them, so the name is all that lets RefusalOf tell a tab from
// the project itself.
void TToolHyperlinkDialog::AddProjectNodes(const presenters::ProjectManagerState& state) {
  const char16_t* name = FProject->GetName();
  FProjectNode = AddNode(nullptr, name && *name ? std::u16string(name) : LoadLvString(IDS_UNTITLED),
                         NewRecord(ENodeType::ntProject, CLSID_TProjectView, FProject), FToolkitBase);
  const bool tabs = !(FMode & thmNoProjectTabs);
  const TFixedRow rows[] = {
      {IDS_TH_PROJECT_DATA, ENodeType::ntProject, CLSID_TProjectView, FProject, FToolkitBase, state.ProjectData},
      {IDS_TH_PROJECT_SUMMARY, ENodeType::ntProject, CLSID_TProjectView, FProject, 12, state.ProjectSummary},
      {IDS_TH_FINANCIAL_TAB, ENodeType::ntProject, CLSID_TProjectView, FProject, iiFinancial, state.Financial},
      {IDS_TH_CAPABILITY_METRICS, ENodeType::ntProject, CLSID_TProjectView, FProject, 13, state.CapabilityMetrics},
  };
  for (const TFixedRow& row : rows) {
    const std::u16string caption = LoadLvString(row.caption);
    // Made before the test below, so FNodeData also holds records for tabs that get no node.
    CNodeData* record = NewRecord(row.kind, row.view, row.document, caption);
    if (!row.shown || !tabs) continue;
    AddNode(FProjectNode, caption, record, row.image);
    FProjectSelectable = true;
  }
}

void TToolHyperlinkDialog::AddManagementNodes(const presenters::ProjectManagerState& state) {
  // Has no record, so choosing the heading is refused as not being a tool.
  FManagementNode = AddNode(nullptr, u"Management", nullptr, iiGroup);
  CProjectDocument* p = FProject;
  const TFixedRow rows[] = {
      {IDS_TITLE_HOME, ENodeType::ntProjectToday, CLSID_THomeView, p, iiProjectToday, state.ProjectToday},
      {IDS_TITLE_TEAM, ENodeType::ntTeam, CLSID_TTeamView, p->GetTeamDoc(), iiTeam, state.Team},
      {IDS_TITLE_TASKS, ENodeType::ntTasks, CLSID_TTaskView, p->GetTaskDoc(), iiTasks, state.Tasks},
      {IDS_TITLE_FINANCIAL, ENodeType::ntFinancial, CLSID_TProjectView, p, iiFinancial, state.Financial},
      {IDS_TITLE_PROCESS_DATA, ENodeType::ntProcessMapData, CLSID_TProcessView, p->GetDataDoc(), iiProcessMapData,
       state.ProcessMap},
      {IDS_TITLE_METRICS, ENodeType::ntYMetrics, CLSID_TMetricsView, p->GetMetricDoc(), iiMetrics, state.YMetrics},
      {IDS_TITLE_RELATED_DOCUMENTS, ENodeType::ntRelatedDocuments, GUID_NULL, nullptr, iiRelatedDocuments,
       state.RelatedDocs},
      {IDS_TITLE_CUSTOM_CATEGORIES, ENodeType::ntCustomCategories, GUID_NULL, p, iiCustomCategories, state.Custom},
  };
  for (const TFixedRow& row : rows) {
    if (!row.shown) continue;
    const std::u16string caption = LoadLvString(row.caption);
    // The record gets no name here. For the process map that is what marks the parent node as
    // opposed to its named children.
    TTreeNode* node = AddNode(FManagementNode, caption, NewRecord(row.kind, row.view, row.document), row.image);
    if (row.kind == ENodeType::ntProcessMapData) AddProcessMapChildren(node, row.document);
    if (row.kind == ENodeType::ntRelatedDocuments) AddRelatedDocuments(node);
    if (row.kind == ENodeType::ntCustomCategories) AddCategories(node);
  }
  // With no row shown the bare heading is taken away again, and the pointer is cleared because
  // Setup still looks at it.
  if (FManagementNode->HasChildren()) return;
  tvTools->Items().Delete(FManagementNode);
  FManagementNode = nullptr;
}

// The four children differ only in their names, which make them selectable in RefusalOf. Accept
// writes the same hyperlink for each of them; which one was picked can be told only from
// FSelection.
void TToolHyperlinkDialog::AddProcessMapChildren(TTreeNode* parent, CDocument* dataDocument) {
  if (FMode & thmNoProcessMapChildren) return;
  for (unsigned caption : {IDS_TH_X_VARIABLES, IDS_TH_Y_VARIABLES, IDS_TH_PROCESS_DATA, IDS_TH_LEAN_DATA}) {
    const std::u16string text = LoadLvString(caption);
    AddNode(parent, text, NewRecord(ENodeType::ntProcessMapData, CLSID_TProcessView, dataDocument, text),
            iiProcessMapData);
  }
}

void TToolHyperlinkDialog::AddRelatedDocuments(TTreeNode* parent) {
  // The heading itself stays in the tree; the mode only leaves it without children.
  if (FMode & thmNoRelatedDocuments) return;
  IViewService* views = AvailableViewService();
  CProjectDocuments* docs = FProject->GetProjectDocs();
  for (int i = 0; docs && i < docs->GetCount(); ++i) {
    CDocument* document = docs->GetAt(i);
    AddDocumentNode(parent, NewRecord(ENodeType::ntTool, ViewClassOf(views, document), document));
  }
}

void TToolHyperlinkDialog::AddCategories(TTreeNode* parent) {
  CDataDocument* dataDoc = FProject->GetDataDoc();
  CCustomCatalogItems* items = dataDoc ? dataDoc->GetCustomCatalogItems() : nullptr;
  for (int i = 0; items && i < items->GetCount(); ++i) {
    CCustomCatalogItem* item = items->GetAt(i);
    if (item->IsBuiltInCatalog()) continue;
    // Only the exact flag "1" makes a grid; any other value, an empty one included, counts as
    // single data.
    const bool single = item->GetItemFlag(IF_COLLECTIONTYPE) != u"1";
    // Every category refers to the same data document, so the name is what identifies it. Accept
    // uses it to find the catalog item again.
    AddDocumentNode(parent, NewRecord(single ? ENodeType::ntCustomData : ENodeType::ntCustomGrid,
                                      single ? CLSID_TCustomDataView : CLSID_TCustomGridView, dataDoc,
                                      item->GetItemFlag(IF_UINAME)));
  }
}

void TToolHyperlinkDialog::AddRoadMap() {
  FRoadMapNode = AddNode(nullptr, u"Road Map", NewRecord(ENodeType::ntRoadmap, GUID_NULL, nullptr), iiGroup);
  IViewService* views = AvailableViewService();
  CPhases* phases = FProject->GetPhases();
  for (int i = 0; phases && i < phases->GetCount(); ++i) {
    CPhase* phase = phases->GetAt(i);
    // A phase has no document, so RefusalOf rejects it; only the tools below it can be chosen.
    CNodeData* record = NewRecord(ENodeType::ntPhase, GUID_NULL, nullptr);
    record->m_pPhase = phase;
    TTreeNode* node = AddNode(FRoadMapNode, phase->GetName(), record, FToolkitBase + tiPhase);
    CPhaseDocuments* docs = phase->GetDocs();
    for (int j = 0; docs && j < docs->GetCount(); ++j) {
      CDocument* tool = docs->GetAt(j);
      const GUID view = ViewClassOf(views, tool);
      // The two filters go by view class and not by document type, so the class is fetched before
      // any record is made.
      if ((FMode & thmNoRelatedDocumentTools) && view == CLSID_RelatedDocument) continue;
      if ((FMode & thmNoSlideTools) && view == CLSID_TSlideView) continue;
      AddDocumentNode(node, NewRecord(ENodeType::ntTool, view, tool));
    }
    // Opened as it is made: a walk over every tool afterwards would visit each node again.
    node->Expand(/*recurse=*/false);
  }
  // Comes after the phases are in, because a node without children cannot be expanded.
  FRoadMapNode->Expand(/*recurse=*/false);
}

void TToolHyperlinkDialog::AddDocumentNode(TTreeNode* parent, CNodeData* record) {
  const bool category = record->m_nType == ENodeType::ntCustomData || record->m_nType == ENodeType::ntCustomGrid;
  // A category's document is the shared data document, whose name would be the same for all of
  // them, so the empty text sends the choice on to the record's name. A tool's record has no name,
  // so a nameless tool falls through to the untitled text.
  const char16_t* name = category ? u"" : record->m_pDoc->GetName();
  // The document's own name goes straight into the node: no copy on the way.
  std::u16string_view text = name && *name ? std::u16string_view(name) : std::u16string_view(record->m_strName);
  // Kept in a local because the node text is passed as a view, which must still point to a living
  // string when AddNode runs.
  const std::u16string untitled = text.empty() ? LoadLvString(IDS_UNTITLED) : std::u16string();
  AddNode(parent, text.empty() ? untitled : text, record, DocumentImage(*record));
}

// The tests run from the special to the general: the two category views, then related documents by
// their class, then the toolkit table. A flow view ends at FToolkitBase + 1, and a view class
// without an image gives -1, which AddNode takes as "set none".
int TToolHyperlinkDialog::DocumentImage(const CNodeData& record) const {
  if (record.m_guidView == CLSID_TCustomGridView) return iiCustomGrid;
  if (record.m_guidView == CLSID_TCustomDataView) return iiCustomData;
  // The file type's own picture is not reachable offscreen; the stand-in shows.
  if (dynamic_cast<CRelatedDocument*>(record.m_pDoc)) return kRelatedDocumentImage;
  const int image = ToolkitImageOf(record.m_guidView);
  return image < 0 ? -1 : FToolkitBase + image;
}

// ---------------------------------------------------------------------------------------
// OK

unsigned TToolHyperlinkDialog::RefusalOf(const CNodeData* record) const {
  // This test lets everything after it, Accept included, use the document without checking. It
  // catches headings, phases and an empty selection.
  if (!record || !record->m_pDoc) return IDS_TH_NOT_A_TOOL;
  const bool named = !record->m_strName.empty();
  switch (record->m_nType) {
    case ENodeType::ntProject:
      // With mode 0 the project node has no name and no flag helps it, so the user is told to pick
      // a child, while a tab such as the summary has a name and passes. With thmNoProjectTabs the
      // project node itself passes, provided FProjectSelectable is set.
      if (FProjectSelectable && ((FMode & (thmNoProjectTabs | thmProjectSelectable)) || named)) return 0;
      return (FMode & thmNoProjectTabs) ? IDS_TH_NOT_A_TOOL : IDS_TH_SELECT_PROJECT_CHILD;
    case ENodeType::ntProcessMapData:
      // The same pattern as for the project: either the mode allows the parent node or the record
      // must be a named child.
      if ((FMode & (thmNoProcessMapChildren | thmProcessMapSelectable)) || named) return 0;
      return (FMode & thmNoProcessMapChildren) ? IDS_TH_NOT_A_TOOL : IDS_TH_SELECT_PROCESS_MAP_CHILD;
    case ENodeType::ntFinancial: return record->m_pDoc == FProject ? 0u : unsigned{IDS_TH_NOT_A_TOOL};
    case ENodeType::ntTeam:
    case ENodeType::ntTasks:
    case ENodeType::ntProjectToday:
    case ENodeType::ntYMetrics:
    case ENodeType::ntTool:
    case ENodeType::ntCustomData:
    case ENodeType::ntCustomGrid: return 0;
    // The Custom Categories heading ends here: it carries the project as its document and so gets
    // past the first test.
    default: return IDS_TH_NOT_A_TOOL;
  }
}

void TToolHyperlinkDialog::OnOkClick(TObject*) {
  // Off while the choice is handled. Refuse switches it on again; after Accept it stays off, since
  // the dialog is closing.
  btnOk->SetEnabled(false);
  TTreeNode* node = tvTools->Selected();
  CNodeData* record = NodeDataOf(node);
  if (const unsigned refusal = RefusalOf(record)) return Refuse(refusal);
  Accept(*record);
}

// Expects a record that RefusalOf has passed, so its document is not null. The switch settles
// name, hint and view class, and the hyperlink is written in one place afterwards.
void TToolHyperlinkDialog::Accept(CNodeData& record) {
  std::u16string name, hint;
  // The default stands for the project and financial cases, which set no view of their own.
  GUID view = CLSID_TProjectView;
  // For the fixed documents the title serves as both display name and hint.
  const auto fixed = [&](unsigned caption, const GUID& viewClass) {
    name = LoadLvString(caption);
    hint = name;
    view = viewClass;
  };
  switch (record.m_nType) {
    case ENodeType::ntProject:
      // All project tabs come through here and give the same hyperlink; the chosen tab is known
      // only from FSelection.
      name = FProject->GetName();
      hint = u"project";
      break;
    case ENodeType::ntTeam: fixed(IDS_TITLE_TEAM, CLSID_TTeamView); break;
    case ENodeType::ntTasks: fixed(IDS_TITLE_TASKS, CLSID_TTaskView); break;
    case ENodeType::ntProjectToday: fixed(IDS_TITLE_HOME, CLSID_THomeView); break;
    case ENodeType::ntProcessMapData: fixed(IDS_TITLE_PROCESS_DATA, CLSID_TProcessView); break;
    case ENodeType::ntYMetrics: fixed(IDS_TITLE_METRICS, CLSID_TMetricsView); break;
    case ENodeType::ntTool:
      name = hint = record.m_pDoc->GetName();
      view = record.m_guidView;
      break;
    case ENodeType::ntFinancial:
      name = LoadLvString(IDS_TITLE_FINANCIAL);
      // Without financial data the hint stays empty and the link is still made.
      if (CProjectFinancial* financial = FProject->GetProjectFinancial()) hint = financial->GetItemType();
      break;
    default:  // the custom categories
      name = record.m_strName;
      view = record.m_guidView;
      // The record keeps no pointer to its catalog item, so the item is looked up by its interface
      // name. Built-in items are skipped, as they were when the tree was filled, so that one of
      // the same name is not taken. If none matches, the hint stays empty.
      if (CDataDocument* dataDoc = FProject->GetDataDoc(); dataDoc && dataDoc->GetCustomCatalogItems())
        if (CCustomCatalogItem* item = dataDoc->GetCustomCatalogItems()->Find(
                [&](CCustomCatalogItem* c) { return !c->IsBuiltInCatalog() && c->GetItemFlag(IF_UINAME) == name; }))
          hint = item->GetItemFlag(IF_TYPE);
      break;
  }
  FHyperlink->SetToolViewHint(hint.c_str());
  FHyperlink->SetToolViewGuid(view);
  FHyperlink->SetType(CHyperlink::htInternal);
  FHyperlink->SetDisplay(name.c_str());
  // The link is the document's persistent id in braces. For a custom category that is the data
  // document's id, so only the view, hint and name tell one category from another.
  FHyperlink->SetLink(groundwork::GUIDToString(record.m_pDoc->GetPersistID(), /*withoutBraces=*/false).c_str());
  FHyperlink->SetToolName(name.c_str());
  // Points into FNodeData and is therefore valid only as long as the dialog exists.
  FSelection = &record;
  SetModalResult(mrOk);
}

void TToolHyperlinkDialog::Refuse(unsigned message) {
  const TTreeNode* node = tvTools->Selected();
  const std::u16string text = Quoted(node ? node->Text() : std::u16string());
  const std::u16string pattern = LoadLvString(message);
  // The project child message has two places for the node's text and the others have one, so a new
  // message has to match one of the two argument lists.
  ShowMessageBox(message == IDS_TH_SELECT_PROJECT_CHILD ? groundwork::Format(pattern.c_str(), text, text)
                                                        : groundwork::Format(pattern.c_str(), text),
                 TMsgDlgType::mtError, MsgDlgSet({mbOK}));
  btnOk->SetEnabled(true);
}

void TToolHyperlinkDialog::OnToolsDblClick(TObject* Sender) {
  // A double click with nothing selected is ignored instead of bringing up a refusal with an empty
  // name.
  if (tvTools->Selected()) OnOkClick(Sender);
}

void TToolHyperlinkDialog::OnGripperPaint(TObject*) {
  DrawSizeGrip(pbGripper->Canvas(), 0, 0, pbGripper->Width(), pbGripper->Height());
}

// Opens the topic whose context number Setup was given.
void TToolHyperlinkDialog::OnHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

bool TToolHyperlinkDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  // One answer fills both results: when help is not allowed, CallHelp is false and the return
  // value is true.
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
