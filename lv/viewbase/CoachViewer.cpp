/*
 * Shows a coach page in a browser window of its own and lets the user save, print and copy it.
 * ShowCoachWindow asks the manager, which maps each key to one open window, and creates a window
 * only for a new key. Showing the window restores its placement and navigates to the place
 * CoachPagePlace finds: an unpacked stored copy, a file, a web address or the not-found page.
 * Script in the page can call back through the helper object, and links with the program's own
 * prefixes are caught before they navigate. The window keeps the coach and the phase view model as
 * plain pointers, so both must live until it closes or Discard cuts it loose.
 */
#include "lv/viewbase/CoachViewer.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "core/document/CustomHelp.h"
#include "core/globaldata/DataDocument.h"
#include "core/metrics/MetricDocument.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "groundwork/HttpUtil.h"
#include "groundwork/ResourceUtil.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/viewbase/DialogHelp.h"
#include "lv/viewbase/DocHostUIHandler.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/PageExport.h"
#include "lv/viewbase/PageToolbar.h"
#include "lv/viewbase/ShellUtil.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Process.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Url.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/ToolWin.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/HtmlPictures.h"
#include "presenters/commands/Command.h"
#include "servicehub/IProjectService.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"
#include "webtext/io/HtmlClipboard.h"
#include "webtext/io/HtmlRendering.h"
#include "webtext/io/MhtCreator.h"
#include "webtext/io/SharedUtil.h"

using namespace vcl;
using platform::ComPtr;

namespace {

constexpr const char16_t* kPlacementKey = u"General\\Windows\\Coach";
constexpr int kDefaultWidth = 700, kDefaultHeight = 550;  // 96-dpi units
constexpr std::u16string_view kClosePrefix = u"clv:close", kHelpPrefix = u"clv:numerion/";
constexpr int kMaxHelpContext = 100000000;  // longer digit runs stop here

StatisticsHelpOpener& HelpOpener() {
  // A static inside the function exists by the time of its first use, so the opener can be set at
  // any point of start-up. Until then it is empty, which OpenStatisticsHelp treats as no help.
  static StatisticsHelpOpener opener;
  return opener;
}

IRegistryService* SettingsStore() {
  return servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
}

// The slash at the end is needed because ResolveLocation joins folder and location without adding
// one.
std::u16string ProgramFolder() { return platform::FromUtf8(platform::ProgramDataDir()) + u"/"; }

bool HasDrivePart(std::u16string_view place) {
  // "/srv/a.htm", "\\share\a.htm" and "C:\a.htm" count as complete places; "panes/a.htm" does not
  // and is taken relative to the program folder.
  return (!place.empty() && (place[0] == u'/' || place[0] == u'\\')) || (place.size() > 1 && place[1] == u':');
}

bool FileExists(const std::u16string& path) {
  // With the error code a path that cannot be examined gives false instead of an exception. A
  // folder gives false as well.
  std::error_code ec;
  return std::filesystem::is_regular_file(platform::ToUtf8(path), ec);
}

// The time stamp of a stored page's file name.
std::u16string NowStamp() {
  // Local time as fourteen digits, exact to the second. Two pages unpacked within one second get
  // the same stamp, so WriteStoredPage still has to make the name unique.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return platform::FromUtf8(text);
}

ComPtr<IHTMLElement> ElementById(IHTMLDocument2* document, const char16_t* id) {
  void* answer = nullptr;
  if (!document || FAILED(document->QueryInterface(IID_IHTMLDocument3, &answer)) || !answer) return {};
  auto document3 = ComPtr<IHTMLDocument3>::Adopt(static_cast<IHTMLDocument3*>(answer));
  IHTMLElement* element = nullptr;
  ATL::CComBSTR name(id);
  // The call may succeed and still give null for an unknown id, so callers test the returned
  // pointer. Adopt takes over the reference the call handed out and adds none.
  if (FAILED(document3->getElementById(name, &element))) return {};
  return ComPtr<IHTMLElement>::Adopt(element);
}

ComPtr<IHTMLStyle> StyleOf(IHTMLElement* element) {
  IHTMLStyle* style = nullptr;
  if (!element || FAILED(element->get_style(&style))) return {};
  return ComPtr<IHTMLStyle>::Adopt(style);
}

void SetDisplay(IHTMLElement* element, const char16_t* display) {
  if (auto style = StyleOf(element)) {
    ATL::CComBSTR value(display);
    style->put_display(value);
  }
}

// The variant borrows the string and does not own it: the CComBSTR must outlive every use of the
// variant, and the variant must not be cleared, or the string would be freed twice.
VARIANT TextVariant(const ATL::CComBSTR& text) {
  VARIANT v{};
  v.vt = VT_BSTR;
  v.bstrVal = text.m_str;
  return v;
}

bool IsTableCell(IHTMLElement* element) {
  BSTR tag = nullptr;
  // The tag name may come in capitals, as "TD", so it is lowered before the comparison. The string
  // is the caller's to free, found or not.
  const bool cell = SUCCEEDED(element->get_tagName(&tag)) && tag &&
                    platform::AsciiLower(std::u16string_view(tag, platform::SysStringLen(tag))) == u"td";
  platform::SysFreeString(tag);
  return cell;
}

void HideImages(IHTMLDocument2* document) {
  IHTMLElementCollection* images = nullptr;
  ATL::CComBSTR tag(u"img");
  auto document3 = ComPtr<IHTMLDocument3>();
  void* answer = nullptr;
  if (FAILED(document->QueryInterface(IID_IHTMLDocument3, &answer)) || !answer) return;
  document3 = ComPtr<IHTMLDocument3>::Adopt(static_cast<IHTMLDocument3*>(answer));
  if (FAILED(document3->getElementsByTagName(tag, &images)) || !images) return;
  auto held = ComPtr<IHTMLElementCollection>::Adopt(images);
  // Stays 0 if the length cannot be read, and the loop then does nothing. An entry that fails
  // below is skipped, so one odd item does not leave the remaining images visible.
  LONG count = 0;
  images->get_length(&count);
  for (LONG i = 0; i < count; ++i) {
    VARIANT index{};
    index.vt = VT_I4;
    index.lVal = i;
    IDispatch* item = nullptr;
    if (FAILED(images->item(index, index, &item)) || !item) continue;
    auto itemHeld = ComPtr<IDispatch>::Adopt(item);
    void* element = nullptr;
    if (FAILED(item->QueryInterface(IID_IHTMLElement, &element)) || !element) continue;
    auto image = ComPtr<IHTMLElement>::Adopt(static_cast<IHTMLElement*>(element));
    SetDisplay(image.get(), u"none");
  }
}

TBaseView* ShowInView(CDocument* document, const GUID* viewClass) {
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  // Null stands for a missing document and a missing view service alike; InsertTool reports both
  // to the page as false.
  if (!document || !views || !views->IsAvailable()) return nullptr;
  return views->ShowDocument(document, viewClass, u"");
}

// The management document an "insertTool" name stands for, or null.
CDocument* ManagementDocument(CProjectDocument* project, const std::u16string& name) {
  if (name == u"#teammembers") return project->GetTeamDoc();
  if (name == u"#tasks") return project->GetTaskDoc();
  if (name == u"#datastore") return project->GetDataDoc();
  if (name == u"#ymetrics") return project->GetMetricDoc();
  return nullptr;
}

}  // namespace

