#pragma once
// The form view's five task panes. "Form Tasks" is the entry page: the coach, the wizards
// and, in design mode, the table and control insertions and the control summary. "Form
// Wizards" lists the wizards of the page's mode, "Insert Controls" is the control palette,
// "Control Summary" reads out the selected control's settings and "Protect Document"
// starts or ends the form's protection.
//
// The view owns the panes; each keeps the view (not owned) and the page document while a
// page is loaded. Texts that come from the project (the coach's title, control names,
// formulas, formats and data sources) go into the pages as text; only the program's own
// help texts are markup. A missing page element or page script is skipped, and a wizard
// list that does not load lists no wizards. User-interface thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "lv/viewbase/TaskPane.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

class TFormView;
namespace presenters {
class IHelpTaskPane;
class IFormTasksTaskPaneViewModelProvider;
}  // namespace presenters

// {BBEF0778-C777-4F03-BC3D-A63001CC6F51}
inline constexpr GUID kFormTasksPaneId = {0xBBEF0778, 0xC777, 0x4F03, {0xBC, 0x3D, 0xA6, 0x30, 0x01, 0xCC, 0x6F, 0x51}};
// {8D1E4B95-965C-4633-B30F-8B3B13541F48}
inline constexpr GUID kFormWizardsPaneId = {
    0x8D1E4B95, 0x965C, 0x4633, {0xB3, 0x0F, 0x8B, 0x3B, 0x13, 0x54, 0x1F, 0x48}};
// {A3A26FEA-2217-4E95-9E40-CC5011817FF5}
inline constexpr GUID kFormControlsPaneId = {
    0xA3A26FEA, 0x2217, 0x4E95, {0x9E, 0x40, 0xCC, 0x50, 0x11, 0x81, 0x7F, 0xF5}};
// {CB67B95E-B42A-4469-AAC7-BC72C9406AF2}
inline constexpr GUID kFormControlSummaryPaneId = {
    0xCB67B95E, 0xB42A, 0x4469, {0xAA, 0xC7, 0xBC, 0x72, 0xC9, 0x40, 0x6A, 0xF2}};
// {404CB328-0782-4582-9F47-0D17CFF648A9}
inline constexpr GUID kFormProtectionPaneId = {
    0x404CB328, 0x0782, 0x4582, {0x9F, 0x47, 0x0D, 0x17, 0xCF, 0xF6, 0x48, 0xA9}};

// The host flag two of the panes report (its meaning is the host's).
inline constexpr int kFormPaneFlag = 4;
// The help topic of the wizards pane.
inline constexpr int kFormWizardsHelpContext = 2140;

// The captions of the wizards of a wizard list ("Wizards", its "Wizard" children) for a
// page mode, in document order: those whose "type" is "form" in fill-out mode, "form/design"
// in design mode. A list longer than kMaxWizardListBytes, or one that does not parse,
// has none; at most kMaxFormWizards are taken.
enum class EWizardMode { kFillOut, kDesign };
inline constexpr std::size_t kMaxFormWizards = 256;
struct TFormWizard {
  std::u16string caption;
  int number;  // the wizard's place in the whole list, from 1, as the wizard viewer counts
};
std::vector<TFormWizard> FormWizardCaptions(std::string_view listXml, EWizardMode mode);
// The captions of the locale's wizard list ("Wizards/wizards.xml" of the locale resource
// folder, which the wizard viewer opens too) for the mode.
std::vector<TFormWizard> LocaleFormWizards(EWizardMode mode);
// Reads another list file in place of the locale's; empty goes back to the locale's.
void SetFormWizardListForTesting(const std::string& path);

// The summary's read-out of a control's "clv:format": each declaration in ascending name
// order as "name: value", escaped as text, one per line ("<br>" after each). The value of
// "currency-symbol" is a locale number and shows as that locale's currency symbol (the
// number itself when the locale has none).
std::u16string FormatSummaryHtml(const std::u16string& format);

// What the five panes share: the view, the help model and the page while it is loaded.
class CFormPane : public CCommandTaskPane {
 public:
  void SetHelpModel(presenters::IHelpTaskPane* help) { m_help = help; }
  IHTMLDocument2* Page() const { return m_page.get(); }

 protected:
  explicit CFormPane(TFormView* view) : m_view(view) {}
  ~CFormPane() = default;
  void ShowHelp();
  void FillHelpText();

  TFormView* m_view;                            // not owned: owns the pane
  presenters::IHelpTaskPane* m_help = nullptr;  // not owned: the view model's
  platform::ComPtr<IHTMLDocument2> m_page;      // while a page is loaded
};

