#pragma once
// The coach window: a free-standing, modeless window that shows the guidance page of a
// tool, phase, template or project in a browser control, with a small toolbar (Save, Print,
// Copy). The page reaches the program through the "clv:" addresses the window intercepts
// ("clv:close", "clv:numerion/<context>") and, in the program's own pages only, through its
// external object (window.external: "close" and "insertTool"). Pages from projects and the
// web run no scripts (the browser's rule for outside content).
//
// CCoachManager keeps the open windows by key (the owner's GUID in braces), so that asking
// again for the same coach brings its window to the front.
//
// Failure model: without the settings store the window keeps its designed place and saves
// none; a page that can be neither reached nor found shows the locale's coach_404 page; a
// missing statistics help shows a message. User-interface thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "lv/viewbase/TaskPane.h"
#include "platform/vcl/Forms.h"
#include "presenters/application/PhaseCoachViewModel.h"

class CCustomHelp;
class CDocHostUIHandlerImpl;
class TCoachViewer;
namespace vcl {
class TCppWebBrowser;
class TMenuItem;
class TSaveDialog;
class TTBXDock;
class TTBXToolbar;
}  // namespace vcl
namespace presenters {
class ICommandProvider;
class IGenericDialogViewModel;
}  // namespace presenters

// The open coach windows by key (UTF-16 order). One per process; it closes no window when
// it goes.
class CCoachManager {
 public:
  virtual ~CCoachManager() = default;
  static CCoachManager& Instance();

  // False for a null window, an empty key or a key already registered.
  bool Register(const std::u16string& key, TCoachViewer* window);
  void Unregister(const std::u16string& key);
  bool IsOpen(const std::u16string& key) const;
  // Restores a minimised window, then focuses it.
  void BringToFront(const std::u16string& key);
  // Takes every registered window off the screen at once and frees it once the waiting
  // messages are handled (no close event, no placement saved); none shows its coach again.
  void CloseAll();

 private:
  std::map<std::u16string, TCoachViewer*> m_windows;  // not owned
};

// The page's external object.
class CCoachViewerHelper : public CDispatchImpl<CCoachViewerHelper> {
 public:
  explicit CCoachViewerHelper(TCoachViewer* window) : m_window(window) {}
  void SetCommandProvider(presenters::ICommandProvider* provider) { m_commandProvider = provider; }

  void Close();
  // Opens a management view ("#projecttoday", "#teammembers", "#tasks", "#datastore",
  // "#ymetrics") or makes a new tool from the template; true when it worked.
  bool InsertTool(std::u16string templateType, std::u16string templateName);

  static const CDispatchEntry<CCoachViewerHelper>* DispatchTable();

 private:
  presenters::ICommandProvider* m_commandProvider = nullptr;  // not owned
  TCoachViewer* m_window;                                     // not owned
};

// Opens the statistics help at a context (0: its contents); false when the help is not
// installed. The help viewer installs it; unset, or answering false, the coach says the
// help cannot be found.
using StatisticsHelpOpener = std::function<bool(int context)>;
void SetStatisticsHelpOpener(StatisticsHelpOpener opener);

// The kinds of the coach's Save dialog, by filter index.
enum ECoachSaveKind : int { kSaveWebPage = 1, kSaveJpeg = 2, kSavePng = 3, kSaveBitmap = 4 };

class TCoachViewer : public vcl::TForm, public presenters::IPhaseCoach {
 public:
  explicit TCoachViewer(vcl::TComponent* owner);
  ~TCoachViewer() override;

  bool Initialize(CCustomHelp* coach, const std::u16string& key);
  // Registers the window under the key; the caller shows it only when this is true.
  bool Initialize(CCustomHelp* coach, const std::u16string& key, presenters::IPhaseCoachViewModel* viewModel);
  void CompactPage() override;
  // Hides the window, lets go of its coach, key and command provider, and frees it once the
  // waiting messages are handled.
  void Discard();

  const std::u16string& Key() const { return m_key; }
  CCustomHelp* Coach() const { return m_pCoach; }
  presenters::IGenericDialogViewModel* DialogViewModel() const { return m_pDialogViewModel.get(); }

  // Where the coach's location leads: a relative path is taken from the program's folder.
  static std::u16string ResolveLocation(const std::u16string& location, const std::u16string& programFolder);
  // The temporary folder of coach pages (ends with '/'); empty when it cannot be made.
  static std::u16string TemporaryFolder();
  // The context number of a "clv:numerion/" address: its leading digits, 0 without any.
  static int HelpContext(std::u16string_view text);