void SetStatisticsHelpOpener(StatisticsHelpOpener opener) { HelpOpener() = std::move(opener); }

// ---- CCoachManager ----------------------------------------------------------------------

CCoachManager& CCoachManager::Instance() {
  static CCoachManager manager;
  return manager;
}

bool CCoachManager::Register(const std::u16string& key, TCoachViewer* window) {
  // An empty key is refused because it would make unrelated windows share one entry.
  if (!window || key.empty()) return false;
  // An existing entry is kept and false returned, so the first window under a key stays the
  // registered one.
  return m_windows.emplace(key, window).second;
}

void CCoachManager::Unregister(const std::u16string& key) { m_windows.erase(key); }

bool CCoachManager::IsOpen(const std::u16string& key) const { return m_windows.count(key) != 0; }

void CCoachManager::BringToFront(const std::u16string& key) {
  auto it = m_windows.find(key);
  if (it == m_windows.end()) return;
  TCoachViewer* window = it->second;
  // A minimized window is restored first; raising it alone would leave it minimized.
  if (window->WindowState() == wsMinimized) window->SetWindowState(wsNormal);
  window->BringToFront();
  window->SetFocus();
}

void CCoachManager::CloseAll() {
  // Each round starts again from the first entry, and the entry goes before Discard runs, so the
  // loop holds no iterator that a change to the map could spoil.
  while (!m_windows.empty()) {
    TCoachViewer* window = m_windows.begin()->second;
    m_windows.erase(m_windows.begin());
    window->Discard();
  }
}

// ---- CCoachViewerHelper -----------------------------------------------------------------

const CDispatchEntry<CCoachViewerHelper>* CCoachViewerHelper::DispatchTable() {
  // The names a page script can call on the external object. The end entry closes the table and
  // must stay last.
  static const CDispatchEntry<CCoachViewerHelper> table[] = {
      DispEntry<&CCoachViewerHelper::Close>(u"close"),
      DispEntry<&CCoachViewerHelper::InsertTool>(u"insertTool"),
      DispEnd<CCoachViewerHelper>(),
  };
  return table;
}

void CCoachViewerHelper::Close() { m_window->Close(); }

