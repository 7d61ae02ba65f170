// The page views' save-as: the dialog, the formats and the one way each failure is said.
#include "lv/viewbase/PageSaveAs.h"

#include <algorithm>

#include "core/catalog/DataDefinitions.h"
#include "lv/LvStrings.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/PageExport.h"
#include "lv/viewbase/SaveToolAsDialog.h"
#include "lv/viewbase/UIModule.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Graphics.h"
#include "platform/webctl/HtmlPictures.h"
#include "presenters/application/InterfaceIds.h"

using namespace vcl;
using presenters::ESaveAsSelectionType;

namespace {

bool SelectionOnly(ESaveAsSelectionType selection) { return selection == presenters::satSelection; }

void ReportFileError(const std::u16string& target) {
  ShowMessageBox(FormatMessageResource(IDS_GRID_SAVE_FILE_ERROR, {target}), mtError, MsgDlgSet({mbOK}));
}

// Says a file that was not written; true when it was.
bool Reported(bool written, const std::u16string& target) {
  // Hands the result straight back, so a caller can say the failure and return the outcome in one
  // expression.
  if (!written) ReportFileError(target);
  return written;
}

}  // namespace

// ---- The host's defaults ----------------------------------------------------------------

std::unique_ptr<TBitmap> IPageSaveAsHost::PagePicture(const std::string& page) {
  return HtmlToBitmap(page, PagePictureWidth());
}

// The bytes go out unchanged, without the conversion of PageReadByBrowsers; a view whose page
// needs that overrides this method.
bool IPageSaveAsHost::WriteWebPage(const std::u16string& target, const std::string& page) {
  return platform::WriteFileAtomically(platform::ToUtf8(target), page);
}

bool IPageSaveAsHost::WriteWebArchive(const std::u16string& target, const std::string& page) {
  // The leading :: is needed: without it the name finds this member first, and the call would
  // recurse without end.
  return ::WriteWebArchive(target, page);
}

CProjectDocument* IPageSaveAsHost::DefinitionsProject() { return OpenProjectDocument(); }

std::u16string IPageSaveAsHost::ArchiveErrorText() { return LoadLvString(IDS_FLOW_MHT_SAVE_FAILED); }

// The unnamed last parameter is asTemplate: by default a template gets the same package as a tool
// file. This version never answers kQuiet, so each failure here leads to a message.
EPageWrite IPageSaveAsHost::WriteToolFile(const std::u16string& target, bool selectionOnly, bool) {
  const std::u16string category = DefinitionsCategory();
  // Without a category the definitions stay empty, and WriteToolPackage then leaves their part out
  // of the package.
  const std::string definitions = category.empty() ? std::string() : CategoryDefinitions(category.c_str());
  return WriteToolPackage(target, ToolContents(selectionOnly), definitions) ? EPageWrite::kWritten
                                                                            : EPageWrite::kFailed;
}

// ---- The save-as ------------------------------------------------------------------------

bool CPageSaveAs::ShowSaveAsDialog(presenters::CSaveToolAsDialogState* state) {
  return RunSaveToolAsDialog(m_host.SaveAsOwner(), u"dlgSaveAs", state, m_host.HasSaveSelection());
}

void CPageSaveAs::SaveToolFile(const char16_t* path, ESaveAsSelectionType selection) {
  if (!Offers(kPageToolFile)) return;
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = TargetPath(path, u".lvf");
  // Only kFailed is said here. On kQuiet the host has spoken already or had nothing to write, and
  // a message would be a second or a wrong one.
  if (m_host.WriteToolFile(target, SelectionOnly(selection), /*asTemplate=*/false) == EPageWrite::kFailed)
    ReportFileError(target);
}

// Both template callbacks end here. A template takes the whole content, never a selection, and
// kQuiet gives false without a message.
bool CPageSaveAs::WriteTemplate(const char16_t* path) {
  if (!Offers(kPageTemplate)) return false;
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = TargetPath(path, u".lvt");
  const EPageWrite result = m_host.WriteToolFile(target, /*selectionOnly=*/false, /*asTemplate=*/true);
  if (result == EPageWrite::kFailed) ReportFileError(target);
  return result == EPageWrite::kWritten;
}

