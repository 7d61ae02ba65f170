/*
 * Builds and tears down a view around one browser control and steers "zid" page requests to the
 * right view's document. The constructor makes the controls, host handler, designers and event
 * sinks; OnFormCreate then registers the scheme and makes the provider. Navigate,
 * LoadDocumentFromStream and Reload each hold a CProviderScope, which points the shared class
 * object at this view for the call and at the active view afterwards. OnBehaviorCreated connects
 * the page's behaviours to the sinks. The destructor cuts the links of sinks and provider to the
 * view before it deletes the browser.
 */
#include "lv/htmlview/HtmlView.h"

#include <functional>
#include <map>
#include <utility>

#include "core/document/Document.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/RichTextData.h"
#include "groundwork/ComUtil.h"
#include "groundwork/DebugHelper.h"
#include "groundwork/EncodingUtil.h"
#include "lv/htmlview/PictureReference.h"
#include "lv/htmlview/RotatedTextEditPopup.h"
#include "lv/services/PageProducer.h"
#include "lv/viewbase/DocHostUIHandler.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timers.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlStreams.h"
#include "webtext/io/HtmlUtil.h"

using namespace vcl;
using platform::ComPtr;

namespace {

constexpr const char16_t* kDesignerLibrary = u"editsurface.dll";
constexpr const char16_t* kProtocolLibrary = u"protohandler.dll";
// ProvideProtocolData compares with the same text written out, so the two must change together.
constexpr const char16_t* kScheme = u"zid";
// No borders and no scroll bars of the browser's own (the view scrolls the page itself);
// Enter in editable content makes a DIV.
constexpr DWORD kHostFlags = 0x20010C;
constexpr std::uint32_t kAutoScrollInterval = 125;  // ms

// The view activated last: its provider is the one the class object answers with between
// the loads of other views.
THtmlView* g_activeView = nullptr;

// The browser's panel, which tells the view of each paint before it draws: the browser has
// no size until the view lays its frame out, so before that only the panel paints.
class TBrowserPanel final : public TPanel {
 public:
  TBrowserPanel(TComponent* owner, std::function<void()> beforePaint)
      : TPanel(owner), m_beforePaint(std::move(beforePaint)) {}
  void PaintTo(gfx::Surface& surface) override {
    // Runs before the base paints, so a frame laid out by the callback is already in place when
    // the panel draws.
    m_beforePaint();
    TPanel::PaintTo(surface);
  }

 private:
  std::function<void()> m_beforePaint;
};

}  // namespace

// Makes the view's provider the class object's for one load and hands back the active
// view's afterwards. Loads nest (a page may reload itself while it loads).
class THtmlView::CProviderScope {
 public:
  explicit CProviderScope(THtmlView& view) : m_view(view) {
    // Only the outermost load hands the provider over: the depth goes from 0 to 1 here, while a
    // nested load finds 1 and just counts.
    if (m_view.m_loadDepth++ == 0) m_view.HandProviderToClassObject(m_view.m_provider.get());
  }
  ~CProviderScope() {
    // A nested load ends at depth 1 and leaves the provider alone; the outermost reaches 0 and
    // hands back. The active view is read now, not when the load began, so an activation in
    // between counts; with no active view the class object gets null.
    if (--m_view.m_loadDepth > 0) return;
    m_view.HandProviderToClassObject(g_activeView ? g_activeView->m_provider.get() : nullptr);
  }
  // A copy would lower the depth a second time and hand the provider back while the load still
  // runs.
  CProviderScope(const CProviderScope&) = delete;
  CProviderScope& operator=(const CProviderScope&) = delete;

 private:
  THtmlView& m_view;
};

// The order matters: the host handler is built on wbBrowser, so CreateComponents comes before it.
// The provider does not exist yet when this returns; OnFormCreate makes it.
THtmlView::THtmlView(TComponent* owner, CDocument* document) : TBaseView(owner, document) {
  SetDefaultCaption(u"HtmlView");
  CreateComponents();
  m_pageProducer = std::make_unique<CBitmapPageProducer>(this);
  m_hostHandler = new CDocHostUIHandlerImpl(wbBrowser);
  // This reference is the view's own and is released in the destructor, after the browser is
  // deleted.
  m_hostHandler->AddRef();
  m_hostHandler->SetHostFlags(kHostFlags);
  m_hostHandler->SetClipboardKeyMode(ckmNever);
  wbBrowser->Browser().SetHostHandler(m_hostHandler);
  CreateDesigners();
  CreateSinks();
  // Windows gives the same id for the same format name in every process, which lets these formats
  // be exchanged with other programs.
  m_cfHtml = RegisterClipboardFormat(u"HTML Format");
  m_cfPrivateHtml = RegisterClipboardFormat(u"LV HTML Format");
  m_cfRichText = RegisterClipboardFormat(u"Rich Text Format");
  m_cfSession = RegisterClipboardFormat(u"Corvanta Session Clipboard Format 3");
  ReadPageContentSize();
  // The listener captures this, so its id is kept for the destructor to remove it.
  m_clipboardListener = Clipboard().AddChangeListener([this] { RefreshClipboardTable(); });
  OnCreate = [this](TObject*) { OnFormCreate(); };
  OnClose = [this](TObject*, TCloseAction&) { OnFormClose(); };
}

