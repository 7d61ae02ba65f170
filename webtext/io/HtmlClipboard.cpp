// The HTML clipboard: "HTML Format" blocks, copying through the browser, pasting into a
// hidden page with the clean-up of foreign markup, and pasted tables made regular.
#include "webtext/io/HtmlClipboard.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "groundwork/StringUtil.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/EditEngine.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlCleaners.h"
#include "webtext/io/HtmlStreams.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/io/SharedUtil.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;
using webtext::QueryAs;

namespace {

constexpr const char16_t* kHtmlFormat = u"HTML Format";
// Arrays rather than pointers, because MakeHtmlFormatBlock takes their lengths with sizeof, less 1
// for the terminating zero.
constexpr const char kDoctype[] = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">";
constexpr const char kStartMarker[] = "<!--StartFragment-->";
constexpr const char kEndMarker[] = "<!--EndFragment-->";

// The header with its six offsets, each ten digits.
std::string Header(size_t startHtml, size_t endHtml, size_t startFragment, size_t endFragment) {
  char header[256];
  // Padding to ten digits gives the header the same 155 bytes for all offsets of up to ten digits,
  // well inside the buffer. The selection offsets repeat those of the fragment.
  std::snprintf(header, sizeof header,
                "Version:0.9\r\nStartHTML:%010zu\r\nEndHTML:%010zu\r\nStartFragment:%010zu\r\nEndFragment:%010zu\r\n"
                "StartSelection:%010zu\r\nEndSelection:%010zu",
                startHtml, endHtml, startFragment, endFragment, startFragment, endFragment);
  return header;
}

// The body's content between the BODY tags (the whole page without them), as character
// positions.
void BodySpan(const std::u16string& page, int* start, int* end) {
  // The tags are looked for in an upper-case copy, so their spelling does not matter. The
  // positions found are then used on the page itself, which needs both texts to have the same
  // length.
  const std::u16string upper = groundwork::ToUpper(page.c_str());
  const size_t open = upper.find(u"<BODY");
  const size_t close = open == std::u16string::npos ? open : upper.find(u'>', open);
  const size_t last = upper.find(u"</BODY>");
  // A missing tag, an unclosed start tag or an end tag before the body's content gives the whole
  // page. For plain BODY tags around "ab" the span is 6 to 8.
  if (close == std::u16string::npos || last == std::u16string::npos || last <= close) {
    *start = 0;
    *end = int(std::min(page.size(), size_t(INT_MAX)));
    return;
  }
  *start = int(close + 1);
  *end = int(last);
}

// ---- Clean-up of foreign markup ------------------------------------------------------

// One deletion step: every span that starts with one of the openers (and, for a
// start-tag opener, is followed by a blank or ">") and runs over each stage in turn, a
// stage ending at the first occurrence of any of its texts. Spans never overlap, and the
// scan is linear: when one span has no end, no later one can have.
struct TDeleteStep {
  // The views do not own their text; CleanForeignPasteText fills them with string literals, which
  // last as long as the program.
  std::vector<std::string_view> openers;
  bool wholeTagName;
  // Each stage is searched from the end of the one before. A quoted attribute needs two: one for
  // the opening quote, one for the closing quote.
  std::vector<std::vector<std::string_view>> stages;
};

// Finds one text again and again at growing positions: a search is repeated only when the
// last one found nothing before the new position, so every finder scans the text once.
class TForwardFinder {
 public:
  explicit TForwardFinder(std::string_view needle) : m_needle(needle) {}
  // Serves a single text, with positions that never go down. After a hit at 50, asking from 20
  // returns 50 without a search, and asking from 60 searches again. Once a search has found
  // nothing, the answer stays npos.
  size_t Find(const std::string& text, size_t from) {
    if (!m_searched || (m_found != std::string::npos && m_found < from)) {
      m_found = text.find(m_needle, from);
      m_searched = true;
    }
    return m_found;
  }
  size_t Size() const { return m_needle.size(); }