// The result can be dropped, since WriteTemplate has already said a failure.
void CPageSaveAs::SaveTemplateFile(const char16_t* path) { WriteTemplate(path); }
bool CPageSaveAs::SaveAsTemplate(const char16_t* path) { return WriteTemplate(path); }

// The definitions as the project holds them, also when it holds none for the category
// (a file of no definitions); without a project or a category there is nothing to write
// at all.
void CPageSaveAs::SaveDataDefinitionsFile(const char16_t* path) {
  if (!Offers(kPageDefinitions)) return;
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = TargetPath(path, u".lvd");
  CProjectDocument* project = m_host.DefinitionsProject();
  const std::u16string category = m_host.DefinitionsCategory();
  // Leaves before anything is written and without a message, as this counts as nothing to write
  // and not as a failure.
  if (!project || category.empty()) return;
  bool written = false;
  const std::string definitions = CreateLVD(project, category.c_str(), written);
  Reported(platform::WriteFileAtomically(platform::ToUtf8(target), definitions), target);
}

void CPageSaveAs::SaveFormat(EPageFileFormat format, const char16_t* path, ESaveAsSelectionType selection) {
  // SavedPage runs as an argument, before SavePage sets its own busy cursor, so building the page
  // needs the cursor set here.
  const Corvanta::TAutoCursor busy(crHourGlass);
  // A null path becomes an empty name, because a u16string must not be built from a null pointer.
  SavePage(format, path ? path : u"", m_host.SavedPage(SelectionOnly(selection)));
}

void CPageSaveAs::SaveWebPage(const char16_t* path, ESaveAsSelectionType selection, presenters::ESaveComments) {
  SaveFormat(EPageFileFormat::kWebPage, path, selection);
}
void CPageSaveAs::SaveWebArchive(const char16_t* path, ESaveAsSelectionType selection, presenters::ESaveComments) {
  SaveFormat(EPageFileFormat::kWebArchive, path, selection);
}
void CPageSaveAs::SaveJpegPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SaveFormat(EPageFileFormat::kJpeg, path, selection);
}
void CPageSaveAs::SavePngPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SaveFormat(EPageFileFormat::kPng, path, selection);
}
void CPageSaveAs::SaveBitmapPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SaveFormat(EPageFileFormat::kBitmap, path, selection);
}
void CPageSaveAs::SaveTextFile(const char16_t* path, ESaveAsSelectionType selection) {
  // Tested here as well as in SavePage, so that the host does not build a page that would then be
  // thrown away.
  if (Offers(kPageText)) SaveFormat(EPageFileFormat::kText, path, selection);
}

void CPageSaveAs::SaveVCardFile(const char16_t* path, ESaveAsSelectionType selection) {
  if (!Offers(kPageVCards)) return;
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = TargetPath(path, u".vcf");
  // The default WriteVCards returns false, so a host that offers kPageVCards has to override it or
  // the user gets the file error.
  Reported(m_host.WriteVCards(target, SelectionOnly(selection)), target);
}

// A page that cannot be drawn gives no picture, which is said as a file not written. The
// text is UTF-16 after its byte order mark; a page without text still gives a file, the
// mark alone.
bool CPageSaveAs::SavePage(EPageFileFormat format, const std::u16string& fileName, const std::string& page) {
  // Needed for callers that come here directly with a page of their own. False without a message:
  // nothing was tried.
  if (format == EPageFileFormat::kText && !Offers(kPageText)) return false;
  const Corvanta::TAutoCursor busy(crHourGlass);
  // For the page, archive and text formats this falls through to kJpeg, which has no effect: they
  // take their own extensions and their own case below.
  const EPagePicture kind = format == EPageFileFormat::kPng      ? EPagePicture::kPng
                            : format == EPageFileFormat::kBitmap ? EPagePicture::kBitmap
                                                                 : EPagePicture::kJpeg;
  const char16_t* extensions = format == EPageFileFormat::kWebPage      ? u".htm,.html"
                               : format == EPageFileFormat::kWebArchive ? u".mht"
                               : format == EPageFileFormat::kText       ? u".txt"
                                                                        : PagePictureExtensions(kind);
  const std::u16string target = EnsureFileExtension(fileName, extensions);
  switch (format) {
    case EPageFileFormat::kWebPage: return Reported(m_host.WriteWebPage(target, page), target);
    case EPageFileFormat::kWebArchive: {
      const bool written = m_host.WriteWebArchive(target, page);
      // Does not go through Reported, since an archive has a message of its own that the host may
      // replace.
      if (!written) ShowMessageBox(m_host.ArchiveErrorText(), mtError, MsgDlgSet({mbOK}));
      return written;
    }
    case EPageFileFormat::kJpeg:
    case EPageFileFormat::kPng:
    case EPageFileFormat::kBitmap: {
      const std::unique_ptr<TBitmap> bitmap = m_host.PagePicture(page);
      // A null bitmap stops the && before it is dereferenced and is reported like a failed write.
      return Reported(bitmap && SaveBitmapAsPicture(*bitmap, target, kind), target);
    }
    case EPageFileFormat::kText:
      return Reported(platform::WriteFileAtomically(platform::ToUtf8(target), PageTextFileBytes(page)), target);
  }
  // Each format returns inside the switch, so this is reached only by a value outside the
  // enumeration.
  return false;
}