void THtmlView::CreateComponents() {
  SetName(u"HtmlView");
  pnlWorkspace = new TPanel(this);
  pnlWorkspace->SetName(u"pnlWorkspace");
  pnlWorkspace->SetBevelOuter(bvNone);
  pnlWorkspace->SetAlign(alClient);
  pnlWorkspace->SetParent(this);
  pnlScrollBars = new TPanel(this);
  pnlScrollBars->SetName(u"pnlScrollBars");
  pnlScrollBars->SetBevelOuter(bvNone);
  pnlScrollBars->SetHeight(vcl::kScrollBarSize);
  pnlScrollBars->SetAlign(alBottom);
  pnlScrollBars->SetParent(pnlWorkspace);
  scbHorz = new TScrollBar(this);
  scbHorz->SetName(u"scbHorz");
  scbHorz->SetAlign(alClient);
  scbHorz->SetParent(pnlScrollBars);
  scbVert = new TScrollBar(this);
  scbVert->SetName(u"scbVert");
  scbVert->SetKind(sbVertical);
  scbVert->SetWidth(vcl::kScrollBarSize);
  scbVert->SetAlign(alRight);
  scbVert->SetParent(pnlWorkspace);
  pnlBrowser = new TBrowserPanel(this, [this] { OnBrowserPaint(); });
  pnlBrowser->SetName(u"pnlBrowser");
  pnlBrowser->SetBevelOuter(bvNone);
  pnlBrowser->SetAlign(alClient);
  pnlBrowser->SetParent(pnlWorkspace);
  for (TWinControl* control :
       std::initializer_list<TWinControl*>{pnlWorkspace, pnlScrollBars, scbHorz, scbVert, pnlBrowser})
    control->OnEnter = [this](TObject* sender) { OnBrowserFocus(sender); };
  tmrAutoScroll = new TTimer(this);
  tmrAutoScroll->SetName(u"tmrAutoScroll");
  tmrAutoScroll->SetEnabled(false);
  tmrAutoScroll->SetInterval(kAutoScrollInterval);
  tmrAutoScroll->OnTimer = [this](TObject*) { AutoScrollStep(); };
  // Gets no alignment, unlike the panel around it: the view sets the browser's width and left edge
  // itself to scroll sideways.
  wbBrowser = new TCppWebBrowser(this);
  wbBrowser->SetName(u"wbBrowser");
  wbBrowser->SetParent(pnlBrowser);
  wbBrowser->OnBeforeNavigate2 = [this](TObject*, IDispatch*, const VARIANT* url, const VARIANT*, const VARIANT*,
                                        const VARIANT*, const VARIANT*,
                                        VARIANT_BOOL* cancel) { OnBeforeNavigate2(url, cancel); };
  wbBrowser->OnNewWindow2 = [this](TObject*, IDispatch** window, VARIANT_BOOL* cancel) { OnNewWindow(window, cancel); };
  wbBrowser->OnNavigateComplete2 = [this](TObject*, IDispatch*, const VARIANT*) { OnNavigationComplete(); };
  wbBrowser->OnDocumentComplete = [this](TObject*, IDispatch*, const VARIANT*) { OnDocumentComplete(); };
  wbBrowser->OnNavigateError = [this](TObject*, IDispatch*, const VARIANT*, const VARIANT*, const VARIANT*,
                                      VARIANT_BOOL*) { OnNavigationError(); };
  wbBrowser->OnFileDownload = [this](TObject*, VARIANT_BOOL, VARIANT_BOOL*) { OnPreFileDownload(); };
  wbBrowser->OnCommandStateChange = [this](TObject*, int command, VARIANT_BOOL enable) {
    OnCommandStateChange(command, enable);
  };
  wbBrowser->OnBeforePaint = [this](TObject*) { OnBrowserPaint(); };
  wbBrowser->OnWantsTab = [this](TObject*, bool forward) { return TakesTab(forward); };
  aeHtml = new TApplicationEvents(this);
  aeHtml->SetName(u"aeHtml");
  aeHtml->OnMessage = [this](TMsg& msg, bool& handled) { OnApplicationMessage(msg, handled); };
  dlgPrint = new TPrintDialog(this);
  dlgPrint->SetName(u"dlgPrint");
  // The bar is captured by value because the loop variable is gone when a scroll arrives. OnScroll
  // gets the position as a copy and so cannot alter the one the bar proposes.
  for (TScrollBar* bar : {scbHorz, scbVert})
    bar->OnScroll = [this, bar](TObject*, TScrollCode, int& position) { OnScroll(bar, position); };
  OnResize = [this](TObject*) { OnFormResize(); };
  OnMouseWheel = [this](TObject*, TShiftState shift, int delta, TPoint, bool& handled) {
    OnFormMouseWheel(shift, delta, handled);
  };
}

