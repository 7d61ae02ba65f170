/*
 * Shows charts taken from a view in a browser window and keeps a registry that finds, shows,
 * raises and closes such windows by chart id. On show, the popup page is loaded, filled with the
 * stored chart HTML, its tabs wired and its charts stretched, in that order, since each step works
 * on the markup the one before left. The inline style of a chart is the shared state: its display
 * tells whether a tab hides it, its width whether the window stretches it. Saving, copying and
 * printing read the same live page, so small scope objects change those styles for the length of a
 * picture and put them back afterwards.
 */
#include "lv/chartdialogs/GraphViewer.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "core/document/Document.h"
#include "core/document/PageSetup.h"
#include "groundwork/DebugHelper.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/htmlview/ChartPictures.h"
#include "lv/htmlview/Charts.h"
#include "lv/htmlview/HtmlFunctionObject.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/services/PageProducer.h"
#include "lv/services/PrintService.h"
#include "lv/services/PrinterPaper.h"
#include "lv/viewbase/DialogHelp.h"
#include "lv/viewbase/DocHostUIHandler.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/PageExport.h"
#include "lv/viewbase/PageToolbar.h"
#include "lv/viewbase/PrintToFile.h"
#include "lv/viewbase/UIModule.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Diagnostics.h"
#include "platform/base/SafeFiles.h"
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
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlStreams.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/io/MhtCreator.h"
#include "webtext/io/SharedUtil.h"

using namespace vcl;
using platform::ComPtr;