bool CCoachViewerHelper::InsertTool(std::u16string templateType, std::u16string templateName) {
  auto* projects = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  // Both services are required up front, even for a name that ends in the template command.
  if (!projects || !projects->IsAvailable() || !views || !views->IsAvailable()) return false;
  CProjectDocument* project = projects->GetProjectDoc();
  if (templateName == u"#projecttoday") return ShowInView(project, &CLSID_THomeView) != nullptr;
  // A "#" name opens one of the project's own documents. One that is unknown, or whose document is
  // null, falls through to the command for new templates, as do names without "#".
  if (templateName.starts_with(u'#') && project) {
    if (CDocument* document = ManagementDocument(project, templateName)) return ShowInView(document, &GUID_NULL);
  }
  if (!m_commandProvider) return false;
  presenters::ICommand* command = m_commandProvider->GetNewTemplateCommand();
  if (!command) return false;
  // The command has no result of its own; it reports through the arguments object, which is read
  // after Execute.
  presenters::CNewTemplateCommandArgs args(templateType.c_str(), templateName.c_str());
  command->Execute(&args);
  return args.GetSuccess();
}

// ---- TCoachViewer -----------------------------------------------------------------------

TCoachViewer::TCoachViewer(TComponent* owner) : TForm(owner) {
  // The order matters: the host handler needs the browser, and the helper must exist before it is
  // given to the handler. The window holds its own reference on the handler and gives it back in
  // the destructor.
  CreateComponents();
  m_pHostHandler = new CDocHostUIHandlerImpl(wbBrowser);
  m_pHostHandler->AddRef();
  m_pHelper = std::make_unique<CCoachViewerHelper>(this);
  m_pHostHandler->SetExternal(m_pHelper.get());
  wbBrowser->Browser().SetHostHandler(m_pHostHandler);
  // The registered name by which programs exchange HTML on the clipboard; OnCopyClick stores its
  // block under this number.
  m_cfHtml = RegisterClipboardFormat(u"HTML Format");
  m_pDialogViewModel = CreateDialogViewModel();
}

void TCoachViewer::CreateComponents() {
  SetName(u"CoachViewer");
  SetCaption(u"Coach");
  SetClientWidth(684);
  SetClientHeight(514);
  SetPosition(poDefault);
  tbDock = new TTBXDock(this);
  tbDock->SetName(u"tbDock");
  tbDock->SetPosition(dpTop);
  tbDock->SetHeight(26);
  tbDock->SetParent(this);
  CreateToolbar();
  wbBrowser = new TCppWebBrowser(this);
  wbBrowser->SetName(u"wbBrowser");
  wbBrowser->SetAlign(alClient);
  wbBrowser->SetParent(this);
  wbBrowser->OnBeforeNavigate2 = [this](TObject*, IDispatch*, const VARIANT* url, const VARIANT*, const VARIANT*,
                                        const VARIANT*, const VARIANT*, VARIANT_BOOL* cancel) {
    // The address arrives as a variant that need not hold text; anything else is passed on as an
    // empty address, which matches neither prefix. The length is taken from the BSTR itself, not
    // from a terminator.
    const bool text = url && url->vt == VT_BSTR && url->bstrVal;
    OnBeforeNavigate(text ? std::u16string(url->bstrVal, platform::SysStringLen(url->bstrVal)) : u"", cancel);
  };
  wbBrowser->OnDocumentComplete = [this](TObject*, IDispatch*, const VARIANT*) { OnDocumentComplete(); };
  const std::string resources = platform::ToUtf8(groundwork::GetLocaleResourcePath(true));
  // Folders whose pages the browser may show. Only the program's resource folder gets the flag;
  // the temporary folder with the unpacked copies and the program folder do not, and neither does
  // a page's own folder in OpenPage.
  wbBrowser->Browser().AllowFolder(resources, /*trusted=*/true);
  wbBrowser->Browser().AllowFolder(platform::ToUtf8(TemporaryFolder()), /*trusted=*/false);
  wbBrowser->Browser().AllowFolder(platform::ProgramDataDir(), /*trusted=*/false);
  dlgSaveAs = new TSaveDialog(this);
  dlgSaveAs->SetName(u"dlgSaveAs");
  OnShow = [this](TObject* sender) { OnFormShow(sender); };
  OnClose = [this](TObject* sender, TCloseAction& action) { OnFormClose(sender, action); };
}

void TCoachViewer::CreateToolbar() {
  const TPageToolbarItems items = MakePageToolbar(this, tbDock, u"tbCoach", tbCoach);
  tbiSave = items.save;
  tbiPrint = items.print;
  tbiCopy = items.copy;
  tbiSave->OnClick = [this](TObject* sender) { OnSaveClick(sender); };
  tbiPrint->OnClick = [this](TObject* sender) { OnPrintClick(sender); };
  tbiCopy->OnClick = [this](TObject* sender) { OnCopyClick(sender); };
  // Shortcuts arrive by two ways: here through the form, and through aeCoach for keys pressed
  // inside the browser's page. Both end in IsCoachShortCut.
  OnShortCut = [this](TMsg& message, bool& handled) { IsCoachShortCut(message, handled); };
  aeCoach = new TApplicationEvents(this);
  aeCoach->SetName(u"aeCoach");
  aeCoach->OnMessage = [this](TMsg& message, bool& handled) { aeCoachMessage(message, handled); };
}

