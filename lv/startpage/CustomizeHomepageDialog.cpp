/*
 * Builds the dialog's controls in code, then moves values between them and the settings store
 * through one table. Settings() pairs a stored item with its control and default, so ReadSettings
 * and WriteSettings walk the same rows and a new simple option needs a control and one row. The
 * constructor has to finish building before Setup reads. The custom financial list lies outside
 * the table and relies on keys kept parallel to its items. The section list picks the page that
 * shows, and enabling is recomputed on idle instead of in click handlers.
 */
#include "lv/startpage/CustomizeHomepageDialog.h"

#include <cmath>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataStore.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/StartPageSettings.h"
#include "lv/viewbase/UIUtil.h"
#include "presenters/dialogs/CustomizeHomepageDialogViewModel.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

// The layout width of a page. Boxes stop 8 short of it, so one at left 8 is 330 - 8 - 8 = 314
// wide.
constexpr int kPageWidth = 330;
constexpr int kIndent = 20;

// A null section means the start page key itself; a name such as Tools is appended after a
// backslash and gives a key one level below.
std::u16string KeyOf(const char16_t* section) {
  return section ? std::u16string(kStartPageKey) + u"\\" + section : std::u16string(kStartPageKey);
}

TCheckBox* MakeBox(TComponent* owner, TWinControl* parent, const char16_t* name, const char16_t* caption, int left,
                   int top) {
  auto* box = MakeControl<TCheckBox>(owner, parent, name, left, top, kPageWidth - left - 8, 17);
  box->SetCaption(caption);
  return box;
}

TRadioButton* MakeRadio(TComponent* owner, TWinControl* parent, const char16_t* name, const char16_t* caption, int left,
                        int top) {
  auto* radio = MakeControl<TRadioButton>(owner, parent, name, left, top, kPageWidth - left - 8, 17);
  radio->SetCaption(caption);
  return radio;
}

// The radio buttons of one choice share a panel of their own, so that the two choices of
// a page do not clear each other.
TPanel* MakeRadioGroup(TComponent* owner, TWinControl* parent, const char16_t* name, int top) {
  // A height of 40 holds two radio buttons 17 high at tops 0 and 20; the second ends at 37.
  return MakePanel(owner, parent, name, kIndent, top, kPageWidth - kIndent - 8, 40);
}

TComboBox* MakeList(TComponent* owner, TWinControl* parent, const char16_t* name, int left, int top, int width) {
  auto* combo = MakeControl<TComboBox>(owner, parent, name, left, top, width, 21);
  // This style takes no typed text, so the item index is the whole value and is what gets stored.
  combo->SetStyle(csDropDownList);
  return combo;
}

void FillWeeks(TComboBox& combo) {
  // The position in this list is what the settings store, from 0 for one week to 2 for whenever,
  // so reordering or inserting an entry would change the meaning of values already saved.
  for (unsigned id : {IDS_HOME_ONE_WEEK, IDS_HOME_TWO_WEEKS, IDS_HOME_WHENEVER}) combo.Items().Add(LoadLvString(id));
}

}  // namespace

TCustomizeHomepageDialog::TCustomizeHomepageDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"CustomizeHomepageDialog");
  SetCaption(u"Customize Project Today");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(505);
  SetClientHeight(390);
  // Has to run before the page builders, because it creates the notebook that AddPage attaches
  // pages to.
  BuildTop();
  BuildWelcomePage();
  BuildStatusPage();
  BuildFinancialPage();
  BuildTasksPage();
  BuildSingleBoxPages();
  BuildButtons();
  SetHelpContext(kHelpContext);
  // Created after the controls, because the idle handler uses them. The form owns this object and
  // frees it.
  aeIdle = new TApplicationEvents(this);
  aeIdle->OnIdle = [this](TObject* s, bool& done) { OnFormIdle(s, done); };
  // Fills the check list that BuildFinancialPage made, so it cannot move above that call.
  InitCustomFinancialData();
}

TCustomizeHomepageDialog::~TCustomizeHomepageDialog() = default;

