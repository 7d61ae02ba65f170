// The Variables and Variable panes.

#include "lv/processmap/VariablePanes.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/document/PropertyMap.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DataItemListDialog.h"
#include "lv/dialogs/VariableStatusDialog.h"
#include "lv/processmap/FlowView.h"
#include "lv/viewbase/CustomFieldRows.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/Forms.h"
#include "presenters/tools/TaskPaneViewModel.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;
using webtext::QueryAs;
using webtext::ScopedVariant;

namespace {

// Opening of the custom field table: fixed layout holds the label column at 82px and gives the
// rest to the inputs. BuildCustomSection appends the rows and the closing tag.
constexpr char16_t kCustomTableStart[] =
    u"<TABLE style=\"table-layout: fixed;\"><COLGROUP><COL width=\"82px\" /><COL width=\"*\" /></COLGROUP>";

// This text is both what a variable stores in "activity" to name its owner and the id the page
// gets for a list entry, which editVariable turns back into a GUID.
std::u16string GuidText(CDataItem& item) { return groundwork::GUIDToString(item.GetGUID(), false); }

std::u16string Name(CDataItem& item) { return item.GetProperty(u"name"); }

// Two names that differ only in the case of ASCII letters, such as "Speed" and "SPEED", count as
// the same name. The move and copy commands use this to keep names distinct within an activity.
bool SameNameNoCase(CDataItem& a, CDataItem& b) {
  return platform::EqualsNoCaseAscii(std::u16string_view(Name(a)), std::u16string_view(Name(b)));
}

// The variables of the type, in store order; with an activity, only those attached to it.
std::vector<CDataItem*> VariablesOf(CDataStore& store, const std::u16string& type, const std::u16string* activity) {
  std::vector<CDataItem*> found;
  // Built even when activity is null, with an empty text in its place; the loop below then asks
  // ofType instead.
  const CFilterByPropertyValue attached(type.c_str(), u"activity", activity ? activity->c_str() : u"", true);
  const CDataTypeFilter ofType(type.c_str());
  CDataItems* items = store.GetDataItems();
  for (int i = 0; i < items->GetCount(); ++i) {
    CDataItem* item = items->GetAt(i);
    if (activity ? attached.IsValid(item) : ofType.IsValid(item)) found.push_back(item);
  }
  return found;
}

// The page function with four arguments, beyond what the shared part passes.
void ExecOn(IDispatch* document, const std::u16string& function, VARIANT* first = nullptr, VARIANT* second = nullptr,
            VARIANT* third = nullptr, VARIANT* fourth = nullptr) {
  // A document that does not give an IHTMLDocument2 drops the call silently.
  auto page = QueryAs<IHTMLDocument2>(document, IID_IHTMLDocument2);
  if (page) HtmlExecScript(page.get(), function, nullptr, first, second, third, fourth);
}

}  // namespace

// ==== The Variable pane =================================================================

CVariablePane::CVariablePane(TFlowView* view, CFlowDataPaneFields& lists) : CFlowDataPaneFields(view), m_lists(lists) {}

// Detaches from the observed variable, which would otherwise go on notifying a pane that no longer
// exists.
CVariablePane::~CVariablePane() { Observe(nullptr); }

// The names under which the page's script reaches the methods. They must match the calls in the
// page, and the DispEnd entry must stay last because it ends the table.
const CDispatchEntry<CVariablePane>* CVariablePane::DispatchTable() {
  static const CDispatchEntry<CVariablePane> table[] = {
      DispEntry<&CVariablePane::setDataProperty>(u"setDataProperty"),
      DispEntry<&CVariablePane::validateData>(u"validateData"),
      DispEntry<&CVariablePane::closePane>(u"closePane"),
      DispEntry<&CVariablePane::deleteVariable>(u"deleteVariable"),
      DispEntry<&CVariablePane::newVariable>(u"newVariable"),
      DispEntry<&CVariablePane::confirmVariableName>(u"confirmVariableName"),
      DispEntry<&CVariablePane::revertVariable>(u"revertVariable"),
      DispEntry<&CVariablePane::updateStatus>(u"updateStatus"),
      DispEntry<&CVariablePane::showHelp>(u"showHelp"),
      DispEntry<&CVariablePane::addData>(u"addData"),
      DispEntry<&CVariablePane::editData>(u"editData"),
      DispEntry<&CVariablePane::setSectionDisplay>(u"setSectionDisplay"),
      DispEnd<CVariablePane>(),
  };
  return table;
}