// Each object is created on its own, and a failure only asserts and leaves its member null. Code
// that uses the table designer, table selector or behaviour factory therefore has to test for null
// first.
void THtmlView::CreateDesigners() {
  void* out = nullptr;
  if (groundwork::CreateCOMObj(kDesignerLibrary, CLSID_TableDesigner, IID_ITableDesigner, &out))
    m_tableDesigner = ComPtr<ITableDesigner>::Adopt(static_cast<ITableDesigner*>(out));
  else
    DebugHlpr_MASSERT("m_pTableDesigner", "HtmlView\\HtmlVw", 107);
  out = nullptr;
  if (groundwork::CreateCOMObj(kDesignerLibrary, CLSID_TableSelector, IID_ITableSelector, &out))
    m_tableSelector = ComPtr<ITableSelector>::Adopt(static_cast<ITableSelector*>(out));
  else
    DebugHlpr_MASSERT("m_pTableSelector", "HtmlView\\HtmlVw", 111);
  m_behaviorFactorySink = ComPtr<CBehaviorFactoryEvents>(new CBehaviorFactoryEvents());
  // The sink learns its view before the factory learns of the sink, so an event raised straight
  // from Advise already finds the view.
  m_behaviorFactorySink->SetView(this);
  out = nullptr;
  if (groundwork::CreateCOMObj(kDesignerLibrary, CLSID_BehaviorFactory, IID_IBehaviorFactory, &out)) {
    m_behaviorFactory = ComPtr<IBehaviorFactory>::Adopt(static_cast<IBehaviorFactory*>(out));
    m_behaviorFactory->Advise(m_behaviorFactorySink.get());
  } else {
    DebugHlpr_MASSERT("m_pBehaviorFactory", "HtmlView\\HtmlVw", 120);
  }
}

// Makes one sink for each kind of behaviour. Nothing is connected here: OnBehaviorCreated advises
// the matching sink for each behaviour a page creates, so all behaviours of a kind share it.
void THtmlView::CreateSinks() {
  m_tablePainterSink = ComPtr<CTablePainterEvents>(new CTablePainterEvents());
  m_tablePainterSink->SetView(this);
  m_formPainterSink = ComPtr<CFormPainterEvents>(new CFormPainterEvents());
  m_formPainterSink->SetView(this);
  m_datePickerSink = ComPtr<CDatePickerEvents>(new CDatePickerEvents());
  m_datePickerSink->SetView(this);
  m_rotatedTextSink = ComPtr<CRotatedTextEvents>(new CRotatedTextEvents());
  m_rotatedTextSink->SetView(this);
}

void THtmlView::OnFormCreate() {
  IClassFactory* factory = nullptr;
  // Without the protocol's class object the view gets neither session nor provider. It still shows
  // pages, but OnActivate then never makes it the active view.
  if (!groundwork::GetClassObj(kProtocolLibrary, CLSID_PageProtocol, &factory)) {
    DebugHlpr_MASSERT("m_pProtocolFactory", "HtmlView\\HtmlVw", 593);
    return;
  }
  m_protocolFactory = ComPtr<IClassFactory>::Adopt(factory);
  IInternetSession* session = nullptr;
  // A failed session leaves m_session null, which the destructor tests before it unregisters; the
  // provider is made all the same.
  if (SUCCEEDED(html::browser::CoInternetGetSession(0, &session, 0)) && session) {
    m_session = ComPtr<IInternetSession>::Adopt(session);
    m_session->RegisterNameSpace(m_protocolFactory.get(), CLSID_PageProtocol, kScheme, 0, nullptr, 0);
  }
  m_provider = ComPtr<CPageProtocolProvider>(new CPageProtocolProvider());
  m_provider->SetView(this);
  HandProviderToClassObject(m_provider.get());
}