void TCustomizeHomepageDialog::BuildTop() {
  xbStartup = MakeControl<TCheckBox>(this, this, u"xbStartup", 12, 12, 330, 17);
  xbStartup->SetCaption(u"&Display 'Project Today' when project is opened ");
  // Matches the table's default for ShowOnOpen, and stands when there is no settings store to read
  // from.
  xbStartup->SetChecked(true);
  lblStyle = MakeLabel(this, this, u"lblStyle", u"St&yle:", 12, 42);
  cbStyle = MakeList(this, this, u"cbStyle", 60, 38, 145);
  // Item 0 is one column and item 1 two columns; these are the numbers stored under Style.
  cbStyle->Items().Add(LoadLvString(IDS_HOME_ONE_COLUMN));
  cbStyle->Items().Add(LoadLvString(IDS_HOME_TWO_COLUMN));
  cbStyle->SetItemIndex(0);
  lblStyle->SetFocusControl(cbStyle);
  lblDataComponents = MakeLabel(this, this, u"lblDataComponents", u"Se&ctions:", 12, 72);
  lbDataComponents = MakeControl<TListBox>(this, this, u"lbDataComponents", 12, 90, 135, 250);
  lbDataComponents->OnClick = [this](TObject* s) { OnDataComponentsClick(s); };
  lblDataComponents->SetFocusControl(lbDataComponents);
  nbkDataComponents = MakeControl<TPageControl>(this, this, u"nbkDataComponents", 160, 72, kPageWidth + 4, 268);
}

// Pages are numbered in the order of these calls: welcome 0, status 1, financial 2, tasks 3,
// variables 4, ballots 5. OnDataComponentsClick selects by that number, so the order of the
// builders in the constructor matters. With the tabs hidden, the section list is what switches
// pages.
TTabSheet* TCustomizeHomepageDialog::AddPage(const char16_t* name) {
  auto* page = new TTabSheet(this);
  page->SetName(name);
  page->SetPageControl(nbkDataComponents);
  page->SetTabVisible(false);
  return page;
}

void TCustomizeHomepageDialog::BuildWelcomePage() {
  TTabSheet* page = AddPage(u"pgWelcome");
  xbDisplayWelcome = MakeBox(this, page, u"xbDisplayWelcome", u"Dis&play welcome section", 8, 8);
  xbDisplayWelcome->SetChecked(true);
}

void TCustomizeHomepageDialog::BuildStatusPage() {
  TTabSheet* page = AddPage(u"pgStatus");
  xbDisplayStatus = MakeBox(this, page, u"xbDisplayStatus", u"Display &status section", 8, 8);
  TPanel* whose = MakeRadioGroup(this, page, u"pnlWhoseTools", 32);
  rbMyTools = MakeRadio(this, whose, u"rbMyTools", u"My &tools", 0, 0);
  rbAllTools = MakeRadio(this, whose, u"rbAllTools", u"Everyone's t&ools (including unassigned tools)", 0, 20);
  xbCompletedTools = MakeBox(this, page, u"xbCompletedTools", u"Co&mpleted tools", kIndent, 80);
  xbUncompletedTools =
      MakeBox(this, page, u"xbUncompletedTools", u"Uncompleted tools &with due date in:", kIndent, 104);
  // MakeBox made it 330 - 20 - 8 = 302 wide, which would reach into the weeks list at 248; with
  // 226 it ends at 246.
  xbUncompletedTools->SetWidth(226);
  cbWeeksForTools = MakeList(this, page, u"cbWeeksForTools", 248, 102, 74);
  FillWeeks(*cbWeeksForTools);
  // The double indent marks this box as a refinement of the one above, whose check mark enables it
  // in OnFormIdle.
  xbNoToolDueDate = MakeBox(this, page, u"xbNoToolDueDate", u"&Include tools with no due date", 2 * kIndent, 128);
  lblSortForTools = MakeLabel(this, page, u"lblSortForTools", u"So&rt by:", kIndent, 160);
  cbSortForTools = MakeList(this, page, u"cbSortForTools", 80, 156, 110);
  // Roadmap is stored as 0 and Due Date as 1 under SortForToolsIndex, so this order is part of the
  // saved format.
  for (const char16_t* order : {u"Roadmap", u"Due Date"}) cbSortForTools->Items().Add(order);
  lblSortForTools->SetFocusControl(cbSortForTools);
  TPanel* dates = MakeRadioGroup(this, page, u"pnlToolDates", 188);
  rbPlannedDatesTools = MakeRadio(this, dates, u"rbPlannedDatesTools", u"&Planned start date and Due date", 0, 0);
  rbActualDatesTools = MakeRadio(this, dates, u"rbActualDatesTools", u"&Actual start date and Completion date", 0, 20);
}