void CVariablePane::GetInfo(TaskPaneInfo* info) {
  FillPaneInfo(info, u"Variable", kVariablePaneId);
  // Set after FillPaneInfo so that this value is the one that stands. The pane is opened through
  // the Variables pane, whose editVariable gives it a variable, a type and an owner.
  info->flags = tpfUnlisted;
}

void CVariablePane::GetPage(char* page) { WritePanePage(page, "processmap_variable.htm"); }

void CVariablePane::IsDatePickerElement(const char16_t* elementId, int* bits) {
  // Only adds its bit, so whatever the caller already holds in bits is kept.
  if (elementId && std::u16string_view(elementId).starts_with(u"dateimage")) *bits |= kDatePickerElement;
}

void CVariablePane::ReloadPage() {
  if (ITaskPaneService* panes = TaskPanes()) panes->ShowPane(this, spShow);
}

// The type of the shown variable wins. Without one, as while a new variable is being entered, the
// type last given to SetVariable counts, so the page, the catalog and the section keys still know
// whether an X or a Y variable is meant. The pointer belongs to the item or to m_itemType and must
// not be kept across a change of either.
const char16_t* CVariablePane::GetItemType() {
  if (CurrentItem() && CurrentItem()->GetItemType()) return CurrentItem()->GetItemType();
  return m_itemType.c_str();
}

CCatalogItem* CVariablePane::CatalogOfType() {
  return DataStore() ? DataStore()->GetCatalogItemByType(GetItemType()) : nullptr;
}

// Keeps the pane attached to at most one variable. The early return avoids a second attachment to
// the same one. The old variable must still be alive here, because Detach is called on it.
void CVariablePane::Observe(CDataItem* variable) {
  if (variable == m_observed) return;
  if (m_observed) m_observed->CSubject<CDataItem>::Detach(this);
  m_observed = variable;
  if (m_observed) m_observed->CSubject<CDataItem>::Attach(this);
}

void CVariablePane::OnNotify(CDataItem* subject, int kind, std::intptr_t) {
  // Other kinds of notice, and any from a variable that is no longer observed, are ignored.
  if (kind != kNotifyDestroying || subject != m_observed) return;
  m_observed = nullptr;  // the subject detaches itself
  // The current item points to the variable being destroyed, so it has to go before anything reads
  // it again. The lists are then shown in place of this pane if one of the two is the active pane.
  ForgetCurrentItem();
  m_lists.ReloadPage();
}

void CVariablePane::SetVariable(CDataItem* variable, const std::u16string& message, bool force,
                                const std::u16string& itemType, CDataItem* owner) {
  // Set before the item changes, since GetItemType falls back on it when variable is null.
  m_itemType = itemType;
  // A new owner forces the refresh even if the variable is the same. Going from a new variable of
  // one activity to a new variable of another passes null both times, yet the name confirmed next
  // must go to the new owner.
  if (owner != m_owner) {
    force = true;
    m_owner = owner;
  }
  // The old variable is let go before the switch, so nothing it sends meanwhile can reach OnNotify
  // and bring up the lists.
  if (variable != m_observed) Observe(nullptr);
  SetCurrentItem(variable, message, force);
  // Observes what is now current rather than the argument, so the observed and the shown variable
  // cannot differ.
  Observe(CurrentItem());
}

// Takes the snapshot revertVariable goes back to. It is cleared first, so without a variable or a
// catalog it stays empty, which OnCurrentItemChanged takes as the sign to disable the revert
// button.
void CVariablePane::TakeSavedValues() {
  m_savedValues.clear();
  CCatalogItem* catalog = CurrentItem() ? CatalogOfType() : nullptr;
  if (!catalog) return;
  for (const std::u16string& property : catalog->GetPropertyList())
    m_savedValues[property] = CurrentItem()->GetProperty(property.c_str());
}

void CVariablePane::ShowSection() {
  ScopedVariant type(GetItemType());
  ExecScript(u"showSection", &type.v);
}

void CVariablePane::OnCurrentItemChanged() {
  // Comes before the check for a page: the snapshot must belong to the new item even when no page
  // is loaded yet.
  TakeSavedValues();
  if (!Document()) return;
  ShowSection();
  ScopedVariant disabled;
  disabled.v.vt = VT_BOOL;
  // The script function takes "disabled", not "enabled": true when there is nothing to revert to.
  disabled.v.boolVal = m_savedValues.empty() ? VARIANT_TRUE : VARIANT_FALSE;
  ExecScript(u"disableRevertButton", &disabled.v);
}