void TCoachViewer::IsCoachShortCut(TMsg& message, bool& handled) {
  RunPageShortCut({tbiSave, tbiPrint, tbiCopy}, message, handled);
}

void TCoachViewer::aeCoachMessage(TMsg& message, bool& handled) {
  if (message.message != vcl::WM_KEYDOWN || !IsBrowserPageWindow(wbBrowser, message.hwnd)) return;
  bool taken = false;
  IsCoachShortCut(message, taken);
  // Only ever set to true, so that a message another handler has already taken is not handed back
  // as unhandled.
  if (taken) handled = true;
}

TCoachViewer::~TCoachViewer() {
  m_pCoach = nullptr;
  // The browser goes first, while the host handler and the helper it may call still exist. The
  // handler is then told to forget the helper before the helper is freed, since another holder's
  // reference could keep the handler alive longer. The temporary folder is emptied once this
  // window's browser no longer shows a page from it.
  delete wbBrowser;
  wbBrowser = nullptr;
  m_pHostHandler->SetExternal(nullptr);
  m_pHostHandler->Release();
  m_pHelper.reset();
  EmptyCoachTemporaryFolder();
  m_pDialogViewModel.reset();
}

bool TCoachViewer::Initialize(CCustomHelp* coach, const std::u16string& key) { return Initialize(coach, key, nullptr); }

// The window may be the one whose page asked for what closes the project (a new project
// made from its link): it goes from the screen at once and is freed once that has returned.
void TCoachViewer::Discard() {
  // The pointers are dropped before the window is hidden, because the project behind them may be
  // gone before Release frees it. The cleared key names no entry, so a later close cannot
  // unregister a new window that took the old key.
  m_pCoach = nullptr;
  m_pPhaseViewModel = nullptr;
  m_pHelper->SetCommandProvider(nullptr);
  m_key.clear();
  Hide();
  Release();
}

bool TCoachViewer::Initialize(CCustomHelp* coach, const std::u16string& key,
                              presenters::IPhaseCoachViewModel* viewModel) {
  m_pPhaseViewModel = viewModel;
  if (viewModel) m_pHelper->SetCommandProvider(viewModel->GetCommandProvider());
  m_pCoach = coach;
  SetCaption(coach ? coach->GetTitle() : u"");
  m_key = key;
  // False for an empty key or one already in use; ShowCoachWindow then deletes the window.
  return CCoachManager::Instance().Register(key, this);
}

std::u16string TCoachViewer::TemporaryFolder() {
  const std::u16string folder = GetAppDataPath(LoadLvString(IDS_TEMP_FILES_FOLDER));
  // The result is either empty or ends in a slash, so callers can append a file name or a pattern
  // directly, but must test for empty first.
  if (folder.empty() || folder.back() == u'/') return folder;
  return folder + u"/";
}

// ---- Showing ----------------------------------------------------------------------------

void TCoachViewer::OnFormShow(TObject*) {
  RestorePlacement();
  OpenPage();
}

void TCoachViewer::RestorePlacement() {
  IRegistryService* store = SettingsStore();
  // Without the settings service the window stays where the system puts it.
  if (!store) return;
  CSettingsUpdate update(store);
  const bool saved = store->ItemExists(kPlacementKey, u"Top") && store->ItemExists(kPlacementKey, u"Left");
  TRect rect;
  // Position decides whether a placement was saved; a missing width or height alone falls back to
  // its default.
  if (saved) {
    const int width = ReadSettingInt(store, kPlacementKey, u"Width", kDefaultWidth);
    const int height = ReadSettingInt(store, kPlacementKey, u"Height", kDefaultHeight);
    const int top = ReadSettingInt(store, kPlacementKey, u"Top", Top());
    const int left = ReadSettingInt(store, kPlacementKey, u"Left", Left());
    rect = Rect(left, top, left + width, top + height);
  }
  // A saved place is used only when one of its corners lies on the desktop.
  const TRect desktop = Screen->DesktopRect();
  // Right and bottom lie just outside the window, hence the 1 taken off. On a desktop 1920 wide
  // and 1080 high, a window saved at left 1900, top 100 still has a corner inside and is used; at
  // left 2000 it has none and is centred.
  const bool onDesktop =
      saved && (desktop.Contains({rect.Left, rect.Top}) || desktop.Contains({rect.Right - 1, rect.Top}) ||
                desktop.Contains({rect.Left, rect.Bottom - 1}) || desktop.Contains({rect.Right - 1, rect.Bottom - 1}));
  if (onDesktop) {
    SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
  } else {
    // Centres the default size: in a work area of 1920 by 1040 starting at 0, 0, the window goes
    // to left 610, top 245.
    const TRect area = Screen->WorkAreaRect();
    SetBounds(area.Left + (area.Width() - kDefaultWidth) / 2, area.Top + (area.Height() - kDefaultHeight) / 2,
              kDefaultWidth, kDefaultHeight);
  }
  // Keeps the bounds just set; with poDefault the system would choose the place again.
  SetPosition(poDesigned);
  // Comes last, so that the bounds above remain as the size to return to from the maximized state.
  if (store->GetBool(kPlacementKey, u"Maximized", false)) SetWindowState(wsMaximized);
}