namespace {

// Tab n and chart n are tied only by these two prefixes and the number: a click on "tab:3" is
// turned into the id "graph:3".
constexpr const char16_t* kTabPrefix = u"tab:";
constexpr const char16_t* kChartPrefix = u"graph:";

// A null BSTR stands for an empty string, so it is mapped to one here. The length comes from the
// BSTR and not from a search for a terminator.
std::u16string Text(const ATL::CComBSTR& text) {
  return text.m_str ? std::u16string(text.m_str, text.Length()) : std::u16string();
}

// The number of a tab id from its fifth character on; 0 when that is no integer.
int TabNumber(const std::u16string& id) {
  // The 4 is the length of "tab:": "tab:12" gives 12, while "tab:" alone or "tab:x" gives 0.
  return id.size() > 4 ? groundwork::BaseStrToInt(id.substr(4).c_str(), 0) : 0;
}

// Sets the inline display, the same property that IsHidden reads back. An id the page does not
// have is passed over without an error.
void SetDisplay(IUnknown* document, const std::u16string& id, const char16_t* display) {
  ComPtr<IHTMLElement> element;
  FindElementByID(id, document, ComOut(element));
  if (!element) return;
  ComPtr<IHTMLStyle> style;
  element->get_style(ComOut(style));
  if (style) style->put_display(ATL::CComBSTR(display));
}

void SetClass(IHTMLElement* element, const char16_t* name) { element->put_className(ATL::CComBSTR(name)); }

std::u16string ClassOf(IHTMLElement* element) {
  ATL::CComBSTR name;
  element->get_className(&name.m_str);
  return Text(name);
}

// The SPAN elements inside the tab block, in document order.
std::vector<ComPtr<IHTMLElement>> Tabs(IUnknown* document) {
  std::vector<ComPtr<IHTMLElement>> tabs;
  ComPtr<IHTMLElement> block;
  FindElementByID(u"tabnav", document, ComOut(block));
  // A page with a single chart has no tab block. The empty list then makes the loops in SetUpTabs
  // and ShowTab do nothing.
  if (!block) return tabs;
  CHtmlElemFindByTagName spans(u"SPAN", /*stopAtFirst=*/false);
  IterateHtmlDocDown(block.get(), &spans);
  for (int i = 0; i < spans.GetNumberOfElements(); ++i) {
    ComPtr<IHTMLElement> span;
    spans.GetElement(ComOut(span), i);
    if (span) tabs.push_back(span);
  }
  return tabs;
}

// The chart elements of the document.
std::vector<ComPtr<IHTMLElement>> Charts(IDispatch* document) {
  std::vector<ComPtr<IHTMLElement>> charts;
  // Charts are known by this attribute and not by their id, so a chart without an id is found too.
  CHtmlElemFindByAttribute finder(u"clv:control", u"graph", /*stopAtFirst=*/false);
  IterateHtmlDoc(document, &finder);
  for (int i = 0; i < finder.GetNumberOfElements(); ++i) {
    ComPtr<IHTMLElement> chart;
    finder.GetElement(ComOut(chart), i);
    if (chart) charts.push_back(chart);
  }
  return charts;
}

// The inline width and height of a chart as CSS text; empty where it gives none.
std::pair<std::u16string, std::u16string> InlineSize(IHTMLElement* chart) {
  ComPtr<IHTMLStyle> style;
  chart->get_style(ComOut(style));
  if (!style) return {};
  VARIANT width{}, height{};
  style->get_width(&width);
  style->get_height(&height);
  // Only a string counts as a length. Any other variant type is read as "not given" and becomes an
  // empty text.
  const auto text = [](const VARIANT& value) {
    return value.vt == VT_BSTR && value.bstrVal ? std::u16string(value.bstrVal, platform::SysStringLen(value.bstrVal))
                                                : std::u16string();
  };
  std::pair<std::u16string, std::u16string> size{text(width), text(height)};
  // The getters hand over strings that the caller must free, so both are cleared once their text
  // is copied out.
  platform::VariantClear(&width);
  platform::VariantClear(&height);
  return size;
}

// Both lengths must be given inline; a chart with only a width does not count. The unit is not
// looked at.
bool HasFixedSize(IHTMLElement* chart) {
  const auto [width, height] = InlineSize(chart);
  return !width.empty() && !height.empty();
}

// Writes width and height through one loop over pairs of text and setter. The string allocated for
// each call belongs to this function and is freed by VariantClear after the setter returns.
void SetInlineSize(IHTMLStyle* style, const std::u16string& width, const std::u16string& height) {
  for (const auto& [value, put] :
       {std::pair{&width, &IHTMLStyle::put_width}, std::pair{&height, &IHTMLStyle::put_height}}) {
    VARIANT length{};
    length.vt = VT_BSTR;
    length.bstrVal = platform::SysAllocString(value->c_str());
    (style->*put)(length);
    platform::VariantClear(&length);
  }
}

// This is both the value written to stretch a chart and the mark by which IsStretched knows one.
// Code that changes the height of a stretched chart must leave its width at this value, or later
// resizes and pictures pass the chart over.
constexpr const char16_t* kFull = u"100%";

// A chart the window stretches is as wide as the window: a chart the view replaced since
// comes with a width of its own.
bool IsStretched(IHTMLElement* chart) { return InlineSize(chart).first == kFull; }

// For the time of a picture, each chart that the window stretches is laid out at the size
// its page gave it: stretched, the drawing scales but its texts keep their size, so that a
// title as wide as the chart was made for is cut at both ends.
class TChartsAtOwnSize {
 public:
  TChartsAtOwnSize(IHTMLDocument3* page, const std::vector<TGraphChartSize>& sizes) {
    for (const TGraphChartSize& size : sizes) {
      IHTMLElement* raw = nullptr;
      // getElementById returns a pointer that already carries a reference, so it is adopted
      // without adding another. Without a page the pointer stays null and the loop skips every
      // size.
      if (page) page->getElementById(ATL::CComBSTR(size.Id.c_str()), &raw);
      const auto chart = ComPtr<IHTMLElement>::Adopt(raw);
      // The recorded size belongs to the chart that was stretched. A chart that has since been put
      // in its place still has its own width and must not be given the old one.
      if (!chart || !IsStretched(chart.get())) continue;
      ComPtr<IHTMLStyle> style;
      chart->get_style(ComOut(style));
      if (!style) continue;
      // The height as stretched: the window's, or the room below a tab row in pixels.
      m_stretched.push_back({style, InlineSize(chart.get()).second});
      // The height in use has to be read before this line overwrites it. A chart made for 600px by
      // 400px and now at 100% by 352px is drawn at 600px by 400px, and the destructor returns it
      // to 100% by 352px.
      SetInlineSize(style.get(), size.Width, size.Height);
    }
  }
  ~TChartsAtOwnSize() {
    for (const auto& [style, height] : m_stretched) SetInlineSize(style.get(), kFull, height);
  }
  // A copy would put the styles back a second time, perhaps after the page had changed again.
  TChartsAtOwnSize(const TChartsAtOwnSize&) = delete;
  TChartsAtOwnSize& operator=(const TChartsAtOwnSize&) = delete;

