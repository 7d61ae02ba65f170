#pragma once
// The "Project Today" start page of the open project: an HTML view over one of the two
// start pages of the locale folder, whose sections are built from the project
// (CStartPageBuilder) and rebuilt one second after the last change of the project's
// tasks, data, phases, tools, ballots or financial figures. The page's section toggles
// reach the settings store through the view's script object ("toggleSection").
//
// User-interface thread only. The view owns its observers, the builder's link table and
// the script object; the project is borrowed from the document.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/document/Document.h"
#include "core/document/DocumentSchedule.h"
#include "core/document/DocumentSummary.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/model/Subject.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/project/ProjectFinancial.h"
#include "core/survey/Respondent.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "lv/homeview/StartPage.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/startpage/HomeUndo.h"
#include "lv/startpage/StartPageLinks.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/TaskPane.h"
#include "platform/vcl/Menus.h"

class CPageSaveAs;
namespace presenters {
class IHomeViewModel;
class IToolViewModelFactory;
}  // namespace presenters
namespace vcl {
class TMenuItem;
class TPopupMenu;
class TSaveDialog;
class TTimer;
}  // namespace vcl

class THomeView;

// The page's external object.
class CHomeViewHelper : public CDispatchImpl<CHomeViewHelper> {
 public:
  explicit CHomeViewHelper(THomeView* view) : m_view(view) {}
  // The page folded (`collapsed`) or unfolded the section of that toggle id.
  void ToggleSection(std::u16string toggleId, bool collapsed);
  static const CDispatchEntry<CHomeViewHelper>* DispatchTable();

 private:
  THomeView* m_view;  // not owned
};

// An observer that hands each notification to a function of the view.
template <class T>
class CForwardingObserver final : public CObserver<T> {
 public:
  using Handler = std::function<void(T* subject, int kind, std::intptr_t data)>;
  explicit CForwardingObserver(Handler handler) : m_handler(std::move(handler)) {}
  void OnNotify(T* subject, int kind, std::intptr_t data) override { m_handler(subject, kind, data); }
  void Watch(T* subject) {
    if (subject) static_cast<CSubject<T>*>(subject)->Attach(this);
  }

 private:
  Handler m_handler;
};

class THomeView : public THtmlView {
 public:
  THomeView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
  ~THomeView() override;

  vcl::TTimer* tTimer = nullptr;
  // The browser's menu: copy and select all, tagged with their command ids, and customize.
  vcl::TPopupMenu* pmView = nullptr;
  vcl::TMenuItem* miCopy = nullptr;
  vcl::TMenuItem* miSelectAll = nullptr;
  // The view's item of the main window's View menu: Customize..., as the page's link.
  vcl::TTBItemContainer* tbiView = nullptr;
  // The add-a-tool menu of the "Add a Tool" link; each item's tag indexes kNewTools.
  vcl::TPopupMenu* pmTools = nullptr;
  vcl::TMenuItem* miNewUserDefinedTool = nullptr;

  // The items of the add-a-tool menu: the name of each item, its caption and the template
  // that the new-tool command receives; an empty template is a separator.
  struct SNewTool {
    const char16_t* name;
    const char16_t* caption;
    const char16_t* templateName;
  };
  static const std::vector<SNewTool>& NewTools();
  void OnNewToolClick(vcl::TObject* sender);

  void OnInitialize() override;
  void OnActivate() override;
  void OnUpdateCommands() override;
  void RegisterCommands() override;
  vcl::TComponent* GetMenuContainer(const std::u16string& name) override;
  // The "Customize Project Today" dialog; on OK the settings are read again and the
  // page is loaded anew (its layout may have changed).
  void ShowCustomizeDialog();
  bool SupportsService(const GUID& service, int mode) override;
  int GetRenderFlags() override { return kRenderSelectionPicture; }
  // Runs the sender's tag (cmd::kCopy or cmd::kSelectAll) as an edit command of the page.
  void OnEditEvent(vcl::TObject* sender) { ExecuteEditCommand(sender); }
  void OnRefresh() override;
  // Undo and redo of what was edited in the property dialogs opened from the page.
  void OnEditUndoClick();
  void OnEditRedoClick();
  bool CanUndo() const { return m_undo.CanUndo(); }
  bool CanRedo() const { return m_undo.CanRedo(); }

  // Save Project Today As (cmd::kSaveToolAs): the page, or the selection when there is one
  // and the user chooses it, as a web page, a web archive or a JPEG, PNG or BMP picture.
  void OnFileExport();
  // Writes the page in the format of the save dialog's filter index (1 web page, 2 web
  // archive, 3 JPEG, 4 PNG, 5 BMP) at the file name with that format's extension; false
  // when it was not written (an archive that was not is also said).
  bool ExportPage(const std::string& page, int filterIndex, const std::u16string& fileName);
  // The page save-as the plain dialog's formats are written through; it borrows the view.
  std::unique_ptr<CPageSaveAs> PageSaveAs();
  // The page a save writes (UTF-8): the selection when asked for, else the whole page with
  // every tool listed, though the view shows them a page at a time.
  std::string SavedPageOfEveryRow(bool selectionOnly);
  // A printout lists every tool too; the view shows its page again when it ends.
  void BeginPrint() override;
  void EndPrint() override;
  vcl::TSaveDialog* dlgSaveAs = nullptr;
  void GetViewTypeId(GUID& viewType) override;
  void DoDocumentComplete() override;
  void DoBeforeNavigate(const std::u16string& url, bool& cancel) override { HandleStartPageLink(url, cancel); }

