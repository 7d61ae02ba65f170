#include "groundwork/HtmlRepair.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <cstring>
#include <string_view>

#include "platform/base/Ascii.h"
#include "platform/base/MarkupScan.h"

namespace {

// The libtidy document, released on every exit. It is also the application data that the
// report filter reads back.
class CTidyDocument {
 public:
  CTidyDocument() : m_doc(tidyCreate()) {
    if (m_doc) tidySetAppData(m_doc, this);
  }
  ~CTidyDocument() {
    if (m_doc) tidyRelease(m_doc);
  }
  CTidyDocument(const CTidyDocument&) = delete;
  CTidyDocument& operator=(const CTidyDocument&) = delete;

  TidyDoc Get() const { return m_doc; }
  explicit operator bool() const { return m_doc != nullptr; }

  // Every message is passed on to the error sink.
  bool OnMessage(TidyReportLevel, uint, uint, ctmbstr) { return true; }

 private:
  TidyDoc m_doc;
};

Bool TIDY_CALL ReportFilter(TidyDoc doc, TidyReportLevel level, uint line, uint column, ctmbstr message) {
  auto* owner = static_cast<CTidyDocument*>(tidyGetAppData(doc));
  return (owner && owner->OnMessage(level, line, column, message)) ? yes : no;
}

class CTidyBuffer {
 public:
  CTidyBuffer() { tidyBufInit(&m_buffer); }
  ~CTidyBuffer() { tidyBufFree(&m_buffer); }
  CTidyBuffer(const CTidyBuffer&) = delete;
  CTidyBuffer& operator=(const CTidyBuffer&) = delete;

  TidyBuffer* Get() { return &m_buffer; }
  std::string Text() const {
    return m_buffer.bp ? std::string(reinterpret_cast<const char*>(m_buffer.bp), m_buffer.size) : std::string();
  }

 private:
  TidyBuffer m_buffer;
};

// The error sink: every byte the library reports goes to a buffer.
class CTidyErrorSink {
 public:
  explicit CTidyErrorSink(TidyDoc doc) {
    tidyInitSink(&m_sink, this, &CTidyErrorSink::PutByte);
    tidySetErrorSink(doc, &m_sink);
  }
  CTidyErrorSink(const CTidyErrorSink&) = delete;
  CTidyErrorSink& operator=(const CTidyErrorSink&) = delete;

  // The report string is replaced only when the library wrote something.
  void CopyTo(std::string* report) {
    if (report && m_buffer.Get()->size > 0) *report = m_buffer.Text();
  }

 private:
  static void TIDY_CALL PutByte(void* data, byte value) {
    tidyBufPutByte(static_cast<CTidyErrorSink*>(data)->m_buffer.Get(), value);
  }

