// The process data view's task panes: the tasks and the additional data of one row.

#include "lv/processdataview/ProcessTaskPanes.h"

#include <string>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/processdataview/ProcessCustomColumns.h"
#include "lv/processdataview/ProcessView.h"
#include "lv/viewbase/CustomFieldRows.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "presenters/tools/TaskPaneViewModel.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

namespace {

constexpr char16_t kMemoControl[] = u"4";

std::u16string Escaped(const std::u16string& text) {
  return groundwork::HtmlEscape(text.c_str(), /*spaces=*/true, /*lineBreaks=*/true, /*dashes=*/true);
}

// An attribute value: only what ends or breaks the quoted value is replaced.
std::u16string AttributeText(const std::u16string& text) {
  return groundwork::HtmlEscape(text.c_str(), /*spaces=*/false, /*lineBreaks=*/false, /*dashes=*/false);
}

// A null document or an unknown id gives an empty pointer, which the helpers below test; this is
// how a page without a certain field is passed over silently.
platform::ComPtr<IHTMLElement> Element(IHTMLDocument2* document, const std::u16string& id) {
  platform::ComPtr<IHTMLElement> element;
  if (document) FindElementByID(id, document, ComOut(element));
  return element;
}

void SetInnerText(IHTMLDocument2* document, const char16_t* id, const std::u16string& text) {
  if (auto element = Element(document, id)) element->put_innerText(ATL::CComBSTR(text.c_str()));
}

// The text is parsed as markup, so whatever comes from the project must be escaped by the caller;
// SetInnerText shows its text literally and needs no escaping.
void SetInnerHtml(IHTMLDocument2* document, const char16_t* id, const std::u16string& html) {
  if (auto element = Element(document, id)) element->put_innerHTML(ATL::CComBSTR(html.c_str()));
}

std::u16string TagName(IHTMLElement* element) {
  ATL::CComBSTR tag;
  if (!element || FAILED(element->get_tagName(&tag.m_str))) return {};
  // The browser reports HTML tag names in capitals, such as TEXTAREA, while the comparisons here
  // use lower case.
  return platform::AsciiLower(webtext::BstrText(tag));
}

// A field's current value: what a text area, text input or list holds, else the
// element's inner text.
std::u16string FieldText(IHTMLElement* element) {
  if (!element) return {};
  ATL::CComBSTR text;
  // The interface is asked for before the tag name is looked at, because a text area's typed text
  // is in its value property. A failed read counts as empty text.
  if (auto area = webtext::QueryAs<IHTMLTextAreaElement>(element, IID_IHTMLTextAreaElement)) {
    if (FAILED(area->get_value(&text.m_str))) return {};
    return webtext::BstrText(text);
  }
  const std::u16string tag = TagName(element);
  if (tag == u"input" || tag == u"select") {
    webtext::ScopedVariant value;
    // The variant's type is checked before bstrVal is read; a value that is not a string counts as
    // empty.
    if (SUCCEEDED(element->getAttribute(ATL::CComBSTR(u"value"), 0, &value.v)) && value.v.vt == VT_BSTR)
      return webtext::BstrText(ATL::CComBSTR(value.v.bstrVal));
    return {};
  }
  if (FAILED(element->get_innerText(&text.m_str))) return {};
  return webtext::BstrText(text);
}

// A field with the text, enabled, or empty and disabled without an item.
void FillField(IHTMLDocument2* document, const std::u16string& id, CDataItem* item, const char16_t* property) {
  auto element = Element(document, id);
  if (!element) return;
  const std::u16string tag = TagName(element.get());
  // Custom field names serve as element ids, so a name could meet an element of another kind on
  // the page; such an element is left untouched.
  if (tag != u"textarea" && tag != u"input" && tag != u"select") return;
  const ATL::CComBSTR shown(item ? item->GetProperty(property, CDataItem::paoPlainText).c_str() : u"");
  if (item) {
    // The mere presence of the attribute disables a field, so enabling means removing it rather
    // than setting it to some false value.
    element->removeAttribute(ATL::CComBSTR(u"disabled"), 0, nullptr);
  } else {
    webtext::ScopedVariant disabled(u"disabled");
    element->setAttribute(ATL::CComBSTR(u"disabled"), disabled.v, 0);
  }
  if (auto area = webtext::QueryAs<IHTMLTextAreaElement>(element.get(), IID_IHTMLTextAreaElement)) {
    element->put_innerText(shown);
    area->put_value(shown);
    // A text area is done at this point; the value attribute below is for inputs and lists.
    return;
  }
  webtext::ScopedVariant value(static_cast<const char16_t*>(shown.m_str ? shown.m_str : u""));
  element->setAttribute(ATL::CComBSTR(u"value"), value.v, 0);
}

void SetDisplay(IHTMLDocument2* document, const char16_t* id, bool shown) {
  if (auto element = Element(document, id)) SetElementDisplay(element.get(), shown ? u"block" : u"none");
}

// Both the section builder and Refresh take their names from this list, so the ids written into
// the page are the ones looked up later. A null catalog item gives an empty list.
std::vector<std::u16string> MemoFields(CCatalogItem* catalog) {
  std::vector<std::u16string> fields;
  if (!catalog) return fields;
  for (const std::u16string& name : catalog->GetPropertyList())
    if (catalog->GetPropertyFlag(name.c_str(), PF_CONTROLTYPE, nullptr) == kMemoControl) fields.push_back(name);
  return fields;
}

}  // namespace

