// The grid view's "Additional Data" pane.
#include "lv/customdata/CustomGridPane.h"

#include <cstdio>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/globaldata/DataItem.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/customdata/CustomGridView.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

namespace {

// Runs a side pane that holds one text box for each memo field of the category and passes text
// between the boxes and the selected item. OnDocumentComplete receives the page, builds the boxes
// and fills them; RefreshFieldValues fills them again when the grid's selection moves. The page's
// script calls back through the dispatch table, where SetValue writes a box's text to the item and
// the field commands go to the view. The view or the document may be absent, so the methods check
// for them before use.
std::string Escaped(const std::u16string& text) {
  return platform::ToUtf8(HtmlEscape(text, /*spaces=*/true, /*lineBreaks=*/true, /*dashes=*/true));
}

// A script string literal's content that is also safe inside a double-quoted attribute:
// letters, digits and "_" as they are, every other code unit as \uXXXX.
std::string ScriptString(const std::u16string& text) {
  std::string out;
  for (const char16_t unit : text) {
    if (unit < 0x80 && (platform::IsAsciiAlnum(static_cast<char>(unit)) || unit == u'_')) {
      out += static_cast<char>(unit);
      continue;
    }
    // Backslash, u, four hex digits and the closing zero take 7 of the 8 places. A character
    // outside the 16-bit range arrives as two units and gets two escapes.
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(unit));
    out += escape;
  }
  return out;
}

// Building the boxes, filling them and reading them back all use this list, which keeps the three
// in step. A null category gives no fields.
std::vector<std::u16string> MemoFields(CCatalogItem* category) {
  std::vector<std::u16string> fields;
  if (!category) return fields;
  for (const std::u16string& key : category->GetPropertyList())
    if (category->GetPropertyFlag(key.c_str(), PF_CONTROLTYPE, nullptr) == u"4") fields.push_back(key);
  return fields;
}

platform::ComPtr<IHTMLElement> Element(IHTMLDocument2* document, const std::u16string& id) {
  IHTMLElement* element = nullptr;
  if (!document || !FindElementByID(id, document, &element)) return {};
  // Adopt takes over the reference that the lookup handed out, so the element is released once, by
  // the ComPtr.
  return platform::ComPtr<IHTMLElement>::Adopt(element);
}

void RunScript(IHTMLDocument2* document, const char16_t* name, const std::u16string& argument) {
  webtext::ScopedVariant text(argument.c_str());
  HtmlExecScript(document, name, nullptr, &text.v);
}

}  // namespace

std::string BuildMemoFieldSection(CCatalogItem* category) {
  std::string html;
  for (const std::u16string& key : MemoFields(category)) {
    // The rule and break are written once, ahead of the first field, and left out when there are
    // no memo fields.
    if (html.empty()) html = "<hr noshade size=\"1\"/><br/>";
    // The key needs script escaping here: HTML entities in an attribute are decoded before the
    // script runs, so they would not protect the string literal.
    html += "<span height=\"20px\" class=\"customheadernotab\" onclick=\"editData('" + ScriptString(key) + "')\">";
    html += Escaped(category->GetPropertyFlag(key.c_str(), PF_UINAME, nullptr));
    html += ":</span><TEXTAREA id=\"" + Escaped(key) +
            "\" class=\"editbox\" onblur=\"on_blur(this);\" style=\"HEIGHT: 58px; width=100%\" rows=\"1\"></TextArea>"
            "\r\n<br/>";
  }
  // The error line is written even without memo fields and starts hidden.
  html +=
      "<span id=\"error\" class=\"error line\" style=\"DISPLAY: none\"><ul><li><span id=\"error_text\"></span>"
      "</li></ul></span>";
  return html;
}

const CDispatchEntry<CCustomGridPane>* CCustomGridPane::DispatchTable() {
  using P = CCustomGridPane;
  // The strings are the names the page's script calls, so renaming one means changing the page
  // too. DispEnd closes the table.
  static const CDispatchEntry<P> table[] = {
      DispEntry<&P::SetValue>(u"SetValue"),
      DispEntry<&P::showHelp>(u"showHelp"),
      DispEntry<&P::editData>(u"editData"),
      DispEntry<&P::additionalDataClick>(u"additionalDataClick"),
      DispEnd<P>(),
  };
  return table;
}

void CCustomGridPane::OnAdded() {
  if (m_view) m_type = m_view->GetCategoryName();
  // RefreshHeader does nothing until this is set.
  m_added = true;
}

void CCustomGridPane::GetInfo(TaskPaneInfo* info) {
  FillPaneInfo(info, LoadLvString(IDS_GRID_PANE_TITLE).c_str(), kCustomGridPaneId, tpfPageByLocation);
}