std::u16string TCoachViewer::ResolveLocation(const std::u16string& location, const std::u16string& programFolder) {
  // Any spelling of "http" counts, and "https" is covered by the same prefix. Otherwise
  // "panes/a.htm" becomes the program folder followed by "panes/a.htm".
  if (platform::AsciiLower(location).starts_with(u"http") || HasDrivePart(location)) return location;
  return programFolder + location;
}

// The stored copy of the page: a web archive; empty without one.
std::string StoredCoachArchive(const CCustomHelp* coach) {
  CDataStorage* storage = coach ? coach->GetStorage() : nullptr;
  if (!storage) return {};
  int32_t count = 0;
  // The first call passes no buffer and only asks for the size; the second fills the buffer. The
  // buffer has one byte to spare, which the resize removes: 1000 stored bytes are read into 1001
  // and returned as 1000.
  storage->GetBinary(nullptr, &count);
  std::string bytes(static_cast<size_t>(count) + 1, '\0');
  if (!storage->GetBinary(reinterpret_cast<unsigned char*>(bytes.data()), &count)) return {};
  bytes.resize(static_cast<size_t>(count));
  return bytes;
}

namespace {

// Unpacks the stored copy of the page into the temporary folder; the page's path.
std::u16string WriteStoredPage(const CCustomHelp& coach) {
  const std::u16string folder = TCoachViewer::TemporaryFolder();
  // Without a folder the file would land in the working directory, so nothing is written and
  // CoachPagePlace shows the not-found page.
  if (folder.empty() || !coach.GetStorage()) return {};
  const std::u16string file = MakeUniqueFileName(folder + NowStamp() + LoadLvString(IDS_STORED_PAGE_EXTENSION));
  CMhtDecoder decoder;
  decoder.Init(file.c_str(), StoredCoachArchive(&coach));
  // The decoder may put the page under another path than the one asked for; its own answer is
  // preferred. Whether the page was really written is checked by the caller, which tests that the
  // file exists.
  return decoder.PagePath().empty() ? file : decoder.PagePath();
}

std::u16string NotFoundPage() { return groundwork::GetLocaleResourcePath(true) + u"panes/coach_404.htm"; }

}  // namespace

void EmptyCoachTemporaryFolder() {
  const std::u16string folder = TCoachViewer::TemporaryFolder();
  // The test for empty is essential: without a folder the pattern would be a bare "*" and the
  // deletion would run through the working directory and everything below it.
  if (!folder.empty()) DeleteFilesOlderThan(folder + u"*", 0, /*recursive=*/true);
}

std::u16string CoachPagePlace(const CCustomHelp& coach) {
  std::u16string place = TCoachViewer::ResolveLocation(coach.GetLocation(), ProgramFolder());
  // A stored copy replaces the resolved location completely; if unpacking fails, the original file
  // or address is not tried instead.
  if (coach.GetInternalStorage()) place = WriteStoredPage(coach);
  // A web address is taken as it stands: whether it answers is for the user's browser to
  // find once the user opens it; no connection is made that the user did not ask for.
  if (!place.empty() && (FileExists(place) || IsWebAddress(place))) return place;
  return NotFoundPage();
}

std::u16string CoachWebPage() { return groundwork::GetLocaleResourcePath(true) + u"panes/coach_web.htm"; }

std::u16string CoachWebHost(const std::u16string& address) {
  const std::string text = platform::ToUtf8(address);
  platform::UrlParts parts;
  // An address that cannot be split gives an empty host.
  if (!platform::SplitUrl(text, parts)) return {};
  return platform::FromUtf8(parts.host);
}

void TCoachViewer::OpenPage() {
  if (!m_pCoach) return;
  const std::u16string place = CoachPagePlace(*m_pCoach);
  // An existing page file may be shown from its folder (without scripts).
  if (FileExists(place))
    wbBrowser->Browser().AllowFolder(std::filesystem::path(platform::ToUtf8(place)).parent_path().string(),
                                     /*trusted=*/false);
  std::u16string address = place == NotFoundPage() ? place : groundwork::HttpEncodeUrl(place);
  if (!address.starts_with(u"http") && !address.starts_with(u"file:")) address = u"file://" + address;
  wbBrowser->Navigate(address, /*flags=*/2);
}

