// Cut, copy and paste of phases and tools in the project tree.

#include "lv/projecttree/RoadmapClipboard.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/DataDefinitions.h"
#include "core/catalog/ImportLVDSummary.h"
#include "core/document/RelatedDocument.h"
#include "core/forms/FormDoc.h"
#include "core/globaldata/DataStore.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/DocumentNameLookup.h"
#include "lv/viewbase/FileDialogs.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

using namespace vcl;

namespace {

// Carries phases and tools over the clipboard as text, and moves tree nodes directly when the cut
// was made in this process. Copy and cut save the selected entries into one package, followed by
// the definitions of user-defined fields the tools use; a cut also remembers its nodes. Paste
// moves those nodes while the clipboard still holds this process's text. Otherwise it splits the
// text, imports the definitions and loads the objects one after another, giving them free places
// and names in the project.
constexpr std::string_view kPackageEnd = "</Package>";
// Fragment passes of the clipboard: references to the objects around the copy are written
// and read as back-references to the fixed ids below.
constexpr int kClipboardFragment = 4;
// WriteRoadmap sets these ids before phases are saved and PastePhase binds them before a phase is
// loaded. Both sides must use the same numbers, or a phase's references to its project would bind
// to the wrong object.
constexpr ULONG kProjectId = 0, kProjectPartId = 1;

// The project is persisted through two bases, its own and that of CDocument. Each is cast to by
// name because each gets an id of its own.
CPersistBase* ProjectObject(CProjectDocument* project) { return static_cast<CPersist<CProjectDocument>*>(project); }
CPersistBase* ProjectPart(CProjectDocument* project) {
  return static_cast<CPersist<CDocument>*>(static_cast<CDocument*>(project));
}

// One fragment pass: the objects given stand for the fixed ids; on every way out the
// running objects are cleared and fragment mode ends.
class CClipboardPass {
 public:
  CClipboardPass() { Manager().IsFragment(/*fragment=*/true, kClipboardFragment); }
  // This also runs when a save or load throws, so no key of this pass stays behind in the shared
  // manager for the next one.
  ~CClipboardPass() {
    Manager().ClearRunningObjects();
    Manager().IsFragment(/*fragment=*/false, 0);
  }
  CClipboardPass(const CClipboardPass&) = delete;
  CClipboardPass& operator=(const CClipboardPass&) = delete;
  // Writing: the object is written as a back-reference to the id.
  void Alias(CPersistBase* object, ULONG id) {
    if (object) Manager().SetRunningObjectAlias(CRuntimeManager::GetRunningKey(object), id);
  }
  // Reading: a back-reference to the id binds to the object.
  void Bind(CPersistBase* object, ULONG id) {
    if (!object) return;
    Alias(object, id);
    Manager().SetRunningObject(CRuntimeManager::GetRunningKey(object), object);
  }