void CCustomGridPane::GetPage(char* page) { WritePanePage(page, "grid_multiline_text.htm"); }

void CCustomGridPane::OnDocumentComplete(IHTMLDocument2* document) {
  // The document is stored first because the calls below read it. The boxes must be built before
  // the values are filled in, as RefreshFieldValues looks them up in the page.
  m_document = document;
  RefreshHeader();
  BuildFieldSection();
  RefreshFieldValues();
  FillPaneHelpText(document, m_helpViewModel);
}

void CCustomGridPane::SaveState(const char*) {
  if (m_document) HtmlExecScript(m_document.get(), u"savePaneState", nullptr);
}

void CCustomGridPane::RefreshHeader() {
  if (!m_view || !m_document || !m_added) return;
  if (auto blurb = Element(m_document.get(), u"add_new_blurb"))
    blurb->put_innerText(
        ATL::CComBSTR(FormatStringResource(IDS_GRID_PANE_ADD_COLUMN, {m_view->GetCategoryUIName()}).c_str()));
}

void CCustomGridPane::BuildFieldSection() {
  // Without a view no lookup is made; without a document Element returns an empty pointer.
  auto section = m_view ? Element(m_document.get(), u"field_section") : nullptr;
  if (!section) return;
  // This replaces the whole section, with any text in its boxes, so RefreshFieldValues has to
  // follow.
  section->put_innerHTML(ATL::CComBSTR(platform::FromUtf8(BuildMemoFieldSection(m_view->GetCatalogItem())).c_str()));
}

void CCustomGridPane::RefreshFieldValues() {
  if (!m_view || !m_document) return;
  CDataItem* item = m_view->GetSelectedDataItem();
  bool messageShown = false;
  for (const std::u16string& key : MemoFields(m_view->GetCatalogItem())) {
    auto box = Element(m_document.get(), key);
    // A field without a box in the page, such as one added since the section was built, is passed
    // over.
    if (!box) continue;
    if (item) {
      box->put_innerText(ATL::CComBSTR(item->GetProperty(key.c_str(), CDataItem::paoPlainText).c_str()));
      // Undoes the disabling below, which an earlier call without a selected item may have left.
      box->removeAttribute(ATL::CComBSTR(u"disabled"), 0, nullptr);
      RunScript(m_document.get(), u"setErrorMessage", u"");
      continue;
    }
    // With no item to write to, the box is emptied and disabled, so nothing can be typed that
    // would be lost.
    box->put_innerText(ATL::CComBSTR(u""));
    webtext::ScopedVariant disabled(u"disabled");
    box->setAttribute(ATL::CComBSTR(u"disabled"), disabled.v, 0);
    // The exchange returns false just once, so with 3 memo fields all 3 boxes are disabled but the
    // message is set a single time.
    if (std::exchange(messageShown, true)) continue;
    const std::u16string name = HtmlEscape(m_view->GetCategoryUIName(), true, true, false);
    RunScript(m_document.get(), u"setErrorMessage", FormatStringResource(IDS_GRID_PANE_SELECT_SINGLE, {name}));
  }
}

void CCustomGridPane::SetValue(const std::u16string& name, const std::u16string& value) {
  CDataItem* item = m_view ? m_view->GetSelectedDataItem() : nullptr;
  if (!item) return;
  const std::u16string current = item->GetProperty(name.c_str(), CDataItem::paoPlainText);
  // Outer blanks do not count as a change: leaving a box that holds "abc " when the item has "abc"
  // records no undo step and writes nothing.
  if (groundwork::Trim(value.c_str()) == groundwork::Trim(current.c_str())) return;
  // Recorded before SetProperty, so that the entry holds the old text.
  m_view->PushItemChange(item);
  item->SetProperty(name.c_str(), value.c_str());
}

// Never refuses. It uses the question to save the boxes' text, which may not have been sent yet if
// the focus is still in one of them.
bool CCustomGridPane::CanLeave() {
  if (!m_view || !m_document) return true;
  for (const std::u16string& key : MemoFields(m_view->GetCatalogItem())) {
    auto box = Element(m_document.get(), key);
    ATL::CComBSTR text;
    // Boxes with unchanged text cost nothing, since SetValue returns before it records or writes.
    if (box && SUCCEEDED(box->get_innerText(&text.m_str))) SetValue(key, webtext::BstrText(text));
  }
  return true;
}

void CCustomGridPane::showHelp() { RunPaneHelp(m_helpViewModel); }

void CCustomGridPane::editData(const std::u16string& name) {
  if (m_view) m_view->EditFieldByName(name);
}

void CCustomGridPane::additionalDataClick() {
  if (m_view) m_view->OnNewField();
}