void CVariablePane::AdjustFieldValue(const std::u16string& name, std::u16string& value, bool&) {
  // Only the status of a variable not yet created is replaced, by the catalog's default; an
  // existing variable shows what it has stored.
  if (name != u"status" || CurrentItem()) return;
  // The shown text comes from the catalog's display value of what is left here.
  if (CCatalogItem* catalog = CatalogOfType()) value = catalog->GetPropertyFlag(u"status", PF_DEFAULT, nullptr);
}

// ---- Page loaded and leaving -----------------------------------------------------------

void CVariablePane::BuildCustomSection(IHTMLDocument2* document) {
  CCatalogItem* catalog = CatalogOfType();
  // The custom fields live in a second catalog attached to that of the variable type. Without it
  // the section of the page is left as it is.
  CCatalogItem* custom = catalog ? catalog->GetAttachedCatalogItem() : nullptr;
  IHTMLElement* found = nullptr;
  if (!custom || !document || !FindElementByID(u"custom_data_section", document, &found) || !found) return;
  // Adopt takes over the reference FindElementByID handed out, so it is released once, when
  // section goes out of scope.
  auto section = ComPtr<IHTMLElement>::Adopt(found);
  std::u16string rows = kCustomTableStart;
  for (const std::u16string& property : custom->GetPropertyList())
    WriteCustomFieldRow(property, *custom, rows, u" onfocus=\"on_focus(this);\"");
  rows += u"</TABLE>";
  section->put_innerHTML(ATL::CComBSTR(rows.c_str()));
}

void CVariablePane::OnDocumentComplete(IHTMLDocument2* document) {
  // The rows must be in the page before AttachDocument binds it, so that the custom inputs are
  // there like the fixed ones.
  BuildCustomSection(document);
  AttachDocument(document);
  if (Document()) {
    ShowSection();
    ExecScript(u"setFocusFirstField");
  }
  if (ComPtr<IHTMLElement> help = FindElement(u"helptext"); help && m_viewModel)
    help->put_innerHTML(ATL::CComBSTR(m_viewModel->GetHelpText()));
  // The state is kept per item type, so folding "measures" for X variables leaves it open for Y
  // variables.
  for (const char16_t* section : {u"measures", u"custom_data", u"comments"})
    RestoreSectionState(Document(), *View(), GetItemType(), section);
}

bool CVariablePane::CanLeave() {
  // While a field is being edited, or with no page loaded, nothing is committed and leaving is
  // allowed.
  if (EditingField() || !Document()) return true;
  CCatalogItem* catalog = CatalogOfType();
  if (!catalog) return true;
  bool result = true;
  for (const std::u16string& property : catalog->GetPropertyList()) {
    auto input = QueryAs<IHTMLInputElement>(FindElement(property).get(), IID_IHTMLInputElement);
    if (!input) continue;  // lists and text areas commit as they change
    ATL::CComBSTR raw;
    input->get_value(&raw.m_str);
    // SetDataProperty stands before the && so that it runs for each input even after a refusal. If
    // the first of three values is refused, the other two are still stored and the result stays
    // false.
    result = SetDataProperty(property, webtext::BstrText(raw)) && result;
  }
  return result;
}

// ---- Script methods --------------------------------------------------------------------

void CVariablePane::deleteVariable() {
  CDataItem* variable = CurrentItem();
  if (!variable) return;
  // Detached before the delete, or OnNotify would run from within it and switch to the lists. As
  // it is, the pane stays on show with empty fields, ready for a new variable.
  Observe(nullptr);
  ForgetCurrentItem();
  delete variable;
  RefreshFields(u"");
}

void CVariablePane::newVariable() {
  // Pending inputs are committed to the old variable first; a refused value keeps it on show. No
  // item is created here: that waits until confirmVariableName gets a name the catalog accepts.
  if (!CanLeave()) return;
  Observe(nullptr);
  ForgetCurrentItem();
  RefreshFields(u"");
  ExecScript(u"setFocusFirstField");
}