// The output is cleared before the ids are compared, so an unknown id, or the template id when
// templates are not offered, leaves null and gives false. The casts matter: the class has several
// interface bases, each possibly at its own address, and a void pointer no longer knows which one
// it holds. No reference is counted here, so the pointer must not be used after this object is
// gone.
bool CPageSaveAs::Resolve(const GUID& iid, void** out) {
  if (!out) return false;
  *out = nullptr;
  if (iid == presenters::IID_IToolSaveAsCallback)
    *out = static_cast<presenters::IToolSaveAsCallback*>(this);
  else if (iid == presenters::IID_ISaveAsTemplateCallback && Offers(kPageTemplate))
    *out = static_cast<presenters::ISaveAsTemplateCallback*>(this);
  return *out != nullptr;
}

// ---- The plain save dialog ------------------------------------------------------------

bool RunPageFileDialog(TComponent& owner, TSaveDialog*& dialog, const CPageFileDialog& ask, CPageFileChoice& choice) {
  // The caller's pointer is filled on the first call and reused later, so the name and the options
  // are set once. The filter, title and file name are set on each call, because the dialog still
  // holds those of the last one.
  if (!dialog) {
    dialog = New<TSaveDialog>(&owner);
    dialog->SetName(u"dlgSaveAs");
    dialog->Options |= ofOverwritePrompt | ofPathMustExist;
  }
  dialog->Filter = ask.filter;
  dialog->FilterIndex = 1;
  dialog->Title = ask.title;
  dialog->FileName = ask.fileName;
  Corvanta::FILESAVEOPTIONS options;
  if (ask.selectionOffered) options.flags |= Corvanta::FSO_SELECTION_OFFERED;
  // One entry of the filter a format, each offered: "12345" for five.
  const int formats = static_cast<int>(std::count(ask.filter.begin(), ask.filter.end(), u'|') / 2 + 1);
  // Each index is written as one digit, hence the stop at 9.
  for (int i = 1; i <= formats && i <= 9; ++i) options.filterIndexes += static_cast<char16_t>(u'0' + i);
  // The options are passed by address and read again after Execute, where the flag for a chosen
  // selection is tested.
  InitFileDialog(*dialog, &options);
  const bool chosen = dialog->Execute();
  if (chosen) {
    StoreFileDialogFolder(*dialog);
    // The filter index counts from 1 and the enumeration from 0, so index 2 gives kWebArchive. The
    // clamp keeps the cast within the entries of the filter and the six formats: with 5 entries an
    // index of 0 becomes 1, kWebPage, and 6 becomes 5, kBitmap.
    choice.format = static_cast<EPageFileFormat>(std::clamp(dialog->FilterIndex, 1, std::min(formats, 6)) - 1);
    choice.fileName = dialog->FileName;
    choice.selectionOnly =
        (options.flags & Corvanta::FSO_SELECTION_OFFERED) && (options.flags & Corvanta::FSO_SELECTION_CHOSEN);
  }
  // Runs after a cancel too, to match InitFileDialog above; `choice` is then left as the caller
  // passed it.
  FreeFileDialogEvents(*dialog);
  return chosen;
}
