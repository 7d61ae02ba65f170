// The process-map view: the hyperlinks of shapes. The link lives in the shape's activity;
// the shape keeps a copy of its display text and address and shows the hyperlink icon.
// Tool links follow their target: a renamed tool renames the link, a removed one clears it.
#include <memory>

#include "core/catalog/CustomCatalogItem.h"
#include "core/catalog/CustomDefChange.h"
#include "core/document/Hyperlink.h"
#include "core/globaldata/DataDocument.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/EncodingUtil.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/processmap/FlowView.h"
#include "lv/startpage/HyperlinkDialog.h"
#include "lv/viewbase/ShapeHyperlink.h"
#include "lv/viewbase/ViewServices.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

using namespace vcl;

namespace {

// The answers of ValidateHyperlinks that need a repair.
constexpr int kLinkTargetGone = 1, kLinkToolRenamed = 2, kLinkHintChanged = 3;

// Gives the open project that documents, categories and tool links are looked up in. The callers
// test it for null and then leave the links as they are.
CProjectDocument* ServiceProject() { return OpenProjectDocument(); }

// Takes the activity from the shape's Data, which BindAddedShape fills when the shape joins the
// chart. A null node, a node that is not a TFlowShape and a shape not bound yet all give null, so
// the click handlers need one test only. The static_cast relies on Data of a shape holding nothing
// but a CFlowActivity.
CFlowActivity* ActivityOfNode(TFlowNode* node) {
  auto* shape = dynamic_cast<TFlowShape*>(node);
  return shape ? static_cast<CFlowActivity*>(shape->Data) : nullptr;
}

// The tool link of a shape's activity; null for shapes without one.
CHyperlink* ToolLinkOf(TFlowItem* item) {
  auto* shape = dynamic_cast<TFlowShape*>(item);
  auto* activity = shape ? static_cast<CFlowActivity*>(shape->Data) : nullptr;
  CHyperlink* link = activity ? activity->GetHyperlink() : nullptr;
  // Links of other types come back as null too, so the passes that rename or clear tool links skip
  // them together with connectors and unbound shapes.
  return link && link->GetType() == CHyperlink::htInternal ? link : nullptr;
}

// Compares persistent IDs, not Data pointers, so it also works for a shape whose Data is still
// empty. The text must be the shape's ID in GUID form; callers test the result for null.
CFlowActivity* ActivityWithId(CFlowDocument* document, const std::u16string& text) {
  const GUID id = groundwork::StringToGUID(text.c_str());
  return document->GetActivities()->Find([&id](CFlowActivity* candidate) { return candidate->GetPersistID() == id; });
}

}  // namespace

// Works on exactly one selected item, which must be a shape with a bound activity. The dialog is
// given the activity's own link, not a copy, and after OK the shape's label, address and icon are
// taken from that same object. On cancel the shape is not touched.
void TFlowView::OnInsertHyperlinkClick(TObject*) {
  if (fcFlow->Selection().GetCount() != 1) return;
  auto* shape = dynamic_cast<TFlowShape*>(fcFlow->GetSelectedNode());
  CFlowActivity* activity = ActivityOfNode(shape);
  if (!activity || !activity->GetHyperlink()) return;
  CHyperlink& link = *activity->GetHyperlink();
  std::unique_ptr<THyperlinkDialog> dialog(New<THyperlinkDialog>(this));
  dialog->SetHyperlink(&link, EHyperlinkEdit::kEditable, EHyperlinkFocus::kDisplay);
  if (dialog->ShowModal() == mrOk) {
    PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
    ShowShapeHyperlink(*shape, link, FShowHyperlinkIcons ? EHyperlinkIcons::kShown : EHyperlinkIcons::kHidden);
  }
  dialog.reset();
  RefreshPanWindow();
}

// Hands the link to the view service. With no bound activity, no link, no service or a service
// that is not available, the click does nothing.
void TFlowView::OnOpenHyperlinkClick(TObject*) {
  CFlowActivity* activity = ActivityOfNode(fcFlow->GetSelectedNode());
  if (!activity || !activity->GetHyperlink()) return;
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  if (views && views->IsAvailable()) views->FollowHyperlink(*activity->GetHyperlink());
}

void TFlowView::OnRemoveHyperlinkClick(TObject*) {
  TFlowNode* node = fcFlow->GetSelectedNode();
  CFlowActivity* activity = ActivityOfNode(node);
  if (!activity) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  if (!activity->GetHyperlink()) return;
  // The link in the activity is the master, the shape holds a copy: both have to be cleared, or
  // the shape would go on showing an icon for a link that is empty.
  ClearHyperlink(*activity->GetHyperlink());
  if (auto* shape = dynamic_cast<TFlowShape*>(node)) HideShapeHyperlink(*shape);
  RefreshPanWindow();
}