  TidyOutputSink m_sink{};
  CTidyBuffer m_buffer;
};

enum class ETidyMode { eHtmlToXhtml, eXml };

// The chart-markup elements and the two elements of the program's namespace, declared so
// that the library keeps them.
constexpr const char* kDeclaredTags =
    "v:group,v:rect,v:line,v:fill,v:stroke,v:path,v:textpath,v:shapetype,v:shape,v:polyline,"
    "v:formulas,v:imagedata,v:f,clv:conditions,clv:format";

void SetOptions(TidyDoc doc, ETidyMode mode) {
  const bool html = mode == ETidyMode::eHtmlToXhtml;
  tidyOptSetValue(doc, TidyMark, "no");
  tidyOptSetValue(doc, TidyWrapLen, "0");
  tidyOptSetValue(doc, TidyLiteralAttribs, "yes");
  tidyOptSetValue(doc, TidyDropEmptyParas, "no");
  tidyOptSetValue(doc, TidyMakeClean, "no");
  tidyOptSetValue(doc, TidyDoctype, "omit");
  tidyOptSetValue(doc, TidyCharEncoding, "utf8");
  tidyOptSetValue(doc, TidyXhtmlOut, html ? "yes" : "no");
  tidyOptSetValue(doc, TidyXmlTags, html ? "no" : "yes");
  tidyOptSetValue(doc, TidyXmlOut, html ? "no" : "yes");
  if (html) tidyOptSetValue(doc, TidyQuoteNbsp, "no");
  tidyOptSetValue(doc, TidyInlineTags, kDeclaredTags);
  tidyOptSetValue(doc, TidyBlockTags, kDeclaredTags);
  tidyOptSetValue(doc, TidyPreTags, kDeclaredTags);
  tidyOptSetValue(doc, TidyEmptyTags, "");
  // The stored pages have always had CR LF line ends; the removals below rely on them.
  tidyOptSetValue(doc, TidyNewline, "crlf");
}

// Parses, repairs and writes the document. False when the library cannot create the
// document or the repair fails; otherwise output holds the written text (maybe empty).
bool RunTidy(const char* input, ETidyMode mode, std::string& output, std::string* report) {
  // The library follows nesting with recursion and lists attributes in quadratic time:
  // markup beyond the limits is refused before it gets there.
  const platform::CMarkupScan scan = platform::ScanMarkup(
      input ? input : "", mode == ETidyMode::eXml ? platform::EMarkupKind::eXml : platform::EMarkupKind::eHtml);
  if (!scan.WithinLimits()) {
    if (report) *report = platform::MarkupScanMessage(scan);
    return false;
  }
  CTidyDocument doc;
  if (!doc) return false;
  tidySetReportFilter(doc.Get(), &ReportFilter);
  SetOptions(doc.Get(), mode);
  CTidyErrorSink sink(doc.Get());
  tidyParseString(doc.Get(), input ? input : "");
  bool repaired = tidyCleanAndRepair(doc.Get()) >= 0;
  if (repaired) {
    CTidyBuffer buffer;
    tidySaveBuffer(doc.Get(), buffer.Get());
    output = buffer.Text();
  }
  sink.CopyTo(report);
  return repaired;
}

// Removes every occurrence, also those that a removal brings together.
void RemoveAll(std::string& text, std::string_view what) {
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at >= what.size() ? at - what.size() + 1 : 0)) {
    text.erase(at, what.size());
  }
}

bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
  return platform::StartsWithNoCaseAscii(text.substr(at), prefix);
}

// Whether an attribute name starts at `at` of a tag: after white space, or after an
// "xml:" prefix that itself follows white space.
bool IsAttributeNameStart(std::string_view text, std::size_t at) {
  if (at == 0) return false;
  if (platform::IsHtmlSpace(text[at - 1])) return true;
  return at >= 5 && StartsWithNoCase(text, at - 4, "xml:") && platform::IsHtmlSpace(text[at - 5]);
}

}  // namespace

namespace groundwork {

std::string RemoveLanguageAttributes(std::string html) {
  std::string out;
  out.reserve(html.size());
  bool inTag = false;
  bool afterEquals = false;  // inside a tag, only white space since the last "="
  const std::string_view text(html);
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (!inTag) {
      inTag = c == '<';
      afterEquals = false;
      out += c;
      ++i;
      continue;
    }
    if (afterEquals && (c == '"' || c == '\'')) {
      // A quoted attribute value, copied whole; a value that is never closed runs to the end.
      const std::size_t close = text.find(c, i + 1);
      const std::size_t end = close == std::string_view::npos ? text.size() : close + 1;
      out.append(text.substr(i, end - i));
      i = end;
      afterEquals = false;
      continue;
    }
    if (c == '>') {
      inTag = false;
    } else if (i + 5 < text.size() && StartsWithNoCase(text, i, "lang=") && IsAttributeNameStart(text, i)) {
      i += 5;
      const std::size_t valueStart = i;
      while (i < text.size() && (platform::IsAsciiLetter(text[i]) || text[i] == '-')) ++i;
      // A quoted value stays, and is still a value: "lang" in it is not an attribute.
      afterEquals = i == valueStart;
      continue;
    }
    if (c == '=') {
      afterEquals = true;
    } else if (!platform::IsHtmlSpace(c)) {
      afterEquals = false;
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace groundwork

std::string ConvertHtmlToXHtml(const char* html, std::string* report) {
  const std::string prepared = groundwork::RemoveLanguageAttributes(html ? html : "");
  std::string result;
  if (!RunTidy(prepared.c_str(), ETidyMode::eHtmlToXhtml, result, report)) return std::string();
  RemoveAll(result, "/*<![CDATA[*/\r\n");
  RemoveAll(result, "/*]]>*/\r\n");
  RemoveAll(result, "xmlns=\"\"");
  return result;
}

bool FixXml(const char* xml, std::string& output, std::string* report) {
  std::string result;
  if (RunTidy(xml, ETidyMode::eXml, result, report)) output = std::move(result);
  return !output.empty();
}