 private:
  static CRuntimeManager& Manager() { return CRuntimeManager::Instance(); }
};

// The fields of the user's extension of a type join the selection under the type.
void AddCustomFields(CCatalogItem* extension, const char16_t* type, LVDSelection& selection) {
  // The entry for the type appears with its first field, so a type without custom fields leaves
  // the selection empty and causes no definitions to be written.
  if (!extension) return;
  for (const std::u16string& name : extension->GetPropertyList()) selection[type].insert(name);
}

CCatalogItem* AttachedItem(CDataStore* store, const char16_t* type) {
  CCatalogItem* item = store ? store->GetCatalogItemByType(type) : nullptr;
  return item ? item->GetAttachedCatalogItem() : nullptr;
}

// The user-defined data the document refers to.
void AddGlobalDataOf(CDocument* document, LVDSelection& selection) {
  if (dynamic_cast<CFlowDocument*>(document))
    AddCustomFields(AttachedItem(document->GetDataStore(), u"activity"), u"activity", selection);
  if (auto* form = dynamic_cast<CFormDocument*>(document)) {
    CGlobalDataLinks links;
    form->GetGlobalDataLinks(links);
    for (auto& [type, fields] : links) selection[type].insert(fields.begin(), fields.end());
  }
}

// The class of the object at the storage's cursor; the null GUID when it cannot be read.
GUID ObjectClass(CPersistStorage& storage) {
  const std::string type = CRuntimeManager::Instance().ReadType(&storage);
  GUID guid = GUID_NULL;
  // Braces are put around the stored class text before the conversion. An empty text keeps the
  // null GUID, which PasteObject treats as a class other than a phase.
  if (!type.empty()) guid = groundwork::StringToGUID((u"{" + platform::FromUtf8(type) + u"}").c_str());
  return guid;
}

// What tells one stored object from the next: its class text and stored id.
std::pair<std::string, ULONG> ObjectAtCursor(CPersistStorage& storage) {
  const char* type = storage.ReadGuid();
  std::string text = type ? type : "";
  return {std::move(text), storage.ReadMarker()};
}

// Steps over the object at the cursor without reading it.
void SkipObject(CPersistStorage& storage) {
  storage.ReadObjectBegin("", 0);
  storage.ReadObjectEnd();
}

// The label editor's own clipboard commands while a caption is being edited.
enum class EEditCommand { kCut, kCopy, kPaste };
void EditLabelText(TCustomTreeView& tree, EEditCommand command) {
  TEdit* edit = tree.EditControl();
  if (!edit) return;
  if (command == EEditCommand::kPaste) return edit->SetSelText(Clipboard().AsText());
  Clipboard().SetAsText(edit->SelText());
  if (command == EEditCommand::kCut) edit->ClearSelection();
}

std::u16string CopyOf(const std::u16string& name) { return FormatStringResource(IDS_PASTE_COPY_OF, {name}); }

}  // namespace

std::string ClipboardBlockText(const std::vector<std::uint8_t>& block) {
  const auto end = std::find(block.begin(), block.end(), std::uint8_t{0});
  return std::string(block.begin(), end);
}

// Take the id 12, an opening tag of 9 characters, the closing tag of 10, a line feed and then
// definitions. The id is dropped, the closing tag is found at 9, and the split falls at 9 + 10 + 1
// = 20, where the definitions start. Without a closing tag everything from the first bracket on is
// the package.
RoadmapText SplitRoadmapText(std::string_view text) {
  RoadmapText parts;
  const size_t start = text.find('<');
  if (start == std::string_view::npos) return parts;
  text.remove_prefix(start);
  const size_t end = text.rfind(kPackageEnd);
  // The closing tag and the one line feed after it stay with the package.
  const size_t split = end == std::string_view::npos ? text.size() : end + kPackageEnd.size() + 1;
  // Without a line feed after the closing tag the split lies one past the end, so the length is
  // capped and the definitions stay empty.
  parts.package = std::string(text.substr(0, std::min(split, text.size())));
  if (split < text.size()) parts.definitions = std::string(text.substr(split));
  return parts;
}

std::string ProcessIdText() { return std::to_string(static_cast<unsigned long>(getpid())); }

// The text before the first bracket must match in full: for process 1234, texts that start with
// 123 or 12345 are foreign.
bool IsOwnRoadmapText(std::string_view text) {
  const size_t start = text.find('<');
  return text.substr(0, start == std::string_view::npos ? text.size() : start) == ProcessIdText();
}

// ---- Cut and copy ----

void TProjectManager::OnCopyToolClick(TObject*) {
  if (!miCopy->Enabled()) return;
  // A pending cut is dropped first, even when the copy concerns just the text of a caption being
  // edited.
  ClearCutState();
  if (tvProject->IsEditing()) {
    return EditLabelText(*tvProject, EEditCommand::kCopy);
  }
  CopySelection();
}

void TProjectManager::OnCutToolClick(TObject*) {
  if (!miCopy->Enabled() || !miDelete->Enabled()) return;
  ClearCutState();
  if (tvProject->IsEditing()) {
    return EditLabelText(*tvProject, EEditCommand::kCut);
  }
  CopySelection();
  // The cut removes nothing yet: the nodes stay in the tree until a paste moves them. Their text
  // is on the clipboard too, so another process can paste them as copies.
  m_pCutNodes = SelectedInSiblingOrder();
  tvProject->Invalidate();
}

