// The process-map view: save-as, the export pictures and page, and the picture for slides.
#include "lv/processmap/FlowViewExport.h"

#include <map>
#include <memory>
#include <set>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/FlowActivity.h"
#include "groundwork/DebugHelper.h"
#include "groundwork/HtmlExport.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/mainwindow/FileDialogs.h"
#include "lv/mainwindow/MessageBox.h"
#include "lv/processmap/FlowView.h"
#include "lv/viewbase/SaveToolAsDialog.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/Ascii.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "presenters/application/ApplicationViewModel.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/ToolViewModel.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

using namespace vcl;
using presenters::ESaveAsSelectionType;

namespace {

// The export's one picture, written by the view base into the supporting-files folder.
constexpr const char* kExportPicture = "Slide1.png";

EExportItems ItemsOf(ESaveAsSelectionType selection) {
  return selection == presenters::satSelection ? eiSelection : eiAll;
}

// Every byte of the UTF-8 text outside the unreserved characters of a URL as %XX.
std::string PercentEncode(const std::u16string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const unsigned char byte : platform::ToUtf8(text)) {
    if (platform::IsAsciiAlnum(byte) || byte == '-' || byte == '.' || byte == '_' || byte == '~') {
      encoded += static_cast<char>(byte);
      continue;
    }
    encoded += '%';
    encoded += kHex[byte >> 4];
    encoded += kHex[byte & 0x0F];
  }
  return encoded;
}

// The data definitions that go with a single-tool file: the names of the custom fields
// attached to the activity and tool catalog items.
std::map<std::u16string, std::set<std::u16string>> CustomDefinitions(CDocument& document) {
  std::map<std::u16string, std::set<std::u16string>> definitions;
  CDataStore* store = document.GetDataStore();
  if (!store) return definitions;
  for (const char16_t* type : {u"activity", u"tool"}) {
    CCatalogItem* catalog = store->GetCatalogItemByType(type);
    CCatalogItem* custom = catalog ? catalog->GetAttachedCatalogItem() : nullptr;
    if (!custom) continue;
    for (const std::u16string& name : custom->GetPropertyList()) definitions[type].insert(name);
  }
  return definitions;
}

}  // namespace

std::string FlowExportPageText(const std::u16string& thicketName) {
  return "<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html;charset=UTF-8\"></HEAD>"
         "<BODY><img src=\"" +
         PercentEncode(thicketName) + "/" + kExportPicture + "\" /></Body></HTML>";
}

// ---- The save dialog -------------------------------------------------------------------

bool CFlowSaveAs::ShowSaveAsDialog(presenters::CSaveToolAsDialogState* state) {
  return RunSaveToolAsDialog(&m_view, u"dlgSave", state, m_view.Flow()->Selection().GetCount() > 0);
}

// ---- Tool file and template ------------------------------------------------------------

void CFlowSaveAs::SaveToolFile(const char16_t* path, ESaveAsSelectionType) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  m_view.SaveToolFile(EnsureFileExtension(path ? path : u"", u".lvf"));
}

void CFlowSaveAs::SaveTemplateFile(const char16_t* path) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  m_view.SaveToolFile(EnsureFileExtension(path ? path : u"", u".lvt"));
}

bool CFlowSaveAs::SaveAsTemplate(const char16_t* path) {
  SaveTemplateFile(path);
  return true;
}

void TFlowView::SaveToolFile(const std::u16string& path) {
  StoreDiagram();
  CDocument* document = GetDocument();
  auto* projects = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  if (!document || !projects || !projects->IsAvailable() || !views) return;
  std::u16string status = LoadLvString(IDS_FLOW_SAVING_FILE);
  if (const std::size_t at = status.find(u"%s"); at != std::u16string::npos) status.replace(at, 2, document->GetName());
  views->SetStatusText(status, 0);
  auto definitions = CustomDefinitions(*document);
  const int result = projects->SaveDocAndCustomDataDefToFile(document, path.c_str(), u"", &definitions);
  if (IsUnrecoverableError(result)) Application->Terminate();
  views->SetStatusText(u"", 0);
}

// ---- Web page and archive --------------------------------------------------------------

void CFlowSaveAs::SaveWebPage(const char16_t* path, ESaveAsSelectionType selection, presenters::ESaveComments) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  m_view.SaveAsWebPage(EnsureFileExtension(path ? path : u"", u".htm,.html"), ItemsOf(selection), 0);
}