// ---- The page ---------------------------------------------------------------------------

void TCoachViewer::OnBeforeNavigate(const std::u16string& url, VARIANT_BOOL* cancel) {
  // These links are commands, not pages: the navigation is cancelled so the browser does not try
  // to load them. "clv:numerion/1234" passes "1234" on as the help topic.
  if (url.starts_with(kClosePrefix)) {
    *cancel = VARIANT_TRUE;
    Close();
  } else if (url.starts_with(kHelpPrefix)) {
    *cancel = VARIANT_TRUE;
    OpenStatisticsHelp(url.substr(kHelpPrefix.size()));
  }
}

int TCoachViewer::HelpContext(std::u16string_view text) {
  int number = 0;
  for (char16_t c : text) {
    // Reads leading digits only and stops before the number can overflow: "12ab" gives 12, "abc"
    // gives 0, and "123456789" gives 12345678, because the eight digits read so far already exceed
    // the limit for one more.
    if (c < u'0' || c > u'9' || number >= kMaxHelpContext / 10) break;
    number = number * 10 + (c - u'0');
  }
  return number;
}

void TCoachViewer::OpenStatisticsHelp(std::u16string_view context) {
  // An opener that was never set and one that returns false lead to the same message.
  if (HelpOpener() && HelpOpener()(HelpContext(context))) return;
  ShowMessageBox(LoadLvString(IDS_STATISTICS_HELP_MISSING), mtError, MsgDlgSet({mbOK}));
}

void TCoachViewer::OnDocumentComplete() {
  // Repeated for each completed document, since following a link brings a new one. The page is
  // adjusted before the phase view model prepares it.
  m_pHostHandler->AttachToDocument();
  ShowPrimaryContent();
  if (m_pPhaseViewModel) m_pPhaseViewModel->PrepareCoach(this);
}

// A page with two versions of its content shows the window's; the coach pane the other.
void TCoachViewer::ShowPrimaryContent() {
  IHTMLDocument2* document = static_cast<IHTMLDocument2*>(wbBrowser->Document());
  auto primary = ElementById(document, u"content-primary");
  // A page without the primary block has one version only and is left as it is; its task pane
  // block must not be hidden then.
  if (!primary) return;
  SetDisplay(primary.get(), u"block");
  if (auto taskPane = ElementById(document, u"content-taskpane")) SetDisplay(taskPane.get(), u"none");
}

void TCoachViewer::CompactPage() {
  IHTMLDocument2* document = static_cast<IHTMLDocument2*>(wbBrowser->Document());
  if (!document) return;
  if (auto name = ElementById(document, u"tool_name")) {
    if (auto style = StyleOf(name.get())) {
      // Named variables, because TextVariant only borrows the string; a temporary would be gone
      // before the call used it.
      ATL::CComBSTR zero(u"0");
      style->put_paddingLeft(TextVariant(zero));
    }
    // Only a table cell is stretched to the full width; another element with this id just loses
    // its left padding.
    if (IsTableCell(name.get())) {
      ATL::CComBSTR attribute(u"width"), full(u"100%");
      name->setAttribute(attribute, TextVariant(full), 0);
    }
  }
  HideImages(document);
}

// ---- Closing ----------------------------------------------------------------------------

void TCoachViewer::OnFormClose(TObject*, TCloseAction& action) {
  // Placement is read while the window still has it. Removing the key lets the same coach open
  // again, as caFree only frees the window later.
  SavePlacement();
  action = caFree;
  CCoachManager::Instance().Unregister(m_key);
}

void TCoachViewer::SavePlacement() {
  IRegistryService* store = SettingsStore();
  if (!store) return;
  CSettingsUpdate update(store);
  const bool maximized = WindowState() == wsMaximized;
  store->SetBool(kPlacementKey, u"Maximized", maximized);
  if (maximized) {
    // A maximized window's bounds fill the screen and are not worth restoring. With Top and Left
    // gone, the next window is centred at the default size and then maximized.
    for (const char16_t* item : {u"Width", u"Height", u"Top", u"Left"}) store->DeleteItem(kPlacementKey, item);
    return;
  }
  store->SetNumeric(kPlacementKey, u"Width", Width());
  store->SetNumeric(kPlacementKey, u"Height", Height());
  store->SetNumeric(kPlacementKey, u"Top", Top());
  store->SetNumeric(kPlacementKey, u"Left", Left());
}