void TProjectManager::ClearCutState() {
  m_pCutNodes.clear();
  tvProject->Invalidate();
  // The clipboard is emptied only when it holds a roadmap, so other content survives.
  if (Clipboard().HasFormat(m_cfRoadmap)) Clipboard().Clear();
}

// The sibling order of the nodes becomes the order of the objects in the package, and so the order
// of pasting.
std::vector<CNodeData*> TProjectManager::CollectSelection() const {
  std::vector<CNodeData*> entries;
  for (TTreeNode* node : SelectedInSiblingOrder())
    if (CNodeData* data = NodeDataOf(node)) entries.push_back(data);
  return entries;
}

void TProjectManager::CopySelection() {
  const std::vector<CNodeData*> entries = CollectSelection();
  if (entries.empty()) return;
  bool related = false;
  const std::string text = WriteRoadmap(entries, related);
  TClipboard& clipboard = Clipboard();
  // Both formats are set between one Open and one Close, so that they stand on the clipboard
  // together and the second does not replace the first.
  clipboard.Open();
  clipboard.Clear();
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  clipboard.SetBuffer(m_cfRoadmap, std::move(bytes));
  if (related) {
    const std::string type = CRelatedDocument::GetClassGuidString();
    std::vector<std::uint8_t> typeBytes(type.begin(), type.end());
    typeBytes.push_back(0);
    clipboard.SetBuffer(m_cfType, std::move(typeBytes));
  }
  clipboard.Close();
}

std::string TProjectManager::WriteRoadmap(const std::vector<CNodeData*>& entries, bool& related) {
  related = false;
  if (entries.empty() || !m_pProject) return {};
  CXmlStorage2 storage;
  storage.NewDoc();
  LVDSelection selection;
  {
    CClipboardPass pass;
    const CNodeData* first = entries.front();
    // The first entry decides for the whole selection. After a tool, the entries with a document
    // are written; after a phase, those with a phase; the others are passed over. Any other first
    // entry gives a package without objects.
    if (first->m_nType == ENodeType::ntTool && first->m_pDoc) {
      // The tools' parent goes out as id 0. It is taken from the first tool, and a null parent
      // sets no alias.
      pass.Alias(static_cast<CPersist<CDocument>*>(first->m_pDoc->GetParent()), kProjectId);
      for (CNodeData* entry : entries) WriteDocument(entry, storage, selection, related);
      AddCustomFields(AttachedItem(m_pProject->GetDataStore(), u"tool"), u"tool", selection);
    } else if (first->m_nType == ENodeType::ntPhase && first->m_pPhase) {
      pass.Alias(ProjectObject(m_pProject), kProjectId);
      pass.Alias(ProjectPart(m_pProject), kProjectPartId);
      for (CNodeData* entry : entries)
        if (entry->m_pPhase) entry->m_pPhase->Save(&storage);
    }
  }
  // The pass has ended here, so the definitions are written outside fragment mode. The process id
  // in front is what IsOwnClipboard compares later.
  std::string text = ProcessIdText() + storage.SaveToText();
  bool written = false;
  if (!selection.empty()) {
    const std::string definitions = CreateLVD(m_pProject, selection, written);
    if (written && !definitions.empty()) text += definitions;
  }
  return text;
}

void TProjectManager::WriteDocument(CNodeData* entry, CXmlStorage2& storage, LVDSelection& selection, bool& related) {
  CDocument* document = entry->m_pDoc;
  if (!document) return;
  // Edits pending in an open view are committed first, otherwise the saved copy would lack them.
  if (entry->m_pView) entry->m_pView->CommitEdits(ECommitEdits::kEndEditing);
  document->Save(&storage);
  if (dynamic_cast<CRelatedDocument*>(document)) related = true;
  AddGlobalDataOf(document, selection);
}

