// The Process Data and Lean Data panes.

#include "lv/processmap/ProcessDataPanes.h"

#include <algorithm>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/document/PropertyMap.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/NumberUtil.h"
#include "lv/processmap/FlowView.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/CustomFieldRows.h"
#include "lv/viewbase/DiagramDocumentBinding.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/Forms.h"
#include "presenters/tools/TaskPaneViewModel.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;
using webtext::QueryAs;

// clang-format off
const TActivityPaneKind kProcessDataPaneKind = {
    u"Process Data", kProcessDataPaneId, "processmap_processdata.htm",
    {u"scrap", u"yieldtraditional", u"rework", u"defect", u"yieldthroughput", nullptr},
    u"Process", {u"general", u"dpmo", u"metrics", u"custom_data", u"comments", nullptr, nullptr},
    u"process", pdtProcessData};
// The name arrays have a fixed size and are filled up with nullptr: here three percent names are
// followed by three empty slots. IsPercent and RestoreSections test each slot for null, so a name
// can be added by replacing a nullptr.
const TActivityPaneKind kLeanDataPaneKind = {
    u"Lean Data", kLeanDataPaneId, "processmap_leandata.htm",
    {u"vapct", u"bvapct", u"nvapct", nullptr, nullptr, nullptr},
    u"Lean", {u"cycle_time", u"value_add", u"cost", u"queue", u"custom_data", u"comments", nullptr},
    u"lean", pdtLeanData};
// clang-format on

namespace {

// Opens the table that BuildCustomSection fills with rows and closes. The fixed layout keeps the
// first column at 82 pixels however long the texts are, and the second takes the rest.
constexpr char16_t kCustomTableStart[] =
    u"<TABLE style=\"table-layout: fixed;\"><COLGROUP><COL width=\"82px\" /><COL width=\"*\" /></COLGROUP>";

}  // namespace

CActivityDataPane::CActivityDataPane(TFlowView* view, const TActivityPaneKind& kind)
    : CFlowDataPaneFields(view), m_kind(kind) {}

// Lists the methods that the page's script can call by name; a new script method needs a row here,
// before the closing DispEnd. The table is static, so it is built once and the returned pointer
// stays valid.
const CDispatchEntry<CActivityDataPane>* CActivityDataPane::DispatchTable() {
  static const CDispatchEntry<CActivityDataPane> table[] = {
      DispEntry<&CActivityDataPane::setDataProperty>(u"setDataProperty"),
      DispEntry<&CActivityDataPane::validateData>(u"validateData"),
      DispEntry<&CActivityDataPane::changePane>(u"changePane"),
      DispEntry<&CActivityDataPane::openDataStore>(u"openDataStore"),
      DispEntry<&CActivityDataPane::showHelp>(u"showHelp"),
      DispEntry<&CActivityDataPane::parseFloat>(u"parseFloat"),
      DispEntry<&CActivityDataPane::addData>(u"addData"),
      DispEntry<&CActivityDataPane::editData>(u"editData"),
      DispEntry<&CActivityDataPane::setSectionDisplay>(u"setSectionDisplay"),
      DispEnd<CActivityDataPane>(),
  };
  return table;
}

bool CActivityDataPane::IsPercent(const std::u16string& name) const {
  // Unused slots are null and must be skipped before the comparison, which goes by text and is
  // case-sensitive.
  for (const char16_t* percent : m_kind.percentProperties)
    if (percent && name == percent) return true;
  return false;
}

// ---- ITaskPane -------------------------------------------------------------------------

void CActivityDataPane::GetInfo(TaskPaneInfo* info) { FillPaneInfo(info, m_kind.title, m_kind.paneId); }

void CActivityDataPane::GetPage(char* page) { WritePanePage(page, m_kind.page); }

void CActivityDataPane::IsDatePickerElement(const char16_t* elementId, int* bits) {
  // Matches by prefix, so an id such as dateimage3 counts and a null id does not. The bit is added
  // with OR to keep those already set.
  if (elementId && std::u16string_view(elementId).starts_with(u"dateimage")) *bits |= kDatePickerElement;
}

void CActivityDataPane::ReloadPage() {
  auto* panes = TaskPanes();
  // Only the open pane is reloaded; calling ShowPane for a hidden one would bring it to the front.
  if (panes && panes->GetActivePane() == this) panes->ShowPane(this, spReload);
}

void CActivityDataPane::AdjustFieldValue(const std::u16string& name, std::u16string& value, bool&) {
  // Percent fields are kept as fractions and turned into percent for display; CanLeave converts
  // them back with PercentToFraction. Other values pass through unchanged.
  if (IsPercent(name)) value = FractionToPercent(value);
}

// ---- Page loaded -----------------------------------------------------------------------

void CActivityDataPane::OnDocumentComplete(IHTMLDocument2* document) {
  // The custom rows are written first, so they are already part of the page when it is attached.
  // The steps after AttachDocument work on the attached document and cannot come before it.
  BuildCustomSection(document);
  AttachDocument(document);
  if (Document()) {
    ExecScript(u"setFocusFirstField");
    if (ComPtr<IHTMLElement> help = FindElement(u"helptext"); help && m_viewModel)
      help->put_innerHTML(ATL::CComBSTR(m_viewModel->GetHelpText()));
  }
  RestoreSections();
  HideDataStoreLinkUnlessShown();
}