 private:
  std::vector<std::pair<ComPtr<IHTMLStyle>, std::u16string>> m_stretched;
};

// The tab row switches the charts in the window only: a saved page or picture shows the
// chart its tab chose, without the row, which could do nothing there.
class TTabRowLeftOut {
 public:
  // With no document or no tab row m_style stays null, and both the constructor and the destructor
  // leave the page alone.
  explicit TTabRowLeftOut(IUnknown* document) {
    ComPtr<IHTMLElement> row;
    if (document) FindElementByID(u"tabnav", document, ComOut(row));
    if (row) row->get_style(ComOut(m_style));
    if (!m_style) return;
    // The inline value is kept before it is replaced, so a row that had none gets an empty value
    // back and not a fixed "block".
    m_style->get_display(&m_display.m_str);
    m_style->put_display(ATL::CComBSTR(u"none"));
  }
  ~TTabRowLeftOut() {
    if (m_style) m_style->put_display(m_display.m_str);
  }
  TTabRowLeftOut(const TTabRowLeftOut&) = delete;
  TTabRowLeftOut& operator=(const TTabRowLeftOut&) = delete;

 private:
  ComPtr<IHTMLStyle> m_style;
  ATL::CComBSTR m_display;
};

// Looks at the element's own inline display only, which is what SetDisplay writes. An element
// hidden by a style sheet or by its parent is not reported here.
bool IsHidden(IHTMLElement* element) {
  ComPtr<IHTMLStyle> style;
  element->get_style(ComOut(style));
  ATL::CComBSTR display;
  if (style) style->get_display(&display.m_str);
  return Text(display) == u"none";
}

// The element's border box in the page's client coordinates (all 0 when it is not laid out).
struct TPageBox {
  LONG top = 0, bottom = 0, frame = 0;  // frame: its borders' height
};
TPageBox PageBoxOf(IHTMLElement* element) {
  TPageBox box;
  const auto element2 = webtext::QueryAs<IHTMLElement2>(element, IID_IHTMLElement2);
  ComPtr<IHTMLRect> rect;
  if (element2) element2->getBoundingClientRect(ComOut(rect));
  if (!rect) return box;
  rect->get_top(&box.top);
  rect->get_bottom(&box.bottom);
  LONG client = 0;
  element2->get_clientHeight(&client);
  // The client height leaves out the borders, so the difference is their height: top 40, bottom
  // 440 and a client height of 396 give a frame of 4. The lower limit keeps it from going
  // negative.
  box.frame = std::max<LONG>(0, box.bottom - box.top - client);
  return box;
}

}  // namespace

// ---- CGraphManager --------------------------------------------------------------------

CGraphManager::~CGraphManager() {
  for (auto& [id, viewer] : m_viewers)
    if (viewer) viewer->ForgetManager();
}

bool CGraphManager::AddViewer(const std::u16string& id, TGraphViewer* viewer) {
  if (!viewer || id.empty()) return false;
  // emplace leaves an existing entry as it is, so a second viewer under the same id is refused and
  // the first one stays registered.
  return m_viewers.emplace(id, viewer).second;
}

bool CGraphManager::RemoveViewer(const std::u16string& id) { return !id.empty() && m_viewers.erase(id) > 0; }

bool CGraphManager::HasViewer(const std::u16string& id) { return m_viewers.count(id) != 0; }

TGraphViewer* CGraphManager::GetViewer(const std::u16string& id) const {
  // Looks up with find because operator[] would add a null entry for an unknown id, and HasViewer
  // would then report it.
  const auto found = m_viewers.find(id);
  return found == m_viewers.end() ? nullptr : found->second;
}

IHTMLDocument3* CGraphManager::GetViewerPage(const std::u16string& id) {
  TGraphViewer* viewer = GetViewer(id);
  return viewer ? viewer->Page() : nullptr;
}

void CGraphManager::SetVisibility(const std::u16string& id, EVisibility visibility) {
  if (m_viewers.empty()) return;
  const auto apply = [visibility](TGraphViewer* viewer) {
    if (!viewer) return;
    if (visibility == EVisibility::kHide) return viewer->Hide();
    viewer->Show();
    viewer->BringToFront();
  };
  if (id == kAllViewers) {
    // The map is ordered by id and each viewer is brought to the front in turn, so after showing
    // all of them the one with the greatest id is on top.
    for (auto& [key, viewer] : m_viewers) apply(viewer);
    return;
  }
  apply(GetViewer(id));
}

void CGraphManager::ShowViewer(const std::u16string& id) { SetVisibility(id, EVisibility::kShow); }