std::u16string BuildProcessCustomSection(CCatalogItem* custom, const std::u16string& category) {
  std::u16string html;
  // An empty category stands for the variable types, which show all their memo fields. With a
  // category, a field is shown when its PF_TYPE flag equals it, ASCII letter case aside.
  const bool variables = category.empty();
  // A null custom item is harmless: the list is then empty and the loop body, which uses custom,
  // does not run.
  for (const std::u16string& name : MemoFields(custom)) {
    if (!variables && !platform::EqualsNoCaseAscii(custom->GetPropertyFlag(name.c_str(), PF_TYPE, nullptr), category))
      continue;
    if (variables) html += u"<br>";
    // The name is wrapped twice, and the order matters. The browser decodes the attribute first
    // and runs the result as script, so the script string is made first and the attribute escaping
    // goes around it.
    html += u"<span height=\"35px\" class=\"customheadernotab\" onclick=\"editData('" +
            AttributeText(ScriptStringText(name)) + u"')\">";
    html += Escaped(custom->GetPropertyFlag(name.c_str(), PF_UINAME, nullptr));
    // The id is escaped for the attribute alone; once parsed it is the plain property name again,
    // which is what Refresh passes to FillField.
    html += u":</span><TEXTAREA id=\"" + AttributeText(name) +
            u"\"class=\"editbox\" onblur=\"on_blur(this);\" style=\"HEIGHT: 45px; width=100%\" "
            u"rows=\"1\"></TEXTAREA>";
    html += variables ? u"<br>" : u"\r\n<br>";
  }
  return html;
}

// ---- Process Map Data Tasks ----

const CDispatchEntry<CProcessTaskPane>* CProcessTaskPane::DispatchTable() {
  using P = CProcessTaskPane;
  // The strings are the names the page's script uses, so a C++ method can be renamed without
  // touching its string, but a changed string breaks the page's calls. DispEnd closes the table.
  static const CDispatchEntry<P> table[] = {
      DispEntry<&P::showXVar>(u"showXVar"),
      DispEntry<&P::showYVar>(u"showYVar"),
      DispEntry<&P::showProcessData>(u"showProcessData"),
      DispEntry<&P::showLeanData>(u"showLeanData"),
      DispEntry<&P::insertComments>(u"insertComments"),
      DispEntry<&P::showHelp>(u"showHelp"),
      DispEntry<&P::addNewClick>(u"addNewClick"),
      DispEnd<P>(),
  };
  return table;
}

void CProcessTaskPane::GetInfo(TaskPaneInfo* info) {
  if (!info) return;
  FillPaneInfo(info, LoadLvString(IDS_PROCESS_TASKS_PANE_TITLE).c_str(), kProcessTasksPaneId, tpfPageByLocation);
}

void CProcessTaskPane::GetPage(char* page) { WritePanePage(page, "process_tasks.htm"); }

void CProcessTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  // A null document is stored too, after which FillPage does nothing until another page is
  // complete.
  m_document = document;
  FillPage();
}

void CProcessTaskPane::FillPage() {
  if (!m_document) return;
  // There are two wordings, one for activities and one for any other type, so both variable types
  // share theirs.
  const bool activity = m_itemType == u"activity";
  SetInnerText(m_document.get(), u"insertComments_blurb",
               LoadLvString(activity ? IDS_PROCESS_PANE_ACTIVITY_BLURB : IDS_PROCESS_PANE_VARIABLE_BLURB));
  SetInnerText(m_document.get(), u"insertComments_header",
               LoadLvString(activity ? IDS_PROCESS_PANE_ACTIVITY_HEADER : IDS_PROCESS_PANE_VARIABLE_HEADER));
  FillPaneHelpText(m_document.get(), m_viewModel);
}