 private:
  std::string_view m_needle;
  size_t m_found = std::string::npos;
  bool m_searched = false;
};

// The end of the first occurrence at or after `from` of any of the stage's texts.
size_t FindEndOfAny(const std::string& text, size_t from, std::vector<TForwardFinder>& stage) {
  // npos is larger than any position, so a finder without a hit never becomes the best, and
  // without any hit the result is npos. With the two spellings of the script end tag at 40 and 25,
  // the one at 25 wins and the end is 34.
  size_t best = std::string::npos, bestEnd = std::string::npos;
  for (TForwardFinder& finder : stage) {
    const size_t at = finder.Find(text, from);
    if (at < best) best = at, bestEnd = at + finder.Size();
  }
  return bestEnd;
}

bool OpensAt(const std::string& text, size_t at, const TDeleteStep& step, size_t* after) {
  for (std::string_view opener : step.openers) {
    if (text.compare(at, opener.size(), opener) != 0) continue;
    const size_t next = at + opener.size();
    // Another letter after the opener means a longer tag name: "<a" followed by "bbr" does not
    // open a span.
    if (step.wholeTagName && next < text.size() && !std::strchr(" \t\r\n>", text[next])) continue;
    // An opener at the very end of the text has no character after it to show that the name is
    // complete.
    if (step.wholeTagName && next >= text.size()) continue;
    *after = next;
    return true;
  }
  return false;
}

std::string ApplyDeleteStep(const std::string& text, const TDeleteStep& step) {
  std::string out;
  out.reserve(text.size());
  std::vector<std::vector<TForwardFinder>> stages;
  // The finders are made anew for each call, because a remembered hit is valid for one text only.
  for (const auto& texts : step.stages) stages.emplace_back(texts.begin(), texts.end());
  // Text before this position has been written out or deleted; text from here on is still to be
  // decided.
  size_t copied = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    size_t end = 0;
    if (!OpensAt(text, at, step, &end)) continue;
    for (auto& stage : stages)
      if ((end = FindEndOfAny(text, end, stage)) == std::string::npos) break;
    // Without an end, the opener and everything after it are kept by the final append.
    if (end == std::string::npos) break;
    out.append(text, copied, at - copied);
    copied = end;
    // The loop's increment then lands exactly on end. In "x<o:p>y</o:p>z" the spans are 1 to 6 and
    // 7 to 13, which leaves "xyz".
    at = end - 1;
  }
  out.append(text, copied, std::string::npos);
  return out;
}

// ---- Pasting -------------------------------------------------------------------------

// The private block as the one thing the browser's paste reads; a paste writes nothing.
class TPrivateBlockClipboard final : public html::ClipboardAdapter {
 public:
  explicit TPrivateBlockClipboard(std::string block) : m_block(std::move(block)) {}
  void Write(const std::string&, const std::u16string&) override {}
  // An empty block answers false, so the browser is told that there is no HTML to paste.
  bool ReadHtml(std::string& htmlFormat) override {
    htmlFormat = m_block;
    return !m_block.empty();
  }
  // No plain text is offered either, so the paste cannot fall back on it.
  bool ReadText(std::u16string&) override { return false; }

 private:
  std::string m_block;
};

// Puts the engine's clipboard back as it was for the scope.
class TEngineClipboardScope {
 public:
  // The initializer runs before the body, so the former adapter is noted before the switch. Only
  // addresses are kept: the new adapter has to outlive the scope.
  explicit TEngineClipboardScope(html::ClipboardAdapter& clipboard) : m_previous(&html::CurrentClipboard()) {
    html::SetClipboard(&clipboard);
  }
  ~TEngineClipboardScope() { html::SetClipboard(m_previous); }
  // A copy would put the former adapter back a second time, at the end of its own life.
  TEngineClipboardScope(const TEngineClipboardScope&) = delete;
  TEngineClipboardScope& operator=(const TEngineClipboardScope&) = delete;

 private:
  html::ClipboardAdapter* m_previous;
};

void Paste(IOleCommandTarget* commands, vcl::TCppWebBrowser* browser) {
  commands->Exec(&CGID_MSHTML, IDM_PASTE, 0, nullptr, nullptr);
  // The wait belongs to the paste: on return the callers walk the document or let their own
  // clipboard go.
  WaitReadyStateComplete(browser);
}

void PastePrivate(IOleCommandTarget* commands, vcl::TCppWebBrowser* browser) {
  TPrivateBlockClipboard block(Corvanta::PasteFromClipboard(vcl::RegisterClipboardFormat(kPrivateHtmlFormat)));
  // Declared after block and therefore destroyed first, so the engine has its former clipboard
  // back before block goes away.
  TEngineClipboardScope scope(block);
  Paste(commands, browser);
}

void PasteForeign(IHTMLDocument2* document, IOleCommandTarget* commands, vcl::TCppWebBrowser* browser) {
  Paste(commands, browser);
  CHtmlPasteCleaner cleaner;
  IterateHtmlDoc(document, &cleaner);
  CHtmlReplaceCtrlWithText replacer(CHtmlReplaceCtrlWithText::kControls | CHtmlReplaceCtrlWithText::kHyperlinks);
  IterateHtmlDoc(document, &replacer);
  // Changes the tree, so it has to wait until the walk that collected the elements has ended.
  replacer.ReplaceAll();
}

