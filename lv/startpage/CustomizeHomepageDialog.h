#pragma once
// The "Customize Project Today" dialog: whether the start page opens with the project,
// its layout, and per section whether it shows and what it lists. It edits the user's
// settings under "General\StartPage" only, never the project: every value is read in
// Setup and written on OK; Cancel writes nothing. Without a settings store the controls
// keep their own defaults and OK writes nothing.
//
// The section list and its pages come from the dialog view model (borrowed; the home view
// frees it after the dialog). The notebook is a page control whose tabs are all hidden.
// User-interface thread only.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class IRegistryService;
class IServiceBroker;
namespace presenters {
class ICustomizeHomepageDialogViewModel;
}

class TCustomizeHomepageDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 1301;
  static constexpr int kSectionCount = 6;

  explicit TCustomizeHomepageDialog(vcl::TComponent* AOwner);
  ~TCustomizeHomepageDialog() override;

  // Keeps both (borrowed), lists the sections, applies the help rule and reads every
  // setting; then the first section is selected.
  void Setup(IServiceBroker* broker, presenters::ICustomizeHomepageDialogViewModel* viewModel);
  // Lists one item per field of the custom extension of the "financial" category of the
  // open project, unchecked; each item keeps its field key.
  void InitCustomFinancialData();

  void OnOkClick(vcl::TObject* Sender);
  void OnDataComponentsClick(vcl::TObject* Sender);
  // The enabling rules, run on every idle moment.
  void OnFormIdle(vcl::TObject* Sender, bool& Done);
  void OnHelpClick(vcl::TObject* Sender);
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

  // The field key behind an item of xbCustomFinancialData.
  const std::u16string& CustomFinancialKey(int index) const { return m_financialKeys.at(index); }

  vcl::TCheckBox* xbStartup;
  vcl::TLabel* lblStyle;
  vcl::TComboBox* cbStyle;
  vcl::TLabel* lblDataComponents;
  vcl::TListBox* lbDataComponents;
  vcl::TPageControl* nbkDataComponents;
  // welcome
  vcl::TCheckBox* xbDisplayWelcome;
  // status (tools)
  vcl::TCheckBox* xbDisplayStatus;
  vcl::TRadioButton* rbMyTools;
  vcl::TRadioButton* rbAllTools;
  vcl::TCheckBox* xbCompletedTools;
  vcl::TCheckBox* xbUncompletedTools;
  vcl::TComboBox* cbWeeksForTools;
  vcl::TCheckBox* xbNoToolDueDate;
  vcl::TLabel* lblSortForTools;
  vcl::TComboBox* cbSortForTools;
  vcl::TRadioButton* rbPlannedDatesTools;
  vcl::TRadioButton* rbActualDatesTools;
  // financial
  vcl::TCheckBox* xbDisplayFinancial;
  vcl::TBevel* bvlDisplayFinancial;
  vcl::TCheckBox* xbEstimatedHardSavings;
  vcl::TCheckBox* xbEstimatedSoftSavings;
  vcl::TCheckBox* xbEstimatedImpCosts;
  vcl::TCheckBox* xbEstimatedCashFlow;
  vcl::TCheckBox* xbFinalHardSavings;
  vcl::TCheckBox* xbFinalSoftSavings;
  vcl::TCheckBox* xbFinalImpCosts;
  vcl::TCheckBox* xbFinalCashFlow;
  vcl::TCheckListBox* xbCustomFinancialData;
  // tasks
  vcl::TCheckBox* xbDisplayTasks;
  vcl::TRadioButton* rbMyTasks;
  vcl::TRadioButton* rbAllTasks;
  vcl::TCheckBox* xbCompletedTasks;
  vcl::TCheckBox* xbUncompletedTasks;
  vcl::TComboBox* cbWeeksForTasks;
  vcl::TCheckBox* xbNoTasksDueDate;
  vcl::TRadioButton* rbPlannedDatesTasks;
  vcl::TRadioButton* rbActualDatesTasks;
  // variables, ballots
  vcl::TCheckBox* xbDisplayVariables;
  vcl::TCheckBox* xbDisplayConsensus;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;
  vcl::TApplicationEvents* aeIdle;

 private:
  // One stored value and the control that shows it: a box or a radio button holds a
  // bool, a combo box its item index.
  using TBound = std::variant<vcl::TCheckBox*, vcl::TRadioButton*, vcl::TComboBox*>;
  struct SSetting {
    const char16_t* section;  // below "General\StartPage"; null for the key itself
    const char16_t* item;
    TBound control;
    int fallback;  // the default when read: 0 or 1 for a bool, an index for a combo box
  };
  std::vector<SSetting> Settings() const;
  IRegistryService* SettingsStore() const;
  void ReadSettings(IRegistryService& store);
  void WriteSettings(IRegistryService& store);
  vcl::TTabSheet* AddPage(const char16_t* name);
  void BuildTop();
  void BuildWelcomePage();
  void BuildStatusPage();
  void BuildFinancialPage();
  void BuildTasksPage();
  void BuildSingleBoxPages();
  void BuildButtons();

  IServiceBroker* m_broker = nullptr;                                    // not owned
  presenters::ICustomizeHomepageDialogViewModel* m_viewModel = nullptr;  // not owned
  std::vector<std::u16string> m_financialKeys;                           // one per item of xbCustomFinancialData
};