// A page script that closed the browser window closes the coach.
void TCoachViewer::WndProc(TMessage& message) {
  // The low word of WParam names what happened to the child window. The close is posted, not sent,
  // so that it runs after this message has been dealt with.
  if (message.Msg == WM_PARENTNOTIFY && (message.WParam & 0xFFFF) == WM_DESTROY) PostMessage(Handle(), WM_CLOSE, 0, 0);
  TForm::WndProc(message);
}

void ShowCoachWindow(CCustomHelp* coach, const std::u16string& key, presenters::IPhaseCoachViewModel* viewModel) {
  CCoachManager& manager = CCoachManager::Instance();
  // An open window is only raised: the coach and view model passed in are not given to it.
  if (manager.IsOpen(key)) {
    manager.BringToFront(key);
    return;
  }
  auto* window = new TCoachViewer(Application);
  if (window->Initialize(coach, key, viewModel))
    window->Show();
  else
    delete window;
}

// ---- Save ----

void TCoachViewer::OnSaveClick(TObject*) {
  dlgSaveAs->FileName = LoadLvString(IDS_COACH_SAVE_NAME);
  dlgSaveAs->Filter = LoadLvString(IDS_COACH_SAVE_FILTER);
  dlgSaveAs->FilterIndex = kSaveWebPage;
  dlgSaveAs->Title = LoadLvString(IDS_COACH_SAVE_TITLE);
  Corvanta::FILESAVEOPTIONS options;
  InitFileDialog(*dlgSaveAs, &options);
  if (dlgSaveAs->Execute()) {
    Corvanta::TAutoCursor wait;
    StoreFileDialogFolder(*dlgSaveAs);
    // The dialog's filter position is used directly as the save kind, so the entries of the filter
    // text must stand in the order of ECoachSaveKind.
    if (dlgSaveAs->FilterIndex == kSaveWebPage)
      SaveWebPage(wbBrowser->LocationURL(), dlgSaveAs->FileName);
    else
      SavePicture(static_cast<ECoachSaveKind>(dlgSaveAs->FilterIndex), dlgSaveAs->FileName);
  }
  FreeFileDialogEvents(*dlgSaveAs);
}

namespace {

// Unpacks the archive as the page the user saves, and says what the page lacks.
void SaveUnpacked(const std::u16string& fileName, std::string_view archive) {
  CMhtDecoder decoder;
  // A page lacking some of its files is still saved and only draws a warning; a page that could
  // not be written is an error. Both messages name the path the decoder used.
  switch (decoder.Init(fileName.c_str(), archive)) {
    case CMhtDecoder::EUnpacked::kWhole: return;
    case CMhtDecoder::EUnpacked::kWithoutParts:
      ShowMessageBox(FormatMessageResource(IDS_COACH_SAVED_WITHOUT_FILES, {decoder.PagePath()}), mtWarning,
                     MsgDlgSet({mbOK}));
      return;
    case CMhtDecoder::EUnpacked::kNotWritten:
      ShowMessageBox(FormatMessageResource(IDS_COACH_PAGE_NOT_WRITTEN, {decoder.PagePath()}), mtError,
                     MsgDlgSet({mbOK}));
      return;
  }
}

}  // namespace

void TCoachViewer::SaveWebPage(const std::u16string& address, const std::u16string& fileName) {
  // A stored copy is saved from the archive in the coach, not from the unpacked files the browser
  // shows, so the pictures come along and the source need not exist any more.
  if (m_pCoach && m_pCoach->GetInternalStorage()) {
    SaveUnpacked(EnsureFileExtension(fileName, u".htm,.html"), StoredCoachArchive(m_pCoach));
    return;
  }
  const std::u16string lower = platform::AsciiLower(address);
  // Both web schemes are archived with what the page refers to; the archive writer fetches
  // either.
  if (lower.starts_with(u"http:") || lower.starts_with(u"https:")) {
    // False means only that no archive could be made. Trouble in unpacking has been reported by
    // SaveUnpacked, and true comes back, so the user sees one message and not two.
    if (!ArchiveWebPage(address, fileName))
      ShowMessageBox(LoadLvString(IDS_COACH_NOT_ARCHIVED), mtInformation, MsgDlgSet({mbOK}));
    return;
  }
  // A page file is written as every saved page is, with the style sheets and pictures it
  // refers to beside it; one that does not read as a page is copied as it is. A failure
  // says nothing.
  const std::string path = platform::ToUtf8(groundwork::HttpUrlToPath(address));
  std::string page;
  // The copy below is reached when the file cannot be read or when writing it as a page fails.
  if (platform::ReadFileCapped(path, platform::kNoReadCap, page) == platform::FileRead::kRead &&
      WritePageForBrowsers(page, address.c_str(), nullptr, fileName, nullptr))
    return;
  platform::CopyFileAtomically(path, platform::ToUtf8(fileName));
}