// Creates the variable under m_owner, which must not be null; confirmVariableName sees to that.
bool CVariablePane::CreateVariable(CCatalogItem& catalog, const std::u16string& name) {
  CDataItem* item = catalog.CreateNewItem();
  if (!item) return false;
  // Attached to the activity before the name is checked, so that the catalog validates the item as
  // one of that activity's variables.
  item->SetProperty(u"activity", GuidText(*m_owner).c_str(), CDataItem::paoListValue);
  if (!catalog.Validate(item, u"name", name.c_str(), CCatalogItem::voListIndex)) {
    // The item is not in the collection yet, so it is deleted here. The caller reads the reason
    // from the catalog's GetValidateError.
    delete item;
    return false;
  }
  item->SetProperty(u"name", name.c_str());
  catalog.AddItemToCollection(item);
  // Makes the new item current with the message kept and a forced refresh, then observes it, so
  // from here on it is treated like any existing variable.
  SetCurrentItem(item, Message(), true);
  Observe(item);
  return true;
}

bool CVariablePane::confirmVariableName(const std::u16string& name, const std::u16string& elementId, bool close) {
  // Without an owner there is no activity to attach a variable to, so the catalog is left null and
  // the call returns false.
  CCatalogItem* catalog = m_owner ? CatalogOfType() : nullptr;
  if (!catalog) return false;
  bool valid = false;
  if (CDataItem* variable = CurrentItem()) {
    valid = catalog->Validate(variable, u"name", name.c_str(), CCatalogItem::voListIndex);
    if (valid) variable->SetProperty(u"name", name.c_str());
  } else {
    valid = CreateVariable(*catalog, name);
  }
  // Closing leads back to the lists in two cases: the name was accepted, or no variable exists and
  // the name is empty, which means the user gave up on a new one. The second case still returns
  // false but shows no error. An existing variable with a refused name stays on show with the
  // error at the element, provided an element id was given.
  if ((valid && close) || (!CurrentItem() && close && name.empty()))
    m_lists.ReloadPage();
  else if (!valid && !elementId.empty())
    ShowError(catalog->GetValidateError(), elementId);
  return valid;
}

void CVariablePane::revertVariable() {
  CDataItem* variable = CurrentItem();
  CCatalogItem* catalog = variable ? CatalogOfType() : nullptr;
  if (!catalog) return;
  for (const std::u16string& property : catalog->GetPropertyList()) {
    const char16_t* key = property.c_str();
    // Formula fields are skipped: their value is computed, not restored.
    if (groundwork::BaseStrToInt(catalog->GetPropertyFlag(key, PF_CONTROLTYPE, nullptr).c_str(), 0) ==
        CONTROLTYPE_FORMULA)
      continue;
    // A property missing from the snapshot goes back to empty. If the catalog refuses the old
    // value, for instance because the name has since been given to another variable, the
    // property's default is written instead.
    const auto saved = m_savedValues.find(property);
    std::u16string value = saved != m_savedValues.end() ? saved->second : u"";
    if (!catalog->Validate(variable, key, value.c_str(), CCatalogItem::voListIndex))
      value = catalog->GetPropertyFlag(key, PF_DEFAULT, nullptr);
    variable->SetProperty(key, value.c_str());
  }
  RefreshFields(u"");
}

void CVariablePane::updateStatus() {
  CDataItem* variable = CurrentItem();
  if (!variable) return;
  // Status and date are stored as text; a text that is not a number gives 0 for either.
  const int status = groundwork::BaseStrToInt(variable->GetProperty(u"status").c_str(), 0);
  const double date = groundwork::StrToDouble(variable->GetProperty(u"statusdate").c_str(), groundwork::eRawFormat, 0);
  std::unique_ptr<TVariableStatusDialog> dialog(vcl::New<TVariableStatusDialog>(vcl::Application));
  dialog->SetValues(status, variable->GetProperty(u"analysis"), date, variable->GetProperty(u"results"),
                    variable->GetProperty(u"statuscomments", CDataItem::paoPlainText));
  // Nothing has been written so far, so cancelling leaves the variable as it was.
  if (dialog->ShowModal() != vcl::mrOk) return;
  variable->SetProperty(u"status", groundwork::BaseIntToStr(dialog->GetStatus(), 10).c_str());
  // Stored in the raw form, as every date the panes write.
  variable->SetProperty(u"statusdate",
                        groundwork::DoubleToStr(dialog->GetStatusDate(), groundwork::eRawFormat).c_str());
  variable->SetProperty(u"analysis", dialog->GetAnalysisTool().c_str());
  variable->SetProperty(u"results", dialog->GetResult().c_str());
  // Comments are written with the same plain text option they were read with above, so the text
  // goes through the dialog and back in one form.
  variable->SetProperty(u"statuscomments", dialog->GetComments().c_str(), CDataItem::paoPlainText);
  RefreshFields(u"");
}