void CProcessTaskPane::SetItemType(const std::u16string& type) {
  if (type == m_itemType) return;
  // The type is kept even while no page is loaded; OnDocumentComplete fills the page from it
  // later.
  m_itemType = type;
  FillPage();
}

void CProcessTaskPane::showXVar() {
  // The link changes the view's tab and nothing in this pane; the pane's texts follow when
  // SetItemType is called.
  if (m_view) m_view->SetActiveTab(ptInput);
}
void CProcessTaskPane::showYVar() {
  if (m_view) m_view->SetActiveTab(ptOutput);
}
void CProcessTaskPane::showProcessData() {
  if (m_view) m_view->SetActiveTab(ptProcess);
}
void CProcessTaskPane::showLeanData() {
  if (m_view) m_view->SetActiveTab(ptLean);
}
void CProcessTaskPane::insertComments() {
  if (m_view) m_view->ShowAdditionalDataPane();
}
void CProcessTaskPane::showHelp() { RunPaneHelp(m_viewModel); }
void CProcessTaskPane::addNewClick() {
  if (m_view) OnProcessNewField(*m_view);
}

// ---- Additional Data ----

const CDispatchEntry<CProcessCommentsTaskPane>* CProcessCommentsTaskPane::DispatchTable() {
  using P = CProcessCommentsTaskPane;
  static const CDispatchEntry<P> table[] = {
      DispEntry<&P::SetComments>(u"SetComments"), DispEntry<&P::SetHistory>(u"SetHistory"),
      DispEntry<&P::showHelp>(u"showHelp"),       DispEntry<&P::SetValue>(u"SetValue"),
      DispEntry<&P::editData>(u"editData"),       DispEnd<P>(),
  };
  return table;
}

void CProcessCommentsTaskPane::GetInfo(TaskPaneInfo* info) {
  if (!info) return;
  FillPaneInfo(info, LoadLvString(IDS_GRID_PANE_TITLE).c_str(), kProcessCommentsPaneId, tpfPageByLocation);
}

void CProcessCommentsTaskPane::GetPage(char* page) { WritePanePage(page, "process_comments.htm"); }

void CProcessCommentsTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  // Unlike in the tasks pane, a null document leaves the former page in place.
  if (document) m_document = document;
  // The section comes before Refresh because Refresh finds the memo fields by id and can fill just
  // those that exist already.
  BuildCustomSection();
  Refresh();
}

void CProcessCommentsTaskPane::SaveState(const char*) {
  // The script runs whether or not this pane is on show; SaveStateIfShown is the variant that
  // checks.
  if (m_document) HtmlExecScript(m_document.get(), u"savePaneState", nullptr);
}

bool CProcessCommentsTaskPane::IsShown() {
  ITaskPaneService* panes = TaskPanes();
  return panes && panes->GetActivePane() == this;
}

// The way leads from the item type to its catalog item and from there to the attached item with
// the user's own fields. A missing view, store, type or attachment gives null, which MemoFields
// treats as no fields.
CCatalogItem* CProcessCommentsTaskPane::CustomCatalog() const {
  CDataStore* store = m_view ? m_view->GetDataStore() : nullptr;
  CCatalogItem* type = store && !m_itemType.empty() ? store->GetCatalogItemByType(m_itemType.c_str()) : nullptr;
  return type ? type->GetAttachedCatalogItem() : nullptr;
}

void CProcessCommentsTaskPane::BuildCustomSection() {
  CCatalogItem* custom = CustomCatalog();
  // The section is built from the type and category held when the page completes. If SetItem has
  // not given a type by then, there is no custom catalog item and the page's section stays as it
  // is.
  if (!m_document || !custom || !Element(m_document.get(), u"custom_section")) return;
  SetInnerHtml(m_document.get(), u"custom_section", BuildProcessCustomSection(custom, m_category));
}