void NormalizeTables(IHTMLDocument2* document) {
  // The tables are collected before one is changed, since normalizing adds cells and columns to
  // the page.
  CHtmlElemFindByTagName tables(u"TABLE", false);
  IterateHtmlDoc(document, &tables);
  for (int i = 0; i < tables.GetNumberOfElements(); ++i) {
    IHTMLElement* element = nullptr;
    tables.GetElement(&element, i);
    auto table = QueryAs<IHTMLTable>(ComPtr<IHTMLElement>::Adopt(element).get(), IID_IHTMLTable);
    if (table) NormalizePastedTable(table.get());
  }
}

std::string BodyHtml(IHTMLDocument2* document) {
  IHTMLElement* body = nullptr;
  // Without a body the result is empty, which HtmlPasteFromClipboard takes as nothing to append.
  if (FAILED(document->get_body(&body)) || !body) return {};
  ATL::CComBSTR html;
  ComPtr<IHTMLElement>::Adopt(body)->get_innerHTML(&html.m_str);
  return platform::ToUtf8(webtext::BstrText(html));
}

IHTMLDocument2* DocumentOf(const TTempBrowser& browser) {
  return QueryAs<IHTMLDocument2>(browser.GetBrowser()->Document(), IID_IHTMLDocument2).get();
}

// ---- Pasted tables -------------------------------------------------------------------

void ClearTableWidth(IHTMLTable* table) {
  auto element = QueryAs<IHTMLElement>(table, IID_IHTMLElement);
  if (!element) return;
  webtext::ScopedVariant width;
  // Only a width that is there as text is overwritten; otherwise the attribute is left alone.
  if (SUCCEEDED(table->get_width(&width.v)) && width.v.vt == VT_BSTR && platform::SysStringLen(width.v.bstrVal) > 0)
    table->put_width(webtext::ScopedVariant(u"").v);
  IHTMLStyle* style = nullptr;
  if (FAILED(element->get_style(&style)) || !style) return;
  auto owned = ComPtr<IHTMLStyle>::Adopt(style);
  if (auto style2 = QueryAs<IHTMLStyle2>(owned.get(), IID_IHTMLStyle2)) {
    owned->put_width(webtext::ScopedVariant(u"auto").v);
    style2->put_tableLayout(ATL::CComBSTR(u"fixed"));
  }
}

// The narrowest cell of the column (offset width shared among its span); the start value
// when no row has a cell there to measure.
int MeasuredWidth(const CTableHelperBase& model, int rows, int column) {
  // INT_MAX marks that nothing has been measured yet. A cell of width 120 over 2 columns counts as
  // 60; with a cell of 50 over 1 column in another row, the column gets 50.
  int narrowest = INT_MAX;
  for (int r = 0; r < rows; ++r) {
    IHTMLTableCell* cell = nullptr;
    model.GetTableCell(r, column, &cell);
    auto owned = ComPtr<IHTMLTableCell>::Adopt(cell);
    auto element = QueryAs<IHTMLElement>(owned.get(), IID_IHTMLElement);
    if (!element) continue;
    LONG width = 0, span = 1;
    element->get_offsetWidth(&width);
    // A failed or zero span counts as 1, which keeps the division below from dividing by 0.
    if (FAILED(owned->get_colSpan(&span)) || span < 1) span = 1;
    narrowest = std::min(narrowest, int(width / span));
  }
  return narrowest == INT_MAX ? kPastedColumnStartWidth : narrowest;
}

void WriteColumnWidths(IHTMLTable* table, const std::vector<int>& widths) {
  for (int c = 0; c < int(widths.size()); ++c) {
    IHTMLTableCol* column = nullptr;
    GetTableColElement(table, c, &column);
    auto owned = ComPtr<IHTMLTableCol>::Adopt(column);
    auto element = QueryAs<IHTMLElement>(owned.get(), IID_IHTMLElement);
    // A column without a COL element gets a new one that carries the width from the start; the
    // steps below are for one that exists.
    if (!element) {
      InsertTableColElement(table, c, TColPlace::kBefore, widths[size_t(c)], nullptr);
      continue;
    }
    // A COL can cover several columns; with span 1 the width set next belongs to column c alone.
    owned->put_span(1);
    SetTableCellWidth(table, c, widths[size_t(c)]);
    VARIANT_BOOL removed = VARIANT_FALSE;
    element->removeAttribute(ATL::CComBSTR(u"width"), 0, &removed);
  }
}

