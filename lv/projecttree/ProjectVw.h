#pragma once
// The "Project Data" view: an HTML view of the locale page "views/projectview.htm" whose
// four sections (project, summary, financial data, capability metrics) are tabs of one
// page. Each field is bound to a property of the project's first data item of the
// section's type; a typed value is stored when its control loses the focus (a list at
// once), and a refused one shows its message in a balloon at the field, which shows the
// stored value again and keeps the focus, so the view can be neither left nor closed.
// Each section lists the custom fields of its type and lets the user add and redefine
// them; values and definitions leave undo records.
//
// Changes of shown data anywhere in the project are collected by path and the controls of
// those paths refreshed 1000 ms after the last one; a notice that the data document
// changed rebuilds the custom data tables. Missing page elements are skipped one by one.
// Without a project document the page shows its static content only. User-interface
// thread only. The view owns its undo history, observer and view model; the project is
// borrowed.

#include <array>
#include <memory>
#include <set>
#include <string>

#include "core/globaldata/GlobalDataMonitor.h"
#include "lv/customdata/CustomDataHtml.h"
#include "lv/customdata/FieldPageView.h"
#include "lv/projecttree/ProjectVwSaveAs.h"
#include "lv/projecttree/ProjectVwTaskPane.h"
#include "lv/viewbase/EventSinks.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"

class CProjectDocument;
namespace presenters {
class IMultiValueDataViewModel;
class IToolViewModelFactory;
}  // namespace presenters
namespace vcl {
class TPopupMenu;
}  // namespace vcl

using PROJVW_COMBINED_UNDOREDO = CCombinedUndoRedo;
using PROJVW_UNDOREDO_MANAGER = CCustomDataUndo;

// One section of the page: its name (the catalog item type), the width of its label
// column in pixels, the property of its first field, and the member of the project
// manager state that shows it.
struct SProjectSection {
  const char16_t* name;
  int labelWidth;
  const char16_t* firstField;
  bool presenters::ProjectManagerState::*enabledBy;
};
// In tab order, which is also the order of pictures and of the fallback when a section is
// hidden.
const std::array<SProjectSection, 4>& ProjectSections();

class TProjectView : public TFieldPageView {
 public:
  TProjectView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
  ~TProjectView() override;

  // The hint of OnGlobalDataNotify that names the section to show.
  static constexpr int kShowSectionHint = 3;

  vcl::TPopupMenu* pmQuickFill = nullptr;

  // The section shown at initialisation; "project" for a null or empty name.
  void SetSection(const char16_t* name);
  const std::u16string& GetSection() const { return m_startSection; }
  const std::u16string& GetCurrentSection() const { return m_currentSection; }
  const std::u16string& GetDisplayName() const { return m_displayName; }
  // Shows the tabs of the sections the state enables, and leaves a section it hides.
  void ApplyProjectManagerState(const presenters::ProjectManagerState& state);
  void SelectSection(const char16_t* name);
  // Lets the user define a new custom field of the section (null: the current one).
  void AddNewField(const char16_t* section);
  // Stores one control's value; false only when it was refused with a message.
  bool CommitElement(IHTMLElement* element, ERefusedValue refused = ERefusedValue::kShowStored) override;

  // TBaseView.
  void OnInitialize() override;
  void OnUpdateCommands() override;
  void GetViewTypeId(GUID& viewType) override;
  bool RenderToPicture(vcl::TPicture* picture, int* state) override;
  void OnGlobalDataNotify(int hint, const char16_t* name) override;
  // THtmlView.
  // Pictures of the page (copy, print) leave out the tab strip.
  std::unique_ptr<vcl::TBitmap> RenderBitmap(ERenderScope scope) override;
  // Without the tab strip, as the pictures have it.
  std::string RenderedPage(ERenderScope scope) override;
  // A match or word the find or spelling engine selects commits the field being edited and
  // is scrolled into view; a text the engine changed is stored through its control.
  IFindReplaceHelperEvents* CreateFindReplaceEvents() override;
  ISpellCheckHelperEvents* CreateSpellCheckEvents() override;
  void OnQuickFillClick(IDispatch* element) override;
  void OnQuickFillHasItems(IDispatch*, VARIANT_BOOL* hasItems) override {
    if (hasItems) *hasItems = VARIANT_TRUE;
  }

