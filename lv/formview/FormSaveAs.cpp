// The form saved as another file: the save dialog, the tool file and template, the web
// page and archive, the pictures and the text of the page.
#include "lv/formview/FormSaveAs.h"

#include <memory>

#include "core/catalog/CatalogItem.h"
#include "core/forms/FormDoc.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/HtmlExport.h"
#include "lv/LvStrings.h"
#include "lv/formview/FormView.h"
#include "lv/formview/OptionalSections.h"
#include "lv/htmlview/HtmlToBitmapCallback.h"
#include "lv/htmlview/HtmlViewExport.h"
#include "lv/services/PrinterPaper.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/SaveToolAsDialog.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Graphics.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/HtmlPictures.h"
#include "presenters/application/InterfaceIds.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"
#include "webtext/io/HtmlRendering.h"
#include "webtext/io/SharedUtil.h"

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

std::u16string Target(const char16_t* path, const char16_t* extensions) {
  return EnsureFileExtension(path ? path : u"", extensions);
}

}  // namespace

// ---- The save dialog -------------------------------------------------------------------

bool CFormSaveAs::ShowSaveAsDialog(presenters::CSaveToolAsDialogState* state) {
  return RunSaveToolAsDialog(&m_view, u"dlgSaveAs", state, m_view.HasSelection());
}

// ---- Tool file and template ------------------------------------------------------------

void CFormSaveAs::SaveToolFile(const char16_t* path, ESaveAsSelectionType) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  WriteToolFile(Target(path, u".lvf"));
}

void CFormSaveAs::SaveTemplateFile(const char16_t* path) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  WriteToolFile(Target(path, u".lvt"));
}

bool CFormSaveAs::SaveAsTemplate(const char16_t* path) {
  SaveTemplateFile(path);
  return true;
}

// Design edits reach the document first; fill-out values are there already. A failed
// write is reported: the file was only a copy, so the open project and the program go on.
void CFormSaveAs::WriteToolFile(const std::u16string& path) {
  CFormDocument* form = m_view.FormDocument();
  if (!form) return;
  // The file opens with the sections as the page shows them now.
  auto page = m_view.Document();
  if (page && !m_view.IsDesignMode()) RecordOptSectionStates(page.get(), form->GetPropertyMap());
  m_view.StoreDesignEdits(TFormView::ERebuildData::kYes);
  auto* projects = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  if (!projects || !projects->IsAvailable() || !views) return;
  views->SetStatusText(FormatStringResource(IDS_FLOW_SAVING_FILE, {form->GetName()}), 0);
  m_view.SetAsideUnusedPictures();
  CGlobalDataLinks links = SavedDefinitions(*form);
  const int result = projects->SaveDocAndCustomDataDefToFile(form, path.c_str(), u"", &links);
  views->SetStatusText(u"", 0);
  // Only a copy was to be written: the open project is as it was, so the program goes on.
  // A file that could not be put in place is reported as well, not taken for saved.
  if (IsUnrecoverableError(result) || result == fsMoveFailed)
    ShowMessageBox(FormatStringResource(IDS_DIAGRAM_SAVE_FAILED, {path}), mtError, MsgDlgSet({mbOK}));
}

// ---- Web page and archive --------------------------------------------------------------

std::string CFormSaveAs::PageHtml(ESaveAsSelectionType selection) {
  return SavedPageHtml(m_view, selection == presenters::satSelection);
}

void CFormSaveAs::SaveWebPage(const char16_t* path, ESaveAsSelectionType selection, presenters::ESaveComments) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  CDataSourceAdapter source(m_view.FormDocument());
  const std::u16string location = m_view.wbBrowser ? m_view.wbBrowser->LocationURL() : u"";
  groundwork::SaveHtmlToFile(PageHtml(selection).c_str(), location.c_str(), &source,
                             Target(path, u".htm,.html").c_str(), RotatedTextToPictures);
}

void CFormSaveAs::SaveWebArchive(const char16_t* path, ESaveAsSelectionType selection, presenters::ESaveComments) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  CDataSourceAdapter source(m_view.FormDocument());
  const std::u16string location = m_view.wbBrowser ? m_view.wbBrowser->LocationURL() : u"";
  const std::u16string target = Target(path, u".mht");
  if (!ExportHtmlAsMht(platform::ToUtf8(target), location.c_str(), &source, PageHtml(selection), u""))
    ShowMessageBox(LoadLvString(IDS_FLOW_MHT_SAVE_FAILED), mtError, MsgDlgSet({mbOK}));
}

// ---- Pictures and text -----------------------------------------------------------------

void CFormSaveAs::SaveJpegPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, EPagePicture::kJpeg);
}
void CFormSaveAs::SavePngPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, EPagePicture::kPng);
}
void CFormSaveAs::SaveBitmapPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, EPagePicture::kBitmap);
}

// The page laid out as wide as the content area of the form's printed page.
void CFormSaveAs::SavePicture(const char16_t* path, ESaveAsSelectionType selection, EPagePicture kind) {
  static constexpr const char16_t* kExtensions[] = {u".jpg,.jpeg", u".png", u".bmp"};
  const Corvanta::TAutoCursor busy(crHourGlass);
  const CPageSetup* setup = m_view.FormDocument() ? m_view.FormDocument()->GetPageSetup() : nullptr;
  if (!setup) return;
  CHtmlToBitmapCallback callback(m_view.IsDesignMode());
  std::unique_ptr<TBitmap> bitmap = HtmlToBitmap(PageHtml(selection), GetPageContentPixels(*setup).first, &callback);
  if (!bitmap) return;
  SaveBitmapAsPicture(*bitmap, Target(path, kExtensions[static_cast<int>(kind)]), kind);
}

// A page without text still gives a file: the byte-order mark alone.
void CFormSaveAs::SaveTextFile(const char16_t* path, ESaveAsSelectionType selection) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  platform::WriteFileAtomically(platform::ToUtf8(Target(path, u".txt")), PageTextFileBytes(PageHtml(selection)));
}

// ---- Resolver --------------------------------------------------------------------------

bool CFormSaveAs::Resolve(const GUID& iid, void** out) {
  if (!out) return false;
  *out = nullptr;
  CFormDocument* form = m_view.FormDocument();
  if (iid == presenters::IID_IToolSaveAsCallback)
    *out = static_cast<presenters::IToolSaveAsCallback*>(this);
  else if (iid == presenters::IID_ISaveAsTemplateCallback)
    *out = static_cast<presenters::ISaveAsTemplateCallback*>(this);
  else if (iid == IID_INameProvider && form)
    *out = static_cast<INameProvider*>(form);
  return *out != nullptr;
}

CFormSaveAs& TFormView::SaveAs() {
  if (!m_saveAs) m_saveAs = std::make_unique<CFormSaveAs>(*this);
  return *m_saveAs;
}