void AddMissingCells(IHTMLTable* table, const CTableHelperBase& model, int rows, int columns) {
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      IHTMLTableCell* cell = nullptr;
      model.GetTableCell(r, c, &cell);
      // The cell is fetched just to learn whether the place is filled, so its reference is given
      // back at once.
      if (cell) {
        cell->Release();
        continue;
      }
      IHTMLTableRow* row = nullptr;
      GetTableRow(table, r, &row);
      IDispatch* added = nullptr;
      // The index -1 appends at the end of the row. A row that fills 2 of 4 columns has gaps at c
      // = 2 and c = 3 and gains two cells.
      if (row && SUCCEEDED(row->insertCell(-1, &added)) && added) added->Release();
      if (row) row->Release();
    }
  }
}

}  // namespace

std::string MakeHtmlFormatBlock(std::string_view page, int fragmentStart, int fragmentEnd) {
  // Left in place, the mark would decode to a character of its own and shift the positions by one.
  if (page.substr(0, 3) == "\xEF\xBB\xBF") page.remove_prefix(3);
  const std::u16string text = platform::FromUtf8(page);
  if (fragmentStart == 0 && fragmentEnd == 0) BodySpan(text, &fragmentStart, &fragmentEnd);
  const size_t start = std::min(size_t(std::max(fragmentStart, 0)), text.size());
  // Negative positions become 0, large ones the page's length, and an end before the start is
  // raised to it. In a page of 10 characters, 4 and 2 give an empty fragment at 4.
  const size_t end = std::clamp(size_t(std::max(fragmentEnd, 0)), start, text.size());
  // The positions count UTF-16 units but the header counts bytes, so the page is cut first and
  // each piece encoded on its own. An accented letter can be 1 unit and 2 bytes.
  const std::string prefix = platform::ToUtf8(text.substr(0, start));
  const std::string fragment = platform::ToUtf8(text.substr(start, end - start));
  const std::string rest = platform::ToUtf8(text.substr(end));

  // The offsets include the length of the header that states them. Since its digits have a fixed
  // width, a header of zeros already has the final size.
  const size_t headerSize = Header(0, 0, 0, 0).size();
  // Points just behind the doctype: 155 + 62 = 217. For plain BODY tags around "ab" the fragment
  // then runs from 217 + 6 + 20 = 243 to 245, and the page ends at 245 + 18 + 7 = 270.
  const size_t startHtml = headerSize + sizeof kDoctype - 1;
  const size_t startFragment = startHtml + prefix.size() + sizeof kStartMarker - 1;
  const size_t endFragment = startFragment + fragment.size();
  const size_t endHtml = endFragment + sizeof kEndMarker - 1 + rest.size();
  std::string block = Header(startHtml, endHtml, startFragment, endFragment);
  block.reserve(endHtml + 1);
  block.append(kDoctype).append(prefix).append(kStartMarker).append(fragment).append(kEndMarker).append(rest);
  // The zero byte lies behind EndHTML and is not counted in it; the reserve above leaves room for
  // it.
  block.push_back('\0');
  return block;
}

void HtmlCopyToClipboard(std::string_view page, int fragmentStart, int fragmentEnd) {
  std::string block = MakeHtmlFormatBlock(page, fragmentStart, fragmentEnd);
  block.pop_back();  // CopyToClipboard adds the terminator
  Corvanta::CopyToClipboard(vcl::RegisterClipboardFormat(kHtmlFormat), block);
}

void HtmlCopyToClipboardWithSelection(std::string_view page, const std::u16string& elementId,
                                      const std::u16string& newId) {
  TTempBrowser browser(640);
  browser.LoadData(page);
  IHTMLDocument2* document = DocumentOf(browser);
  IHTMLElement* found = nullptr;
  if (!FindElementByID(elementId, document, &found) || !found) return;
  auto element = ComPtr<IHTMLElement>::Adopt(found);
  // Set before the copy, so that the copied element carries the new id. Only the hidden page
  // changes, not the caller's text.
  element->put_id(ATL::CComBSTR(newId.c_str()));
  IHTMLTxtRange* range = nullptr;
  CreateTxtRange(element.get(), &range);
  auto text = ComPtr<IHTMLTxtRange>::Adopt(range);
  auto commands = QueryAs<IOleCommandTarget>(document, IID_IOleCommandTarget);
  if (!text || !commands) return;
  text->moveToElementText(element.get());
  // The copy command works on the current selection, so the range has to be selected first.
  text->select();
  commands->Exec(&CGID_MSHTML, IDM_COPY, 0, nullptr, nullptr);
}