  // IDependencyResolver: the save-as callback and the project's custom properties.
  bool Resolve(const GUID& iid, void** out) override;

  // Runs the view model's save-as command for the current section.
  void OnFileExport() override;
  // The page's HTML (UTF-8), or the selection in it when there is one, without the tab
  // strip.
  std::string ExportHtml(bool selectionOnly);
  // The page content width of the document's page setup, else the browser's.
  int PictureWidth() const;

  // The distinct values of the control's quick-fill source over all data items of its
  // type, sorted.
  std::vector<std::u16string> GetQuickFillItems(IHTMLElement* element);
  void OnQuickFillPopupClick(vcl::TObject* sender);
  // The global data monitor's notices, and the refresh of the collected paths.
  void OnSubjectNotify(CGlobalDataMonitor* monitor, int kind, std::intptr_t data);
  void OnSharedDataTimerExpired() override;
  void OnUndoOrRedo(EUndoDirection direction) override;

  const std::set<std::u16string>& PendingPaths() const { return m_pendingPaths; }
  const std::u16string& PendingFocusPath() const { return m_pendingFocusPath; }
  const presenters::ProjectManagerState& AppliedState() const { return m_state; }
  CProjectDocument* Project() const { return m_project; }
  CDataStore* Store() const;
  CProjectVwTaskPane* Pane() const { return m_pane.get(); }

 private:
  void HookSectionTabs();
  void BuildCustomDataTables();
  void HookCustomDataLinks();
  void PreparePageRegion(IHTMLElement* root);
  bool PageLoaded() const { return m_pageLoaded && Document(); }
  platform::ComPtr<IHTMLElement> ElementById(const std::u16string& id) const;
  ITaskPane* FieldPane() const override { return m_pane.get(); }
  std::u16string FieldDataType() const override { return m_currentSection; }
  void PlaceCaretAtPendingField();
  void EditCustomField(IHTMLElement* label);
  void OnEngineSelected(IHTMLElement* element);
  void CommitEngineChange(IHTMLElement* element);

  // Handlers of the page's controls, tabs and links.
  void OnControlFocus();
  void OnControlKeyUp();
  void OnTabEvent(int eventId, IDispatch* element, VARIANT* result);
  void OnLinkEvent(int eventId, IDispatch* element, VARIANT* result);
  void OnAddNewEvent(int eventId, IDispatch* element, VARIANT* result);

  CProjectDocument* m_project;                   // not owned; null for another document
  presenters::IToolViewModelFactory* m_factory;  // not owned
  std::set<std::u16string> m_pendingPaths;
  std::unique_ptr<CProjectVwTaskPane> m_pane;
  std::unique_ptr<CProjectSaveAs> m_saveAs;
  std::unique_ptr<presenters::IMultiValueDataViewModel> m_viewModel;
  std::u16string m_startSection = u"project";
  std::u16string m_currentSection;
  std::u16string m_displayName;
  std::u16string m_pendingFocusPath;
  presenters::ProjectManagerState m_state;
  platform::ComPtr<IHTMLElement> m_quickFillTarget;
  std::shared_ptr<IFindReplaceHelperEvents> m_findEvents;
  std::shared_ptr<ISpellCheckHelperEvents> m_spellEvents;
  bool m_scrollToEnd = false;
  bool m_pageLoaded = false;
  // Declared last: detaches before the members above go.
  std::unique_ptr<CObserverHelper<CGlobalDataMonitor, TProjectView>> m_observer;
};

// The page text without the tab strip: from the first begin marker to the last end
// marker, across lines.
void RemoveProjectTabStrip(std::string& html);

TBaseView* CreateProjectView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
// The view factory's step after construction: the hint as start section, then the
// project manager state stored in the project.
void SetProjectViewSection(TBaseView* view, const std::u16string& hint, CProjectDocument* project);