void CGraphManager::HideViewer(const std::u16string& id) { SetVisibility(id, EVisibility::kHide); }

void CGraphManager::RaiseViewer(const std::u16string& id) {
  TGraphViewer* viewer = GetViewer(id);
  if (!viewer) return;
  // Bringing a minimized window to the front does not restore it, so its state is changed first. A
  // maximized window keeps its state.
  if (viewer->WindowState() == wsMinimized) viewer->SetWindowState(wsNormal);
  viewer->BringToFront();
}

void CGraphManager::ActivateViewer(const std::u16string& id) {
  TGraphViewer* viewer = GetViewer(id);
  if (!viewer) return;
  // Raising comes first so that a minimized viewer is restored before it takes the focus.
  RaiseViewer(id);
  viewer->SetFocus();
}

void CGraphManager::CloseAllViewers() {
  while (!m_viewers.empty()) {
    // The id is copied because CloseViewer receives it by reference and erases the map entry that
    // holds the original. The first entry is fetched anew on each turn, so no iterator has to
    // survive the erase, and the loop ends because each turn removes one entry.
    const std::u16string id = m_viewers.begin()->first;  // the entry goes in CloseViewer
    CloseViewer(id);
  }
}

void CGraphManager::CloseViewer(const std::u16string& id) {
  const auto found = m_viewers.find(id);
  if (found == m_viewers.end()) return;
  TGraphViewer* viewer = found->second;
  // The entry goes before the viewer is deleted, so no lookup can return a viewer that is being
  // destroyed. ForgetManager then cuts the link from the other side.
  m_viewers.erase(found);
  if (!viewer) return;
  viewer->ForgetManager();
  delete viewer;
}

// ---- TGraphViewer ---------------------------------------------------------------------

TGraphViewer::TGraphViewer(TComponent* owner) : TForm(owner) {
  // Must run first: the host handler below is built on wbGraph, which is created here.
  CreateComponents();
  m_hostHandler = new CDocHostUIHandlerImpl(wbGraph);
  // This reference belongs to the viewer and is given back by the Release in the destructor.
  m_hostHandler->AddRef();
  wbGraph->Browser().SetHostHandler(m_hostHandler);
  m_pageProducer = std::make_unique<CBitmapPageProducer>(this);
  m_dialogViewModel = CreateDialogViewModel();
}

TGraphViewer::~TGraphViewer() {
  // The handler captures this viewer and receives messages of the whole application, so it is
  // taken off before anything it uses goes away.
  aeGraphView->OnMessage = nullptr;
  // The browser was given the host handler, so it is destroyed before the viewer's reference to
  // that handler is released. The null pointer afterwards is what Page and FitChartsBelowTabs
  // test, should a resize still arrive during destruction.
  delete wbGraph;
  wbGraph = nullptr;
  m_hostHandler->Release();
}

void TGraphViewer::CreateComponents() {
  SetName(u"GraphViewer");
  SetCaption(u"Graph Viewer");
  SetClientWidth(640);
  SetClientHeight(460);
  SetPosition(poDefault);
  tbDock = new TTBXDock(this);
  tbDock->SetName(u"tbDock");
  tbDock->SetPosition(dpTop);
  tbDock->SetHeight(26);
  tbDock->SetParent(this);
  // The toolbar is placed in tbDock, so the dock has to exist by now. The browser, aligned to the
  // client area, takes the room that the dock leaves.
  CreateToolbar();
  wbGraph = new TCppWebBrowser(this);
  wbGraph->SetName(u"wbGraph");
  wbGraph->SetAlign(alClient);
  wbGraph->SetParent(this);
  wbGraph->OnDocumentComplete = [this](TObject*, IDispatch*, const VARIANT*) { OnDocumentComplete(); };
  // The popup page that OnFormShow loads lies under this folder.
  wbGraph->Browser().AllowFolder(platform::ToUtf8(groundwork::GetLocaleResourcePath(true)), /*trusted=*/true);
  dlgSaveAs = new TSaveDialog(this);
  dlgSaveAs->SetName(u"dlgSaveAs");
  OnShow = [this](TObject* sender) { OnFormShow(sender); };
  // The page has its new size when the window hears of it.
  OnResize = [this](TObject*) { FitChartsBelowTabs(); };
  OnClose = [this](TObject* sender, TCloseAction& action) { OnFormClose(sender, action); };
}

