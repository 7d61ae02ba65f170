// The Map Calculations pane: its page, the map data's fields and units, leaving, the
// customer-demand box and the focus.

#include "lv/vsmview/VsmMapDataTaskPane.h"

#include <array>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataItem.h"
#include "core/vsm/CatalogVsm.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "lv/viewbase/ViewServices.h"
#include "lv/vsmview/VsmShapeDataTaskPane.h"
#include "lv/vsmview/VsmView.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/Forms.h"
#include "presenters/tools/TaskPaneViewModel.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"

using webtext::QueryAs;
using webtext::ScopedVariant;

namespace {

// Runs an HTML form for the map data: the page's script calls the methods of the dispatch table,
// and the pane sets the page through ExecScript. Once the page has loaded, the folded sections are
// applied and the document attached; only then can the units, the customer-demand box and the
// focus be set. Field rules come from a private catalog store, while values come from the current
// map data item. Leaving sends each input through SetDataProperty and is refused if one of them
// is.
constexpr const char16_t* kPaneName = u"VsmMap";
constexpr std::array<const char16_t*, 2> kSections = {u"takttime", u"vsmsummary"};
// Each name serves twice, as the id passed to the page and as the property read from the map data,
// so the two must stay the same.
constexpr std::array<const char16_t*, 8> kUnitFields = {
    u"customerdemandunits", u"takttimeunits",    u"totaldistanceunits", u"leadtimeunits",
    u"totalcycletimeunits", u"totalvatimeunits", u"totalnvatimeunits",  u"wiptimeunits"};

// A store holding one catalog item of the map data, for the pane alone.
CDataStore* NewMapDataCatalogStore() {
  // The caller takes over the returned store; the constructor passes it to the base as a plain
  // pointer and then adopts it in m_catalogStore.
  auto* store = new CDataStore();
  store->GetCatalogItems()->Add(new CCatalogVSMMapData());
  return store;
}

}  // namespace

CVsmMapDataTaskPane::CVsmMapDataTaskPane(TVsmView* view)
    : CDataPaneFields(view, NewMapDataCatalogStore(), RunNewFieldDialog), m_view(view), m_catalogStore(DataStore()) {}

const CDispatchEntry<CVsmMapDataTaskPane>* CVsmMapDataTaskPane::DispatchTable() {
  // Built once and shared by all panes of this class. The names are what the page's script calls,
  // so renaming one means changing the page too; new entries go before DispEnd, which closes the
  // list.
  static const CDispatchEntry<CVsmMapDataTaskPane> table[] = {
      DispEntry<&CVsmMapDataTaskPane::setDataProperty>(u"setDataProperty"),
      DispEntry<&CVsmMapDataTaskPane::validateData>(u"validateData"),
      DispEntry<&CVsmMapDataTaskPane::showHelp>(u"showHelp"),
      DispEntry<&CVsmMapDataTaskPane::showTimelineHelp>(u"showTimelineHelp"),
      DispEntry<&CVsmMapDataTaskPane::parseFloat>(u"parseFloat"),
      DispEntry<&CVsmMapDataTaskPane::setSectionDisplay>(u"setSectionDisplay"),
      DispEntry<&CVsmMapDataTaskPane::toggleCustomerDemandBox>(u"toggleCustomerDemandBox"),
      DispEnd<CVsmMapDataTaskPane>(),
  };
  return table;
}

// ---- ITaskPane -------------------------------------------------------------------------

void CVsmMapDataTaskPane::GetInfo(TaskPaneInfo* info) { FillPaneInfo(info, u"Map Calculations", kVsmMapDataPaneId); }

void CVsmMapDataTaskPane::GetPage(char* page) { WritePanePage(page, "vsm_mapdata.htm"); }

void CVsmMapDataTaskPane::Reload() {
  auto* panes = TaskPanes();
  // A pane that is not the active one is left alone, since showing it here would push the active
  // pane aside.
  if (panes && panes->GetActivePane() == this) panes->ShowPane(this, spReload);
}

void CVsmMapDataTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  CDocument* owner = m_view ? m_view->GetDocument() : nullptr;
  for (const char16_t* section : kSections) ApplySectionState(document, owner, kPaneName, section);
  // Must come before RefreshUnits and FocusCustomerDemand, as both return at once while no
  // document is attached.
  AttachDocument(document);
  RefreshUnits();
  // The message is posted, not sent, so the view handles it later from its message queue and not
  // in the middle of this method.
  if (m_view) vcl::PostMessage(m_view->Handle(), kVsmTaskPaneFocusMessage, 0, 0);
  SetShowCustomerDemandBox(m_view && m_view->IsDataBoxShown());
  if (m_help && !m_help->IsTimelineHelpVisible()) {
    ScopedVariant id(u"timelinehelp");
    ExecScript(u"hideElement", &id.v);
  }
  FillPaneHelpText(document, m_help, u"helptext");
  FocusCustomerDemand();
}

// ---- Values ----------------------------------------------------------------------------

void CVsmMapDataTaskPane::RefreshAll() {
  RefreshFields(u"");
  RefreshUnits();
}

void CVsmMapDataTaskPane::RefreshUnits() {
  if (!Document() || !CurrentItem()) return;
  for (const char16_t* unit : kUnitFields) {
    ScopedVariant id(unit), text(CurrentItem()->GetProperty(unit, CDataItem::paoDefault).c_str());
    ExecScript(u"set_value", &id.v, &text.v);
  }
}

// ---- Leaving and focus -----------------------------------------------------------------

bool CVsmMapDataTaskPane::CanLeave() {
  CCatalogItem* catalog = DataStore()->GetCatalogItemByType(GetItemType());
  // Without a page or a catalog there is nothing to commit, so leaving is allowed.
  if (!Document() || !catalog) return true;
  bool result = true;
  for (const std::u16string& property : catalog->GetPropertyList()) {
    auto input = QueryAs<IHTMLInputElement>(FindElement(property).get(), IID_IHTMLInputElement);
    // Properties that have no input element on the page are skipped and cannot block leaving.
    if (!input) continue;
    ATL::CComBSTR raw;
    input->get_value(&raw.m_str);
    // SetDataProperty stands left of && so that it runs for every input. If the second of three
    // values is refused, the third is still stored and the result stays false; the other way
    // round, the third would be skipped.
    result = SetDataProperty(property, webtext::BstrText(raw)) && result;
  }
  return result;
}

void CVsmMapDataTaskPane::FocusCustomerDemand() {
  CDocument* owner = m_view ? m_view->GetDocument() : nullptr;
  // The stored section state decides, not the page itself; "block" in any letter case means
  // unfolded. A folded section gets no focus.
  if (!Document() || !platform::EqualsNoCaseAscii(std::u16string_view(PaneSectionState(owner, kPaneName, u"takttime")),
                                                  std::u16string_view(u"block")))
    return;
  if (auto field = QueryAs<IHTMLElement2>(FindElement(u"customerdemand").get(), IID_IHTMLElement2)) field->focus();
}

void CVsmMapDataTaskPane::SetShowCustomerDemandBox(bool shown) {
  ScopedVariant value;
  // The variant is filled by hand because a script boolean needs VT_BOOL with VARIANT_TRUE, which
  // is -1 and not the 1 of a C++ bool.
  value.v.vt = VT_BOOL;
  value.v.boolVal = shown ? VARIANT_TRUE : VARIANT_FALSE;
  ExecScript(u"set_showCustomerDemandBox", &value.v);
}

// ---- Script methods --------------------------------------------------------------------

void CVsmMapDataTaskPane::showHelp() { RunPaneHelp(m_help); }

void CVsmMapDataTaskPane::showTimelineHelp() {
  if (vcl::Application) vcl::Application->HelpCommand(vcl::HELP_CONTEXT, kTimelineHelpContext);
}

double CVsmMapDataTaskPane::parseFloat(const std::u16string& text) { return ParseUserNumber(text); }

void CVsmMapDataTaskPane::setSectionDisplay(const std::u16string& section, const std::u16string& display) {
  StoreSectionState(m_view ? m_view->GetDocument() : nullptr, kPaneName, section, display);
}

// The box follows the view's state, whatever the page made of the click.
void CVsmMapDataTaskPane::toggleCustomerDemandBox() {
  if (!m_view) return;
  m_view->ToggleDataBox();
  SetShowCustomerDemandBox(m_view->IsDataBoxShown());
}