// Runs before the shapes are bound, so the activity is found through the shape's GUID.
void TFlowView::ValidateShapeHyperlinks() {
  CProjectDocument* project = ServiceProject();
  if (!project || !FFlowDocument) return;
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    auto* shape = dynamic_cast<TFlowShape*>(items.GetItem(i));
    if (!shape) continue;
    // Data can't be used here, because binding comes later; the shape's ID leads to the activity
    // in the document instead.
    CFlowActivity* activity = ActivityWithId(FFlowDocument, shape->ID);
    CHyperlink* link = activity ? activity->GetHyperlink() : nullptr;
    if (!link) continue;
    const std::u16string view = groundwork::GUIDToString(link->GetToolViewGuid(), /*withoutBraces=*/false);
    std::u16string result;
    // What result holds depends on the answer: the tool's new name for kLinkToolRenamed, the new
    // view hint for kLinkHintChanged. For a target that is gone it is not read.
    switch (ValidateHyperlinks(link->GetLink(), link->GetToolName(), view.c_str(), link->GetToolViewHint(), project,
                               result)) {
      case kLinkTargetGone:
        ClearHyperlink(*link);
        // The change to the shape goes through m_binding as well, since the shapes are not bound
        // yet at this point.
        m_binding->Note(HideShapeHyperlink(*shape));
        break;
      case kLinkToolRenamed: link->SetToolName(result.c_str()); break;
      case kLinkHintChanged: link->SetToolViewHint(result.c_str()); break;
      // The continue belongs to the for loop, not the switch, so a link that needs no repair also
      // skips the refresh below.
      default: continue;
    }
    RefreshPanWindow();
  }
}

// Sets up the observers that report tools and categories coming, going or changing. The helpers
// are made before the project is looked at, so they exist even when there is no project to attach
// them to.
void TFlowView::AttachHyperlinkObservers() {
  FDocumentsObserver = std::make_unique<CObserverHelper<CDocuments, TFlowView>>();
  FDocumentsObserver->SetOwner(this);
  FDocumentObserver = std::make_unique<CObserverHelper<CDocument, TFlowView>>();
  FDocumentObserver->SetOwner(this);
  CProjectDocument* project = ServiceProject();
  AttachCategoryObservers(project);
  CDocuments* docs = project ? project->GetDocs() : nullptr;
  if (!docs) return;
  // The list tells of documents added later, and the loop below covers those already there. A
  // single FDocumentObserver serves all documents; OnDocumentNotify learns from its argument which
  // one is speaking.
  docs->Attach(FDocumentsObserver.get());
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(docs->GetCount()); ++i)
    if (CDocument* document = docs->GetAt(i)) document->CSubject<CDocument>::Attach(FDocumentObserver.get());
}

void TFlowView::OnDocumentsNotify(int hint, CDocument* document) {
  // A document that joins later needs the same observer as those found at the start, or its
  // renaming and removal would go unnoticed by the links.
  if (hint == kHintAdded && document) document->CSubject<CDocument>::Attach(FDocumentObserver.get());
}

void TFlowView::OnDocumentNotify(CDocument* document, int hint) {
  if (!document) return;
  if (hint == kPropertyChangedHint) return RenameToolLinks(*document);
  if (hint != kDestroyingHint) return;
  // Detach comes first, so the going document has no tie to this view while its links are cleared.
  document->CSubject<CDocument>::Detach(FDocumentObserver.get());
  ClearLinksToMissingTools(document);
}

// Runs on every property change of the document, not just a new name; setting an unchanged name
// again leaves the link as it was. Links are matched by the GUID in their address, since the name
// is the very thing that may have changed.
void TFlowView::RenameToolLinks(CDocument& document) {
  const GUID id = document.GetPersistID();
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    CHyperlink* link = ToolLinkOf(items.GetItem(i));
    if (!link || groundwork::StringToGUID(link->GetLink()) != id) continue;
    link->SetToolName(document.GetName());
    RefreshPanWindow();
  }
}

// The going document is still in the project while it notifies: it counts as missing.
void TFlowView::ClearLinksToMissingTools(CDocument* going) {
  CProjectDocument* project = ServiceProject();
  if (!project) return;
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    CHyperlink* link = ToolLinkOf(items.GetItem(i));
    if (!link) continue;
    CDocument* target = project->FindDocument(groundwork::StringToGUID(link->GetLink()));
    // With tools A and B in the project and A going, a link to B is kept, a link to A is cleared
    // though A is still found, and a link to an unknown GUID is cleared because target is null. If
    // going is null, just the links with no target are cleared.
    if (target && target != going) continue;
    ClearHyperlink(*link);
    // The cast holds because ToolLinkOf gives a link for shapes only.
    HideShapeHyperlink(static_cast<TFlowShape&>(*items.GetItem(i)));
    RefreshPanWindow();
  }
}