void TGraphViewer::CreateToolbar() {
  const TPageToolbarItems items = MakePageToolbar(this, tbDock, u"tbGraph", tbGraph);
  tbiSave = items.save;
  tbiPrint = items.print;
  tbiCopy = items.copy;
  tbiSave->OnClick = [this](TObject* sender) { OnSaveClick(sender); };
  tbiPrint->OnClick = [this](TObject* sender) { OnPrintClick(sender); };
  tbiCopy->OnClick = [this](TObject* sender) { OnCopyClick(sender); };
  // Shortcuts arrive by two ways: here for keys the form itself sees, and through aeGraphView for
  // keys that go to the browser's inner windows. Both end in IsGraphShortCut.
  OnShortCut = [this](TMsg& message, bool& handled) { IsGraphShortCut(message, handled); };
  aeGraphView = new TApplicationEvents(this);
  aeGraphView->SetName(u"aeGraphView");
  aeGraphView->OnMessage = [this](TMsg& message, bool& handled) { aeGraphViewMessage(message, handled); };
}

bool TGraphViewer::SetGraphManager(CGraphManager* manager, const std::u16string& id) {
  m_manager = manager;
  m_chartId = id;
  return manager && manager->AddViewer(id, this);
}

IHTMLDocument3* TGraphViewer::Page() const {
  IDispatch* document = wbGraph ? wbGraph->Document() : nullptr;
  if (!document) return nullptr;
  // Borrowed: the browser keeps the document alive.
  return webtext::QueryAs<IHTMLDocument3>(document, IID_IHTMLDocument3).get();
}

void TGraphViewer::SetGraphHtml(const std::u16string& html) { m_graphHtml = SanitizedMarkup(html); }

void TGraphViewer::SetElementOuterHtml(const std::u16string& id, const std::u16string& html) {
  if (html.empty()) return;
  // The new markup must be in the page before StretchCharts runs. That call then finds only the
  // new chart unstretched, records its size in place of the old entry for the same id and leaves
  // the other charts as they are.
  ReplaceChartMarkup(Page(), id, html);
  // The chart that came in is stretched as the page's were.
  StretchCharts();
}

// ---- Showing the page -------------------------------------------------------------------

void TGraphViewer::OnFormShow(TObject*) {
  tbiPrint->SetEnabled(Printer().HasPrinters());
  // Waits for the page because FillPage needs its body.
  NavigateAndWait(wbGraph, (groundwork::GetLocaleResourcePath(true) + u"views/graph_popup.htm").c_str(), nullptr);
  // The page is new, so sizes recorded for the charts of an earlier show no longer hold. They are
  // collected again by StretchCharts, which must come after FillPage, where the snapshot needs the
  // charts at their own size.
  m_chartSizes.clear();
  FillPage();
  SetUpTabs();
  StretchCharts();
}

void TGraphViewer::FillPage() {
  auto document = webtext::QueryAs<IHTMLDocument2>(wbGraph->Document(), IID_IHTMLDocument2);
  if (!document) return;
  ComPtr<IHTMLElement> body;
  document->get_body(ComOut(body));
  if (!body || m_graphHtml.empty()) return;
  // Replaces the contents of the body only. The body element stays, and with it the inline border
  // that OnDocumentComplete sets on it.
  body->put_innerHTML(ATL::CComBSTR(m_graphHtml.c_str()));
  for (const ComPtr<IHTMLElement>& chart : Charts(document.get())) {
    if (!HasFixedSize(chart.get())) continue;
    WaitReadyStateComplete(wbGraph);
    // The picture is of the page and not of the one chart. When several charts have a size of
    // their own, the last picture taken is the one kept, and OnPrintClick prints it in preference
    // to a new one.
    m_snapshot = HtmlToBitmap(wbGraph, -1);
  }
}

// The page opens on the tab marked active, its chart shown and the others' hidden, whatever
// display the chart HTML gave them.
void TGraphViewer::SetUpTabs() {
  IDispatch* document = wbGraph->Document();
  ComPtr<IHTMLElement> active;
  for (const ComPtr<IHTMLElement>& tab : Tabs(document)) {
    // If more than one tab is marked active, the last in document order wins, and ShowTab clears
    // the class of the others.
    if (ClassOf(tab.get()) == u"active") active = tab;
    CHtmlFunctionObject<TGraphViewer>::Attach(this, &TGraphViewer::OnTabClick, kTabClickEvent, tab.get(), document,
                                              u"onclick");
  }
  // With no tab marked, the displays given by the chart HTML stand and the current tab number is
  // not changed.
  if (active) ShowTab(active.get());
}

