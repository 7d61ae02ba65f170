// The form saved as another file: the tool file and template, the web page and archive
// and the pictures of the page.
#include "lv/formview/FormSaveAs.h"

#include <memory>

#include "core/catalog/CatalogItem.h"
#include "core/forms/FormDoc.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/HtmlExport.h"
#include "lv/LvStrings.h"
#include "lv/formview/FormView.h"
#include "lv/htmlview/HtmlToBitmapCallback.h"
#include "lv/htmlview/HtmlViewExport.h"
#include "lv/services/PrinterPaper.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Graphics.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/HtmlPictures.h"
#include "presenters/application/InterfaceIds.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"
#include "webtext/io/HtmlRendering.h"

using namespace vcl;
using presenters::ESaveAsSelectionType;

namespace {

// The global data the form reads, with the custom fields of the tools, which go with the
// file so that it opens with its definitions in another project.
CGlobalDataLinks SavedDefinitions(CFormDocument& form) {
  CGlobalDataLinks links;
  form.GetGlobalDataLinks(links);
  CDataStore* store = form.GetDataStore();
  CCatalogItem* tools = store ? store->GetCatalogItemByType(u"tool") : nullptr;
  CCatalogItem* custom = tools ? tools->GetAttachedCatalogItem() : nullptr;
  if (custom)
    for (const std::u16string& name : custom->GetPropertyList()) links[u"tool"].insert(name);
  return links;
}

}  // namespace

CFormSaveAs::CFormSaveAs(TFormView& view)
    : CPageSaveAs(*this, kPageToolFile | kPageTemplate | kPageText), m_view(view) {}

vcl::TComponent* CFormSaveAs::SaveAsOwner() { return &m_view; }
bool CFormSaveAs::HasSaveSelection() { return m_view.HasSelection(); }
std::string CFormSaveAs::SavedPage(bool selectionOnly) { return SavedPageHtml(m_view, selectionOnly); }

// ---- Tool file and template ------------------------------------------------------------

// Design edits reach the document first; fill-out values are there already.
EPageWrite CFormSaveAs::WriteToolFile(const std::u16string& path, bool, bool) {
  CFormDocument* form = m_view.FormDocument();
  if (!form) return EPageWrite::kQuiet;
  // The file opens with the sections as the page shows them now.
  if (!m_view.IsDesignMode()) m_view.ResetOptionalSectionStates();
  m_view.StoreDesignEdits(TFormView::ERebuildData::kYes);
  auto* projects = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  if (!projects || !projects->IsAvailable() || !views) return EPageWrite::kQuiet;
  views->SetStatusText(FormatMessageResource(IDS_FLOW_SAVING_FILE, {form->GetName()}), 0);
  m_view.SetAsideUnusedPictures();
  CGlobalDataLinks links = SavedDefinitions(*form);
  const int result = projects->SaveDocAndCustomDataDefToFile(form, path.c_str(), u"", &links);
  views->SetStatusText(u"", 0);
  // Only a copy was to be written: the open project is as it was, so the program goes on.
  // A file that could not be put in place is said as well, not taken for saved.
  return IsUnrecoverableError(result) || result == fsMoveFailed ? EPageWrite::kFailed : EPageWrite::kWritten;
}

// ---- Web page, archive and pictures ----------------------------------------------------

bool CFormSaveAs::WriteWebPage(const std::u16string& target, const std::string& page) {
  return WriteViewWebPage(m_view, m_view.FormDocument(), target, page, RotatedTextToPictures);
}

bool CFormSaveAs::WriteWebArchive(const std::u16string& target, const std::string& page) {
  return WriteViewWebArchive(m_view, m_view.FormDocument(), target, page);
}

// The page laid out as wide as the content area of the form's printed page.
std::unique_ptr<TBitmap> CFormSaveAs::PagePicture(const std::string& page) {
  const CPageSetup* setup = m_view.FormDocument() ? m_view.FormDocument()->GetPageSetup() : nullptr;
  if (!setup) return nullptr;
  CHtmlToBitmapCallback callback(m_view.IsDesignMode());
  return HtmlToBitmap(page, GetPageContentPixels(*setup).first, &callback);
}

// ---- Resolver --------------------------------------------------------------------------

bool CFormSaveAs::Resolve(const GUID& iid, void** out) {
  if (CPageSaveAs::Resolve(iid, out)) return true;
  if (!out) return false;
  CFormDocument* form = m_view.FormDocument();
  if (iid == IID_INameProvider && form) *out = static_cast<INameProvider*>(form);
  return *out != nullptr;
}

CFormSaveAs& TFormView::SaveAs() {
  if (!m_saveAs) m_saveAs = std::make_unique<CFormSaveAs>(*this);
  return *m_saveAs;
}