void CVariablePane::showHelp(const std::u16string& topic) {
  if (!m_viewModel) return;
  const int context = m_viewModel->GetHelpContext(topic.c_str());
  vcl::Application->HelpCommand(static_cast<WORD>(m_viewModel->GetHelpCommand()), context);
}

void CVariablePane::addData(const std::u16string& category) {
  // The inputs are committed before the field dialog opens, and a refused value stops the command
  // so that the error at the field can be dealt with first.
  if (CanLeave()) AddData(category);
}

void CVariablePane::setSectionDisplay(const std::u16string& section, const std::u16string& display) {
  // The page has to pass the full section name, such as "measures_section", because
  // RestoreSectionState looks the state up under the base name with "_section" added.
  View()->SetPaneSectionState(PaneSectionKey(GetItemType(), section), display);
}

// ==== The Variables pane ================================================================

CVariableListsPane::CVariableListsPane(TFlowView* view)
    : CFlowDataPaneFields(view), m_variablePane(std::make_unique<CVariablePane>(view, *this)) {}

CVariableListsPane::~CVariableListsPane() = default;

const CDispatchEntry<CVariableListsPane>* CVariableListsPane::DispatchTable() {
  static const CDispatchEntry<CVariableListsPane> table[] = {
      DispEntry<&CVariableListsPane::setDataProperty>(u"setDataProperty"),
      DispEntry<&CVariableListsPane::validateData>(u"validateData"),
      DispEntry<&CVariableListsPane::changePane>(u"changePane"),
      DispEntry<&CVariableListsPane::editVariable>(u"editVariable"),
      DispEntry<&CVariableListsPane::moveVariable>(u"moveVariable"),
      DispEntry<&CVariableListsPane::copyVariable>(u"copyVariable"),
      DispEntry<&CVariableListsPane::openDataStore>(u"openDataStore"),
      DispEntry<&CVariableListsPane::showHelp>(u"showHelp"),
      DispEnd<CVariableListsPane>(),
  };
  return table;
}

void CVariableListsPane::SetVariablePaneViewModel(presenters::IProcessMapVariableTaskPaneViewModel* viewModel) {
  m_variablePane->SetViewModel(viewModel);
}

// The Variable pane is registered and removed together with this one but stays owned by
// m_variablePane. It is added without being shown, and editVariable brings it up.
void CVariableListsPane::OnAdded() {
  if (ITaskPaneService* panes = TaskPanes()) panes->AddPane(m_variablePane.get(), /*show=*/false);
}

void CVariableListsPane::OnRemoved() {
  if (ITaskPaneService* panes = TaskPanes()) panes->RemovePane(m_variablePane.get());
}

void CVariableListsPane::GetInfo(TaskPaneInfo* info) { FillPaneInfo(info, u"Variables", kVariablesPaneId); }

void CVariableListsPane::GetPage(char* page) { WritePanePage(page, "processmap_variablelists.htm"); }

void CVariableListsPane::ReloadPage() {
  ITaskPaneService* panes = TaskPanes();
  if (!panes) return;
  ITaskPane* shown = panes->GetActivePane();
  // Acts only while one of the two panes is active. A variable destroyed while the user works in
  // another pane therefore does not pull the Variables pane to the front.
  if (shown == this || shown == m_variablePane.get()) panes->ShowPane(this, spShow);
}

void CVariableListsPane::OnDocumentComplete(IHTMLDocument2* document) {
  AttachDocument(document);
  // Fills the lists for the activity chosen before the page was loaded; until then
  // OnCurrentItemChanged had no page to write to.
  OnCurrentItemChanged();
  if (ComPtr<IHTMLElement> help = FindElement(u"helptext"); help && m_viewModel)
    help->put_innerHTML(ATL::CComBSTR(m_viewModel->GetHelpText()));
  CProjectDocument* project = OpenProjectDocument();
  CPropertyMap* map = project ? project->GetPropertyMap() : nullptr;
  if (!map) return;
  const char16_t* shown = map->FindValue(u"\\View\\ProcessMap");
  // The link to the data view stays only if the project property is 1. A missing property reads as
  // an empty text, gives 0 and hides the link; without an open project the page is left as it
  // came.
  if (groundwork::StrToDouble(shown ? shown : u"", groundwork::eRawFormat, 0) == 1) return;
  ScopedVariant id(u"datastorelinksection");
  ExecScript(u"hideElement", &id.v);
}

