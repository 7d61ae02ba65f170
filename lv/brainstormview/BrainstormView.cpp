#include "lv/brainstormview/BrainstormView.h"

#include "core/document/DataStorage.h"
#include "core/model/RuntimeManager.h"
#include "lv/LvStrings.h"
#include "lv/brainstormview/BrainTaskPane.h"
#include "lv/brainstormview/BrainstormListTaskPane.h"
#include "lv/brainstormview/BrainstormPropertiesTaskPane.h"
#include "lv/brainstormview/BrainstormSaveAs.h"
#include "lv/brainstormview/IdeaClipboard.h"
#include "lv/diagram/FishBoneLayout.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/diagram/TreeLayout.h"
#include "lv/services/PageProducer.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/EventSinks.h"
#include "lv/viewbase/FormatCommands.h"
#include "lv/viewbase/FormatPainter.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/base/AutoReset.h"
#include "platform/base/Utf.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/tools/ToolViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"

using namespace vcl;

namespace {

// The smallest node the diagram lets the user make (twips).
constexpr int kMinNodeWidth = 360, kMinNodeHeight = 270;

struct TKindCaptions {
  LvStringId centralQuestion, idea;
  int helpContext;
};

// By kind: 0 CT tree, 1 idea map, 2 fishbone.
constexpr TKindCaptions kKinds[] = {
    {IDS_BS_CRITICAL_TO, IDS_BS_INPUT, 190},
    {IDS_BS_CENTRAL_QUESTION, IDS_BS_IDEA, 180},
    {IDS_BS_EFFECT, IDS_BS_CAUSE, 170},
};

const TKindCaptions* KindRow(int kind) {
  return kind >= 0 && kind < static_cast<int>(std::size(kKinds)) ? &kKinds[kind] : nullptr;
}

}  // namespace

std::u16string DefaultCaption(EBrainstormTypes kind, CIdea::EIdeaTypes type) {
  if (type == CIdea::itAffinity) return LoadLvString(IDS_BS_AFFINITY);
  const TKindCaptions* row = KindRow(kind);
  if (!row) return {};
  return LoadLvString(type == CIdea::itCentralQuestion ? row->centralQuestion : row->idea);
}

TBaseView* NewBrainstormView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document) {
  return New<TBrainstormView>(owner, factory, document);
}

int BrainstormHelpContext(int kind) {
  const TKindCaptions* row = KindRow(kind);
  return row ? row->helpContext : 0;
}

TBrainstormView::TBrainstormView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document)
    : TDiagramView(owner, document),
      fcFishBoneLayout(New<TFishBoneLayout>(this)),
      fcTreeLayout(New<TTreeLayout>(this)),
      m_doc(dynamic_cast<CBrainstormDocument*>(document)),
      m_undo(std::make_unique<TUndoManager>()) {
  m_binding = MakeBinding();
  if (factory) m_viewModel.reset(factory->CreateBrainstormViewModel());
  fcFishBoneLayout->HorzMargin = 360, fcFishBoneLayout->VertMargin = 360;
  fcFishBoneLayout->HorzSpacing = 300, fcFishBoneLayout->VertSpacing = 315;
  fcFishBoneLayout->Angle = 70, fcFishBoneLayout->Stagger = true;
  fcTreeLayout->HorzMargin = 360, fcTreeLayout->VertMargin = 360;
  fcTreeLayout->LevelSpacing = 585, fcTreeLayout->AdjacentSpacing = 390;
  fcTreeLayout->SetLinkType(ltOrthogonal);
  fcFishBoneLayout->OnEndLayout = [this](TObject* sender) { OnEndLayout(sender); };
  fcTreeLayout->OnEndLayout = [this](TObject* sender) { OnEndLayout(sender); };
  fcFlow->SetFlowFormat(platform::ToUtf8(kIdeaFormatName));
  // An idea is typed and entered as a line is: Return keeps it (Shift+Return breaks a line).
  fcFlow->SetEditorReturn(TEditorReturn::kEndsEdit);
  fcFlow->OnItemRemoved = [this](TFlowChart* sender, TFlowItem* item) { OnItemRemoved(sender, item); };
  fcFlow->OnEditing = [this](TFlowChart*, TFlowItem* item, bool& allow) { OnDiagramEditing(item, allow); };
  fcFlow->OnEdited = [this](TFlowChart*, TFlowItem* item, std::u16string& text) { OnDiagramEdited(item, text); };
  fcFlow->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (OnDiagramKeyDown(key)) key = 0;
  };
  fcFlow->OnHint = [this](TFlowChart*, int x, int y, TFlowItem* item, std::u16string& hint) {
    OnDisplayHint(x, y, item, hint);
  };
  fcFlow->OnDblClick = [this](TObject*) { OnDiagramDblClick(); };
  fcFlow->OnMouseDown = [this](TObject*, TMouseButton, TShiftState shift, int x, int y) {
    OnMouseDownDiagram(shift, TPoint(x, y));
  };
  fcFlow->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { OnMouseMoveDiagram(TPoint(x, y)); };
  fcFlow->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) { OnMouseUpDiagram(TPoint(x, y)); };
  ToggleItemChangedEvents();
  WireDragEvents();
  CreateMenus();
  CreatePanes();
  m_formatPainter = std::make_unique<CFormatPainterHelper>(fcFlow);
  SetDefaultCaption(u"Brainstorm View");
  InitDefaultStyles();
  if (m_doc) SetHelpContext(BrainstormHelpContext(m_doc->GetType()));
}

