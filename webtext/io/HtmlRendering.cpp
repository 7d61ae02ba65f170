// Page text with controls as text and cells separated by tabs, and the selection as HTML.
#include "webtext/io/HtmlRendering.h"

#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlTable.h"
#include "webtext/io/HtmlCleaners.h"
#include "webtext/io/HtmlStreams.h"
#include "webtext/io/SharedUtil.h"
#include "webtext/tables/HtmlTableCopy.h"

using platform::ComPtr;
using webtext::QueryAs;

namespace {

std::u16string ReplaceAll(const std::u16string& text, const char16_t* from, const char16_t* to) {
  return Corvanta::WideStringReplace(text, from, to, Corvanta::rfReplaceAll, Corvanta::TWholeWord::kAnywhere);
}

// The HTML of the selected cells as a table of their own; empty without selected cells.
std::u16string SelectedCellsHtml(IDispatch* document) {
  TABLECELL_VECTOR cells;
  GetSelectedTableCells(cells, document, TCaretCell::kIgnore, TElementCells::kCellsOnly);
  std::u16string html;
  // The walk covers the table around the first cell, and the copier is given the selected cells to
  // build their own table from.
  if (!cells.empty()) {
    IHTMLTable* table = nullptr;
    GetContainingTable(cells.front(), &table);
    auto owned = ComPtr<IHTMLTable>::Adopt(table);
    if (auto element = QueryAs<IHTMLElement>(owned.get(), IID_IHTMLElement)) {
      CHtmlTableCopy copy(&cells);
      IterateHtmlTable(element.get(), &copy);
      html = copy.GetTableHtml();
    }
  }
  // The references are given back only now, because the copier works on this same vector.
  for (IHTMLTableCell* cell : cells)
    if (cell) cell->Release();
  return html;
}

std::u16string SelectedHtml(IDispatch* document) {
  if (IsTableCellsSelected(document)) return SelectedCellsHtml(document);
  IHTMLElement* element = nullptr;
  IHTMLTxtRange* range = nullptr;
  GetSelectedItem(document, &element, &range);
  auto control = ComPtr<IHTMLElement>::Adopt(element);
  auto text = ComPtr<IHTMLTxtRange>::Adopt(range);
  ATL::CComBSTR html;
  if (control)
    control->get_outerHTML(&html.m_str);
  else if (text)
    text->get_htmlText(&html.m_str);
  return webtext::BstrText(html);
}

}  // namespace

std::u16string HtmlToText(IHTMLDocument2* document) {
  if (!document) return {};
  // The document is changed first and read afterwards: cells are marked with kCellTab, and the
  // marks become real tabs only in the text taken out.
  CHtmlReplaceCtrlWithText replacer(CHtmlReplaceCtrlWithText::kControls | CHtmlReplaceCtrlWithText::kHyperlinks |
                                    CHtmlReplaceCtrlWithText::kCellTabs);
  IterateHtmlDoc(document, &replacer);
  replacer.ReplaceAll();
  IHTMLElement* body = nullptr;
  if (FAILED(document->get_body(&body)) || !body) return {};
  ATL::CComBSTR outer;
  ComPtr<IHTMLElement>::Adopt(body)->get_outerText(&outer.m_str);
  std::u16string text = webtext::BstrText(outer);
  if (text.empty()) return text;
  text = ReplaceAll(text, CHtmlReplaceCtrlWithText::kCellTab, u"\t");
  // The mark behind a row's last cell leaves a tab before the line break: a row of "a" and "b"
  // reads "a\tb\t\r\n" and becomes "a\tb\r\n". The last row may have no line break after it, so
  // its tab is taken off separately.
  text = ReplaceAll(text, u"\t\r\n", u"\r\n");
  if (text.back() == u'\t') text.pop_back();
  return text;
}

bool HtmlToText(std::string& stream, TTextSource source) {
  TTempBrowser browser(640);
  if (source == TTextSource::kClipboard)
    browser.LoadDataFromClipboard();
  else
    browser.LoadData(stream);
  auto document = QueryAs<IHTMLDocument2>(browser.GetBrowser()->Document(), IID_IHTMLDocument2);
  const std::u16string text = HtmlToText(document.get());
  if (text.empty()) return false;
  // The string now carries raw UTF-16 bytes: "ab" gives 4 bytes, and the NUL adds 2. It is written
  // only here, after the page was read from it and proved to have text.
  stream.assign(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
  stream.append(sizeof(char16_t), '\0');
  return true;
}

bool SaveSelectionToStream(IDispatch* document, std::string& out, TSelectionHead head) {
  if (!document) return false;
  const std::string html = platform::ToUtf8(SelectedHtml(document));
  if (html.empty()) return false;
  if (head == TSelectionHead::kWithHead) {
    // GetHtmlHead writes over the start of its target instead of appending, so it gets an empty
    // string of its own, which is then added to `out`.
    std::string page;
    GetHtmlHead(document, html, page);
    out += page;
  } else {
    out += html;
  }
  return true;
}