void TGraphViewer::StretchCharts() {
  for (const ComPtr<IHTMLElement>& chart : Charts(wbGraph->Document())) {
    ComPtr<IHTMLStyle> style;
    chart->get_style(ComOut(style));
    // A chart already stretched is skipped, as its inline size is now the window's and would
    // otherwise be recorded as its own.
    if (!style || IsStretched(chart.get())) continue;
    const auto [width, height] = InlineSize(chart.get());
    const std::u16string id = webtext::ElementId(chart.get());
    // Any older entry of this id is dropped even when no new one follows, so a replaced chart is
    // never drawn at the size of its predecessor. A size is recorded only when id, width and
    // height are all present; without an entry the chart stays stretched in pictures.
    std::erase_if(m_chartSizes, [&id](const TGraphChartSize& size) { return size.Id == id; });
    if (!id.empty() && !width.empty() && !height.empty()) m_chartSizes.push_back({id, width, height});
    // The full height is final only on a page without tabs. Below a tab row FitChartsBelowTabs
    // replaces it by pixels at the end of this method.
    SetInlineSize(style.get(), kFull, kFull);
  }
  FitChartsBelowTabs();
}

// Page lengths have no calc(), so "the block less its tab row" is given in pixels: the
// block is the page's height (graph_popup.htm), each shown chart in it reaches from where
// it starts to the block's bottom.
void TGraphViewer::FitChartsBelowTabs() {
  IDispatch* document = wbGraph ? wbGraph->Document() : nullptr;
  if (!document) return;
  ComPtr<IHTMLElement> row, block;
  FindElementByID(u"tabnav", document, ComOut(row));
  // The block is the parent of the tab row. Without a row there is none, and the charts keep the
  // height of 100% that StretchCharts gave them.
  if (row) row->get_parentElement(ComOut(block));
  if (!block) return;
  const LONG bottom = PageBoxOf(block.get()).bottom;
  for (const ComPtr<IHTMLElement>& chart : Charts(document)) {
    ComPtr<IHTMLElement> parent;
    chart->get_parentElement(ComOut(parent));
    ComPtr<IHTMLStyle> style;
    chart->get_style(ComOut(style));
    // Only direct children of the block are measured against its bottom edge. Hidden charts are
    // left out because they have no layout and their box would read as all 0; they get their
    // height when ShowTab brings them up.
    if (!style || !webtext::SameObject(parent.get(), block.get()) || !IsStretched(chart.get()) || IsHidden(chart.get()))
      continue;
    const TPageBox box = PageBoxOf(chart.get());
    // The borders are subtracted because they are drawn outside the height that is set. With the
    // block ending at 460, the chart starting at 30 and borders of 2 in all, the height is 428px.
    // A window too low for the row gives 0, not a negative length.
    const LONG height = std::max<LONG>(0, bottom - box.top - box.frame);
    SetInlineSize(style.get(), kFull, platform::FromUtf8(std::to_string(height)) + u"px");
  }
}

void TGraphViewer::OnDocumentComplete() {
  // The attachment is to a document and not to the browser, so it is made again each time a
  // document completes.
  m_hostHandler->AttachToDocument();
  auto document = webtext::QueryAs<IHTMLDocument2>(wbGraph->Document(), IID_IHTMLDocument2);
  ComPtr<IHTMLElement> body;
  if (document) document->get_body(ComOut(body));
  ComPtr<IHTMLStyle> style;
  if (body) body->get_style(ComOut(style));
  if (style) style->put_border(ATL::CComBSTR(u"0px none black"));
}

// The tab is the span whose click handler runs.
void TGraphViewer::OnTabClick(int, IDispatch* element, VARIANT*) {
  auto clicked = webtext::QueryAs<IHTMLElement>(element, IID_IHTMLElement);
  if (clicked) ShowTab(clicked.get());
}