void TCustomizeHomepageDialog::BuildFinancialPage() {
  TTabSheet* page = AddPage(u"pgFinancial");
  xbDisplayFinancial = MakeBox(this, page, u"xbDisplayFinancial", u"Display Financial Data section", 8, 8);
  bvlDisplayFinancial = MakeControl<TBevel>(this, page, u"bvlDisplayFinancial", 8, 30, kPageWidth - 16, 2);
  bvlDisplayFinancial->SetShape(bsTopLine);
  // A row holds the address of a member pointer, so the loop can create the box and set the member
  // in one step. Row order is the order on the page.
  const struct {
    TCheckBox** box;
    const char16_t* name;
    const char16_t* caption;
  } boxes[] = {
      {&xbEstimatedHardSavings, u"xbEstimatedHardSavings", u"Estimated hard savings"},
      {&xbEstimatedSoftSavings, u"xbEstimatedSoftSavings", u"Estimated soft savings"},
      {&xbEstimatedImpCosts, u"xbEstimatedImpCosts", u"Estimated implementation costs"},
      {&xbEstimatedCashFlow, u"xbEstimatedCashFlow", u"Estimated cash flow"},
      {&xbFinalHardSavings, u"xbFinalHardSavings", u"Final hard savings"},
      {&xbFinalSoftSavings, u"xbFinalSoftSavings", u"Final soft savings"},
      {&xbFinalImpCosts, u"xbFinalImpCosts", u"Final implementation costs"},
      {&xbFinalCashFlow, u"xbFinalCashFlow", u"Final cash flow"},
  };
  int top = 38;
  for (const auto& row : boxes) {
    *row.box = MakeBox(this, page, row.name, row.caption, kIndent, top);
    top += 20;
  }
  // Eight rows of 20 take top from 38 to 198, so the list starts at 202 and ends at 250, within
  // the notebook's height of 268.
  xbCustomFinancialData =
      MakeControl<TCheckListBox>(this, page, u"xbCustomFinancialData", kIndent, top + 4, kPageWidth - kIndent - 8, 48);
}

void TCustomizeHomepageDialog::BuildTasksPage() {
  TTabSheet* page = AddPage(u"pgTasks");
  xbDisplayTasks = MakeBox(this, page, u"xbDisplayTasks", u"Display &tasks section", 8, 8);
  TPanel* whose = MakeRadioGroup(this, page, u"pnlWhoseTasks", 32);
  rbMyTasks = MakeRadio(this, whose, u"rbMyTasks", u"My t&asks", 0, 0);
  rbAllTasks = MakeRadio(this, whose, u"rbAllTasks", u"Everyone's tas&ks (including unassigned tasks)", 0, 20);
  xbCompletedTasks = MakeBox(this, page, u"xbCompletedTasks", u"Co&mpleted tasks", kIndent, 80);
  xbUncompletedTasks =
      MakeBox(this, page, u"xbUncompletedTasks", u"&Uncompleted tasks with due date in:", kIndent, 104);
  xbUncompletedTasks->SetWidth(226);
  cbWeeksForTasks = MakeList(this, page, u"cbWeeksForTasks", 248, 102, 74);
  FillWeeks(*cbWeeksForTasks);
  xbNoTasksDueDate = MakeBox(this, page, u"xbNoTasksDueDate", u"Include tasks with &no due date", 2 * kIndent, 128);
  // This page has no sort list, so the date choice sits at 160 instead of the status page's 188.
  TPanel* dates = MakeRadioGroup(this, page, u"pnlTaskDates", 160);
  rbPlannedDatesTasks = MakeRadio(this, dates, u"rbPlannedDatesTasks", u"&Planned start date and Due date", 0, 0);
  rbActualDatesTasks = MakeRadio(this, dates, u"rbActualDatesTasks", u"&Actual start date and Completion date", 0, 20);
}