void HtmlPasteFromClipboard(std::string& stream) {
  TTempBrowser browser(640);
  browser.LoadData(stream);
  IHTMLDocument2* document = DocumentOf(browser);
  if (!document) return;
  // The paste command needs an editable page. Switching the mode can load the page anew, hence the
  // wait before the command target is asked for.
  document->put_designMode(ATL::CComBSTR(u"on"));
  WaitReadyStateComplete(browser.GetBrowser());
  auto commands = QueryAs<IOleCommandTarget>(document, IID_IOleCommandTarget);
  if (!commands) return;
  // Asked once, because the answer picks the way of pasting and, at the end, whether the text
  // clean-up runs; the program's own markup keeps its controls and attributes.
  const bool isPrivate = vcl::IsClipboardFormatAvailable(vcl::RegisterClipboardFormat(kPrivateHtmlFormat));
  if (isPrivate)
    PastePrivate(commands.get(), browser.GetBrowser());
  else
    PasteForeign(document, commands.get(), browser.GetBrowser());
  NormalizeTables(document);
  std::string html = BodyHtml(document);
  if (html.empty()) return;
  stream += isPrivate ? html : CleanForeignPasteText(std::move(html));
}

std::u16string ExtractHtmlFromClipFmtHtml(const std::u16string& text) {
  const std::u16string start = u"<!--StartFragment-->", end = u"<!--EndFragment-->";
  const size_t a = text.find(start);
  const size_t b = text.find(end);
  // The markers alone decide; the offsets in the header are not read. With the start marker at 0
  // (20 characters) and "ab" behind it, the end marker is at 22 and 2 characters from 20 are
  // returned. Markers that touch give an empty text.
  if (a == std::u16string::npos || b == std::u16string::npos || a + start.size() >= b) return {};
  return text.substr(a + start.size(), b - a - start.size());
}

void NormalizePastedTable(IHTMLTable* table) {
  if (!table) return;
  // Comes before the measuring, so that the offset widths read below are those of the table
  // without a width of its own.
  ClearTableWidth(table);
  CTableHelperBase model;
  model.CreateModel(table);
  int rows = 0, columns = 0;
  model.GetTableSize(&rows, &columns);
  if (rows < 1) return;
  // A negative count would turn into a huge size_t, so it is raised to 0 first.
  std::vector<int> widths(size_t(std::max(columns, 0)), kPastedColumnStartWidth);
  for (int c = 0; c < columns; ++c) {
    const int fixed = GetTableCellWidth(table, c);
    // A fixed width of 0 means there is none, and the column is measured. This loop reads all
    // widths before WriteColumnWidths changes the first, because a changed column can move the
    // others.
    widths[size_t(c)] = fixed != 0 ? fixed : MeasuredWidth(model, rows, c);
  }
  WriteColumnWidths(table, widths);
  // Comes last, so that the new cells, which are empty, do not take part in the measuring.
  if (model.IsThereMissingCell()) AddMissingCells(table, model, rows, columns);
}

// The steps run in the order of the table, each over the whole result of the one before.
std::string CleanForeignPasteText(std::string html) {
  using Stages = std::vector<std::vector<std::string_view>>;
  // The order of the steps counts for the VML shapes: "<v:shape" also matches the beginning of
  // "<v:shapetype" and would delete that start tag alone, leaving its content, so shape types go
  // first. The quoted form turns xmlns:o="u" into nothing but leaves the blank before it.
  const Stages toTagEnd{{">"}}, toQuotedValueEnd{{"\""}, {"\""}};
  // clang-format off
  const TDeleteStep steps[] = {
      {{"<o:", "</o:", "<st1:", "</st1:"}, false, toTagEnd},
      {{"<a", "</a"}, true, toTagEnd},
      {{"<?xml"}, false, toTagEnd},
      {{"<SCRIPT", "<script"}, false, {{"</SCRIPT>", "</script>"}}},
      {{"xmlns:"}, false, toQuotedValueEnd},
      {{"xd:"}, false, toQuotedValueEnd},
      {{"<v:shapetype"}, false, {{"</v:shapetype>"}}},
      {{"<v:shape", "</v:shape"}, false, toTagEnd},
      {{"o:href"}, false, toQuotedValueEnd},
      {{"</v:imagedata"}, false, toTagEnd},
  };
  // clang-format on
  for (const TDeleteStep& step : steps) html = ApplyDeleteStep(html, step);
  // Follows the steps because they have taken out the end tags of the image data; renamed, those
  // would become end tags of IMG, which has none.
  groundwork::StringReplace(html, "v:imagedata", "img");
  return html;
}