void TGraphViewer::ShowTab(IHTMLElement* tab) {
  const std::u16string id = webtext::ElementId(tab);
  if (id.empty()) return;
  IDispatch* document = wbGraph->Document();
  SetClass(tab, u"active");
  if (id.find(kTabPrefix) != std::u16string::npos) {
    // For "tab:2" the current tab becomes 2 and "graph:2" is shown; the loop below then clears
    // "tab:1" and "tab:3" and hides "graph:1" and "graph:3".
    m_currentTab = TabNumber(id);
    SetDisplay(document, kChartPrefix + platform::FromUtf8(std::to_string(m_currentTab)), u"block");
  }
  // Inside the loop the name tab means the span in turn and hides the parameter, so the chosen tab
  // is recognised by its id.
  for (const ComPtr<IHTMLElement>& tab : Tabs(document)) {
    const std::u16string other = webtext::ElementId(tab.get());
    if (other == id || other.find(kTabPrefix) == std::u16string::npos) continue;
    SetClass(tab.get(), u"");
    SetDisplay(document, kChartPrefix + platform::FromUtf8(std::to_string(TabNumber(other))), u"none");
  }
  // The chart just shown had no layout while hidden, and the window may have been resized since,
  // so its height can only be worked out now.
  FitChartsBelowTabs();
}

void TGraphViewer::OnFormClose(TObject*, TCloseAction& action) {
  // caFree makes the form destroy itself after this event. The manager holds a plain pointer, so
  // the viewer must leave the map here, before that happens.
  action = caFree;
  if (m_manager) m_manager->RemoveViewer(m_chartId);
  m_manager = nullptr;
}

// ---- Save, print and copy ---------------------------------------------------------------

void TGraphViewer::OnSaveClick(TObject*) {
  dlgSaveAs->FileName = LoadLvString(IDS_GRAPH_SAVE_NAME);
  dlgSaveAs->Filter = LoadLvString(IDS_GRAPH_SAVE_FILTER);
  // Filter indexes count from 1 and are cast straight to EGraphSaveKind below. The entries of the
  // filter text must therefore stand in the order of that enum.
  dlgSaveAs->FilterIndex = kSaveGraphPage;
  dlgSaveAs->Title = LoadLvString(IDS_GRAPH_SAVE_TITLE);
  Corvanta::FILESAVEOPTIONS options;
  InitFileDialog(*dlgSaveAs, &options);
  if (dlgSaveAs->Execute()) {
    Corvanta::TAutoCursor wait;
    StoreFileDialogFolder(*dlgSaveAs);
    SaveAs(static_cast<EGraphSaveKind>(dlgSaveAs->FilterIndex), dlgSaveAs->FileName);
  }
  // Runs after a cancelled dialog as well as after a save.
  FreeFileDialogEvents(*dlgSaveAs);
}

bool TGraphViewer::SaveAs(EGraphSaveKind kind, const std::u16string& fileName) {
  // What is saved shows each chart as the view made it, its title whole.
  const TTabRowLeftOut noTabs(wbGraph->Document());
  // Both scope objects must exist before the page is written to the stream, as the stream takes
  // the inline styles as they are at that moment. They undo their changes on each way out,
  // including the early returns.
  const TChartsAtOwnSize ownSize(Page(), m_chartSizes);
  std::string page;
  auto document = webtext::QueryAs<IHTMLDocument2>(wbGraph->Document(), IID_IHTMLDocument2);
  if (FAILED(SaveToStream(document.get(), page, TSaveEnd::kNoTerminator))) return false;
  if (kind == kSaveGraphPage) {
    const std::u16string name = EnsureFileExtension(fileName, u".htm,.html");
    dlgSaveAs->FileName = name;
    return WriteWebPage(page, name);
  }
  if (kind == kSaveGraphArchive) {
    const std::u16string name = EnsureFileExtension(fileName, u".mht");
    dlgSaveAs->FileName = name;
    if (SaveArchive(page, name)) return true;
    ShowMessageBox(LoadLvString(IDS_FLOW_MHT_SAVE_FAILED), mtError, MsgDlgSet({mbOK}));
    return false;
  }
  // PagePicture sets up the same two scope objects again. The inner ones find the charts no longer
  // stretched and the row already at "none", so they change nothing that the outer ones have to
  // restore.
  std::unique_ptr<TBitmap> picture = PagePicture();
  if (!picture) return false;
  // A kind that is neither JPEG nor PNG ends up as a bitmap.
  const EPagePicture pictureKind = kind == kSaveGraphJpeg  ? EPagePicture::kJpeg
                                   : kind == kSaveGraphPng ? EPagePicture::kPng
                                                           : EPagePicture::kBitmap;
  const std::u16string name = EnsureFileExtension(fileName, PagePictureExtensions(pictureKind));
  dlgSaveAs->FileName = name;
  return SaveBitmapAsPicture(*picture, name, pictureKind);
}

