// A diagram view saved as another file: the save dialog, the tool file and template, the
// web page and archive, and the pictures.
#include "lv/viewbase/DiagramSaveAs.h"

#include <map>
#include <memory>
#include <set>

#include "core/catalog/CatalogItem.h"
#include "core/document/Document.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/DebugHelper.h"
#include "groundwork/HtmlExport.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/SaveToolAsDialog.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/Ascii.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "presenters/application/InterfaceIds.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"
#include "webtext/io/SharedUtil.h"

using namespace vcl;
using presenters::ESaveAsSelectionType;

namespace {

// The export's one picture, written by the view base into the supporting-files folder.
constexpr const char* kExportPicture = "Slide1.png";

// Only satSelection narrows the picture; every other value means the whole diagram.
EExportItems ItemsOf(ESaveAsSelectionType selection) {
  return selection == presenters::satSelection ? eiSelection : eiAll;
}

// Every byte of the UTF-8 text outside the unreserved characters of a URL as %XX.
std::string PercentEncode(const std::u16string& text) {
  // The loop runs over UTF-8 bytes, not UTF-16 units, so one letter can become several escapes:
  // "é" is the bytes C3 A9 and comes out as "%C3%A9", while a space gives "%20". The byte must be
  // unsigned, because the shift below would otherwise give a negative index into kHex for values
  // from 0x80 up.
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
// attached to the catalog items of the types.
std::map<std::u16string, std::set<std::u16string>> CustomDefinitions(CDocument& document,
                                                                     const TSavedCatalogTypes& types) {
  // An entry is made only when a first field name is inserted, so a type with no catalog item, no
  // attached item or no fields does not appear in the map at all. Without a data store the map is
  // empty.
  std::map<std::u16string, std::set<std::u16string>> definitions;
  CDataStore* store = document.GetDataStore();
  if (!store) return definitions;
  for (const char16_t* type : types) {
    CCatalogItem* catalog = store->GetCatalogItemByType(type);
    CCatalogItem* custom = catalog ? catalog->GetAttachedCatalogItem() : nullptr;
    if (!custom) continue;
    for (const std::u16string& name : custom->GetPropertyList()) definitions[type].insert(name);
  }
  return definitions;
}

// The text with its first "%s" replaced.
std::u16string Filled(int stringId, const std::u16string& value) {
  // The inserted value is not scanned again, so a document name that itself contains "%s" stays as
  // it is. A string without the placeholder comes back unchanged.
  std::u16string text = LoadLvString(stringId);
  if (const std::size_t at = text.find(u"%s"); at != std::u16string::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace

// The slash is added after the encoding, which would turn it into "%2F". A folder named "My
// map_files" gives "My%20map_files/Slide1.png".
std::string ExportPictureSource(const std::u16string& thicketName) {
  return PercentEncode(thicketName) + "/" + kExportPicture;
}

// The folder name can stand in the quoted attribute without HTML escaping, because the
// percent-encoding has already replaced quotes, ampersands and angle brackets. The page is
// therefore plain ASCII, which agrees with the UTF-8 charset it declares.
std::string DiagramExportPageText(const std::u16string& thicketName) {
  return "<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html;charset=UTF-8\"></HEAD>"
         "<BODY><img src=\"" +
         ExportPictureSource(thicketName) + "\" /></Body></HTML>";
}

// ---- The save dialog -------------------------------------------------------------------

bool CDiagramSaveAs::ShowSaveAsDialog(presenters::CSaveToolAsDialogState* state) {
  // Whether anything is selected is read at the moment the dialog opens. The dialog name and the
  // comments choice were fixed by the constructor that was used.
  TDiagramView& view = m_host.SaveAsView();
  return RunSaveToolAsDialog(&view, m_dialogName, state, view.Flow()->Selection().GetCount() > 0, m_comments);
}

// ---- Tool file and template ------------------------------------------------------------

void CDiagramSaveAs::SaveToolFile(const char16_t* path, ESaveAsSelectionType) {
  // The selection type is ignored, since a tool file takes the whole document.
  const Corvanta::TAutoCursor busy(crHourGlass);
  SaveToolToFile(EnsureFileExtension(path ? path : u"", u".lvf"));
}

// A template differs from a tool file only in its extension; the contents come from the same
// SaveToolToFile.
void CDiagramSaveAs::SaveTemplateFile(const char16_t* path) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  SaveToolToFile(EnsureFileExtension(path ? path : u"", u".lvt"));
}

bool CDiagramSaveAs::SaveAsTemplate(const char16_t* path) {
  SaveTemplateFile(path);
  return true;
}

// The diagram has to be stored first, because the service saves the document and not the view;
// otherwise the file would hold the diagram as it was last stored. The store takes place even when
// the checks below then end the call.
void CDiagramSaveAs::SaveToolToFile(const std::u16string& path) {
  m_host.StoreDiagramForSave();
  CDocument* document = m_host.SaveAsView().GetDocument();
  auto* projects = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  // The view service belongs to the preconditions too, because its status line is used below
  // without another check.
  if (!document || !projects || !projects->IsAvailable() || !views) return;
  views->SetStatusText(Filled(IDS_FLOW_SAVING_FILE, document->GetName()), 0);
  auto definitions = CustomDefinitions(*document, m_catalogTypes);
  // The constructor decides the branch. With a scope the service gets that scope and no map;
  // without one it gets an empty scope and the definitions collected from the catalog types.
  const int result = m_scope ? projects->SaveDocAndCustomDataDefToFile(document, path.c_str(), m_scope, nullptr)
                             : projects->SaveDocAndCustomDataDefToFile(document, path.c_str(), u"", &definitions);
  // Cleared before a message box can open, so that the status line does not go on announcing the
  // save while the box waits for an answer.
  views->SetStatusText(u"", 0);
  // Only a copy was to be written: the open project is as it was, so the program goes on.
  // A package that could not be put in place the service has reported itself.
  if (IsUnrecoverableError(result)) ShowMessageBox(Filled(IDS_DIAGRAM_SAVE_FAILED, path), mtError, MsgDlgSet({mbOK}));
}

// ---- Web page and archive --------------------------------------------------------------

void CDiagramSaveAs::SaveWebPage(const char16_t* path, ESaveAsSelectionType selection,
                                 presenters::ESaveComments comments) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  m_host.SaveAsView().SaveAsWebPage(EnsureFileExtension(path ? path : u"", u".htm,.html"), ItemsOf(selection),
                                    comments);
}

void CDiagramSaveAs::SaveWebArchive(const char16_t* path, ESaveAsSelectionType selection,
                                    presenters::ESaveComments comments) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  // The completed path is what gets written. The message on failure is a fixed text and does not
  // name it, unlike the one for a tool file.
  const std::u16string file = EnsureFileExtension(path ? path : u"", u".mht");
  if (!m_host.SaveAsView().SaveAsWebArchive(file, ItemsOf(selection), comments))
    ShowMessageBox(LoadLvString(IDS_FLOW_MHT_SAVE_FAILED), mtError, MsgDlgSet({mbOK}));
}

// Both lists grow together, so a metafile and its name share an index. WriteDiagramExportPage
// expects exactly one name, so the lists should arrive empty and this should run once per export.
void AddDiagramExportMetafile(TDiagramView& view, TDiagramView::TMetafiles& metafiles,
                              std::vector<std::u16string>& names, EExportItems items) {
  metafiles.push_back(view.CreateMetafile(items));
  names.push_back(u"flowchart");
}

// The names are only counted; the page always refers to kExportPicture. The folder name is derived
// from the page path, so the picture must go into the folder that GetHtmlThicketName gives for
// that same path.
bool WriteDiagramExportPage(const std::vector<std::u16string>& names, const std::u16string& pagePath,
                            const char* viewSource) {
  if (names.size() != 1) DebugHlpr_MASSERT("vsNames.size() == 1", viewSource, __LINE__);
  const std::string page = DiagramExportPageText(groundwork::GetHtmlThicketName(pagePath.c_str()));
  return platform::WriteFileAtomically(platform::ToUtf8(pagePath), page);
}

// ---- Pictures --------------------------------------------------------------------------

void CDiagramSaveAs::SaveJpegPicture(const char16_t* path, ESaveAsSelectionType selection) {
  // The four picture callbacks differ only in the kind they pass; SavePicture derives the
  // extension and the encoder from it.
  SavePicture(path, selection, EPicture::kJpeg);
}
void CDiagramSaveAs::SavePngPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, EPicture::kPng);
}
void CDiagramSaveAs::SaveBitmapPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, EPicture::kBitmap);
}
void CDiagramSaveAs::SaveMetafilePicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, EPicture::kMetafile);
}