  // Runs the command of a start page link and cancels its navigation; any other address
  // is left to the browser.
  void HandleStartPageLink(const std::u16string& url, bool& cancel);

  void ReadStartPageSettings();
  void LoadStartPage();
  void FillStartPage();
  bool IsPageLoaded() const { return m_pageLoaded; }
  void OnTimerExpired();

  // The page's toggle folded a section: its state is kept in the settings store.
  void ToggleSection(const std::u16string& toggleId, bool collapsed);

  // A link's handling keeps the page as it is until it ends; a refresh due meanwhile
  // follows a second after the handling ended.
  void SetRefreshAllowed(bool allowed);
  const SStartPageSettings& Settings() const { return m_settings; }
  CStartPageBuilder& Builder() { return m_builder; }
  // The file of the page the layout setting chooses.
  std::u16string StartPagePath() const;

  // Milliseconds from the last change of the project to the page's rebuild.
  static constexpr unsigned kRefreshDelayMs = 1000;

 private:
  void RestartTimer();
  // The page's element of that id, or null.
  platform::ComPtr<IHTMLElement> PageElement(const char16_t* id) const;
  void SetSectionHtml(const char16_t* id, const std::u16string& html);
  void CreateToolsMenu();
  void CreateViewMenu();
  void PopupToolsMenu();
  void RunLink(EStartPageLink link, const std::u16string& url);
  // The tool that a tool or property link names on the current page, or null.
  CDocument* LinkedDocument(EStartPageLink link, const std::u16string& url) const;
  void OpenProjectView(EStartPageLink link);
  void ShowDocumentProperties(const std::u16string& url);
  // The task dialog of a "task:" link, through the registered task property editor.
  void ShowTaskProperties(const std::u16string& url);
  // A "toolspage:" or "taskspage:" link: the status section shows that page of its tools,
  // or the tasks section that page of its tasks.
  void ShowListPage(EStartPageLink link, const std::u16string& url);
  // For as long as it lives the page lists every tool and every task, so that a saved page
  // or a printout holds them all, and one page of each again afterwards. Nothing changes
  // when each list fits one page or the page shows neither.
  class TEveryRowListed {
   public:
    explicit TEveryRowListed(THomeView& view);
    ~TEveryRowListed();
    TEveryRowListed(const TEveryRowListed&) = delete;
    TEveryRowListed& operator=(const TEveryRowListed&) = delete;

   private:
    THomeView& m_view;
    bool m_listed = false;
  };
  void ShowEveryRow(bool every);
  std::optional<TEveryRowListed> m_printingEveryRow;
  void EnableUndoCommands();
  void NewBallot();
  void WatchProject();
  void WatchTask(CTask* task);
  void WatchPhase(CPhase* phase);
  void WatchDocument(CDocument* document);
  void WatchRespondents(CDocument* document);
  // A renamed custom financial field keeps its switch under its new name.
  void OnFinancialCatalogChange(int kind, std::intptr_t data);

  presenters::IToolViewModelFactory* m_factory;  // not owned
  std::unique_ptr<presenters::IHomeViewModel> m_viewModel;
  CProjectDocument* m_project;  // the document; not owned
  SStartPageSettings m_settings;
  CStartPageBuilder m_builder;
  CHomeViewHelper m_helper{this};
  CHomeUndoHistory m_undo;
  std::u16string m_userName;
  bool m_refreshAllowed = true;
  bool m_refreshPending = false;
  bool m_pageLoaded = false;

  // Declared last: they detach before the members above go.
  CForwardingObserver<CTasks> m_tasksObserver;
  CForwardingObserver<CTask> m_taskObserver;
  CForwardingObserver<CDataItems> m_dataItemsObserver;
  CForwardingObserver<CDataItem> m_dataItemObserver;
  CForwardingObserver<CPhases> m_phasesObserver;
  CForwardingObserver<CPhase> m_phaseObserver;
  CForwardingObserver<CPhaseDocuments> m_documentsObserver;
  CForwardingObserver<CDocument> m_documentObserver;
  CForwardingObserver<CDocumentSummary> m_summaryObserver;
  CForwardingObserver<CDocumentSchedule> m_scheduleObserver;
  CForwardingObserver<CRespondents> m_respondentsObserver;
  CForwardingObserver<CRespondent> m_respondentObserver;
  CForwardingObserver<CProjectFinancial> m_financialObserver;
  CForwardingObserver<CCatalogItem> m_catalogObserver;
};

TBaseView* CreateHomeView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
