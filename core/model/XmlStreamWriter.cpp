#include "core/model/XmlStreamWriter.h"

#include <algorithm>

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// libxml2 indents by two spaces a level up to 60 spaces, and no further.
constexpr std::string_view kIndent = "                                                            ";
static_assert(kIndent.size() == 60);

// What character data escapes (the carriage return too, so that it is read back as it was
// and not as a line end); null for a byte written as it is.
const char* TextEntity(char c) {
  switch (c) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    case '\r': return "&#13;";
    default: return nullptr;
  }
}

// What an attribute value escapes: also the quote, and the white space that a reader
// would otherwise normalise to a space.
const char* AttributeEntity(char c) {
  switch (c) {
    case '\n': return "&#10;";
    case '\t': return "&#9;";
    case '"': return "&quot;";
    default: return TextEntity(c);
  }
}

template <const char* (*Entity)(char)>
void AppendEscaped(std::string& out, std::string_view text) {
  const char* run = text.data();
  const char* const end = run + text.size();
  for (const char* p = run; p < end; ++p) {
    if (const char* entity = Entity(*p)) {
      out.append(run, static_cast<std::size_t>(p - run));
      out += entity;
      run = p + 1;
    }
  }
  if (run != end) out.append(run, static_cast<std::size_t>(end - run));
}

// ` name="value"`, the value escaped.
void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out.append(name);
  out += "=\"";
  AppendEscaped<AttributeEntity>(out, value);
  out += '"';
}

}  // namespace

void CXmlStreamWriter::StartDocument(std::string_view root) {
  Clear();
  m_text.assign(kDeclaration);
  m_open.push_back({m_text.size(), static_cast<uint32_t>(root.size()), false});
  m_text += '<';
  m_text.append(root);
}

void CXmlStreamWriter::Clear() {
  std::string().swap(m_text);
  m_open.clear();
  m_closedAt = kNone;
  m_rootChildren = 0;
  m_firstChildHasElement = false;
}

void CXmlStreamWriter::Indent(std::size_t level) {
  m_text.append(kIndent.substr(0, 2 * std::min<std::size_t>(level, kIndent.size() / 2)));
}

void CXmlStreamWriter::BeginChild() {
  Reopen();
  COpen& parent = m_open.back();
  if (!parent.hasChildren) {
    m_text += ">\n";
    parent.hasChildren = true;
  }
  if (m_open.size() == 1) ++m_rootChildren;
  if (m_open.size() == 2 && m_rootChildren == 1) m_firstChildHasElement = true;
  Indent(m_open.size());
}

void CXmlStreamWriter::Close(std::size_t level) {
  const COpen& open = m_open[level];
  if (open.hasChildren) {
    Indent(level);
    m_text += "</";
    // The name is read from the start tag, which stands before the end of the text.
    m_text.append(m_text, open.start + 1, open.nameLength);
    m_text += ">\n";
  } else {
    m_text += "/>\n";
  }
}

void CXmlStreamWriter::OpenContainer(std::string_view name) {
  if (m_open.empty()) return;
  BeginChild();
  m_open.push_back({m_text.size(), static_cast<uint32_t>(name.size()), false});
  m_text += '<';
  m_text.append(name);
}

void CXmlStreamWriter::CloseContainer() {
  if (m_open.size() < 2) return;
  Reopen();
  Close(m_open.size() - 1);
  m_open.pop_back();
}

void CXmlStreamWriter::SetAttribute(std::string_view name, std::string_view value) {
  if (m_open.empty()) return;
  Reopen();
  const COpen& open = m_open.back();
  // The start tag runs to the end of the text until the container has children, then to
  // its '>' (values escape theirs).
  const std::size_t tagEnd = open.hasChildren ? m_text.find('>', open.start) : m_text.size();
  // Its attributes, each ` name="value"`, read one after the other: a value holds no quote.
  std::size_t at = open.start + 1 + open.nameLength;
  while (at < tagEnd) {
    const std::size_t equals = m_text.find('=', at);
    const std::size_t valueStart = equals + 2;
    const std::size_t valueEnd = m_text.find('"', valueStart);
    if (std::string_view(m_text).substr(at + 1, equals - at - 1) == name) {
      std::string escaped;
      AppendEscaped<AttributeEntity>(escaped, value);
      m_text.replace(valueStart, valueEnd - valueStart, escaped);
      return;
    }
    at = valueEnd + 1;
  }
  if (tagEnd == m_text.size()) {
    AppendAttribute(m_text, name, value);
    return;
  }
  // After the children: the attribute goes into the start tag, and what follows moves.
  std::string attribute;
  AppendAttribute(attribute, name, value);
  m_text.insert(tagEnd, attribute);
}

void CXmlStreamWriter::AppendCData(std::string_view text) {
  if (text.empty()) {
    m_text += "<![CDATA[]]>";
    return;
  }
  // "]]>" would end the section: the first section ends after "]]", the next starts with
  // ">".
  std::size_t start = 0;
  for (std::size_t end = text.find("]]>"); end != std::string_view::npos; end = text.find("]]>", end + 3)) {
    m_text += "<![CDATA[";
    m_text.append(text.substr(start, end + 2 - start));
    m_text += "]]>";
    start = end + 2;
  }
  m_text += "<![CDATA[";
  m_text.append(text.substr(start));
  m_text += "]]>";
}

void CXmlStreamWriter::AddValue(std::string_view name, std::string_view text, bool cdata) {
  if (m_open.empty()) return;
  BeginChild();
  m_text += '<';
  m_text.append(name);
  if (text.empty() && !cdata) {
    m_text += "/>\n";
    return;
  }
  m_text += '>';
  do {
    std::size_t n = text.size();
    if (n > kMaxSection) {
      // Cut before a character, never inside one.
      n = kMaxSection;
      while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
      if (n == 0) n = kMaxSection;
    }
    if (cdata)
      AppendCData(text.substr(0, n));
    else
      AppendEscaped<TextEntity>(m_text, text.substr(0, n));
    text.remove_prefix(n);
    if (!text.empty()) m_text += "<!---->";
  } while (!text.empty());
  m_text += "</";
  m_text.append(name);
  m_text += ">\n";
}

std::string_view CXmlStreamWriter::Text() {
  if (m_open.empty() || m_closedAt != kNone) return m_text;
  m_closedAt = m_text.size();
  for (std::size_t level = m_open.size(); level-- > 0;) Close(level);
  return m_text;
}