bool TProjectManager::IsOwnClipboard() const {
  auto block = Clipboard().GetBuffer(m_cfRoadmap);
  return block && IsOwnRoadmapText(ClipboardBlockText(*block));
}

bool TProjectManager::CutHoldsRelatedDocument() const {
  return std::any_of(m_pCutNodes.begin(), m_pCutNodes.end(), [](TTreeNode* node) {
    CNodeData* data = NodeDataOf(node);
    return data && dynamic_cast<CRelatedDocument*>(data->m_pDoc);
  });
}

// OnPasteToolClick passes m_pCutNodes itself by reference, so that vector must not change while
// the nodes are being moved.
void TProjectManager::MoveCutNodes(const std::vector<TTreeNode*>& nodes, TTreeNode* target) {
  for (TTreeNode* node : nodes) MoveNode(node, target);
}

// ---- Paste ----

void TProjectManager::OnPasteToolClick(TObject*) {
  if (!miPaste->Enabled()) return;
  if (tvProject->IsEditing()) {
    return EditLabelText(*tvProject, EEditCommand::kPaste);
  }
  TTreeNode* target = tvProject->Selected();
  if (!target) return;
  // If another process has put a roadmap on the clipboard since the cut, that one is pasted and
  // the cut nodes stay where they are. A move forgets the nodes but does not clear the clipboard
  // here, so a second paste inserts copies.
  if (!m_pCutNodes.empty() && IsOwnClipboard()) {
    MoveCutNodes(m_pCutNodes, target);
  } else if (!PasteFromClipboard(target)) {
    return;  // nothing changed: the cut marks stay
  }
  m_pCutNodes.clear();
  tvProject->Invalidate();
}

bool TProjectManager::PasteFromClipboard(TTreeNode* target) {
  auto* projects = AvailableService<IProjectService>(servicehub::kProjectServiceGuid);
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  if (!projects || !views || !m_pProject) return false;
  auto block = Clipboard().GetBuffer(m_cfRoadmap);
  if (!block) return false;
  RoadmapText text = SplitRoadmapText(ClipboardBlockText(*block));
  if (text.package.empty()) return false;
  // The definitions come first, so that the fields the tools refer to can be present when the
  // tools are loaded.
  if (!text.definitions.empty()) ImportDefinitions(std::move(text.definitions), projects);
  CXmlStorage2 storage;
  if (!storage.LoadFromText(text.package.c_str()) || !storage.IsReady()) return false;
  while (storage.IsReady() && storage.NextToken() == 2) {
    const auto before = ObjectAtCursor(storage);
    const bool pasted = PasteObject(storage, target, projects, views);
    // A refused object is stepped over only if the cursor still stands on it, judged by class text
    // and stored id. Skipping without this test could lose the next object after a load that
    // failed late; not skipping could repeat the same object forever.
    if (!pasted && storage.NextToken() == 2 && ObjectAtCursor(storage) == before) SkipObject(storage);
  }
  // True once the package could be read, even if none of its objects could be pasted.
  return true;
}

void TProjectManager::ImportDefinitions(std::string definitions, IProjectService* projects) {
  CImportLVDSummary summary;
  LoadLVD(m_pProject, std::move(definitions), &summary);
  if (IProjectUIHandler* ui = projects->GetUIHandler()) {
    const std::u16string title = LoadStringResource(IDS_PASTE_TITLE);
    ui->ShowImportSummary(&summary, title.c_str());
  }
}