void CActivityDataPane::BuildCustomSection(IHTMLDocument2* document) {
  CCatalogItem* activity = DataStore() ? DataStore()->GetCatalogItemByType(u"activity") : nullptr;
  CCatalogItem* custom = activity ? activity->GetAttachedCatalogItem() : nullptr;
  IHTMLElement* found = nullptr;
  if (!custom || !document || !FindElementByID(u"custom_data_section", document, &found) || !found) return;
  // The ComPtr takes over the reference that FindElementByID returned and releases it at the end
  // of the function.
  auto section = ComPtr<IHTMLElement>::Adopt(found);
  std::u16string rows = kCustomTableStart;
  for (const std::u16string& property : custom->GetPropertyList()) {
    const std::u16string type = custom->GetPropertyFlag(property.c_str(), PF_TYPE, nullptr);
    // The property's type flag decides which pane shows a custom field: a field is listed only
    // where the flag equals the pane's category, ignoring ASCII case.
    if (platform::EqualsNoCaseAscii(std::u16string_view(type), std::u16string_view(m_kind.category)))
      WriteCustomFieldRow(property, *custom, rows, u"");
  }
  rows += u"</TABLE>";
  // Replaces the whole content of the section, so building it again does not double the rows. With
  // no matching property an empty table remains.
  section->put_innerHTML(ATL::CComBSTR(rows.c_str()));
}

void CActivityDataPane::RestoreSections() {
  // Uses the same pane name and section names that setSectionDisplay stores under, so a section
  // comes back as the user left it.
  for (const char16_t* section : m_kind.sections)
    if (section) RestoreSectionState(Document(), *View(), m_kind.paneName, section);
}

void CActivityDataPane::HideDataStoreLinkUnlessShown() {
  CProjectDocument* project = OpenProjectDocument();
  CPropertyMap* map = project ? project->GetPropertyMap() : nullptr;
  if (!map) return;
  const char16_t* shown = map->FindValue(u"\\View\\ProcessMap");
  // Only a stored value that reads as 1 keeps the link. A missing entry is read as empty text with
  // 0 as the fallback, and so hides it; without a project or property map the page is left as it
  // is.
  if (groundwork::StrToDouble(shown ? shown : u"", groundwork::eRawFormat, 0) == 1) return;
  webtext::ScopedVariant id(u"datastorelinksection");
  ExecScript(u"hideElement", &id.v);
}

// ---- Leaving ---------------------------------------------------------------------------

bool CActivityDataPane::CanLeave() {
  // While a field is being edited, or before a page is attached, nothing is committed and leaving
  // is allowed.
  if (EditingField() || !Document()) return true;
  CCatalogItem* catalog = DataStore() ? DataStore()->GetCatalogItemByType(u"activity") : nullptr;
  if (!catalog) return true;
  // Leaving commits every input: one undo step of the diagram.
  const TUserCommand command;
  bool result = true;
  // Goes through all properties of the activity, not just those of this pane; the ones without an
  // input element on the page are skipped below.
  for (const std::u16string& property : catalog->GetPropertyList()) {
    auto input = QueryAs<IHTMLInputElement>(FindElement(property).get(), IID_IHTMLInputElement);
    if (!input) continue;  // lists and text areas commit as they change
    ATL::CComBSTR raw;
    input->get_value(&raw.m_str);
    std::u16string value = webtext::BstrText(raw);
    if (IsPercent(property)) value = PercentToFraction(value);
    // SetDataProperty stands on the left of && so that it runs for every field. With the operands
    // swapped, the first refused value would keep all later fields from being committed. One
    // failure still makes the final result false.
    result = SetDataProperty(property, value) && result;
  }
  return result;
}

// ---- Script methods --------------------------------------------------------------------

void CActivityDataPane::showHelp() {
  if (m_viewModel)
    vcl::Application->HelpCommand(static_cast<WORD>(m_viewModel->GetHelpCommand()), m_viewModel->GetHelpContext());
}

double CActivityDataPane::parseFloat(const std::u16string& text) {
  // Typed text is read in the user's number format, while the stored setting in
  // HideDataStoreLinkUnlessShown is read in the raw one. Empty text gives 0.
  return text.empty() ? 0 : groundwork::StrToDouble(text.c_str(), groundwork::eUserFormat, 0);
}

void CActivityDataPane::addData(const std::u16string& category) {
  // Commits the open fields first, and adds nothing if one of them is refused.
  if (CanLeave()) AddData(category);
}

void CActivityDataPane::setSectionDisplay(const std::u16string& section, const std::u16string& display) {
  // The key joins pane name and section, because both panes have sections called custom_data and
  // comments and each keeps its own state.
  View()->SetPaneSectionState(PaneSectionKey(m_kind.paneName, section), display);
}

// ---- The Process Data pane -------------------------------------------------------------

void CProcessDataPane::OnRemoved() {
  // The message is posted, not sent, so the balloons are closed later from the main form's message
  // loop and not during the removal. Without a main form nothing is posted.
  if (vcl::TCustomForm* main = vcl::Application->MainForm()) vcl::PostMessage(main->Handle(), WM_CLOSE_BALLOONS, 0, 0);
}

void CProcessDataPane::FocusComments() {
  ComPtr<IHTMLElement> comments = FindElement(u"comments");
  // If the page has no comments element, the query yields null and the focus stays where it is.
  if (auto focusable = QueryAs<IHTMLElement2>(comments.get(), IID_IHTMLElement2)) focusable->focus();
}