void THtmlView::SuppressNextContextMenu() {
  if (m_hostHandler) m_hostHandler->SuppressNextContextMenu();
}

// Teardown runs from the outside in: first what could call the view (clipboard, class object,
// sinks), then the browser with its page, then the handler and the COM objects. Releasing earlier
// would let a late call reach a view that is half gone.
THtmlView::~THtmlView() {
  m_closing = true;
  // Comes before the members go, because a clipboard change would otherwise run
  // RefreshClipboardTable on a dying view.
  Clipboard().RemoveChangeListener(m_clipboardListener);
  delete m_rotatedTextPopup;
  m_rotatedTextPopup = nullptr;
  // Late calls of the class object, the designers and the behaviours find no view.
  if (g_activeView == this) {
    g_activeView = nullptr;
    // Done only for the active view: when another one is active, the class object may be holding
    // that view's provider and must keep it.
    HandProviderToClassObject(nullptr);
  }
  // Others may still hold references to the provider and the sinks, so they can outlive the view;
  // with a null link they have nothing to call.
  if (m_provider) m_provider->SetView(nullptr);
  for (CHtmlViewLink* link :
       std::initializer_list<CHtmlViewLink*>{m_behaviorFactorySink.get(), m_tablePainterSink.get(),
                                             m_formPainterSink.get(), m_datePickerSink.get(), m_rotatedTextSink.get()})
    link->SetView(nullptr);
  // Has to name the factory that was registered, so it runs before m_protocolFactory is reset. A
  // session is only ever stored after the factory, so the factory is set here.
  if (m_session) m_session->UnregisterNameSpace(m_protocolFactory.get(), kScheme);
  // The page goes with the browser, before the handler it calls.
  delete wbBrowser;
  // From here on Document answers null and BrowserLeft 0 instead of using the deleted control.
  wbBrowser = nullptr;
  m_hostHandler->SetExternal(nullptr);
  m_hostHandler->Release();
  m_session.Reset();
  m_protocolFactory.Reset();
  m_provider.Reset();
  ReleaseDesigners();
}

void THtmlView::ReleaseDesigners() {
  m_tableDesigner.Reset();
  m_tableSelector.Reset();
  m_pagePainter.Reset();
  // The factory keeps its sink without a reference: it is told to forget it first.
  if (m_behaviorFactory) m_behaviorFactory->Advise(nullptr);
  m_behaviorFactory.Reset();
}

// Does nothing when the protocol could not be created. A null provider detaches the class object
// from all views.
void THtmlView::HandProviderToClassObject(IPageProtocolProvider* provider) {
  if (!m_protocolFactory) return;
  if (auto init = webtext::QueryAs<IPageProtocolInit>(m_protocolFactory.get(), IID_IPageProtocolInit))
    init->SetProvider(provider);
}

void THtmlView::OnActivate() {
  // A size change that came while the view was covered is caught up first, before the page gets
  // the focus.
  if (m_resizePending) OnFormResize();
  RefreshClipboardTable();
  // A view without a provider does not become the active one, so an earlier active view keeps
  // answering between loads.
  if (m_provider) {
    g_activeView = this;
    HandProviderToClassObject(m_provider.get());
  }
  auto document = Document();
  if (!document) return;
  // Takes the focus only when the view's form is the one in front; otherwise activating a view
  // would pull the keyboard away from another window.
  if (Screen && Screen->ActiveForm() == GetHostForm()) HtmlSetFocus(document.get());
  // The command takes its switch as a VT_BOOL variant, where true is VARIANT_TRUE (-1), not 1. It
  // makes MSHTML keep showing the selection while the page is without the focus.
  VARIANT keep{};
  keep.vt = VT_BOOL;
  keep.boolVal = VARIANT_TRUE;
  ExecCommand(IDM_KEEPSELECTION, OLECMDEXECOPT_DONTPROMPTUSER, &keep);
}

// Asks the browser anew at each call, because a navigation can put another document in its place;
// callers should not keep the result across a load.
ComPtr<IHTMLDocument2> THtmlView::Document() const {
  return wbBrowser ? webtext::QueryAs<IHTMLDocument2>(wbBrowser->Document(), IID_IHTMLDocument2)
                   : ComPtr<IHTMLDocument2>();
}