void CDiagramSaveAs::SavePicture(const char16_t* path, ESaveAsSelectionType selection, EPicture kind) {
  // Indexed by EPicture, so the order must follow the enumerators: kPng is 1 and picks ".png". A
  // new kind needs an entry here as well, or the index runs past the end.
  static constexpr const char16_t* kExtensions[] = {u".jpg,.jpeg", u".png", u".bmp", u".wmf"};
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string file = EnsureFileExtension(path ? path : u"", kExtensions[static_cast<int>(kind)]);
  // The host must return a picture, as every branch below dereferences it. The metafile format
  // saves it directly; the others need it drawn into a bitmap first.
  std::unique_ptr<TMetafile> metafile = m_host.SavedPicture(ItemsOf(selection));
  if (kind == EPicture::kMetafile) {
    metafile->SetEnhanced(false);  // a placeable WMF
    metafile->SaveToFile(file);
    return;
  }
  std::unique_ptr<TBitmap> bitmap = TDiagramView::GraphicToBitmap(*metafile);
  if (kind == EPicture::kBitmap) return Corvanta::WideImageSaveToFile(*bitmap, file);
  if (kind == EPicture::kPng) {
    TPNGObject png;
    png.Assign(*bitmap);
    return png.SaveToFile(file);
  }
  // JPEG is what remains once the other kinds have returned, so a new kind without a branch of its
  // own would be written as JPEG.
  TJPEGImage jpeg;
  jpeg.Assign(*bitmap);
  jpeg.SaveToFile(file);
}

// ---- Resolver --------------------------------------------------------------------------

bool CDiagramSaveAs::Resolve(const GUID& iid, void** out) {
  if (!out) return false;
  *out = nullptr;
  // Only the name provider depends on a document; the two callbacks resolve without one.
  CDocument* document = m_host.SaveAsView().GetDocument();
  if (iid == presenters::IID_IToolSaveAsCallback)
    *out = static_cast<presenters::IToolSaveAsCallback*>(this);
  else if (iid == presenters::IID_ISaveAsTemplateCallback)
    *out = static_cast<presenters::ISaveAsTemplateCallback*>(this);
  else if (iid == IID_INameProvider && document)
    *out = static_cast<INameProvider*>(document);
  // False means an unknown interface, or the name provider asked for while there is no document.
  // Each cast above matters: the bases of this class lie at different addresses, and the receiver
  // reads the void pointer as exactly the interface it asked for. No reference is counted, so a
  // pointer is valid only as long as this object or the document lives.
  return *out != nullptr;
}