// The same pattern as for documents: one observer for the list, one shared by all categories.
// AttachHyperlinkObservers calls it before its own test of the document list, so categories are
// watched even if the project gives no list of documents.
void TFlowView::AttachCategoryObservers(CProjectDocument* project) {
  FCustomCatalogItemsObserver = std::make_unique<CObserverHelper<CCustomCatalogItems, TFlowView>>();
  FCustomCatalogItemsObserver->SetOwner(this);
  FCatalogItemObserver = std::make_unique<CObserverHelper<CCatalogItem, TFlowView>>();
  FCatalogItemObserver->SetOwner(this);
  CDataDocument* data = project ? project->GetDataDoc() : nullptr;
  CCustomCatalogItems* categories = data ? data->GetCustomCatalogItems() : nullptr;
  if (!categories) return;
  categories->Attach(FCustomCatalogItemsObserver.get());
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(categories->GetCount()); ++i)
    if (CCustomCatalogItem* category = categories->GetAt(i))
      category->CSubject<CCatalogItem>::Attach(FCatalogItemObserver.get());
}

// An added category is observed from then on. A removed one takes the tool links that show it
// along: they are found by the category's type code, which such a link carries as its view hint.
void TFlowView::OnCustomCategoriesNotify(int hint, CCustomCatalogItem* category) {
  if (!category) return;
  if (hint == kHintAdded) return category->CSubject<CCatalogItem>::Attach(FCatalogItemObserver.get());
  if (hint != kHintRemoved) return;
  const std::u16string code = category->GetItemFlag(IF_TYPE);
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    CHyperlink* link = ToolLinkOf(items.GetItem(i));
    if (!link || code != link->GetToolViewHint()) continue;
    ClearHyperlink(*link);
    // The tool name goes too, apart from ClearHyperlink, as it named a category that no longer
    // exists.
    link->SetToolName(u"");
    HideShapeHyperlink(static_cast<TFlowShape&>(*items.GetItem(i)));
    RefreshPanWindow();
  }
  // Done last, after the category's code has been read and the links have been cleared.
  category->CSubject<CCatalogItem>::Detach(FCatalogItemObserver.get());
}

// The hint and the change type must fit together: a field's new name arrives with
// kNotifyPropertyChanged, a new type code or display name of the category itself with
// kPropertyChangedHint. Other pairs are ignored.
void TFlowView::OnCategoryNotify(CCatalogItem* category, int hint, const CCustomDefChange* change) {
  if (!category || !change) return;
  const CCustomDefChange::EChangeType type = change->GetChangeType();
  if (hint == kNotifyPropertyChanged && type == CCustomDefChange::ctPropertyNameChanged)
    return RenameCategoryField(category->GetItemFlag(IF_TYPE), *change);
  if (hint != kPropertyChangedHint) return;
  if (type == CCustomDefChange::ctItemTypeChanged) return FollowCategoryNames(*category, change->GetOldValue());
  // The empty old code switches off the search for links with an outdated hint, since the code has
  // not changed here.
  if (type == CCustomDefChange::ctItemUINameChanged) FollowCategoryNames(*category, u"");
}

// A field of the category got a new name: the data graphics that show it follow, and the
// shapes of activities take the field's values again.
void TFlowView::RenameCategoryField(const std::u16string& code, const CCustomDefChange& change) {
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    auto* shape = dynamic_cast<TFlowShape*>(items.GetItem(i));
    if (!shape) continue;
    // Only the category with the code "activity" describes the shapes' own activities, so just
    // then the values are read anew. The activity is looked up by the shape's ID, not through
    // Data.
    if (code == u"activity" && FFlowDocument) UpdateShapeFromActivity(shape, ActivityWithId(FFlowDocument, shape->ID));
    // Mind the order of the arguments: the new name stands before the old one.
    ReplaceDataGraphicField(shape, code, change.GetNewValue(), change.GetOldValue());
  }
}

// Tool links that show the category take its display name; those that named its old code
// name (empty: none) take the new one.
void TFlowView::FollowCategoryNames(CCatalogItem& category, const std::u16string& oldCode) {
  const std::u16string code = category.GetItemFlag(IF_TYPE);
  const std::u16string display = category.GetItemFlag(IF_UINAME);
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    CHyperlink* link = ToolLinkOf(items.GetItem(i));
    if (!link) continue;
    const std::u16string hint = link->GetToolViewHint();
    // Say the code changes from "a" to "b". A link with hint "a" gets the hint "b" and keeps its
    // tool name; a link that already has "b" gets the display name instead. A link with another
    // hint falls to continue and causes no refresh.
    if (hint == code)
      link->SetToolName(display.c_str());
    else if (!oldCode.empty() && hint == oldCode)
      link->SetToolViewHint(code.c_str());
    else
      continue;
    RefreshPanWindow();
  }
}