bool TProjectManager::PasteObject(CPersistStorage& storage, TTreeNode* target, IProjectService* projects,
                                  IViewService* views) {
  const GUID type = ObjectClass(storage);
  if (type == CPhase::GetClassGuid()) return PastePhase(storage, target, views);
  const bool intoRelated = target == m_pRelatedDocumentsNode || target->Parent() == m_pRelatedDocumentsNode;
  // The related documents take no other class. Such an object is consumed here and reported as
  // handled, so the caller does not step over another one.
  if (intoRelated && type != CRelatedDocument::GetClassGuid()) {
    SkipObject(storage);
    return true;
  }
  CDocument* document = projects->LoadDocFromStorage(&storage, u"");
  if (!document) return false;
  auto* data = new CNodeData;
  data->m_nType = ENodeType::ntTool;
  data->m_pDoc = document;
  data->m_guidView = views->GetViewClass(document, u"");
  m_Nodes.push_back(data);
  TTreeNode* parent = nullptr;
  if (intoRelated) {
    if (FindDocumentByName(m_pProject->GetProjectDocs(), CDocumentFindByName(document->GetName())))
      document->SetName(CopyOf(document->GetName()).c_str());
    m_pProject->GetProjectDocs()->Add(document);
    parent = m_pRelatedDocumentsNode;
  } else {
    // The tool joins the current phase, or else the first one, and MoveNode then takes its node to
    // the target.
    parent = GetCurrentPhaseNode(EPhaseFallback::kFirstPhase);
    CNodeData* phaseData = NodeDataOf(parent);
    if (!phaseData || !phaseData->m_pPhase) return true;
    document->SetName(FreeToolName(document).c_str());
    phaseData->m_pPhase->GetDocs()->Add(document);
  }
  if (TTreeNode* node = AddDocumentNode(data, parent, ENodeLoading::kAddingOne)) MoveNode(node, target);
  return true;
}

bool TProjectManager::PastePhase(CPersistStorage& storage, TTreeNode* target, IViewService* views) {
  // The pointer owns the phase until just before it joins the project, so a load that throws frees
  // it.
  auto phase = std::make_unique<CPhase>();
  {
    CClipboardPass pass;
    pass.Bind(ProjectObject(m_pProject), kProjectId);
    pass.Bind(ProjectPart(m_pProject), kProjectPartId);
    phase->Load(&storage);
  }
  // The check runs before the phase is added, so it cannot match itself. Upper and lower case
  // count as equal.
  if (m_pProject->GetPhases()->Find(
          [&](CPhase* p) { return groundwork::StringsEqual(p->GetName(), phase->GetName(), /*caseSensitive=*/false); }))
    phase->SetName(CopyOf(phase->GetName()).c_str());
  auto* data = new CNodeData;
  data->m_nType = ENodeType::ntPhase;
  data->m_pPhase = phase.get();
  m_Nodes.push_back(data);
  CPhase* added = phase.release();
  m_pProject->GetPhases()->Add(added);
  TTreeNode* node = tvProject->Items().AddChildObject(m_pRoadmapNode, added->GetName(), data);
  node->SetImageIndex(m_nToolImageBase + tiPhase);
  node->SetSelectedIndex(m_nToolImageBase + tiPhase);
  tvProject->Select(node);
  CPhaseDocuments* tools = added->GetDocs();
  for (int i = 0; i < tools->GetCount(); ++i) {
    CDocument* tool = tools->GetAt(i);
    // Renaming and adding go tool by tool, so a later tool of the phase is also checked against
    // those already added.
    tool->SetName(FreeToolName(tool).c_str());
    m_pProject->GetDocs()->Add(tool);
    auto* toolData = new CNodeData;
    toolData->m_nType = ENodeType::ntTool;
    toolData->m_pDoc = tool;
    toolData->m_guidView = views->GetViewClass(tool, u"");
    m_Nodes.push_back(toolData);
    AddDocumentNode(toolData, node, ENodeLoading::kLoading);
  }
  MoveNode(node, target);
  node->Expand(/*recurse=*/true);
  return true;
}

// Repeats CopyOf until no other document of the project has the name. If Plan and CopyOf(Plan) are
// both taken, the result is CopyOf(CopyOf(Plan)). The tool itself is passed over, so its own entry
// never forces a new name.
std::u16string TProjectManager::FreeToolName(const CDocument* tool) const {
  std::u16string candidate = tool->GetName();
  auto taken = [&](const std::u16string& name) {
    const CDocumentFindByName find(name.c_str());
    return m_pProject->GetDocs()->Find([&](CDocument* d) { return d != tool && find(d); }) != nullptr;
  };
  while (taken(candidate)) candidate = CopyOf(candidate);
  return candidate;
}