// The result of Exec is dropped, so a caller cannot tell a refused command from one that ran.
void THtmlView::ExecCommand(DWORD command, DWORD option, VARIANT* in) {
  if (auto target = webtext::QueryAs<IOleCommandTarget>(Document().get(), IID_IOleCommandTarget))
    target->Exec(&CGID_MSHTML, command, option, in, nullptr);
}

HRESULT THtmlView::Navigate(std::u16string_view url) {
  // Lives until the browser's call has returned, so the result is computed while this view's
  // provider is current.
  CProviderScope scope(*this);
  return wbBrowser->Navigate(url);
}

bool THtmlView::LoadDocumentFromStream(std::string_view html) {
  CProviderScope scope(*this);
  auto document = Document();
  // The load is waited for inside the scope, so the "zid" pictures the page asks for while loading
  // come from this view's document and not the active view's.
  return document && SUCCEEDED(LoadFromStreamAndWait(document.get(), html));
}

void THtmlView::Reload() {
  CProviderScope scope(*this);
  wbBrowser->Refresh();
}

// Without a document the string stays as the caller passed it, so old content in it is not
// cleared.
void THtmlView::SaveDocumentToStream(std::string& out, bool terminate) {
  if (auto document = Document())
    SaveToStream(document.get(), out, terminate ? TSaveEnd::kZeroByte : TSaveEnd::kNoTerminator);
}

int THtmlView::BrowserLeft() const { return wbBrowser ? wbBrowser->Left() : 0; }

// Follows a reference to its picture: the item is parsed into picture id, data item id and
// property name, the data item is found by its GUID, and the property's image list is parsed into
// a map by picture id. A miss at any step returns false. The outputs are written only on success,
// so after false they are as the caller passed them.
bool THtmlView::ProvideProtocolData(const std::u16string& url, const std::u16string& protocol,
                                    const std::u16string& domain, const std::u16string& item, VARIANT_BOOL& isBinary,
                                    std::string& data) {
  // Other domains are refused here; a derived view that serves more overrides this method and can
  // call it for pictures.
  if (protocol != u"zid" || domain != u"picture") return false;
  TPictureReference reference;
  if (!ParsePictureReference(item, reference)) return false;
  // A missing document, store or item list turns into a null data item below, and so into a plain
  // false.
  CDataStore* store = GetDocument() ? GetDocument()->GetDataStore() : nullptr;
  CDataItems* items = store ? store->GetDataItems() : nullptr;
  const GUID id = groundwork::StringToGUID(reference.dataItemId.c_str());
  CDataItem* dataItem = items ? items->Find(CDataItemFindByGUID(id)) : nullptr;
  if (!dataItem) return false;
  std::map<std::u16string, std::u16string> pictures;
  const std::u16string list = dataItem->GetProperty(reference.property.c_str(), CDataItem::paoImageData);
  ParseRichTextImageData(list.c_str(), pictures);
  const auto found = pictures.find(reference.pictureId);
  if (found == pictures.end()) return false;
  data = platform::ToUtf8(found->second);
  isBinary = VARIANT_TRUE;
  return true;
}

int THtmlView::OnBehaviorCreated(IUnknown* behavior) {
  // The page painter is kept as a member because the view calls it later, and a newer one replaces
  // it. It gets the page size and the page-break switch at once, since it knows neither when
  // created.
  if (auto painter = webtext::QueryAs<IPagePainter>(behavior, IID_IPagePainter)) {
    m_pagePainter = painter;
    UpdatePagePainter();
    return 0;
  }
  // These behaviours are only connected to their sinks, not stored. The tests run in order and the
  // first interface found decides; a behaviour with none of them is passed over, and the result is
  // 0 either way.
  if (auto table = webtext::QueryAs<ITablePainter>(behavior, IID_ITablePainter))
    table->Advise(m_tablePainterSink.get());
  else if (auto form = webtext::QueryAs<IFormPainter>(behavior, IID_IFormPainter))
    form->Advise(m_formPainterSink.get());
  else if (auto date = webtext::QueryAs<IDatePickerBehavior>(behavior, IID_IDatePickerBehavior))
    date->Advise(m_datePickerSink.get());
  else if (auto rotated = webtext::QueryAs<IRotatedTextBehavior>(behavior, IID_IRotatedTextBehavior))
    rotated->Advise(m_rotatedTextSink.get());
  return 0;
}
