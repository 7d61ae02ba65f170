// How the form follows changes elsewhere in the project: its hyperlinks follow renamed
// and removed categories and tools in the page, the form data and (in fill-out mode,
// where the stylesheet is not rebuilt from the page) the stylesheet; a changed data
// definition empties the undo history when it touches the form, and always has the shared
// data run again at the next command update.

#include <string>
#include <utility>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/catalog/CustomDefChange.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "core/forms/FormSharedData.h"
#include "core/forms/FormUpkeep.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "lv/formview/FormView.h"
#include "lv/formview/Hyperlinks.h"

namespace {

// The project the form belongs to; null for a form outside one.
CProjectDocument* ProjectOf(CFormDocument* form) {
  return form ? dynamic_cast<CProjectDocument*>(form->GetParent()) : nullptr;
}

}  // namespace

void TFormView::RenameHyperlinks(const std::u16string& newHint, const std::u16string& oldHint,
                                 const std::u16string& name) {
  CProjectDocument* project = ProjectOf(m_formDoc);
  if (!project) return;
  if (auto document = Document()) {
    CHtmlUpdateHyperlink update(CHtmlUpdateHyperlink::EChange::kRename, newHint, oldHint, name, project);
    IterateHtmlDoc(document.get(), &update);
  }
  UpdateHyperlinksInFormXML(m_formDoc->GetDataXmlDoc(), newHint.c_str(), oldHint.c_str(), name.c_str(), project);
  if (!IsDesignMode())
    UpdateHyperlinksInFormXSLT(m_formDoc->GetXsltDoc(), newHint.c_str(), oldHint.c_str(), name.c_str(), project);
}

void TFormView::RemoveHyperlinks(const std::u16string& hint, const std::u16string& name) {
  CProjectDocument* project = ProjectOf(m_formDoc);
  if (!project) return;
  if (auto document = Document()) {
    CHtmlUpdateHyperlink remove(CHtmlUpdateHyperlink::EChange::kRemove, hint, u"", name, project);
    IterateHtmlDoc(document.get(), &remove);
    RemoveCollectedHyperlinks(remove);
  }
  DeleteHyperlinksNodeFormXML(m_formDoc->GetDataXmlDoc(), hint.c_str(), project);
  if (!IsDesignMode()) DeleteHyperlinksNodeFormXSLT(m_formDoc->GetXsltDoc(), hint.c_str(), project);
}

// The first page of a view brings the form's links up to date with what happened to the
// project while the form was closed: a link to a tool deleted meanwhile goes, a renamed
// tool's name is shown.
void TFormView::CheckHyperlinksOnOpen(IHTMLDocument2* document) {
  CProjectDocument* project = ProjectOf(m_formDoc);
  if (!project) return;
  m_applyHyperlinksOnOpen = false;
  CHtmlHyperlinkOnViewOpen check(project);
  IterateHtmlDoc(document, &check);
  RemoveBrokenHyperlinks(check);
  UpdateHyperlinksOnViewOpenXML(m_formDoc->GetDataXmlDoc(), project);
  if (!IsDesignMode()) UpdateHyperlinksOnViewOpenXSLT(m_formDoc->GetXsltDoc(), project);
}

// A category's type or display name changed: links to it follow.
void TFormView::OnSubjectNotify(CCatalogItem* item, int hint, std::intptr_t data) {
  if (!item || hint != kNotifyChanged || !data) return;
  const auto* change = reinterpret_cast<const CCustomDefChange*>(data);
  const auto kind = change->GetChangeType();
  if (kind != CCustomDefChange::ctItemTypeChanged && kind != CCustomDefChange::ctItemUINameChanged) return;
  const std::u16string oldType = kind == CCustomDefChange::ctItemTypeChanged ? change->GetOldValue() : u"";
  RenameHyperlinks(item->GetItemFlag(IF_TYPE), oldType, item->GetItemFlag(IF_UINAME));
}

// Categories added later are observed as well; a removed one takes its links with it.
void TFormView::OnSubjectNotify(CCustomCatalogItems*, int hint, std::intptr_t data) {
  auto* item = reinterpret_cast<CCustomCatalogItem*>(data);
  if (!item) return;
  auto* catalogItem = static_cast<CCatalogItem*>(item);
  if (hint == kNotifyMemberAdded) catalogItem->Attach(m_catalogItemObserver.get());
  if (hint != kNotifyMemberRemoved) return;
  RemoveHyperlinks(catalogItem->GetItemFlag(IF_TYPE), catalogItem->GetItemFlag(IF_UINAME));
  catalogItem->Detach(m_catalogItemObserver.get());
}

// A renamed tool is shown by its new name; a tool going away takes its links with it.
void TFormView::OnSubjectNotify(CDocument* document, int hint, std::intptr_t) {
  if (!document) return;
  if (hint == kNotifyChanged) return RenameHyperlinks(u"", u"", document->GetName());
  if (hint != kNotifyDestroying) return;
  document->CSubject<CDocument>::Detach(m_documentObserver.get());
  RemoveHyperlinks(u"", u"");
}

// The data XML snapshots of the undo history no longer fit changed definitions.
void TFormView::OnSubjectNotify(CDataDocument* document, int hint, std::intptr_t data) {
  if (!document || hint != kNotifyChanged) return;
  auto* changes = reinterpret_cast<CCustomDefUpdateDetails*>(data);
  if (!changes || (m_formDoc && DoesDefinitionChangeAffectForm(m_formDoc->GetDataXmlDoc(), changes))) m_undo->Clear();
  m_sharedDataPending = true;
}

void TFormView::ApplyPendingSharedData() {
  if (!std::exchange(m_sharedDataPending, false) || !m_formDoc) return;
  CDataStore* store = m_formDoc->GetDataStore();
  if (!store) return;
  if (IsDesignMode())
    StoreDesignEdits(ERebuildData::kNo);
  else
    ExecuteSharedData(m_formDoc->GetDataXmlDoc(), store);
  ReloadFormPage();
}