// ---- The lists -------------------------------------------------------------------------

void CVariableListsPane::FillList(const char16_t* itemType, const std::u16string& activity) {
  // The last argument of addVariable, real, tells the page whether the entry stands for a
  // variable. DataStore() is dereferenced below, so the caller must have checked it.
  ScopedVariant type(itemType), real;
  real.v.vt = VT_BOOL;
  real.v.boolVal = VARIANT_TRUE;
  std::vector<CDataItem*> variables = VariablesOf(*DataStore(), itemType, &activity);
  for (CDataItem* variable : variables) {
    ScopedVariant id(GuidText(*variable).c_str()), name(Name(*variable).c_str());
    ExecOn(Document(), u"addVariable", &type.v, &id.v, &name.v, &real.v);
  }
  if (!variables.empty()) return;
  // An empty list gets a single placeholder entry, with the id "0" and real set to false, so the
  // page can tell it from a variable.
  ScopedVariant none(u"0"), text(LoadLvString(IDS_FLOW_NO_VARIABLE).c_str());
  real.v.boolVal = VARIANT_FALSE;
  ExecOn(Document(), u"addVariable", &type.v, &none.v, &text.v, &real.v);
}

void CVariableListsPane::OnCurrentItemChanged() {
  if (!Document()) return;
  // Both lists are emptied first, also when no activity is selected. This method runs again after
  // each move or copy, and the entries would otherwise pile up.
  for (const char16_t* type : {u"xvariable", u"yvariable"}) {
    ScopedVariant name(type);
    ExecScript(u"clearVariableList", &name.v);
  }
  if (CurrentItem() && DataStore()) {
    const std::u16string activity = GuidText(*CurrentItem());
    for (const char16_t* type : {u"xvariable", u"yvariable"}) FillList(type, activity);
  }
  // A new variable needs an activity as its owner, so the link works only while one is selected.
  ExecScript(CurrentItem() ? u"enableNewLink" : u"disableNewLink");
}

// ---- Commands --------------------------------------------------------------------------

void CVariableListsPane::editVariable(const std::u16string& variable) {
  if (!DataStore()) return;
  // The text is either the GUID of a listed variable or, from the link for a new one, a type name.
  const CDataItemFindByGUID byGuid(groundwork::StringToGUID(variable.c_str()));
  CDataItem* found = nullptr;
  CDataItems* items = DataStore()->GetDataItems();
  for (int i = 0; i < items->GetCount() && !found; ++i)
    if (byGuid(items->GetAt(i))) found = items->GetAt(i);
  // When no item matches, the text itself is taken as the type. "xvariable" thus gives a null item
  // of type "xvariable", and the Variable pane opens empty to create one for the current activity.
  const std::u16string type = found && found->GetItemType() ? std::u16string(found->GetItemType()) : variable;
  // Without its page on show the Variable pane shows itself.
  m_variablePane->SetVariable(found, u"", /*force=*/true, type, CurrentItem());
}

// Lets the user pick variables of one type and leaves out those whose name the activity already
// has under attachedType. A move passes the same type twice; a copy passes the target type. If the
// activity has a Y variable "Speed", an X variable "speed" is not offered for copying to Y. The
// accepted flag tells a cancelled dialog from one confirmed with nothing selected. DataStore()
// must not be null.
std::vector<CDataItem*> CVariableListsPane::PickVariables(const std::u16string& type,
                                                          const std::u16string& attachedType,
                                                          const std::u16string& activity, bool& accepted) {
  // In a move, the variables already attached to the activity are among the candidates too. Each
  // matches its own name and so drops out as well.
  const std::vector<CDataItem*> attached = VariablesOf(*DataStore(), attachedType, &activity);
  std::vector<CDataItem*> excluded;
  for (CDataItem* candidate : VariablesOf(*DataStore(), type, nullptr))
    if (std::any_of(attached.begin(), attached.end(), [&](CDataItem* a) { return SameNameNoCase(*a, *candidate); }))
      excluded.push_back(candidate);
  std::unique_ptr<TDataItemListDialog> dialog(vcl::New<TDataItemListDialog>(vcl::Application));
  dialog->Initialize(DataStore(), type, TDataItemListDialog::imLeaveOut, excluded);
  std::vector<CDataItem*> picked;
  accepted = dialog->ShowModal() == vcl::mrOk;
  if (accepted) dialog->GetSelectedItems(picked);
  return picked;
}

