/*
 * Finds what in an open form depends on changed global data and has it reloaded. The walk only
 * notes ids, of tables in m_tables and of controls in m_controls; ApplySharedDataUpdates must
 * follow it and asks the view to refresh them, tables first. Keeping ids instead of elements lets
 * the second step look everything up in the page as it then stands.
 */
#include "lv/formview/SharedData.h"

#include <algorithm>
#include <vector>

#include "core/globaldata/Filter.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;

namespace {

// What one axis of a data table, its rows or its columns, is drawn from.
struct Binding {
  std::u16string type;
  std::u16string property;
  CFilters filters;
};

// An attribute that is missing leaves its part of the binding empty; such an axis has an empty
// type and no filters.
Binding ReadBinding(IHTMLElement* table, const char16_t* source, const char16_t* filter) {
  Binding binding;
  const std::u16string path = GetHTMLNodeAttributeText(table, source);
  if (!path.empty()) SplitDataSrcPath(path.c_str(), binding.type, binding.property);
  const std::u16string text = GetHTMLNodeAttributeText(table, filter);
  if (!text.empty()) ParseFilter(text.c_str(), binding.filters);
  return binding;
}

// A filter can let an item in or out when a property it tests changes, so the table depends on
// that property even if no cell shows it. A filter on "status" over type "tool" makes a change of
// a tool's status match.
bool FilterTests(const Binding& binding, const CDataItemUpdateInfo& item) {
  return item.m_type == binding.type && std::any_of(binding.filters.begin(), binding.filters.end(),
                                                    [&](const CFilter& f) { return f.Property == item.m_property; });
}

// The elements named by one of the names, through their name or their id (controls carry
// only an id, and the copies of a control in a data table share it), in document order.
class NamedElements : public CHtmlElemAccess {
 public:
  explicit NamedElements(const std::set<std::u16string>& names) : m_names(names) {}
  bool OnElementFound(IHTMLElement* element) override {
    if (m_names.count(GetHTMLNodeAttributeText(element, u"id")) ||
        m_names.count(GetHTMLNodeAttributeText(element, u"name")))
      found.emplace_back(element);
    return true;
  }
  std::vector<ComPtr<IHTMLElement>> found;

 private:
  // A reference, so the set has to outlive the walker.
  const std::set<std::u16string>& m_names;
};

}  // namespace

CHtmlUpdateSharedData::CHtmlUpdateSharedData(_xmlDoc* dataXml, CDataItemUpdateSet changed, ISharedDataRefresh* view)
    : m_dataXml(dataXml), m_changedItems(std::move(changed)), m_view(view) {}

bool CHtmlUpdateSharedData::TableMatches(IHTMLElement* element) const {
  const Binding rows = ReadBinding(element, u"clv:datasrc-row", u"clv:filter-row");
  const Binding cols = ReadBinding(element, u"clv:datasrc-col", u"clv:filter-col");
  for (const CDataItemUpdateInfo& item : m_changedItems) {
    // An empty property stands for a change of the item as a whole. The type must not be empty,
    // since it would otherwise equal the empty type of an axis without a source.
    const bool itemWhole =
        item.m_property.empty() && !item.m_type.empty() && (item.m_type == rows.type || item.m_type == cols.type);
    if (itemWhole || FilterTests(rows, item) || FilterTests(cols, item)) return true;
  }
  return false;
}

bool CHtmlUpdateSharedData::OnElementFound(IHTMLElement* element) {
  if (!m_dataXml) return true;
  // A table is judged by its axes alone and never goes on to the control test below.
  if (ComPtr<IHTMLTable> table = webtext::QueryAs<IHTMLTable>(element, IID_IHTMLTable)) {
    if (IsDataTable(table.get()) && TableMatches(element)) m_tables.insert(GetHTMLNodeAttributeText(element, u"id"));
    return true;
  }
  const std::u16string dataId = GetHTMLNodeAttributeText(element, u"clv:dataid");
  if (dataId.empty()) return true;
  // One matching source is enough to reload the control, so the loop ends at the first.
  for (const char16_t* source : {u"clv:datasrc", u"clv:datasrc-row", u"clv:datasrc-col"}) {
    const std::u16string path = GetHTMLNodeAttributeText(element, source);
    if (path.empty() || !MatchesChangedItem(dataId.c_str(), path.c_str())) continue;
    m_controls.insert(GetHTMLNodeAttributeText(element, u"id"));
    break;
  }
  return true;
}

bool CHtmlUpdateSharedData::MatchesChangedItem(const char16_t* dataId, const char16_t* path) const {
  if (!dataId || !path) return false;
  std::u16string type, property;
  SplitDataSrcPath(path, type, property);
  if (m_changedItems.count(CDataItemUpdateInfo(dataId, type.c_str(), property.c_str()))) return true;
  // For these two properties the id is not compared: a change to any activity touches every
  // control bound to the property "activity", and likewise for "tool".
  return std::any_of(m_changedItems.begin(), m_changedItems.end(), [&](const CDataItemUpdateInfo& item) {
    return (item.m_type == u"activity" && property == u"activity") || (item.m_type == u"tool" && property == u"tool");
  });
}

void CHtmlUpdateSharedData::ApplySharedDataUpdates(IDispatch* document) {
  auto doc3 = webtext::QueryAs<IHTMLDocument3>(document, IID_IHTMLDocument3);
  if (!doc3 || !m_view) return;
  for (const std::u16string& id : m_tables) {
    IHTMLElement* found = nullptr;
    doc3->getElementById(ATL::CComBSTR(id.c_str()), &found);
    // A table that has left the page since the walk is passed over.
    if (!found) continue;
    m_view->RefreshDataTable(ComPtr<IHTMLElement>::Adopt(found).get());
    m_changed = true;
  }
  if (m_controls.empty()) return;
  NamedElements named(m_controls);
  // The controls are looked up after the tables were refilled, so that those inside a refilled
  // table are its present ones. They are gathered completely before the first reload, which keeps
  // the reloads from altering the page under the walk.
  IterateHtmlDoc(document, &named);
  for (const ComPtr<IHTMLElement>& control : named.found) {
    if (GetHTMLNodeAttributeText(control.get(), u"clv:has-focus") == u"true") continue;
    m_view->RefreshBoundControl(control.get());
    m_changed = true;
  }
}