void TCustomizeHomepageDialog::BuildSingleBoxPages() {
  xbDisplayVariables =
      MakeBox(this, AddPage(u"pgVariables"), u"xbDisplayVariables", u"Display &variables section", 8, 8);
  xbDisplayConsensus = MakeBox(this, AddPage(u"pgBallots"), u"xbDisplayConsensus", u"Display &ballots section", 8, 8);
}

void TCustomizeHomepageDialog::BuildButtons() {
  btnHelp = MakeHelpButton(this, this, 12, 354, [this](TObject* s) { OnHelpClick(s); });
  // Help stays hidden and disabled until Setup learns from the view model that it is available.
  btnHelp->SetVisible(false);
  btnHelp->SetEnabled(false);
  btnOk = MakeButton(this, this, u"btnOk", u"OK", 337, 354, mrOk, EButtonRole::Default);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnCancel = MakeButton(this, this, u"btnCancel", u"Cancel", 418, 354, mrCancel, EButtonRole::Cancel);
}

// ---- Settings ----------------------------------------------------------------------

std::vector<TCustomizeHomepageDialog::SSetting> TCustomizeHomepageDialog::Settings() const {
  // clang-format off
  return {
      {nullptr, u"ShowOnOpen", xbStartup, 1},
      {nullptr, u"Style", cbStyle, 0},
      {u"Welcome", u"ShowWelcome", xbDisplayWelcome, 1},
      {u"Tools", u"ShowStatus", xbDisplayStatus, 1},
      {u"Tools", u"MyTools", rbMyTools, 0},
      {u"Tools", u"AllTools", rbAllTools, 1},
      {u"Tools", u"CompletedTools", xbCompletedTools, 0},
      {u"Tools", u"UncompletedTools", xbUncompletedTools, 0},
      {u"Tools", u"WeeksForToolsIndex", cbWeeksForTools, 0},
      {u"Tools", u"ToolsNoDueDate", xbNoToolDueDate, 1},
      {u"Tools", u"SortForToolsIndex", cbSortForTools, 0},
      {u"Tools", u"ToolsPlannedDates", rbPlannedDatesTools, 1},
      {u"Financial", u"ShowFinancial", xbDisplayFinancial, 1},
      {u"Financial", u"bEstimatedHardSavings", xbEstimatedHardSavings, 1},
      {u"Financial", u"bEstimatedSoftSavings", xbEstimatedSoftSavings, 1},
      {u"Financial", u"bEstimatedImpCosts", xbEstimatedImpCosts, 1},
      {u"Financial", u"bEstimatedCashFlow", xbEstimatedCashFlow, 0},
      {u"Financial", u"bFinalHardSavings", xbFinalHardSavings, 1},
      {u"Financial", u"bFinalSoftSavings", xbFinalSoftSavings, 1},
      {u"Financial", u"bFinalImpCosts", xbFinalImpCosts, 1},
      {u"Financial", u"bFinalCashFlow", xbFinalCashFlow, 0},
      {u"Tasks", u"ShowTasks", xbDisplayTasks, 1},
      {u"Tasks", u"MyTasks", rbMyTasks, 0},
      {u"Tasks", u"AllTasks", rbAllTasks, 1},
      {u"Tasks", u"CompletedTasks", xbCompletedTasks, 0},
      {u"Tasks", u"UncompletedTasks", xbUncompletedTasks, 0},
      {u"Tasks", u"WeeksForTasksIndex", cbWeeksForTasks, 0},
      {u"Tasks", u"TasksNoDueDate", xbNoTasksDueDate, 1},
      {u"Tasks", u"TasksPlannedDates", rbPlannedDatesTasks, 1},
      {u"Variables", u"ShowVariables", xbDisplayVariables, 1},
      {u"Ballots", u"ShowBallots", xbDisplayConsensus, 1},
  };
  // clang-format on
}

// Returns null without a broker, when the service is absent or of another type, and when it
// reports itself unavailable, so callers have to test the result. The lookup is repeated on each
// call: Setup and OK each judge the state of their own moment.
IRegistryService* TCustomizeHomepageDialog::SettingsStore() const {
  if (!m_broker) return nullptr;
  auto* store = dynamic_cast<IRegistryService*>(m_broker->QueryService(servicehub::kRegistryServiceGuid));
  return store && store->IsAvailable() ? store : nullptr;
}

