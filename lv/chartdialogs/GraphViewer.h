#pragma once
// Charts in windows of their own: TGraphViewer shows one chart, or a block of charts with
// tabs, taken from a view's page, beside that view, and saves, prints and copies it.
// CGraphManager keeps a view's open viewers by chart id (compared exactly) without owning
// them; a viewer closed by the user frees itself and leaves its manager, and a manager
// that goes first lets its viewers forget it, so no viewer reaches a destroyed manager.
//
// The page is rebuilt on every show: the popup page of the locale, its body replaced by
// the chart HTML, the tabs wired ("tabnav" holds SPANs "tab:<n>", the chart of tab n is
// "graph:<n>", the active tab has the class "active" and the page opens on it), and every
// chart stretched to the window. User-interface thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lv/htmlview/Charts.h"
#include "platform/vcl/Forms.h"

class CBitmapPageProducer;
class CDocHostUIHandlerImpl;
class CDocument;
class TGraphViewer;
namespace vcl {
class TBitmap;
class TCppWebBrowser;
class TMenuItem;
class TSaveDialog;
class TTBXDock;
class TTBXToolbar;
}  // namespace vcl
namespace presenters {
class IGenericDialogViewModel;
}

class CGraphManager : public IGraphViewers {
 public:
  // The document whose page setup prints the viewers; null prints with default settings.
  explicit CGraphManager(CDocument* document = nullptr) : m_document(document) {}
  // The viewers stay open and forget the manager.
  ~CGraphManager() override;
  CGraphManager(const CGraphManager&) = delete;
  CGraphManager& operator=(const CGraphManager&) = delete;

  // False for a null viewer, an empty id or an id already registered.
  bool AddViewer(const std::u16string& id, TGraphViewer* viewer);
  // False for an id not registered; the viewer is not freed.
  bool RemoveViewer(const std::u16string& id);
  TGraphViewer* GetViewer(const std::u16string& id) const;
  // Frees every viewer without its close event, then forgets them.
  void CloseAllViewers();
  // The same for the one viewer of that id; nothing when there is none.
  void CloseViewer(const std::u16string& id);
  CDocument* Document() const { return m_document; }

  // IGraphViewers; ShowViewer and HideViewer take kAllViewers for every viewer.
  bool HasViewer(const std::u16string& id) override;
  IHTMLDocument3* GetViewerPage(const std::u16string& id) override;
  void ShowViewer(const std::u16string& id) override;
  void RaiseViewer(const std::u16string& id) override;
  void ActivateViewer(const std::u16string& id) override;
  void HideViewer(const std::u16string& id) override;
  void CloseViewers() override { CloseAllViewers(); }

 private:
  enum class EVisibility { kShow, kHide };
  void SetVisibility(const std::u16string& id, EVisibility visibility);

  CDocument* m_document;                              // not owned
  std::map<std::u16string, TGraphViewer*> m_viewers;  // not owned
};

// The kinds of the Save dialog, by filter index.
enum EGraphSaveKind : int {
  kSaveGraphPage = 1,
  kSaveGraphArchive = 2,
  kSaveGraphJpeg = 3,
  kSaveGraphPng = 4,
  kSaveGraphBitmap = 5
};

// A chart's size as its page gave it (CSS lengths), kept while the window stretches it.
struct TGraphChartSize {
  std::u16string Id, Width, Height;
};

class TGraphViewer : public vcl::TForm {
 public:
  // The event id of the tabs' click handlers.
  static constexpr int kTabClickEvent = -600;

  explicit TGraphViewer(vcl::TComponent* owner);
  ~TGraphViewer() override;

  // The chart HTML the next show puts into the page. The page is the program's own and
  // trusted, so the chart comes in with its drawing only: no script, handler attribute or
  // script address of the project's page comes with it (SanitizedMarkup).
  void SetGraphHtml(const std::u16string& html);
  // Registers the viewer; the caller shows it only when this is true.
  bool SetGraphManager(CGraphManager* manager, const std::u16string& id);
  // The manager is going: the viewer stays open on its own.
  void ForgetManager() { m_manager = nullptr; }
  CGraphManager* Manager() const { return m_manager; }
  const std::u16string& ChartId() const { return m_chartId; }
  // Replaces the page's element of that id by the html (nothing for an empty html).
  void SetElementOuterHtml(const std::u16string& id, const std::u16string& html);
  int GetCurrentTab() const { return m_currentTab; }
  // The page (borrowed), or null before the first show.
  IHTMLDocument3* Page() const;
  // The picture taken on show for a chart of a fixed size, or null.
  const vcl::TBitmap* Snapshot() const { return m_snapshot.get(); }

  void OnSaveClick(vcl::TObject* sender);
  // Writes the page in the kind's format, the name completed with the kind's extension;
  // false (and, for an archive, a message) when it could not be written.
  bool SaveAs(EGraphSaveKind kind, const std::u16string& fileName);
  void OnPrintClick(vcl::TObject* sender);
  void OnCopyClick(vcl::TObject* sender);
  // With Ctrl held: C copies, S saves, P prints, and the key counts as handled.
  void IsGraphShortCut(vcl::TMsg& message, bool& handled);
  // Key-downs for the page's inner windows meet the shortcuts before the page sees them.
  void aeGraphViewMessage(vcl::TMsg& message, bool& handled);
  // A tab's click: its chart shows, the other tabs' charts hide.
  void OnTabClick(int eventId, IDispatch* element, VARIANT* result);

  vcl::TCppWebBrowser* wbGraph = nullptr;
  vcl::TTBXDock* tbDock = nullptr;
  vcl::TTBXToolbar* tbGraph = nullptr;
  vcl::TMenuItem *tbiSave = nullptr, *tbiPrint = nullptr, *tbiCopy = nullptr;
  vcl::TSaveDialog* dlgSaveAs = nullptr;
  vcl::TApplicationEvents* aeGraphView = nullptr;

 private:
  void CreateComponents();
  void CreateToolbar();
  void OnFormShow(vcl::TObject* sender);
  void OnFormClose(vcl::TObject* sender, vcl::TCloseAction& action);
  void OnDocumentComplete();
  void FillPage();
  void SetUpTabs();
  // The tab becomes the current one: its chart shows, the other tabs' charts hide.
  void ShowTab(IHTMLElement* tab);
  // Each chart fills the window; those of a size of their own keep it for pictures.
  void StretchCharts();
  // Each shown chart under a tab row fills the window's height below the row.
  void FitChartsBelowTabs();
  bool WriteWebPage(const std::string& page, const std::u16string& fileName);
  bool SaveArchive(const std::string& page, const std::u16string& fileName);
  // The page drawn whole, each chart laid out at its own size.
  std::unique_ptr<vcl::TBitmap> PagePicture();

  CDocHostUIHandlerImpl* m_hostHandler = nullptr;  // one reference held
  std::unique_ptr<CBitmapPageProducer> m_pageProducer;
  std::unique_ptr<presenters::IGenericDialogViewModel> m_dialogViewModel;
  std::unique_ptr<vcl::TBitmap> m_snapshot;
  std::vector<TGraphChartSize> m_chartSizes;
  std::u16string m_graphHtml;
  std::u16string m_chartId;
  CGraphManager* m_manager = nullptr;  // not owned
  int m_currentTab = 0;
};