// The chart goes before the layouts it uses: it lets go of them on the way.
TBrainstormView::~TBrainstormView() {
  fcFlow->OnItemChanged = nullptr;
  fcFlow->OnItemRemoved = nullptr;
  fcFlow->OnEditing = nullptr;
  fcFlow->OnEdited = nullptr;
  fcFlow->OnMouseDown = nullptr;
  fcFlow->OnMouseMove = nullptr;
  fcFlow->OnMouseUp = nullptr;
  fcFlow->OnDblClick = nullptr;
  fcFlow->OnHint = nullptr;
  fcFlow->OnItemSelected = nullptr;
  fcFlow->OnDragOver = nullptr;
  fcFlow->OnDragDrop = nullptr;
  fcFlow->OnEndDrag = nullptr;
  fcFlow->SetFlowLayout(nullptr);
  m_undo.reset();
  m_viewModel.reset();
}

void TBrainstormView::OnInitialize() {
  TDiagramView::OnInitialize();
  if (m_viewModel) m_viewModel->AddDependencyResolver(this);
  AttachToolObservers();
}

void TBrainstormView::OnUninitialize() {
  TDiagramView::OnUninitialize();
  m_doc = nullptr;
}

void TBrainstormView::OnCommitEdits(ECommitEdits commit) {
  // Comments being typed in the pane belong to the idea as they stand.
  if (m_propertiesPane) m_propertiesPane->CommitTypedComments();
  // An edit that goes on gives its idea the text without laying the ideas out under the
  // open editor; its end lays them out.
  TFlowNode* edited = fcFlow->EditNode();
  if (m_binding->CommitOpenEdit(commit)) WriteNodeText(edited, edited->GetPlainText());
  StoreDiagram();
}

void TBrainstormView::RegisterCommands() {
  using V = TBrainstormView;
  static constexpr TCommandRow<V> kRows[] = {
      {cmd::kUndo, &V::OnEditUndo},
      {cmd::kRedo, &V::OnEditRedo},
      {cmd::kNew, &V::OnNewItemDropDown},
      {cmd::kCopy, &V::OnClickIdeaCopy},
      {cmd::kCut, &V::OnClickIdeaCut},
      {cmd::kPaste, &V::OnClickIdeaPaste},
      {cmd::kPasteSpecial, &V::OnEditPasteSpecial},
      {cmd::kDelete, &V::OnEditDeleteClick},
      {cmd::kSelectAll, &V::OnEditSelectAllClick},
      {cmd::kProperties, &V::OnEditPropertiesClick},
      {cmd::kPanWindow, &V::OnBirdsEyeViewClick},
      {cmd::kZoom, &V::OnZoomEvent},
      {cmd::kAutoPan, &V::OnAutoPanClick},
      {cmd::kInsertIdea, &V::OnInsertIdeaClick},
      {cmd::kInsertAffinity, &V::OnInsertAffinityClick},
      {cmd::kSaveToolAs, &V::OnFileExport},
      {cmd::kSaveAsTemplate, &V::OnFileSaveToolAsTemplate},
      {fcFormatPainter, &V::OnFormatPainterEvent},
      {cmd::kExportWord, &V::OnExportToWordClick},
      {cmd::kExportPowerPoint, &V::OnExportToPowerPointClick},
      // The router's sender carries no command id: each format row gives its own.
      {fcQuickStyle, &V::OnFormatEvent},
      {fcFontName, &V::OnFormatEvent},
      {fcFontSize, &V::OnFormatEvent},
      {fcBold, &V::OnFormatEvent},
      {fcItalic, &V::OnFormatEvent},
      {fcUnderline, &V::OnFormatEvent},
      {fcAlignLeft, &V::OnFormatEvent},
      {fcAlignRight, &V::OnFormatEvent},
      {fcAlignCentre, &V::OnFormatEvent},
      {fcNumberedList, &V::OnFormatEvent},
      {fcBulletedList, &V::OnFormatEvent},
      {fcFontColour, &V::OnFormatEvent},
      {fcLineColour, &V::OnFormatEvent},
      {fcFillColour, &V::OnFormatEvent},
  };
  RegisterCommandRows(*this, kRows);
}

bool TBrainstormView::Resolve(const GUID& iid, void** out) {
  *out = nullptr;
  if (!m_doc) return false;
  if (iid == IID_INameProvider) *out = static_cast<INameProvider*>(static_cast<IBrainstormTypeProvider*>(m_doc));
  if (iid == presenters::IID_IBrainstormTypeProvider) *out = static_cast<IBrainstormTypeProvider*>(m_doc);
  if (!*out) return SaveAs().Resolve(iid, out);
  return *out != nullptr;
}

// A stored diagram that does not parse leaves the ideas alone: synchronising with the
// empty diagram would drop every idea that has a parent, and a commit would store the
// empty diagram over the user's.
void TBrainstormView::OnDiagramInit() {
  fcFlow->Defaults().MinWidth = kMinNodeWidth;
  fcFlow->Defaults().MinHeight = kMinNodeHeight;
  // Reading the document is no change of the project.
  const bool dirty = CRuntimeManager::Instance().IsDirty();
  m_binding->Load();
  CRuntimeManager::Instance().SetDirty(dirty);
}

void TBrainstormView::TellUnreadableDiagram() {
  ShowProductMessageBox(LoadLvString(IDS_BS_DIAGRAM_UNREADABLE), mikWarning, mbkOk);
}

void TBrainstormView::RefreshPanWindow() {
  if (!GetPanWindow()) return;
  StoreDiagram();
  UpdatePanWindow();
}