bool TCoachViewer::ArchiveWebPage(const std::u16string& address, const std::u16string& fileName) {
  presenters::IProductNameProvider* names = m_pDialogViewModel ? m_pDialogViewModel->GetProductNameProvider() : nullptr;
  std::string archive;
  if (!ArchiveAddress(address, names ? names->GetProductName() : u"", CMhtCreator::kWriteBaseLocation, archive))
    return false;
  SaveUnpacked(fileName, archive);
  return true;
}

void TCoachViewer::SavePicture(ECoachSaveKind kind, const std::u16string& fileName) {
  std::unique_ptr<TBitmap> page = HtmlToBitmap(wbBrowser, -1);
  // Without a rendered picture nothing is written and no message appears.
  if (!page) return;
  switch (kind) {
    case kSaveJpeg: {
      TJPEGImage jpeg;
      jpeg.Assign(*page);
      return Corvanta::WideImageSaveToFile(jpeg, EnsureFileExtension(fileName, u".jpg,.jpeg"));
    }
    case kSavePng: {
      TPNGObject png;
      png.Assign(*page);
      return Corvanta::WideImageSaveToFile(png, EnsureFileExtension(fileName, u".png"));
    }
    case kSaveBitmap: return Corvanta::WideImageSaveToFile(*page, EnsureFileExtension(fileName, u".bmp"));
    // Not reached from OnSaveClick, which sends this kind to SaveWebPage.
    case kSaveWebPage: return;
  }
}

// ---- Print and copy ----

void TCoachViewer::OnPrintClick(TObject*) {
  Corvanta::TAutoCursor wait;
  // The page breaks are worked out from the loaded page first and then given to the printing.
  PrintHtmlPages(*wbBrowser, Printer(), PageBreakPositions(*wbBrowser));
}

namespace {

constexpr int kSelectionPictureWidth = 640;

// The page's markup: its document element's outer HTML, in UTF-8.
std::string PageHtml(IHTMLDocument2* document) {
  void* answer = nullptr;
  if (!document || FAILED(document->QueryInterface(IID_IHTMLDocument3, &answer)) || !answer) return {};
  auto document3 = ComPtr<IHTMLDocument3>::Adopt(static_cast<IHTMLDocument3*>(answer));
  IHTMLElement* root = nullptr;
  if (FAILED(document3->get_documentElement(&root)) || !root) return {};
  auto held = ComPtr<IHTMLElement>::Adopt(root);
  BSTR html = nullptr;
  if (FAILED(root->get_outerHTML(&html)) || !html) return {};
  // Converted before the BSTR is freed, with the BSTR's own length.
  std::string text = platform::ToUtf8(std::u16string_view(html, platform::SysStringLen(html)));
  platform::SysFreeString(html);
  return text;
}

}  // namespace

// The selection, or the whole page without a selection, as HTML, text and a picture.
void TCoachViewer::OnCopyClick(TObject*) {
  Corvanta::TAutoCursor wait;
  auto* document = static_cast<IHTMLDocument2*>(wbBrowser->Document());
  if (!document) return;
  std::string html;
  std::unique_ptr<TBitmap> picture;
  // True when there is a selection, whose markup is then in html and is rendered at a fixed width.
  // Otherwise html is filled from the whole document and the picture is taken from the browser
  // itself.
  if (SaveSelectionToStream(document, html, TSelectionHead::kWithHead)) {
    picture = HtmlToBitmap(html, kSelectionPictureWidth);
  } else {
    html = PageHtml(document);
    picture = HtmlToBitmap(wbBrowser, -1);
  }
  // Script is removed first, so that its source does not turn up in the plain text. HtmlToText
  // then converts the stream in place.
  std::string stream = HtmlRemoveScript(html);
  std::u16string text;
  // The stream comes back as UTF-16 code units ending in one NUL.
  if (HtmlToText(stream, TTextSource::kStream) && stream.size() >= 2) {
    // "Hi" comes back as 6 bytes: 6 / 2 - 1 leaves 2 characters without the closing NUL. The size
    // test above keeps an empty stream from wrapping below zero. The bytes are copied because a
    // char buffer may not be read as char16_t directly.
    text.resize(stream.size() / 2 - 1);
    std::memcpy(text.data(), stream.data(), text.size() * sizeof(char16_t));
  }
  const std::string block = MakeHtmlFormatBlock(html, 0, 0);
  TClipboard& clipboard = Clipboard();
  // All the formats are ready by now, so the clipboard is held only briefly. Keeping it open
  // across the calls lets picture, HTML and text stand side by side; opened for each one, the
  // later would replace the earlier. A missing picture does not stop the other two.
  clipboard.Open();
  clipboard.Clear();
  if (picture) clipboard.Assign(*picture);
  clipboard.SetBuffer(m_cfHtml, std::vector<std::uint8_t>(block.begin(), block.end()));
  clipboard.SetAsText(text);
  clipboard.Close();
}