// Browsers draw no VML: the saved page carries each chart as a picture in its parts folder,
// drawn at the width the window shows it.
bool TGraphViewer::WriteWebPage(const std::string& page, const std::u16string& fileName) {
  const std::string saved = PageWithChartPicturesBeside(page, u"", wbGraph->Width(), fileName);
  return platform::WriteFileAtomically(platform::ToUtf8(fileName), saved);
}

// The page's own folder is its base, so that the charts it refers to are found.
bool TGraphViewer::SaveArchive(const std::string& page, const std::u16string& fileName) {
  // The page inside the archive is produced by the same WriteWebPage as a saved page, so its
  // charts are pictures there too.
  return WriteWebArchive(
      fileName, [&](const std::u16string& pagePath) { return WriteWebPage(page, pagePath); },
      CMhtCreator::kWriteBaseLocation);
}

std::unique_ptr<TBitmap> TGraphViewer::PagePicture() {
  const TTabRowLeftOut noTabs(wbGraph->Document());
  const TChartsAtOwnSize ownSize(Page(), m_chartSizes);
  // The bitmap is complete before the two objects above are destroyed, so the page returns to its
  // stretched state only after the drawing.
  return HtmlToBitmap(wbGraph, -1);
}

void TGraphViewer::OnPrintClick(TObject*) {
  // The item is disabled on show when there is no printer, so a call that does not come from a
  // click on it stops here too.
  if (!tbiPrint->Enabled()) return;
  // The manager's document gives the page setup; without one the defaults serve.
  CPageSetup defaults;
  const CPageSetup* setup = m_manager && m_manager->Document() ? m_manager->Document()->GetPageSetup() : nullptr;
  if (!setup) setup = &defaults;
  auto [width, height] = GetPrinterPaperSize();
  std::unique_ptr<TBitmap> picture = m_snapshot ? std::make_unique<TBitmap>() : PagePicture();
  // The snapshot is copied and not handed over, because it must remain for the next print.
  if (m_snapshot) picture->Assign(*m_snapshot);
  if (!picture) return;
  TPrinter& printer = Printer();
  if (printer.HasPrinters() && !printer.Printing()) {
    const bool landscape = setup->GetOrientation() == CPageSetup::orLandscape;
    printer.DeviceMode().orientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // The paper size is turned to match the orientation: 210 by 297 becomes 297 by 210 for
    // landscape, while a size that already fits is left alone. This and the device mode are
    // settled before BeginDoc, as the job takes its settings from there.
    if ((!landscape && height < width) || (landscape && width < height)) std::swap(width, height);
  }
  m_pageProducer->Initialize(picture->Image(), *setup, width, height);
  m_pageProducer->PrintTime = PrintTimeNow();
  const TPrintJobFile outputFile(Caption());
  // Leaving here is still without effect on the printer, since no document has been begun.
  if (!outputFile.Chosen()) return;
  try {
    printer.BeginDoc();
  } catch (const EPrinter&) {
    ReportPrintFailure();
    return;
  }
  for (int page = 1; page <= m_pageProducer->GetPageCount(); ++page) {
    // BeginDoc opens the first page itself, so three pages need two calls of NewPage. One before
    // page 1 would put out a blank sheet.
    if (page > 1) printer.NewPage();
    m_pageProducer->DrawPage(printer.Canvas(), page);
  }
  EndPrintDocument(printer);
  groundwork::ResetFPU();
}

void TGraphViewer::OnCopyClick(TObject*) {
  // Always draws the page afresh, unlike printing, so the copy shows the chart of the tab chosen
  // now. If no picture can be made, the clipboard keeps what it had.
  std::unique_ptr<TBitmap> picture = PagePicture();
  if (picture) Clipboard().Assign(*picture);
}

void TGraphViewer::IsGraphShortCut(TMsg& message, bool& handled) {
  RunPageShortCut({tbiSave, tbiPrint, tbiCopy}, message, handled);
}

void TGraphViewer::aeGraphViewMessage(TMsg& message, bool& handled) {
  // This event sees the messages of every window of the application, so everything but key-downs
  // aimed at this viewer's own page is left untouched.
  if (message.message != vcl::WM_KEYDOWN || !IsBrowserPageWindow(wbGraph, message.hwnd)) return;
  // The result goes through a variable of its own so that handled is only ever raised to true, and
  // a true set before this call is not lost.
  bool taken = false;
  IsGraphShortCut(message, taken);
  if (taken) handled = true;
}