void CVariableListsPane::moveVariable(const std::u16string& itemType) {
  if (!DataStore() || itemType.empty() || !CurrentItem()) return;
  const std::u16string activity = GuidText(*CurrentItem());
  bool accepted = false;
  const std::vector<CDataItem*> picked = PickVariables(itemType, itemType, activity, accepted);
  if (!accepted) return;
  bool clashed = false;
  // The dialog has left out names the activity already has, so only clashes among the picked
  // variables remain. Each is compared with those before it and the first of a name wins: from
  // "Speed", "speed" and "Flow", the first and third move, and the second keeps its activity and
  // sets clashed.
  for (auto it = picked.begin(); it != picked.end(); ++it) {
    if (std::any_of(picked.begin(), it, [&](CDataItem* earlier) { return SameNameNoCase(*earlier, **it); })) {
      clashed = true;
      continue;
    }
    (*it)->SetProperty(u"activity", activity.c_str(), CDataItem::paoListValue);
  }
  // The lists are rebuilt even after a clash, since the other variables have moved.
  OnCurrentItemChanged();
  if (clashed)
    ShowError(LoadLvString(IDS_FLOW_VARIABLES_NOT_MOVED),
              itemType == u"xvariable" ? u"move_xvariable" : u"move_yvariable");
}

// Returns false only when the catalog refuses the name for the target type. If the catalog creates
// no item, nothing is copied and the result is true, so the caller shows no error.
bool CVariableListsPane::CopyVariable(CCatalogItem& target, CDataItem& source, const std::u16string& activity) {
  const std::u16string name = Name(source);
  CDataItem* copy = target.CreateNewItem();
  if (!copy) return true;
  copy->SetProperty(u"activity", activity.c_str(), CDataItem::paoListValue);
  // Checked before the item joins the collection, so a refused copy can simply be deleted.
  if (!target.Validate(copy, u"name", name.c_str(), CCatalogItem::voListIndex)) {
    delete copy;
    return false;
  }
  target.AddItemToCollection(copy);
  // Walks the target type's properties, so a property only the source type has is not carried
  // over. Empty source values are skipped, which leaves the new item's own value in place.
  for (const std::u16string& property : target.GetPropertyList()) {
    const std::u16string value = source.GetProperty(property.c_str());
    if (!value.empty()) copy->SetProperty(property.c_str(), value.c_str());
  }
  // The copy of "activity" brought the source's.
  copy->SetProperty(u"activity", activity.c_str(), CDataItem::paoListValue);
  return true;
}

void CVariableListsPane::copyVariable(const std::u16string& sourceType, const std::u16string& targetType) {
  if (!DataStore() || sourceType.empty() || !CurrentItem()) return;
  const std::u16string activity = GuidText(*CurrentItem());
  bool accepted = false;
  const std::vector<CDataItem*> picked = PickVariables(sourceType, targetType, activity, accepted);
  if (!accepted) return;
  // An unknown target type copies nothing and reports nothing.
  CCatalogItem* target = DataStore()->GetCatalogItemByType(targetType.c_str());
  // Collects the outcome over all picks. CopyVariable stands before the ||, so one refused name
  // does not keep the remaining variables from being copied.
  bool refused = false;
  if (target)
    for (CDataItem* source : picked) refused = !CopyVariable(*target, *source, activity) || refused;
  OnCurrentItemChanged();
  // The error goes to the link that started the copy: from "xvariable" to "yvariable" its element
  // id is "copy_yvariable_fromx".
  if (refused)
    ShowError(LoadLvString(IDS_FLOW_VARIABLES_NOT_COPIED),
              u"copy_" + targetType + u"_from" + (sourceType == u"xvariable" ? u"x" : u"y"));
}

void CVariableListsPane::showHelp() {
  if (m_viewModel)
    vcl::Application->HelpCommand(static_cast<WORD>(m_viewModel->GetHelpCommand()), m_viewModel->GetHelpContext());
}