void TCustomizeHomepageDialog::ReadSettings(IRegistryService& store) {
  CSettingsUpdateScope scope(store);
  for (const SSetting& s : Settings()) {
    const std::u16string key = KeyOf(s.section);
    if (auto* combo = std::get_if<TComboBox*>(&s.control)) {
      // The number arrives as a double and a fraction is cut off: with three items, 1.5 selects
      // item 1, while 3 or -1 selects nothing. NaN fails both comparisons below and also ends at
      // -1.
      const double index = store.GetNumeric(key.c_str(), s.item, s.fallback);
      // A stored index outside the items leaves the list without a selection.
      const bool listed = index >= 0 && index < (*combo)->Items().Count();
      (*combo)->SetItemIndex(listed ? static_cast<int>(std::trunc(index)) : -1);
      continue;
    }
    const bool value = store.GetBool(key.c_str(), s.item, s.fallback != 0);
    if (auto* box = std::get_if<TCheckBox*>(&s.control)) (*box)->SetChecked(value);
    // Buttons in one panel clear each other, and the My row precedes the All row in the table.
    // With nothing stored, the defaults 0 and 1 leave All checked; if both were stored as true,
    // the later row would win.
    if (auto* radio = std::get_if<TRadioButton*>(&s.control)) (*radio)->SetChecked(value);
  }
  // The "actual dates" buttons show the opposite of the stored "planned" value.
  rbActualDatesTools->SetChecked(!rbPlannedDatesTools->Checked());
  // Has to follow the loop, since it is derived from the planned button; the actual-dates buttons
  // have no row in the table.
  rbActualDatesTasks->SetChecked(!rbPlannedDatesTasks->Checked());
  const std::u16string financial = KeyOf(u"Financial");
  for (int i = 0; i < xbCustomFinancialData->Items().Count(); ++i)
    xbCustomFinancialData->SetChecked(i, store.GetBool(financial.c_str(), m_financialKeys[i].c_str(), false));
}

void TCustomizeHomepageDialog::WriteSettings(IRegistryService& store) {
  CSettingsUpdateScope scope(store);
  for (const SSetting& s : Settings()) {
    const std::u16string key = KeyOf(s.section);
    if (auto* combo = std::get_if<TComboBox*>(&s.control)) {
      // With nothing selected this stores -1, which ReadSettings turns back into no selection.
      store.SetNumeric(key.c_str(), s.item, (*combo)->ItemIndex());
      continue;
    }
    auto* box = std::get_if<TCheckBox*>(&s.control);
    auto* radio = std::get_if<TRadioButton*>(&s.control);
    // Combo boxes were dealt with above, so a control that is not a check box must be a radio
    // button and the second pointer is not null.
    store.SetBool(key.c_str(), s.item, box ? (*box)->Checked() : (*radio)->Checked());
  }
  store.SetNumeric(kStartPageKey, u"PageIndex", lbDataComponents->ItemIndex());
  // The custom fields share the Financial section with the fixed options. Each is stored under its
  // field key, the same name ReadSettings looks up.
  const std::u16string financial = KeyOf(u"Financial");
  for (int i = 0; i < xbCustomFinancialData->Items().Count(); ++i)
    store.SetBool(financial.c_str(), m_financialKeys[i].c_str(), xbCustomFinancialData->Checked(i));
}

// ---- Operations --------------------------------------------------------------------

void TCustomizeHomepageDialog::InitCustomFinancialData() {
  // The lookup can stop at the store, the category or its extension; the list and the key vector
  // then both stay empty, and the loops over them do nothing.
  CDataStore* store = FindProjectData().store;
  CCatalogItem* financial = store ? store->GetCatalogItemByType(u"financial") : nullptr;
  CCatalogItem* custom = financial ? financial->GetAttachedCatalogItem() : nullptr;
  if (!custom) return;
  for (const std::u16string& key : custom->GetPropertyList()) {
    // Key and item are added in the same pass, so an index means the same field in both; reading
    // and writing depend on that. Nothing is cleared first, so a second call would list the fields
    // twice.
    m_financialKeys.push_back(key);
    xbCustomFinancialData->Items().Add(custom->GetPropertyFlag(key.c_str(), 2, nullptr));
  }
}

