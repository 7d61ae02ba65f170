#include "core/model/XmlStreamWriter.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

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

template <const char* (*Entity)(char), class Out>
void AppendEscaped(Out& out, std::string_view text) {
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
template <class Out>
void AppendAttribute(Out& out, std::string_view name, std::string_view value) {
  out += ' ';
  out.append(name);
  out += "=\"";
  AppendEscaped<AttributeEntity>(out, value);
  out += '"';
}

// Texts from this size on are held in mappings of their own, grown in place by the kernel.
constexpr std::size_t kMappedFrom = std::size_t(1) << 20;
// The largest mapping kept for the next document once its text is dropped.
constexpr std::size_t kSpareBound = std::size_t(256) << 20;

// The one mapping kept between documents, so that saving again does not fault in its pages
// afresh (nor pay for giving them back). Its pages stay the process's until a larger text's
// mapping takes its place.
struct CSpare {
  std::mutex lock;
  void* block = nullptr;
  std::size_t size = 0;
};

// The bytes of the mappings that hold texts now.
std::atomic<std::size_t> g_liveMapped{0};

// Never destroyed: a writer of a static object may drop its text after the statics here.
CSpare& Spare() {
  static CSpare* const spare = new CSpare;
  return *spare;
}

std::pair<void*, std::size_t> TakeSpareMapping() {
  CSpare& spare = Spare();
  std::lock_guard<std::mutex> hold(spare.lock);
  auto taken = std::make_pair(spare.block, spare.size);
  spare.block = nullptr;
  spare.size = 0;
  return taken;
}

// The mapping of a text dropped, of which `used` bytes were written: kept without the pages
// past what the text used (rounded up), when that is no larger than the bound and larger
// than the spare; else unmapped.
void KeepSpareMapping(void* block, std::size_t size, std::size_t used) {
  const std::size_t kept = (used + kMappedFrom) / kMappedFrom * kMappedFrom;
  if (kept < size && ::mremap(block, size, kept, 0) != MAP_FAILED) size = kept;
  CSpare& spare = Spare();
  std::lock_guard<std::mutex> hold(spare.lock);
  if (size > kSpareBound || size <= spare.size) {
    ::munmap(block, size);
    return;
  }
  if (spare.block) ::munmap(spare.block, spare.size);
  spare.block = block;
  spare.size = size;
}

}  // namespace

void CXmlStreamWriter::StartDocument(std::string_view root) {
  Clear();
  m_text.append(kDeclaration);
  m_open.push_back({m_text.size(), static_cast<uint32_t>(root.size()), false});
  m_text += '<';
  m_text.append(root);
}

void CXmlStreamWriter::Clear() {
  m_text.Release();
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
    m_text.AppendOwn(open.start + 1, open.nameLength);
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
      m_text.Replace(valueStart, valueEnd - valueStart, escaped);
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
  m_text.Insert(tagEnd, attribute);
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
  if (!m_open.empty() && m_closedAt == kNone) {
    m_closedAt = m_text.size();
    for (std::size_t level = m_open.size(); level-- > 0;) Close(level);
  }
  return {m_text.Terminated(), m_text.size()};
}

const char* CXmlStreamWriter::CText::Terminated() {
  if (!m_data) return "";
  m_data[m_size] = '\0';
  return m_data;
}

void CXmlStreamWriter::CText::Reserve(std::size_t bytes) {
  if (bytes <= m_capacity) return;
  std::size_t block = std::max({bytes + 1, 2 * (m_capacity + 1), std::size_t(4096)});
  if (block < kMappedFrom) {
    void* grown = std::realloc(m_data, block);
    if (!grown) throw std::bad_alloc();
    m_data = static_cast<char*>(grown);
    m_capacity = block - 1;
    return;
  }
  block = (block + kMappedFrom - 1) / kMappedFrom * kMappedFrom;
  if (m_mapped) {
    void* grown = ::mremap(m_data, m_capacity + 1, block, MREMAP_MAYMOVE);
    if (grown == MAP_FAILED) throw std::bad_alloc();
    g_liveMapped += block - (m_capacity + 1);
    m_data = static_cast<char*>(grown);
    m_capacity = block - 1;
    return;
  }
  // The text leaves the heap for a mapping: the one the last large text left, or a new one.
  auto [mapped, size] = TakeSpareMapping();
  if (mapped && size < block) {
    void* grown = ::mremap(mapped, size, block, MREMAP_MAYMOVE);
    if (grown == MAP_FAILED) ::munmap(mapped, size);
    mapped = grown == MAP_FAILED ? nullptr : grown;
    size = block;
  }
  if (!mapped) {
    mapped = ::mmap(nullptr, block, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    size = block;
  }
  g_liveMapped += size;
  if (m_size) std::memcpy(mapped, m_data, m_size);
  std::free(m_data);
  m_data = static_cast<char*>(mapped);
  m_capacity = size - 1;
  m_mapped = true;
}

void CXmlStreamWriter::CText::append(std::string_view text) {
  if (text.empty()) return;
  Reserve(m_size + text.size());
  std::memcpy(m_data + m_size, text.data(), text.size());
  m_size += text.size();
}

void CXmlStreamWriter::CText::AppendOwn(std::size_t start, std::size_t length) {
  Reserve(m_size + length);  // may move the text: the piece is found after it
  std::memmove(m_data + m_size, m_data + start, length);
  m_size += length;
}

std::size_t CXmlStreamWriter::CText::find(char c, std::size_t start) const {
  if (start >= m_size) return kNone;
  const void* found = std::memchr(m_data + start, c, m_size - start);
  return found ? static_cast<std::size_t>(static_cast<const char*>(found) - m_data) : kNone;
}

void CXmlStreamWriter::CText::Replace(std::size_t start, std::size_t length, std::string_view text) {
  const std::size_t size = m_size - length + text.size();
  Reserve(size);
  std::memmove(m_data + start + text.size(), m_data + start + length, m_size - start - length);
  if (!text.empty()) std::memcpy(m_data + start, text.data(), text.size());
  m_size = size;
}

void CXmlStreamWriter::CText::Release() {
  if (m_mapped) {
    g_liveMapped -= m_capacity + 1;
    KeepSpareMapping(m_data, m_capacity + 1, m_size);
  } else {
    std::free(m_data);
  }
  m_mapped = false;
  m_data = nullptr;
  m_size = m_capacity = 0;
}

std::size_t CXmlStreamWriter::MappedTextBytes() { return g_liveMapped.load(); }

void CXmlStreamWriter::ReleaseSpareMapping() {
  const auto [block, size] = TakeSpareMapping();
  if (block) ::munmap(block, size);
}

std::size_t CXmlStreamWriter::SpareMappingBytes() {
  CSpare& spare = Spare();
  std::lock_guard<std::mutex> hold(spare.lock);
  return spare.size;
}
