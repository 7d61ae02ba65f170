/*
 * Shows the help pages in an embedded browser with a toolbar and a search box. Topic, home,
 * contents and result pages go through Navigate, which brings the window up and waits for the
 * load. The browser's events lead back into the form: OnBeforeNavigate takes over the help set's
 * own links, and OnDocumentComplete fills the home page's context panel or runs the search once
 * its page is there. Flags remember whether a topic or the contents page is up, for the highlight
 * and TOC buttons. The browser, its host handler and the script object are replaced together, the
 * browser going first.
 */
#include "lv/startpage/HelpViewer.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "groundwork/ProfileUtil.h"
#include "groundwork/RegexUtil.h"
#include "groundwork/ResourceUtil.h"
#include "lv/LvStrings.h"
#include "lv/startpage/HelpSearch.h"
#include "lv/viewbase/CoachViewer.h"
#include "lv/viewbase/DialogHelp.h"
#include "lv/viewbase/DocHostUIHandler.h"
#include "lv/viewbase/DragObjects.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Process.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolWin.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/HtmlPictures.h"
#include "presenters/dialogs/GenericDialogViewModel.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlStreams.h"
#include "webtext/io/HtmlUtil.h"

using namespace vcl;
using platform::ComPtr;

namespace {

constexpr char16_t kPlacementKey[] = u"General\\Windows\\Help";
constexpr int kSearchHeight = 30;
// The browser's find flags: whole words, and matching case for a phrase.
constexpr LONG kFindWholeWord = 2, kFindMatchCase = 4;
// A page with more highlights than this is left with those it has.
constexpr int kMaxHighlightsPerWord = 5000;
// The host's flag for a browser without its sunken border.
constexpr DWORD kHostNo3DBorder = 4;

bool Exists(const std::u16string& path) {
  // With the error code a bad path gives false instead of an exception; a folder does not count as
  // a file.
  std::error_code error;
  return std::filesystem::is_regular_file(platform::ToUtf8(path), error);
}

std::string ReadFile(const std::u16string& path) {
  // A file that cannot be opened reads as empty text, so a missing skip-word file is no error.
  std::ifstream in(platform::ToUtf8(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A variant that borrows the text (freed with it, never by the variant).
VARIANT TextVariant(const ATL::CComBSTR& text) {
  VARIANT v{};
  v.vt = VT_BSTR;
  v.bstrVal = text.m_str;
  return v;
}

// The length comes from the BSTR itself, so text with a null character inside is not cut short; a
// null BSTR is empty text.
std::u16string Text(BSTR text) { return text ? std::u16string(text, platform::SysStringLen(text)) : u""; }

IHTMLDocument2* DocumentOf(TCppWebBrowser* browser) {
  return browser ? static_cast<IHTMLDocument2*>(browser->Document()) : nullptr;
}

// The element comes back with a reference that the returned pointer takes over and releases. It is
// empty when the page has no such id, which callers must test.
ComPtr<IHTMLElement> Element(TCppWebBrowser* browser, const char16_t* id) {
  IHTMLElement* element = nullptr;
  if (!FindElementByID(id, browser, &element)) return {};
  return ComPtr<IHTMLElement>::Adopt(element);
}

void SetInnerHtml(TCppWebBrowser* browser, const char16_t* id, const std::u16string& html) {
  if (auto element = Element(browser, id)) element->put_innerHTML(ATL::CComBSTR(html.c_str()));
}

// A range over the whole body, made anew for each call, so a search in it starts at the top of the
// page. Empty without a document or body.
ComPtr<IHTMLTxtRange> BodyRange(TCppWebBrowser* browser) {
  IHTMLDocument2* document = DocumentOf(browser);
  IHTMLElement* body = nullptr;
  if (!document || FAILED(document->get_body(&body)) || !body) return {};
  auto owned = ComPtr<IHTMLElement>::Adopt(body);
  IHTMLTxtRange* range = nullptr;
  CreateTxtRange(owned.get(), &range);
  return ComPtr<IHTMLTxtRange>::Adopt(range);
}

// The statistics help's folder from "lvan.ini" beside the program, with its final "/".
std::u16string StatisticsHelpFolder() {
  const std::u16string ini = platform::FromUtf8(platform::ProgramDataDir() + "lvan.ini");
  // A missing entry stays empty and gets no slash, since ShowStatisticsHelp takes an empty folder
  // as no statistics help.
  std::u16string folder = groundwork::ReadProfileString(ini, u"1033", u"NumerionHelp");
  if (!folder.empty() && folder.back() != u'/') folder += u'/';
  return folder;
}

// The find box: the text to look for in the shown page.
class THelpFindBox : public TForm {
 public:
  explicit THelpFindBox(TComponent* owner) : TForm(owner) {
    SetName(u"HelpFindBox");
    SetCaption(u"Find");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetClientWidth(300);
    SetClientHeight(70);
    auto* label = new TLabel(this);
    label->SetParent(this);
    label->SetCaption(LoadLvString(IDS_HELP_FIND_PROMPT));
    label->SetBounds(8, 12, 70, 16);
    ebFind = new TEdit(this);
    ebFind->SetName(u"ebFind");
    ebFind->SetParent(this);
    ebFind->SetBounds(80, 8, 212, 21);
    label->SetFocusControl(ebFind);
    // The modal result is what ends ShowModal on a click, so the buttons need no handlers of their
    // own. OnFindClick tells them apart by mrOk.
    auto button = [this](const char16_t* name, const char16_t* caption, int left, TModalResult result) {
      auto* b = new TButton(this);
      b->SetName(name);
      b->SetParent(this);
      b->SetCaption(caption);
      b->SetBounds(left, 38, 75, 25);
      b->SetModalResult(result);
      return b;
    };
    button(u"btnFind", u"Find", 136, mrOk)->SetDefault(true);
    button(u"btnCancel", u"Cancel", 217, mrCancel)->SetCancel(true);
  }
  TEdit* ebFind;
};

}  // namespace

// ---- CHelpViewerHelper ------------------------------------------------------------------

const CDispatchEntry<CHelpViewerHelper>* CHelpViewerHelper::DispatchTable() {
  // The names that page scripts can call on the host's external object, which AttachHost sets to
  // this helper. The DispEnd row closes the table and has to stay last.
  static const CDispatchEntry<CHelpViewerHelper> table[] = {
      DispEntry<&CHelpViewerHelper::ShowNumerion>(u"showNumerion"),
      DispEntry<&CHelpViewerHelper::Close>(u"close"),
      DispEnd<CHelpViewerHelper>(),
  };
  return table;
}

void CHelpViewerHelper::ShowNumerion(int context) {
  if (!m_window->ShowStatisticsHelp(context))
    ShowMessageBox(LoadLvString(IDS_STATISTICS_HELP_MISSING), mtError, MsgDlgSet({mbOK}));
}

void CHelpViewerHelper::Close() { m_window->Close(); }

// ---- THelpViewer: construction ------------------------------------------------------------

THelpViewer::THelpViewer(TComponent* owner, std::u16string resourceFolder)
    : TForm(owner), m_folder(std::move(resourceFolder)) {
  // The folder must be settled before the rest: CreateBrowser allows it to the browser, and the
  // paths of the map and the skip words are built from it.
  if (m_folder.empty()) m_folder = groundwork::GetLocaleResourcePath(true);
  SetName(u"HelpViewer");
  SetFormStyle(fsStayOnTop);
  SetClientWidth(kDesignedWidth);
  SetClientHeight(kDesignedHeight);
  CreateToolbar();
  CreateSearchPanel();
  pnlWebBrowser = new TPanel(this);
  pnlWebBrowser->SetName(u"pnlWebBrowser");
  pnlWebBrowser->SetBevelOuter(TBevelCut::bvNone);
  pnlWebBrowser->SetCaption(u"");
  pnlWebBrowser->SetAlign(alClient);
  pnlWebBrowser->SetParent(this);
  CreateBrowser();
  m_dialogViewModel = CreateDialogViewModel();
  m_map = CHelpMap::Open(m_folder + u"help/main/helpmap.ini");
  const std::u16string product = m_dialogViewModel && m_dialogViewModel->GetProductNameProvider()
                                     ? m_dialogViewModel->GetProductNameProvider()->GetProductName()
                                     : std::u16string(u"Lumivane");
  SetCaption(FormatStringResource(IDS_HELP_CAPTION, {product}));
  // Runs after the designed size was set, so that size remains when there is no settings store.
  LoadPlacement();
  m_skipWords = HelpSkipWordText(ReadFile(m_folder + u"help/window/help-skipwords.txt"));
  OnShow = [this](TObject*) {
    // A browser that has shown nothing yet has no document. The blank page gives it one, on the
    // first showing and again after OnClose has put in a fresh browser.
    if (DocumentOf(wbBrowser) == nullptr) NavigateAndWait(wbBrowser, u"about:blank", nullptr);
    if (ebSearchText->CanFocus()) ebSearchText->SetFocus();
  };
  OnClose = [this](TObject*, TCloseAction& action) {
    // The form is only hidden on closing, so the map, the skip words and the search text survive
    // to the next showing while the browser with its history does not.
    SavePlacement();
    RecreateBrowser();
    action = caHide;
  };
  // The opener captures this form, so the destructor has to withdraw it; otherwise a later call
  // would reach a deleted window.
  SetStatisticsHelpOpener([this](int context) { return ShowStatisticsHelp(context); });
}

// The browser goes before the script object that its page may still hold.
THelpViewer::~THelpViewer() {
  SetStatisticsHelpOpener(nullptr);
  delete wbBrowser;
  // DocumentOf and IsPageWindow accept a null browser, so the pointer is cleared at once and not
  // left at the deleted control.
  wbBrowser = nullptr;
  DetachHost();
}

void THelpViewer::CreateToolbar() {
  tbDock = new TTBXDock(this);
  tbDock->SetName(u"tbDock");
  tbDock->SetPosition(dpTop);
  tbDock->SetHeight(26);
  tbDock->SetParent(this);
  tlbMain = new TTBXToolbar(this);
  tlbMain->SetName(u"tlbMain");
  tlbMain->SetCaption(u"Main");
  tlbMain->SetCanFloat(false);
  if (UIModule) tlbMain->SetImages(UIModule->imlHelpCommon);
  struct ItemRow {
    TMenuItem* THelpViewer::*field;
    const char16_t* name;
    const char16_t* caption;
    const char16_t* hint;
    const char16_t* shortCut;
  };
  // The row's place is also its picture's index in the image list: Back takes 0, Print 5 and TOC
  // 8. A row added in the middle shifts the pictures of those behind it.
  static constexpr ItemRow kItems[] = {
      {&THelpViewer::tbiBack, u"tbiBack", u"Back", u"Back", u""},
      {&THelpViewer::tbiForward, u"tbiForward", u"Forward", u"Forward", u""},
      {&THelpViewer::tbiStop, u"tbiStop", u"Stop", u"Stop", u""},
      {&THelpViewer::tbiHome, u"tbiHome", u"Home", u"Home", u""},
      {&THelpViewer::tbiContents, u"tbiContents", u"Contents", u"Table of Contents", u""},
      {&THelpViewer::tbiPrint, u"tbiPrint", u"Print", u"Print", u"Ctrl+P"},
      {&THelpViewer::tbiFind, u"tbiFind", u"Find", u"Find", u"Ctrl+F"},
      {&THelpViewer::tbiHighlight, u"tbiHighlight", u"Highlight Search Terms", u"Highlight search terms", u""},
      {&THelpViewer::tbiTOC, u"tbiTOC", u"TOC", u"Toggle display of TOC tree", u""},
  };
  int image = 0;
  for (const ItemRow& row : kItems) {
    auto* item = new TTBXItem(this);
    item->SetName(row.name);
    item->SetCaption(row.caption);
    item->SetHint(row.hint);
    item->SetImageIndex(image++);
    if (*row.shortCut) item->SetShortCut(TextToShortCut(row.shortCut));
    tlbMain->Items()->Add(item);
    this->*row.field = item;
  }
  // These start disabled because nothing is loaded yet. The browser's events switch Back, Forward
  // and Stop; ShowContents and MakeContentsDead switch TOC.
  for (TMenuItem* item : {tbiBack, tbiForward, tbiStop, tbiTOC}) item->SetEnabled(false);
  tbiHighlight->SetChecked(true);
  tbiTOC->SetChecked(true);
  // The handlers read wbBrowser at the click and do not capture the control, so they go on working
  // after RecreateBrowser has replaced it.
  tbiBack->OnClick = [this](TObject*) { wbBrowser->GoBack(); };
  tbiForward->OnClick = [this](TObject*) { wbBrowser->GoForward(); };
  tbiStop->OnClick = [this](TObject*) { wbBrowser->Stop(); };
  tbiHome->OnClick = [this](TObject*) { ShowHome(); };
  tbiContents->OnClick = [this](TObject*) { ShowContents(); };
  tbiPrint->OnClick = [this](TObject*) { OnPrintClick(); };
  tbiFind->OnClick = [this](TObject*) { OnFindClick(); };
  tbiHighlight->OnClick = [this](TObject*) { OnHighlightClick(); };
  tbiTOC->OnClick = [this](TObject*) { OnTocClick(); };
  tlbMain->SetCurrentDock(tbDock);
  OnShortCut = [this](TMsg& message, bool& handled) { IsHelpShortCut(message, handled); };
  aeHelp = new TApplicationEvents(this);
  aeHelp->SetName(u"aeHelp");
  // Catches the shortcuts while the focus is in the page, where the keys go to the browser's own
  // windows. Key messages for other windows are left alone here.
  aeHelp->OnMessage = [this](TMsg& message, bool& handled) {
    if (message.message != vcl::WM_KEYDOWN || !IsPageWindow(message.hwnd)) return;
    // IsHelpShortCut sets its flag to false for a Ctrl key it does not know. The local flag keeps
    // that from undoing a true that was already in handled.
    bool taken = false;
    IsHelpShortCut(message, taken);
    if (taken) handled = true;
  };
}

void THelpViewer::CreateSearchPanel() {
  pnlSearch = new TPanel(this);
  pnlSearch->SetName(u"pnlSearch");
  pnlSearch->SetBevelOuter(TBevelCut::bvNone);
  pnlSearch->SetCaption(u"");
  pnlSearch->SetHeight(kSearchHeight);
  pnlSearch->SetAlign(alTop);
  pnlSearch->SetParent(this);
  lblSearch = new TLabel(this);
  lblSearch->SetName(u"lblSearch");
  lblSearch->SetParent(pnlSearch);
  lblSearch->SetCaption(u"Search:");
  lblSearch->SetBounds(8, 8, 44, 16);
  ebSearchText = new TEdit(this);
  ebSearchText->SetName(u"ebSearchText");
  ebSearchText->SetParent(pnlSearch);
  ebSearchText->SetBounds(56, 4, 300, 21);
  lblSearch->SetFocusControl(ebSearchText);
  ebSearchText->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key != VK_RETURN) return;
    // Clearing the key marks Return as used, so the edit box does not process it further.
    key = 0;
    Search();
  };
  ebSearchText->OnKeyUp = [this](TObject*, WORD& key, TShiftState shift) {
    if (!(shift & ssCtrl)) return;
    if (key == 'F') OnFindClick();
    if (key == 'P') OnPrintClick();
  };
  btnGo = new TButton(this);
  btnGo->SetName(u"btnGo");
  btnGo->SetParent(pnlSearch);
  btnGo->SetCaption(u"Go");
  btnGo->SetHint(u"Perform Search");
  btnGo->SetShowHint(true);
  btnGo->SetBounds(362, 3, 50, 23);
  btnGo->OnClick = [this](TObject*) { Search(); };
}

void THelpViewer::CreateBrowser() {
  wbBrowser = new TCppWebBrowser(this);
  wbBrowser->SetName(u"wbBrowser");
  wbBrowser->SetAlign(alClient);
  wbBrowser->SetParent(pnlWebBrowser);
  wbBrowser->Browser().AllowFolder(platform::ToUtf8(m_folder), /*trusted=*/true);
  // The events are forwarded to methods with plain text arguments; an address that is not a BSTR
  // arrives as empty text. Handlers set here must also be carried over in RecreateBrowser, or they
  // are lost at the first closing.
  wbBrowser->OnBeforeNavigate2 = [this](TObject*, IDispatch*, const VARIANT* url, const VARIANT*, const VARIANT*,
                                        const VARIANT*, const VARIANT*, VARIANT_BOOL* cancel) {
    bool stop = false;
    OnBeforeNavigate(url && url->vt == VT_BSTR ? Text(url->bstrVal) : u"", stop);
    if (stop && cancel) *cancel = VARIANT_TRUE;
  };
  wbBrowser->OnDocumentComplete = [this](TObject*, IDispatch*, const VARIANT* url) {
    OnDocumentComplete(url && url->vt == VT_BSTR ? Text(url->bstrVal) : u"");
  };
  wbBrowser->OnCommandStateChange = [this](TObject*, int command, VARIANT_BOOL enable) {
    if (command == html::browser::CSC_NAVIGATEFORWARD) tbiForward->SetEnabled(enable != VARIANT_FALSE);
    if (command == html::browser::CSC_NAVIGATEBACK) tbiBack->SetEnabled(enable != VARIANT_FALSE);
  };
  // Print and find commands raised by the browser itself end in the same methods as the toolbar
  // buttons.
  wbBrowser->OnHostCommand = [this](TObject*, DWORD command) -> HRESULT {
    if (command == IDM_PRINT) OnPrintClick();
    if (command == IDM_FIND) OnFindClick();
    return S_OK;
  };
  AttachHost();
}

// The form keeps its own reference to the host, released in DetachHost, and owns the script
// object, to which the host gets a bare pointer. The host is set up completely before the browser
// receives it. Expects that no host is attached, since the old pointer would be overwritten.
void THelpViewer::AttachHost() {
  m_host = new CDocHostUIHandlerImpl(wbBrowser);
  m_host->AddRef();
  m_host->SetHostFlags(kHostNo3DBorder);
  m_host->SetClipboardKeyMode(ckmAlways);
  m_helper = std::make_unique<CHelpViewerHelper>(this);
  m_host->SetExternal(m_helper.get());
  wbBrowser->Browser().SetHostHandler(m_host);
}

void THelpViewer::DetachHost() {
  if (!m_host) return;
  // The host may outlive this release if something else still holds a reference, so its pointer to
  // the script object is cleared before that object is destroyed. A second call finds no host and
  // does nothing.
  m_host->SetExternal(nullptr);
  m_host->Release();
  m_host = nullptr;
  m_helper.reset();
}

// A fresh browser, so that the next showing starts without history.
void THelpViewer::RecreateBrowser() {
  // Layout and handlers are copied out before the delete, as they go with the old control. The
  // handlers capture the form, not the browser, so they fit the new one unchanged.
  const TRect bounds = wbBrowser->BoundsRect();
  const TAlign align = wbBrowser->Align();
  const int tabOrder = wbBrowser->TabOrder();
  auto beforeNavigate = wbBrowser->OnBeforeNavigate2;
  auto documentComplete = wbBrowser->OnDocumentComplete;
  auto commandState = wbBrowser->OnCommandStateChange;
  auto hostCommand = wbBrowser->OnHostCommand;
  delete wbBrowser;
  // Comes after the delete for the same reason as in the destructor: the old page may hold the
  // script object until its browser is gone.
  DetachHost();
  wbBrowser = new TCppWebBrowser(this);
  wbBrowser->SetName(u"wbBrowser");
  wbBrowser->SetParent(pnlWebBrowser);
  wbBrowser->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  wbBrowser->SetAlign(align);
  wbBrowser->SetTabOrder(tabOrder);
  // The permission belongs to the browser object and does not carry over, so it is given again.
  wbBrowser->Browser().AllowFolder(platform::ToUtf8(m_folder), /*trusted=*/true);
  wbBrowser->OnBeforeNavigate2 = std::move(beforeNavigate);
  wbBrowser->OnDocumentComplete = std::move(documentComplete);
  wbBrowser->OnCommandStateChange = std::move(commandState);
  wbBrowser->OnHostCommand = std::move(hostCommand);
  AttachHost();
}

// ---- Placement ----------------------------------------------------------------------------

void THelpViewer::LoadPlacement() {
  IRegistryService* store = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  if (!store) return;
  CSettingsUpdate update(store);
  // A missing width or height falls back to the designed size. That is the normal case after
  // closing maximized, when SavePlacement has removed both.
  SetClientWidth(ReadSettingInt(store, kPlacementKey, u"Width", kDesignedWidth));
  SetClientHeight(ReadSettingInt(store, kPlacementKey, u"Height", kDesignedHeight));
  if (store->GetBool(kPlacementKey, u"Maximized", false)) SetWindowState(wsMaximized);
}

void THelpViewer::SavePlacement() {
  IRegistryService* store = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  if (!store) return;
  CSettingsUpdate update(store);
  const bool maximized = WindowState() == wsMaximized;
  store->SetBool(kPlacementKey, u"Maximized", maximized);
  // The size of a maximized window is the screen's and not one the user chose, so it is dropped.
  // The next start opens maximized, with the designed size behind it.
  if (maximized) {
    store->DeleteItem(kPlacementKey, u"Width");
    store->DeleteItem(kPlacementKey, u"Height");
    return;
  }
  store->SetNumeric(kPlacementKey, u"Width", ClientWidth());
  store->SetNumeric(kPlacementKey, u"Height", ClientHeight());
}

// ---- Showing pages ------------------------------------------------------------------------

std::u16string THelpViewer::WindowPage(const char16_t* name) const { return m_folder + u"help/window/" + name; }

// Called when another page takes the place of the contents page: the TOC button works through that
// page's script and has nothing to toggle elsewhere. Does nothing when the contents are not live.
void THelpViewer::MakeContentsDead() {
  if (!m_contentsLive) return;
  m_contentsLive = false;
  tbiTOC->SetEnabled(false);
}

// An id without an entry gives an empty name, which ShowTopic ignores, so the shown page stays.
// The TOC button is switched off even then.
void THelpViewer::ShowContext(int context) {
  MakeContentsDead();
  if (!m_map) return;
  ShowTopic(m_map->Page(context), EHelpPageKind::kTopic);
}

// Navigate waits for the page, so the highlighting that follows finds its text loaded. Unlike
// ShowContext this leaves the contents state alone, so a page opened by name from the contents
// keeps the TOC button enabled.
void THelpViewer::ShowTopic(const std::u16string& name, EHelpPageKind kind) {
  if (name.empty()) return;
  Navigate(HelpPagePath(m_folder, name, kind));
  m_topicShown = true;
  if (m_highlight) HighlightSearchWords();
}

void THelpViewer::ShowHome() {
  MakeContentsDead();
  Navigate(WindowPage(u"help_main.htm"));
  m_topicShown = false;
}

// The page is loaded afresh with its tree taken as visible, so the flag and the button are set to
// shown whatever they were before. OnTocClick counts its toggles from here.
void THelpViewer::ShowContents() {
  m_contentsShown = true;
  tbiTOC->SetChecked(true);
  tbiTOC->SetEnabled(true);
  m_contentsLive = true;
  Navigate(WindowPage(u"help_contents.htm"));
  m_topicShown = false;
}

void THelpViewer::Navigate(const std::u16string& url) {
  // Showing comes first because OnShow may load the blank page; after the navigation that would be
  // a second load.
  if (!Visible()) Show();
  if (WindowState() == wsMinimized) SetWindowState(wsNormal);
  NavigateAndWait(wbBrowser, url.c_str(), nullptr);
}

// Only opens the results page. The search itself runs from OnDocumentComplete, when the list
// element it fills exists.
void THelpViewer::Search() {
  Navigate(WindowPage(u"help_results.htm"));
  m_topicShown = false;
  MakeContentsDead();
}

bool THelpViewer::ShowStatisticsHelp(int context) {
  const std::u16string folder = StatisticsHelpFolder();
  if (folder.empty()) return false;
  std::u16string page = u"index.htm";
  if (context != 0) {
    auto map = CHelpMap::Open(folder + u"helpmap.ini");
    const std::u16string mapped = map ? map->Page(context) : std::u16string();
    // Context 0, a missing map and an unmapped id all end at index.htm. Only a page that does not
    // exist on disk makes the call fail, and then nothing is shown.
    if (!mapped.empty()) page = mapped;
  }
  if (!Exists(folder + page)) return false;
  Navigate(folder + page);
  m_topicShown = true;
  return true;
}

// ---- The browser's events -----------------------------------------------------------------

void THelpViewer::OnBeforeNavigate(const std::u16string& url, bool& cancel) {
  tbiStop->SetEnabled(true);
  const std::optional<SHelpLink> link = ParseHelpLink(url);
  if (!link) return;
  cancel = true;
  // A link of the help set without an argument is cancelled too but leads nowhere, since the
  // browser could not follow such an address.
  if (link->argument.empty()) return;
  // The number is tried first, whatever the link's kind: clv:showhelp/0042 asks the map for
  // context 42, while an argument such as print/setup.htm is opened by name under the folder of
  // its kind. A glossary link with a number therefore also goes through the map.
  if (const std::optional<int> context = ParseHelpContextId(link->argument))
    ShowContext(*context);
  else
    ShowTopic(link->argument, link->kind);
}

void THelpViewer::OnDocumentComplete(const std::u16string& url) {
  tbiStop->SetEnabled(false);
  // Each load brings a new document, so the host has to be attached again.
  if (m_host) m_host->AttachToDocument();
  if (url.find(u"help_main.htm") != std::u16string::npos)
    FillContextPanel();
  else if (url.find(u"help_results.htm") != std::u16string::npos)
    RunSearch();
}

// Fills the home page for the current context. A missing map, entry, topic file or style sheet
// leaves the panel as the page itself has it.
void THelpViewer::FillContextPanel() {
  if (!m_map) return;
  const std::u16string topic = m_map->ContextTopic(m_context);
  if (topic.empty()) return;
  const std::u16string path = HelpPagePath(m_folder, topic, EHelpPageKind::kTopic);
  if (!Exists(path) || !Exists(WindowPage(u"context.xsl"))) return;
  if (auto frame = Element(wbBrowser, u"help_topic_list")) {
    const ATL::CComBSTR source((u"file://" + path).c_str());
    frame->setAttribute(ATL::CComBSTR(u"src"), TextVariant(source), 0);
  }
  // The same file is read a second time here: the frame shows the XML, while the concept text and
  // the demonstrations are taken out of it for the page around the frame.
  const std::optional<SHelpTopicPanel> panel = ReadHelpTopicPanel(ReadFile(path));
  if (!panel) return;
  SetInnerHtml(wbBrowser, u"help_concept_text", panel->conceptHtml);
  for (const auto& [text, link] : panel->demos) {
    // The variants only borrow their text, so both strings need names that live until the script
    // call has returned.
    const ATL::CComBSTR textBstr(text.c_str()), linkBstr(link.c_str());
    VARIANT first = TextVariant(textBstr), second = TextVariant(linkBstr);
    HtmlExecScript(DocumentOf(wbBrowser), u"addDemo", nullptr, &first, &second);
  }
}

// Takes the text that is in the box when the page completes. Going back to the results page later
// thus searches for the box's present text, not for the earlier one.
void THelpViewer::RunSearch() {
  SetInnerHtml(wbBrowser, u"help_results_list", RunHelpSearch(ebSearchText->Text(), m_folder + u"help/main/"));
}

// ---- Highlighting -------------------------------------------------------------------------

void THelpViewer::HighlightSearchWords() {
  // Works from the box's present text as well, so a topic opened from anywhere is marked with
  // whatever stands there.
  const std::u16string text = ebSearchText->Text();
  m_phrase = IsPhraseSearch(text);
  std::vector<std::u16string> words;
  regex_tokenize(text.c_str(), words);
  if (words.size() > kMaxSearchWords) words.resize(kMaxSearchWords);
  for (std::size_t i = 0; i < words.size(); ++i) HighlightWord(static_cast<int>(i), words[i]);
}

void THelpViewer::HighlightWord(int index, const std::u16string& word) {
  // In a phrase the small words count and are marked too; otherwise a skip word would colour half
  // the page.
  if (!m_phrase && IsHelpSkipWord(m_skipWords, word)) return;
  ComPtr<IHTMLTxtRange> range = BodyRange(wbBrowser);
  if (!range) return;
  // The colours repeat when there are more words than colours.
  const std::u16string colour = kHighlightColours[index % std::size(kHighlightColours)];
  const LONG flags = m_phrase ? kFindWholeWord | kFindMatchCase : kFindWholeWord;
  const ATL::CComBSTR what(word.c_str());
  for (int hits = 0; hits < kMaxHighlightsPerWord; ++hits) {
    VARIANT_BOOL found = VARIANT_FALSE;
    // A hit narrows the range to the found text, which is what the next calls read and replace.
    if (FAILED(range->findText(what, 0, flags, &found)) || found == VARIANT_FALSE) return;
    BSTR html = nullptr;
    range->get_htmlText(&html);
    const std::u16string hit = Text(html);
    platform::SysFreeString(html);
    // The hit's own HTML goes back inside the span, so formatting within the word is kept.
    // RemoveHighlights finds the spans by clv:name with the value HL; the two places must change
    // together.
    range->pasteHTML(ATL::CComBSTR(
        (u"<Span clv:name=\"HL\" style=\"background-color:" + colour + u"\" >" + hit + u"</Span>").c_str()));
    // Moves the range behind the pasted span. Without it the next search would start inside the
    // span and find the same word again.
    range->collapse(VARIANT_FALSE);
  }
}

void THelpViewer::RemoveHighlights() {
  IHTMLDocument2* document = DocumentOf(wbBrowser);
  IHTMLElement* body = nullptr;
  if (!document || FAILED(document->get_body(&body)) || !body) return;
  auto owned = ComPtr<IHTMLElement>::Adopt(body);
  IDispatch* all = nullptr;
  if (FAILED(owned->get_all(&all)) || !all) return;
  auto collection = ComPtr<IDispatch>::Adopt(all);
  void* answer = nullptr;
  if (FAILED(collection->QueryInterface(IID_IHTMLElementCollection, &answer)) || !answer) return;
  auto elements = ComPtr<IHTMLElementCollection>::Adopt(static_cast<IHTMLElementCollection*>(answer));
  LONG count = 0;
  elements->get_length(&count);
  // The spans are collected before the first is changed: the collection follows the document, so
  // replacing elements while counting through it would shift the indexes and skip some.
  std::vector<ComPtr<IHTMLElement>> marked;
  for (LONG i = 0; i < count; ++i) {
    VARIANT name{}, none{};
    name.vt = VT_I4;
    name.lVal = i;
    IDispatch* item = nullptr;
    if (FAILED(elements->item(name, none, &item)) || !item) continue;
    auto dispatch = ComPtr<IDispatch>::Adopt(item);
    void* element = nullptr;
    if (FAILED(dispatch->QueryInterface(IID_IHTMLElement, &element)) || !element) continue;
    auto candidate = ComPtr<IHTMLElement>::Adopt(static_cast<IHTMLElement*>(element));
    std::u16string value;
    if (GetHtmlAttributeText(candidate.get(), u"clv:name", value) && value == u"HL")
      marked.push_back(std::move(candidate));
  }
  // The outermost go first; an inner one then has already become plain markup.
  for (ComPtr<IHTMLElement>& element : marked) {
    BSTR inner = nullptr;
    if (FAILED(element->get_innerHTML(&inner))) continue;
    // Replacing the element by its own content removes the span and keeps the text.
    element->put_outerHTML(inner);
    platform::SysFreeString(inner);
  }
}

void THelpViewer::OnHighlightClick() {
  m_highlight = !m_highlight;
  tbiHighlight->SetChecked(m_highlight);
  if (!m_highlight) {
    RemoveHighlights();
    return;
  }
  // Switching on marks topic pages only; the home, contents and results pages stay plain.
  // Switching off cleans whatever page is up.
  if (m_topicShown) HighlightSearchWords();
}

void THelpViewer::OnTocClick() {
  m_contentsShown = !m_contentsShown;
  tbiTOC->SetChecked(m_contentsShown);
  // The script toggles and is not told a state, so the flag is right only while both flip
  // together.
  HtmlExecScript(DocumentOf(wbBrowser), u"toggleTocFrame", nullptr);
}

// ---- Print, find and keys -----------------------------------------------------------------

void THelpViewer::OnPrintClick() {
  TPrintDialog dialog(this);
  // The dialog sets up the global printer that Printer() returns, so nothing more has to be passed
  // on. Cancel leaves without printing.
  if (!dialog.Execute()) return;
  Corvanta::TAutoCursor wait(crHourGlass);
  PrintHtmlPages(*wbBrowser, Printer(), PageBreakPositions(*wbBrowser));
}

void THelpViewer::OnFindClick() {
  THelpFindBox box(this);
  if (box.ShowModal() != mrOk || box.ebFind->Text().empty()) return;
  ComPtr<IHTMLTxtRange> range = BodyRange(wbBrowser);
  VARIANT_BOOL found = VARIANT_FALSE;
  // Flags of 0 match any case and parts of words, unlike the highlighting. The range is new each
  // time, so the first hit of the page is found again on a repeated search.
  if (range) range->findText(ATL::CComBSTR(box.ebFind->Text().c_str()), 0, 0, &found);
  if (found == VARIANT_FALSE) {
    ShowMessageBox(LoadLvString(IDS_HELP_FIND_NOT_FOUND), mtInformation, MsgDlgSet({mbOK}));
    return;
  }
  range->select();
  range->scrollIntoView(VARIANT_TRUE);
}

// Returns whether the key was taken in handled. Without Ctrl the flag is not touched; with Ctrl
// and another key it is set to false.
void THelpViewer::IsHelpShortCut(TMsg& message, bool& handled) {
  // The key pipeline gives the shift state of a key message in lParam.
  if (!(static_cast<TShiftState>(message.lParam) & ssCtrl)) return;
  switch (message.wParam) {
    case 'F':
      handled = true;
      OnFindClick();
      return;
    case 'P':
      handled = true;
      OnPrintClick();
      return;
    default: handled = false; return;
  }
}

// The focus can sit in the browser's server window, in that window's parent or in a control
// directly inside it; all three count as the page. A window that belongs to no control of this
// program does not.
bool THelpViewer::IsPageWindow(HWND window) const {
  TBrowserServer* server = wbBrowser ? wbBrowser->ServerWindow() : nullptr;
  if (!server || !window) return false;
  if (window == server->Handle() || (server->Parent() && window == server->Parent()->Handle())) return true;
  TWinControl* control = FindControl(window);
  return control && control->Parent() == server;
}

void THelpViewer::WndProc(TMessage& message) {
  // A child window that is destroyed, as when a page closes itself, closes the form. The message
  // is posted and not sent, so OnClose, which deletes the browser, runs only after this
  // notification has been handled.
  if (message.Msg == WM_PARENTNOTIFY && (message.WParam & 0xFFFF) == WM_DESTROY) PostMessage(Handle(), WM_CLOSE, 0, 0);
  TForm::WndProc(message);
}