void TCustomizeHomepageDialog::Setup(IServiceBroker* broker, presenters::ICustomizeHomepageDialogViewModel* viewModel) {
  m_broker = broker;
  m_viewModel = viewModel;
  if (m_viewModel) {
    // Appends to the list, so a second Setup would repeat the names.
    for (const std::u16string& name : m_viewModel->GetSectionNames()) lbDataComponents->Items().Add(name);
    const bool help = m_viewModel->IsHelpAvailable();
    btnHelp->SetEnabled(help);
    btnHelp->SetVisible(help);
  }
  IRegistryService* store = SettingsStore();
  // Without a store the controls keep what the constructor gave them, and no section is selected
  // here.
  if (!store) return;
  ReadSettings(*store);
  lbDataComponents->SetItemIndex(0);
  // Setting the index from code does not raise the list's click event, so the matching page is
  // brought up by this direct call.
  OnDataComponentsClick(lbDataComponents);
}

void TCustomizeHomepageDialog::OnOkClick(TObject*) {
  if (IRegistryService* store = SettingsStore()) WriteSettings(*store);
}

void TCustomizeHomepageDialog::OnDataComponentsClick(TObject*) {
  int index = lbDataComponents->ItemIndex();
  // No selection is -1 and falls back to section 0. This has to come before the cast to unsigned
  // below, which would turn -1 into a huge number.
  if (index < 0 || index >= kSectionCount) index = 0;
  const int page = m_viewModel ? m_viewModel->GetSectionPage(static_cast<unsigned>(index)) : index;
  // A page number outside the notebook is ignored and the current page stays. Without a view model
  // the section index is itself the page number, so section 3 shows the tasks page.
  if (page >= 0 && page < nbkDataComponents->PageCount()) nbkDataComponents->SetActivePageIndex(page);
}

// Recomputes enabling from the check marks on each idle pass, so changes made by a click and by
// ReadSettings are covered alike, with no handler per box. The done flag is left as it came.
void TCustomizeHomepageDialog::OnFormIdle(TObject*, bool&) {
  const bool status = xbDisplayStatus->Checked();
  for (TControl* c : std::initializer_list<TControl*>{rbMyTools, rbAllTools, xbCompletedTools, xbUncompletedTools,
                                                      rbPlannedDatesTools, rbActualDatesTools})
    EnableControlTree(c, status, false);
  // The weeks list and the no-due-date box qualify the uncompleted tools, so they follow that
  // box's check mark.
  const bool toolWindow = xbUncompletedTools->Checked();
  EnableControlTree(cbWeeksForTools, toolWindow, false);
  EnableControlTree(xbNoToolDueDate, toolWindow, false);
  const bool tasks = xbDisplayTasks->Checked();
  for (TControl* c : std::initializer_list<TControl*>{rbMyTasks, rbAllTasks, xbCompletedTasks, xbUncompletedTasks,
                                                      rbPlannedDatesTasks, rbActualDatesTasks})
    EnableControlTree(c, tasks, false);
  const bool taskWindow = xbUncompletedTasks->Checked();
  EnableControlTree(cbWeeksForTasks, taskWindow, false);
  EnableControlTree(xbNoTasksDueDate, taskWindow, false);
  const bool financial = xbDisplayFinancial->Checked();
  for (TControl* c :
       std::initializer_list<TControl*>{bvlDisplayFinancial, xbEstimatedHardSavings, xbEstimatedSoftSavings,
                                        xbEstimatedImpCosts, xbEstimatedCashFlow, xbFinalHardSavings,
                                        xbFinalSoftSavings, xbFinalImpCosts, xbFinalCashFlow, xbCustomFinancialData})
    EnableControlTree(c, financial, false);
}

// Passes the form's own context, which the constructor set to kHelpContext.
void TCustomizeHomepageDialog::OnHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

bool TCustomizeHomepageDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  // The two results are opposites: with help available CallHelp is true and the return value
  // false; without help, or without a view model, it is the other way round.
  CallHelp = m_viewModel && m_viewModel->IsHelpAvailable();
  return !CallHelp;
}