  // Save (Ctrl+S): the page as a web page or as a picture, as the Save dialog chooses.
  void OnSaveClick(vcl::TObject* sender);
  // The web page kind of Save for the browser's address: the stored copy when the coach
  // keeps one; a web address (http or https) archived with what it refers to, message
  // IDS_COACH_NOT_ARCHIVED and nothing written when that fails; else a page file written
  // for browsers with what it refers to (WritePageForBrowsers), or copied as it is when
  // it does not read as a page. An archive unpacked without the folder of its files
  // (every name beside the page taken) says so (IDS_COACH_SAVED_WITHOUT_FILES), as does a
  // page that could not be written (IDS_COACH_PAGE_NOT_WRITTEN).
  void SaveWebPage(const std::u16string& address, const std::u16string& fileName);
  void SavePicture(ECoachSaveKind kind, const std::u16string& fileName);
  // Print (Ctrl+P): the page at once, on the default printer, cut at its page breaks.
  void OnPrintClick(vcl::TObject* sender);
  // Copy (Ctrl+C): the selection, or the whole page, as "HTML Format", text and a picture.
  void OnCopyClick(vcl::TObject* sender);
  // The toolbar's shortcuts: with Ctrl held, C copies, S saves and P prints, and the key
  // counts as handled; another key with Ctrl is not; without Ctrl nothing changes.
  void IsCoachShortCut(vcl::TMsg& message, bool& handled);
  // Key-downs for the page's inner windows meet the toolbar's shortcuts before the page
  // sees them; a shortcut taken goes no further.
  void aeCoachMessage(vcl::TMsg& message, bool& handled);

  vcl::TCppWebBrowser* wbBrowser = nullptr;
  vcl::TTBXDock* tbDock = nullptr;
  vcl::TTBXToolbar* tbCoach = nullptr;
  vcl::TMenuItem *tbiSave = nullptr, *tbiPrint = nullptr, *tbiCopy = nullptr;
  vcl::TSaveDialog* dlgSaveAs = nullptr;
  vcl::TApplicationEvents* aeCoach = nullptr;

 protected:
  void WndProc(vcl::TMessage& message) override;

 private:
  void CreateComponents();
  void CreateToolbar();
  void OnFormShow(vcl::TObject* sender);
  void OnFormClose(vcl::TObject* sender, vcl::TCloseAction& action);
  void RestorePlacement();
  void SavePlacement();
  void OpenPage();
  bool ArchiveWebPage(const std::u16string& address, const std::u16string& fileName);
  void OnBeforeNavigate(const std::u16string& url, VARIANT_BOOL* cancel);
  void OpenStatisticsHelp(std::u16string_view context);
  void OnDocumentComplete();
  void ShowPrimaryContent();

  CDocHostUIHandlerImpl* m_pHostHandler = nullptr;  // one reference held
  CCustomHelp* m_pCoach = nullptr;                  // not owned
  std::unique_ptr<CCoachViewerHelper> m_pHelper;
  std::u16string m_key;
  unsigned m_cfHtml = 0;
  std::unique_ptr<presenters::IGenericDialogViewModel> m_pDialogViewModel;
  presenters::IPhaseCoachViewModel* m_pPhaseViewModel = nullptr;  // not owned
};

// Where the coach's page is shown from: its stored copy unpacked into the temporary folder,
// else its location (relative to the program's folder); the locale's coach_404 page when
// that is neither an existing file nor a web address. A web address is not asked whether
// it answers: nothing connects to it before the user opens it.
std::u16string CoachPagePlace(const CCustomHelp& coach);
// The locale's page that stands in a pane for a coach on the web ("panes/coach_web.htm"):
// it names the page's host and opens the page in the browser when the user clicks.
std::u16string CoachWebPage();
// The host of a web address, as the address writes it; empty when it is not one.
std::u16string CoachWebHost(const std::u16string& address);
// Deletes every file and folder of the temporary folder of coach pages, also those that
// other parts put there.
void EmptyCoachTemporaryFolder();
// The stored copy of the coach's page, a web archive; empty without one.
std::string StoredCoachArchive(const CCustomHelp* coach);

// Opens the coach window of the key, or brings the open one to the front. The phase view
// model is given for the coach of a phase only.
void ShowCoachWindow(CCustomHelp* coach, const std::u16string& key,
                     presenters::IPhaseCoachViewModel* viewModel = nullptr);
