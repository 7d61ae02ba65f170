// The ballot saved as another file: the save dialog, the tool file and template, the web
// page and archive, the pictures and the text of the page.
#include "lv/consensusview/ConsensusSaveAs.h"

#include <memory>

#include "groundwork/HtmlExport.h"
#include "lv/LvStrings.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/customdata/CustomGridSaveAs.h"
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

using namespace vcl;
using presenters::ESaveAsSelectionType;

namespace {

std::u16string Target(const char16_t* path, const char16_t* extensions) {
  return EnsureFileExtension(path ? path : u"", extensions);
}

}  // namespace

bool CBallotSaveAs::ShowSaveAsDialog(presenters::CSaveToolAsDialogState* state) {
  return RunSaveToolAsDialog(&m_view, u"dlgSaveAs", state, m_view.HasSelection());
}

void CBallotSaveAs::SaveToolFile(const char16_t* path, ESaveAsSelectionType) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  m_view.SaveBallotCopy(Target(path, u".lvf"), TConsensusView::ECopyKind::kToolFile);
}

void CBallotSaveAs::SaveTemplateFile(const char16_t* path) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  m_view.SaveBallotCopy(Target(path, u".lvt"), TConsensusView::ECopyKind::kTemplate);
}

bool CBallotSaveAs::SaveAsTemplate(const char16_t* path) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  return m_view.SaveBallotCopy(Target(path, u".lvt"), TConsensusView::ECopyKind::kTemplate);
}

std::string CBallotSaveAs::PageHtml(ESaveAsSelectionType selection) {
  return SavedPageHtml(m_view, selection == presenters::satSelection);
}

void CBallotSaveAs::SaveWebPage(const char16_t* path, ESaveAsSelectionType selection, presenters::ESaveComments) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string location = m_view.wbBrowser ? m_view.wbBrowser->LocationURL() : u"";
  groundwork::SaveHtmlToFile(PageHtml(selection).c_str(), location.c_str(), nullptr,
                             Target(path, u".htm,.html").c_str(), nullptr);
}

void CBallotSaveAs::SaveWebArchive(const char16_t* path, ESaveAsSelectionType selection, presenters::ESaveComments) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string location = m_view.wbBrowser ? m_view.wbBrowser->LocationURL() : u"";
  const std::u16string target = Target(path, u".mht");
  if (!ExportHtmlAsMht(platform::ToUtf8(target), location.c_str(), nullptr, PageHtml(selection), u""))
    ShowMessageBox(LoadStringResource(IDS_BALLOT_MHT_FAILED), mtError, MsgDlgSet({mbOK}));
}

void CBallotSaveAs::SaveJpegPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, EPagePicture::kJpeg);
}
void CBallotSaveAs::SavePngPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, EPagePicture::kPng);
}
void CBallotSaveAs::SaveBitmapPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, EPagePicture::kBitmap);
}

// The page laid out as wide as the content area of the ballot's printed page.
void CBallotSaveAs::SavePicture(const char16_t* path, ESaveAsSelectionType selection, EPagePicture kind) {
  static constexpr const char16_t* kExtensions[] = {u".jpg,.jpeg", u".png", u".bmp"};
  const Corvanta::TAutoCursor busy(crHourGlass);
  const CPageSetup* setup = m_view.Ballot() ? m_view.Ballot()->GetPageSetup() : nullptr;
  if (!setup) return;
  CHtmlToBitmapCallback callback(false);
  std::unique_ptr<TBitmap> bitmap = HtmlToBitmap(PageHtml(selection), GetPageContentPixels(*setup).first, &callback);
  if (!bitmap) return;
  SaveBitmapAsPicture(*bitmap, Target(path, kExtensions[static_cast<int>(kind)]), kind);
}

// A page without text still gives a file: the byte-order mark alone.
void CBallotSaveAs::SaveTextFile(const char16_t* path, ESaveAsSelectionType selection) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  platform::WriteFileAtomically(platform::ToUtf8(Target(path, u".txt")), PageTextFileBytes(PageHtml(selection)));
}

bool CBallotSaveAs::Resolve(const GUID& iid, void** out) {
  if (!out) return false;
  *out = nullptr;
  if (iid == presenters::IID_IToolSaveAsCallback)
    *out = static_cast<presenters::IToolSaveAsCallback*>(this);
  else if (iid == presenters::IID_ISaveAsTemplateCallback)
    *out = static_cast<presenters::ISaveAsTemplateCallback*>(this);
  return *out != nullptr;
}