void CFlowSaveAs::SaveWebArchive(const char16_t* path, ESaveAsSelectionType selection, presenters::ESaveComments) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string product = m_view.ProductName();
  if (!m_view.SaveAsWebArchive(EnsureFileExtension(path ? path : u"", u".mht"), ItemsOf(selection), product, 0))
    ShowMessageBox(LoadLvString(IDS_FLOW_MHT_SAVE_FAILED), mtError, MsgDlgSet({mbOK}));
}

void TFlowView::GetExportMetafiles(TMetafiles& metafiles, std::vector<std::u16string>& names, EExportItems items) {
  metafiles.push_back(CreateMetafile(items));
  names.push_back(u"flowchart");
}

bool TFlowView::WriteExportPage(const std::vector<std::u16string>& names, const std::u16string& pagePath, int,
                                EExportItems) {
  if (names.size() != 1) DebugHlpr_MASSERT("vsNames.size() == 1", "FlowView\\FlowVw", __LINE__);
  const std::string page = FlowExportPageText(groundwork::GetHtmlThicketName(pagePath.c_str()));
  return platform::WriteFileAtomically(platform::ToUtf8(pagePath), page);
}

std::u16string TFlowView::ProductName() const {
  const char16_t* name = FViewModel ? FViewModel->GetProductName() : nullptr;
  return name ? name : u"";
}

// ---- Pictures --------------------------------------------------------------------------

void CFlowSaveAs::SaveJpegPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, EPicture::kJpeg);
}
void CFlowSaveAs::SavePngPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, EPicture::kPng);
}
void CFlowSaveAs::SaveBitmapPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, EPicture::kBitmap);
}
void CFlowSaveAs::SaveMetafilePicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, EPicture::kMetafile);
}

void CFlowSaveAs::SavePicture(const char16_t* path, ESaveAsSelectionType selection, EPicture kind) {
  static constexpr const char16_t* kExtensions[] = {u".jpg,.jpeg", u".png", u".bmp", u".wmf"};
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string file = EnsureFileExtension(path ? path : u"", kExtensions[static_cast<int>(kind)]);
  std::unique_ptr<TMetafile> metafile = m_view.CreateMetafile(ItemsOf(selection));
  if (kind == EPicture::kMetafile) {
    metafile->SetEnhanced(false);  // a placeable WMF
    metafile->SaveToFile(file);
    return;
  }
  std::unique_ptr<TBitmap> bitmap = TDiagramView::GraphicToBitmap(*metafile);
  if (kind == EPicture::kBitmap) return bitmap->SaveToFile(file);
  if (kind == EPicture::kPng) {
    TPNGObject png;
    png.Assign(*bitmap);
    return png.SaveToFile(file);
  }
  TJPEGImage jpeg;
  jpeg.Assign(*bitmap);
  jpeg.SaveToFile(file);
}

bool TFlowView::RenderToPicture(TPicture* picture, int* state) {
  if (state) *state = -1;
  if (!picture) return false;
  std::unique_ptr<TMetafile> metafile = CreateMetafile(eiAll);
  picture->SetGraphic(metafile.get());
  return true;
}

// ---- Resolver and commands -------------------------------------------------------------

bool CFlowSaveAs::Resolve(const GUID& iid, void** out) {
  if (!out) return false;
  *out = nullptr;
  if (iid == presenters::IID_IToolSaveAsCallback)
    *out = static_cast<presenters::IToolSaveAsCallback*>(this);
  else if (iid == presenters::IID_ISaveAsTemplateCallback)
    *out = static_cast<presenters::ISaveAsTemplateCallback*>(this);
  else if (iid == IID_INameProvider && m_view.GetDocument())
    *out = static_cast<INameProvider*>(m_view.GetDocument());
  return *out != nullptr;
}

void TFlowView::OnFileExport(TObject*) {
  OnCommitEdits(ECommitEdits::kEndEditing);
  presenters::ICommand* command = FViewModel ? FViewModel->GetSaveAsCommand() : nullptr;
  if (command) command->Execute(nullptr);
}

void TFlowView::OnFileSaveToolAsTemplate(TObject*) {
  presenters::ICommand* command = FViewModel ? FViewModel->GetSaveAsTemplateCommand() : nullptr;
  if (command) command->Execute(nullptr);
}

CFlowSaveAs& TFlowView::SaveAs() {
  if (!FSaveAs) FSaveAs = std::make_unique<CFlowSaveAs>(*this);
  return *FSaveAs;
}