class CFormTaskPane : public CFormPane, public CDispatchImpl<CFormTaskPane> {
 public:
  explicit CFormTaskPane(TFormView* view) : CFormPane(view) {}
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;
  // The view model that gives the pane's help model of the current mode.
  void SetViewModel(presenters::IFormTasksTaskPaneViewModelProvider* model) { m_model = model; }
  // Each runs the page's enable or disable script when the state changes.
  virtual void EnableInsertLayoutTable(bool on);
  virtual void EnableInsertDataTable(bool on);
  virtual void EnableInsertControl(bool on);
  bool DesignPage() const { return m_design; }

  // The script methods.
  void showWizards();
  void showLayoutTable();
  void showDataTable();
  void showControlToolbar();
  void showControlSummary();
  void showDataSharingSummary() {}
  void showCoach();
  void showHelp();
  static const CDispatchEntry<CFormTaskPane>* DispatchTable();

 private:
  presenters::IHelpTaskPane* HelpModel();
  void SetInsertState(bool& stored, bool on, const char16_t* enableScript, const char16_t* disableScript);

  presenters::IFormTasksTaskPaneViewModelProvider* m_model = nullptr;  // not owned
  bool m_design = false;
  bool m_layoutTable = true, m_dataTable = true, m_control = true;
};

class CFormWizardTaskPane : public CFormPane, public CDispatchImpl<CFormWizardTaskPane> {
 public:
  explicit CFormWizardTaskPane(TFormView* view) : CFormPane(view) {}
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  // Adds the wizards of the page's mode through the page's "addWizard".
  void OnDocumentComplete(IHTMLDocument2* document) override;
  void SaveState(const char*) override { m_page.Reset(); }

  // Runs wizard `index` (from 0) of those the page lists.
  void showWizard(int index);
  void showHelp();
  static const CDispatchEntry<CFormWizardTaskPane>* DispatchTable();

 private:
  std::vector<TFormWizard> m_wizards;  // those of the last page load
};

class CFormControlTaskPane : public CFormPane, public CDispatchImpl<CFormControlTaskPane> {
 public:
  explicit CFormControlTaskPane(TFormView* view) : CFormPane(view) {}
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;
  virtual void EnableInsertControl(bool on);
  virtual void EnableInsertOptionalSection(bool on);

  // Inserts the control kind (a cmd::kFormInsertControl value) at the view's caret.
  void insertControl(int kind);
  void showHelp();
  static const CDispatchEntry<CFormControlTaskPane>* DispatchTable();

 private:
  bool m_control = true, m_optionalSection = true;
};

class CFormControlSummaryTaskPane : public CFormPane, public CDispatchImpl<CFormControlSummaryTaskPane> {
 public:
  explicit CFormControlSummaryTaskPane(TFormView* view) : CFormPane(view) {}
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;
  // Enables the page's "editproperties" or disables it with the message, which the page
  // shows through "setErrorMessage". Without kForce an unchanged state does nothing.
  enum class EForce { kNo, kYes };
  virtual void SetEditPropertiesState(bool enabled, const std::u16string& message, EForce force);
  // The seven fields of the control, or all empty for none.
  virtual void UpdateSummary(IHTMLElement* control);

  void showHelp();
  void editControl();
  static const CDispatchEntry<CFormControlSummaryTaskPane>* DispatchTable();

 private:
  bool m_enabled = false;
  std::u16string m_message;
};

class CFormProtectionTaskPane : public CFormPane, public CDispatchImpl<CFormProtectionTaskPane> {
 public:
  explicit CFormProtectionTaskPane(TFormView* view) : CFormPane(view) {}
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;
  void SaveState(const char*) override { m_page.Reset(); }
  // Shows the page's "start_section" or, for a protected form, its "end_section".
  virtual void SetProtected(bool on);
  bool IsProtected() const { return m_protected; }

  void showHelp();
  void protectDocument();
  static const CDispatchEntry<CFormProtectionTaskPane>* DispatchTable();

 private:
  void ShowSections();

  bool m_protected = false;
};

// The panes of one view, and the coach pane of a form whose coach shows beside it.
struct TFormPanes {
  explicit TFormPanes(TFormView* view) : tasks(view), wizards(view), controls(view), summary(view), protection(view) {}
  CFormTaskPane tasks;
  CFormWizardTaskPane wizards;
  CFormControlTaskPane controls;
  CFormControlSummaryTaskPane summary;
  CFormProtectionTaskPane protection;
  CCustomTaskPane coach;
  bool coachAdded = false;  // the host holds `coach`
};