void CProcessCommentsTaskPane::SetItem(CDataItem* item, const std::u16string& message, bool force,
                                       const char16_t* itemType, const char16_t* category) {
  // The category is stored before the comparison, which does not look at it. A call that changes
  // nothing else refreshes nothing, yet editData then works with the new category.
  m_category = category ? category : u"";
  const std::u16string type = itemType ? itemType : u"";
  // Items are compared by address, which tells nothing about their contents; a caller whose item
  // was changed in place has to pass force.
  if (item == m_item && !force && message == m_message && type == m_itemType) return;
  m_item = item;
  m_message = message;
  m_itemType = type;
  Refresh();
}

void CProcessCommentsTaskPane::Refresh() {
  if (!m_document) return;
  IHTMLDocument2* page = m_document.get();
  if (IsShown()) {
    // The view's selection replaces the item given to SetItem, so what the fields show and what
    // CanWrite accepts agree. While another pane is active, neither the item nor the fields are
    // touched.
    m_item = m_view ? m_view->GetSelectedItem() : nullptr;
    FillField(page, u"input_comments", m_item, u"comments");
    FillField(page, u"input_history", m_item, u"statuscomments");
    FillField(page, u"output_comments", m_item, u"comments");
    FillField(page, u"activity_comments", m_item, u"comments");
    for (const std::u16string& name : MemoFields(CustomCatalog())) FillField(page, name, m_item, name.c_str());
    // An empty message is sent as well, so the script is told when an earlier message no longer
    // holds.
    webtext::ScopedVariant message(m_message.c_str());
    HtmlExecScript(page, u"setErrorMessage", nullptr, &message.v);
  }
  // The blocks follow the type even while another pane is active. At most one is visible, and an
  // empty type hides all three.
  SetDisplay(page, u"input", m_itemType == u"xvariable");
  SetDisplay(page, u"output", m_itemType == u"yvariable");
  SetDisplay(page, u"activity", m_itemType == u"activity");
  FillPaneHelpText(page, m_viewModel, u"helptext");
}

std::u16string CProcessCommentsTaskPane::GetCommentsText(const std::u16string& prefix) const {
  // The prefix "output" reads the element "output_comments". A missing page or field runs through
  // both helpers as null and ends as empty text.
  return FieldText(Element(m_document.get(), prefix + u"_comments").get());
}

std::u16string CProcessCommentsTaskPane::GetHistoryText() const {
  return FieldText(Element(m_document.get(), u"input_history").get());
}

void CProcessCommentsTaskPane::SaveStateIfShown() {
  if (m_document && IsShown()) HtmlExecScript(m_document.get(), u"savePaneState", nullptr);
}

// The page may report a field after the selection has moved on. The stored pointer is compared by
// address and not followed, so an item that is no longer selected is turned away before anything
// reads it.
bool CProcessCommentsTaskPane::CanWrite() const { return m_view && m_item && m_item == m_view->GetSelectedItem(); }

void CProcessCommentsTaskPane::WriteTrimmed(const char16_t* property, const std::u16string& text) {
  if (!CanWrite()) return;
  const std::u16string trimmed = groundwork::Trim(text.c_str());
  // With "ok" stored, typing " ok " changes nothing and leaves no undo entry.
  if (trimmed == m_item->GetProperty(property, CDataItem::paoPlainText)) return;
  // The entry has to be recorded while the item still holds the old text, as that is what undo
  // brings back.
  m_view->RecordItemChange(m_item);
  m_item->SetProperty(property, trimmed.c_str());
}

void CProcessCommentsTaskPane::SetComments(const std::u16string& text) { WriteTrimmed(u"comments", text); }

void CProcessCommentsTaskPane::SetHistory(const std::u16string& text) { WriteTrimmed(u"statuscomments", text); }

void CProcessCommentsTaskPane::showHelp() { RunPaneHelp(m_viewModel); }

// Blanks at the ends do not count as a change; a changed value is stored as typed.
void CProcessCommentsTaskPane::SetValue(const std::u16string& property, const std::u16string& value) {
  if (!CanWrite()) return;
  const std::u16string current = m_item->GetProperty(property.c_str(), CDataItem::paoPlainText);
  // With "a" stored, "a " is ignored, while "b " is stored with its blank; WriteTrimmed would
  // store "b".
  if (groundwork::Trim(current.c_str()) == groundwork::Trim(value.c_str())) return;
  m_view->RecordItemChange(m_item);
  m_item->SetProperty(property.c_str(), value.c_str());
}

void CProcessCommentsTaskPane::editData(const std::u16string& property) {
  // The dialog gets the type and category the pane holds, not those of the selected item.
  if (m_view) RunProcessFieldDialog(*m_view, m_itemType, m_category, property);
}
