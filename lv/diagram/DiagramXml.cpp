/*
 * Reads XML text into an element tree, writes such a tree back, and converts the values held in
 * it. The reader walks the text once with a single position and a stack of open elements,
 * unescaping texts and attribute values on the way; any error empties the tree. The item reader
 * uses the same walk to check a whole document while noting where the root's children lie, then
 * parses one child's bytes at a time on request. The writer escapes what the reader unescapes, so
 * values other than NUL bytes survive the trip. Integers, flags and ordinals all go through one
 * strict integer parser.
 */
#include "lv/diagram/DiagramXml.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <new>

#include "platform/base/Ascii.h"
#include "platform/base/CodePage.h"
#include "platform/base/Utf.h"

namespace {

using platform::EqualsNoCaseAscii;

// ReadName, Name and ItemInt all cut names with this test, so a name found again in a noted span
// ends where the full read ended it.
bool IsNameChar(char c) {
  return !(platform::IsAsciiSpace(c) || c == '/' || c == '>' || c == '<' || c == '=' || c == '"' || c == '\'');
}

bool AllBlank(std::string_view text) {
  for (char c : text)
    if (!platform::IsAsciiSpace(c)) return false;
  return true;
}

// Reads one reference after "&" at `at`; appends what it stands for and answers the
// length consumed, or 0 when it is no reference (the "&" is then literal).
size_t ReadReference(std::string_view raw, size_t at, std::string& out) {
  // A reference is short: names are at most four letters, and a number longer than this is
  // no byte the system wrote. Bounding the search keeps a run of "&" linear.
  const size_t semi = raw.substr(0, at + 16).find(';', at + 1);
  // The search covers 15 bytes after the "&", so a ";" further off counts as missing and the "&"
  // stays literal.
  if (semi == std::string_view::npos) return 0;
  const std::string_view body = raw.substr(at + 1, semi - at - 1);
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"quot", '"'}, {"amp", '&'}, {"apos", '\''}, {"lt", '<'}, {"gt", '>'}};
  for (const auto& [name, ch] : kNamed) {
    // Case is ignored, so "&AMP;" gives "&" like "&amp;".
    if (EqualsNoCaseAscii(body, name)) {
      out += ch;
      return semi - at + 1;
    }
  }
  if (body.size() < 2 || body[0] != '#') return 0;
  const bool hex = body[1] == 'x' || body[1] == 'X';
  // For "#xe9" this leaves "e9", for "#233" it leaves "233"; both come to 233, the single byte
  // 0xE9. A bare "#x" leaves nothing and is no reference.
  const std::string_view digits = body.substr(hex ? 2 : 1);
  if (digits.empty()) return 0;
  unsigned long value = 0;
  for (char c : digits) {
    const int d =
        hex ? platform::HexDigitValue(static_cast<unsigned char>(c)) : (platform::IsAsciiDigit(c) ? c - '0' : -1);
    if (d < 0) return 0;
    value = value * (hex ? 16 : 10) + static_cast<unsigned long>(d);
    // Tested after each digit, so `value` stays far below overflow however many digits follow.
    if (value > 0x10FFFF) return 0;
  }
  if (value == 0) return 0;
  // Up to 255 the number is a raw byte, not a character: "&#xc3;&#xa9;" gives the two bytes C3 A9,
  // which together are UTF-8 for "é". Above that it is a code point: "&#x20ac;" gives the three
  // bytes E2 82 AC.
  if (value <= 0xFF) {
    out += static_cast<char>(value);
  } else {
    // Not written by the system: taken as the character it names.
    if (value >= 0xD800 && value <= 0xDFFF) return 0;
    platform::AppendUtf8CodePoint(out, static_cast<char32_t>(value));
  }
  return semi - at + 1;
}

// The iterative reader: a stack of open elements, so depth costs no recursion.
class TReader {
 public:
  // Elements deeper than `keepDepth` (the root is at 0) are checked but not kept, nor the
  // texts of those at it; the root's children note their bytes in `spans`, when given.
  TReader(std::string_view text, TDiagramElement& root, std::size_t maxElements, size_t keepDepth = SIZE_MAX,
          std::vector<std::string_view>* spans = nullptr)
      : m_text(text), m_root(root), m_maxElements(maxElements), m_keepDepth(keepDepth), m_spans(spans) {
    // The stack is shared by the thread, and a read that failed leaves its open elements on it.
    // They point into a tree already cleared, so they must go before this read looks at the stack.
    m_open.clear();
  }

  bool Run(std::string* error) {
    if (m_text.size() > kDiagramXmlMaxInput) return Fail(error, "document too large");
    if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_pos = 3;
    bool haveRoot = false;
    while (m_pos < m_text.size()) {
      if (m_text[m_pos] != '<') {
        const size_t next = m_text.find('<', m_pos);
        const std::string_view run =
            m_text.substr(m_pos, next == std::string_view::npos ? std::string_view::npos : next - m_pos);
        if (m_open.empty()) {
          if (!AllBlank(run)) return Fail(error, "text outside the root element");
        } else if (TDiagramElement* open = TextHolder()) {
          AppendDiagramUnescaped(open->Text, run);
        }
        m_pos = next == std::string_view::npos ? m_text.size() : next;
        continue;
      }
      const std::string_view rest = m_text.substr(m_pos);
      // The order of these tests matters: "<!--" and "<![CDATA[" also begin with "<!", and would
      // be taken for a declaration if that were tested first.
      if (rest.substr(0, 4) == "<!--") {
        if (!SkipPast("-->")) return Fail(error, "unclosed comment");
      } else if (rest.substr(0, 9) == "<![CDATA[") {
        const size_t end = m_text.find("]]>", m_pos + 9);
        if (end == std::string_view::npos || m_open.empty()) return Fail(error, "misplaced character data");
        // Character data goes in as it stands: "&lt;" inside it remains four characters.
        if (TDiagramElement* open = TextHolder()) open->Text.append(m_text.substr(m_pos + 9, end - m_pos - 9));
        m_pos = end + 3;
      } else if (rest.substr(0, 2) == "<?") {
        if (!SkipPast("?>")) return Fail(error, "unclosed processing instruction");
      } else if (rest.substr(0, 2) == "<!") {
        // Accepted before the root element only; inside it or after it a declaration is an error.
        if (!m_open.empty() || haveRoot || !SkipDeclaration()) return Fail(error, "misplaced declaration");
      } else if (rest.substr(0, 2) == "</") {
        if (!CloseElement()) return Fail(error, "mismatched end tag");
      } else {
        if (m_open.empty() && haveRoot) return Fail(error, "more than one root element");
        // OpenElement has already set the message and cleared the root, so its failure is passed
        // on as it is.
        if (!OpenElement(error)) return false;
        haveRoot = true;
      }
    }
    if (!m_open.empty()) return Fail(error, "unclosed element");
    if (!haveRoot) return Fail(error, "no root element");
    return true;
  }

 private:
  // An open element whose text is kept: one kept with its children.
  TDiagramElement* TextHolder() const { return m_open.size() <= m_keepDepth ? m_open.back().element : nullptr; }

  // A child of the root ends: after its own ">" or its end tag's.
  void NoteEnd(size_t depth, size_t start) {
    // `m_pos` must already be past the closing ">", so that the span runs from the child's "<" to
    // its last byte and can be parsed as a document of its own. Spans are views into the input
    // text.
    if (m_spans && depth == 1) m_spans->push_back(m_text.substr(start, m_pos - start));
  }

  // Clearing the root destroys the elements the stack points to, so a caller has to return at once
  // and not touch the stack again.
  bool Fail(std::string* error, const char* message) {
    if (error) *error = message;
    m_root.Clear();
    return false;
  }

  bool SkipPast(std::string_view end) {
    const size_t at = m_text.find(end, m_pos);
    if (at == std::string_view::npos) return false;
    m_pos = at + end.size();
    return true;
  }

  // A document type declaration, internal subset included; nothing of it is used.
  bool SkipDeclaration() {
    // A ">" ends the declaration only outside quotes and brackets. In <!DOCTYPE a [<!ENTITY b
    // "x>y">]> the first ">" is quoted and the second is within brackets, so the third one ends
    // it.
    int brackets = 0;
    char quote = 0;
    for (size_t i = m_pos + 2; i < m_text.size(); ++i) {
      const char c = m_text[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        ++brackets;
      } else if (c == ']') {
        --brackets;
      } else if (c == '>' && brackets <= 0) {
        m_pos = i + 1;
        return true;
      }
    }
    return false;
  }

  void SkipBlanks() {
    while (m_pos < m_text.size() && platform::IsAsciiSpace(m_text[m_pos])) ++m_pos;
  }

  std::string_view ReadName() {
    const size_t start = m_pos;
    while (m_pos < m_text.size() && IsNameChar(m_text[m_pos])) ++m_pos;
    return m_text.substr(start, m_pos - start);
  }

  bool OpenElement(std::string* error) {
    // Keeps the position of the "<" itself, where a child's noted span begins.
    const size_t start = m_pos++;
    const std::string_view name = ReadName();
    if (name.empty()) return Fail(error, "element without a name");
    const size_t depth = m_open.size();
    // The root has depth 0, so with a limit of 64 the deepest element allowed has depth 63.
    if (static_cast<int>(depth) >= kDiagramXmlMaxDepth) return Fail(error, "elements nested too deeply");
    // Elements that are not kept count too, so the item reader's check meets the same bound as a
    // full parse.
    if (++m_elements > m_maxElements) return Fail(error, "too many elements");
    TDiagramElement* element = nullptr;
    if (depth == 0) {
      m_root.Name = name;
      element = &m_root;
    } else if (depth <= m_keepDepth) {
      // The parent's depth is one less and so within `m_keepDepth` as well, which means its
      // pointer is not null here. AddChild gives an address that stays put while siblings are
      // added, so the stack can hold it.
      element = m_open.back().element->AddChild(std::string(name));
    }
    if (element) {
      // Room for the attributes the tag seems to hold, each with its "=": the tag ends at the
      // first ">" or does not read at all, so no byte is counted twice.
      const std::string_view tag = m_text.substr(m_pos, m_text.find('>', m_pos) - m_pos);
      // The arena takes back no single block, so a list that grew step by step would leave its
      // earlier blocks unused until the root is cleared. The count is just an estimate: a "="
      // inside a value raises it, a ">" inside a value cuts it short, and the list still grows if
      // needed.
      element->Attributes.reserve(static_cast<size_t>(std::count(tag.begin(), tag.end(), '=')));
    }
    for (;;) {
      SkipBlanks();
      if (m_pos >= m_text.size()) return Fail(error, "unclosed start tag");
      const char c = m_text[m_pos];
      if (c == '>') {
        ++m_pos;
        // Only now does the element count as open; one ending in "/>" is finished here and does
        // not reach the stack.
        m_open.push_back({element, name, start});
        return true;
      }
      if (c == '/') {
        if (m_pos + 1 >= m_text.size() || m_text[m_pos + 1] != '>') return Fail(error, "malformed empty element");
        m_pos += 2;
        NoteEnd(depth, start);
        return true;
      }
      const std::string_view attr = ReadName();
      if (attr.empty()) return Fail(error, "malformed attribute");
      SkipBlanks();
      if (m_pos >= m_text.size() || m_text[m_pos] != '=') return Fail(error, "attribute without a value");
      ++m_pos;
      SkipBlanks();
      if (m_pos >= m_text.size() || (m_text[m_pos] != '"' && m_text[m_pos] != '\''))
        return Fail(error, "unquoted attribute");
      const char quote = m_text[m_pos++];
      const size_t end = m_text.find(quote, m_pos);
      if (end == std::string_view::npos) return Fail(error, "unclosed attribute value");
      const std::string_view raw = m_text.substr(m_pos, end - m_pos);
      // Looks at the raw text, so an escaped "&lt;" is accepted.
      if (raw.find('<') != std::string_view::npos) return Fail(error, "'<' in an attribute value");
      // A repeated name is not refused: both entries are stored and lookups return the first. For
      // an element not kept the value is checked but not unescaped.
      if (element) element->Attributes.emplace_back(std::string(attr), UnescapeDiagramText(raw));
      m_pos = end + 1;
    }
  }

  bool CloseElement() {
    m_pos += 2;
    const std::string_view name = ReadName();
    SkipBlanks();
    // Unlike the lookups, this compares names byte for byte: "</Item>" does not close "<item>".
    if (m_open.empty() || m_pos >= m_text.size() || m_text[m_pos] != '>' || m_open.back().name != name) return false;
    ++m_pos;
    // Copied, because the entry is gone after the pop and its element and start are still needed.
    const TOpen open = m_open.back();
    m_open.pop_back();
    // Layout between child elements is no text.
    if (TDiagramElement* element = open.element; element && !element->Children.empty() && AllBlank(element->Text))
      element->Text.clear();
    // After the pop the stack's size is the closed element's own depth, which is 1 for a child of
    // the root.
    NoteEnd(m_open.size(), open.start);
    return true;
  }

  // `name` is a view into the input text, and `start` is the offset of the element's "<".
  struct TOpen {
    TDiagramElement* element;  // null where not kept
    std::string_view name;
    size_t start;
  };
  std::string_view m_text;
  TDiagramElement& m_root;
  std::size_t m_maxElements;
  std::size_t m_elements = 0;
  size_t m_keepDepth;
  std::vector<std::string_view>* m_spans;
  size_t m_pos = 0;
  // One stack for every read on the thread (a read calls nothing that reads again): a
  // document read item by item grows it once, not again for each item.
  static std::vector<TOpen>& Stack() {
    static thread_local std::vector<TOpen> stack;
    return stack;
  }
  std::vector<TOpen>& m_open = Stack();
};

// Children take precedence: an element that has any is written without its Text. A text is put
// directly between its tags with no indentation, since blanks added there would be read back as
// part of it.
void WriteElement(std::string& out, const TDiagramElement& element, int depth) {
  out.append(static_cast<size_t>(depth), ' ');
  out += '<';
  out += element.Name;
  for (const auto& [name, value] : element.Attributes) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendDiagramEscaped(out, value);
    out += '"';
  }
  if (!element.Children.empty()) {
    out += ">\r\n";
    for (const auto& child : element.Children) WriteElement(out, *child, depth + 1);
    out.append(static_cast<size_t>(depth), ' ');
    out += "</";
    out += element.Name;
    out += ">\r\n";
  } else if (element.Text.find_first_not_of('\0') != std::string::npos) {
    // A text of NUL bytes only writes as nothing (NUL is dropped), so the element is empty.
    out += '>';
    AppendDiagramEscaped(out, element.Text);
    out += "</";
    out += element.Name;
    out += ">\r\n";
  } else {
    out += "/>\r\n";
  }
}

}  // namespace

TDiagramElement::TDiagramElement() : TDiagramElement(std::string()) {}

// `m_arena` is initialised before the two lists, which take their allocator from it.
TDiagramElement::TDiagramElement(std::string name)
    : m_arena(std::make_unique<std::pmr::monotonic_buffer_resource>()),
      Name(std::move(name)),
      Attributes(m_arena.get()),
      Children(m_arena.get()) {}

TDiagramElement::TDiagramElement(std::span<std::byte> firstBlock)
    : m_arena(std::make_unique<std::pmr::monotonic_buffer_resource>(firstBlock.data(), firstBlock.size())),
      Attributes(m_arena.get()),
      Children(m_arena.get()) {}

// `m_arena` stays null: a child draws on its root's arena and does not release it.
TDiagramElement::TDiagramElement(std::string name, std::pmr::memory_resource* arena)
    : Name(std::move(name)), Attributes(arena), Children(arena) {}

TDiagramElement::~TDiagramElement() = default;

void TDiagramElement::Clear() {
  Name.clear();
  Text.clear();
  // The lists give their storage back before the arena lets it go.
  std::pmr::memory_resource* arena = Children.get_allocator().resource();
  // Swapping needs equal allocators, so the empty list is made on the same arena. The old contents
  // move into the temporary and are destroyed at the end of the statement, children's destructors
  // included, while the arena's memory is still there.
  decltype(Attributes)(arena).swap(Attributes);
  decltype(Children)(arena).swap(Children);
  // On a child there is no arena to release: its lists are emptied, but their memory stays taken
  // until the root is cleared.
  if (m_arena) m_arena->release();
}

TDiagramElement* TDiagramElement::AddChild(std::string name) {
  std::pmr::memory_resource* arena = Children.get_allocator().resource();
  void* storage = arena->allocate(sizeof(TDiagramElement), alignof(TDiagramElement));
  // Owned from the start, so if push_back throws, the destructor still frees the strings the child
  // holds on the heap.
  std::unique_ptr<TDiagramElement, TArenaDelete> child(new (storage) TDiagramElement(std::move(name), arena));
  Children.push_back(std::move(child));
  return Children.back().get();
}

const TDiagramElement* TDiagramElement::Child(std::string_view name) const {
  for (const auto& child : Children)
    if (EqualsNoCaseAscii(child->Name, name)) return child.get();
  return nullptr;
}

// The pointer leads into the attribute list and may dangle once an attribute is added; null means
// absent, which differs from present but empty.
const std::string* TDiagramElement::Attribute(std::string_view name) const {
  for (const auto& [key, value] : Attributes)
    if (EqualsNoCaseAscii(key, name)) return &value;
  return nullptr;
}

void TDiagramElement::SetAttribute(std::string_view name, std::string value) {
  for (auto& [key, old] : Attributes) {
    if (EqualsNoCaseAscii(key, name)) {
      // The stored spelling of the name is kept: setting "width" where "Width" exists changes just
      // the value.
      old = std::move(value);
      return;
    }
  }
  Attributes.emplace_back(std::string(name), std::move(value));
}

void TDiagramElement::SetInt(std::string_view name, long long value) { SetAttribute(name, std::to_string(value)); }

void TDiagramElement::SetText(std::string_view name, std::u16string_view value) {
  SetAttribute(name, platform::ToUtf8(value));
}

int TDiagramElement::GetInt(std::string_view name, int fallback) const {
  const std::string* text = Attribute(name);
  if (!text) return fallback;
  int value = 0;
  // An attribute that is present but unreadable, such as "" or "12px", gives -1 and not the
  // fallback.
  return ParseDiagramInt(*text, value) ? value : -1;
}

int TDiagramElement::GetOrdinal(std::string_view name, int fallback, int count) const {
  const int value = GetInt(name, fallback);
  // The -1 of an unreadable value falls outside the range and so gives the fallback too. With a
  // count of 3, "2" gives 2 while "3" and "x" give the fallback, which is itself not checked.
  return value >= 0 && value < count ? value : fallback;
}

bool TDiagramElement::GetBool(std::string_view name, bool fallback) const {
  const std::string* text = Attribute(name);
  if (!text || text->empty()) return fallback;
  int value = 0;
  // Numbers come first, so the -1 that SetBool writes reads as true; text that is no integer is
  // true only if it spells "true".
  if (ParseDiagramInt(*text, value)) return value != 0;
  return EqualsNoCaseAscii(*text, "true");
}

std::u16string TDiagramElement::GetText(std::string_view name) const {
  const std::string* text = Attribute(name);
  return text ? platform::FromUtf8(*text) : std::u16string();
}

bool ParseDiagramXml(std::string_view text, TDiagramElement& root, std::string* error, std::size_t maxElements) {
  root.Clear();
  return TReader(text, root, maxElements).Run(error);
}

// With kOneByOne the spans keep pointing into `text`, so its bytes must outlive the calls to Name,
// ItemInt and Item. With kWhole the tree holds its own copies.
bool TDiagramItemReader::Open(std::string_view text, EReadItems read, std::string* error) {
  m_spans.clear();
  m_item.Clear();
  m_whole = read == EReadItems::kWhole;
  if (m_whole) return ParseDiagramXml(text, m_root, error);
  m_root.Clear();
  // At a keep depth of 0 only the root and its attributes are stored, though the whole text is
  // still checked.
  if (TReader(text, m_root, kDiagramXmlMaxElements, /*keepDepth=*/0, &m_spans).Run(error)) return true;
  m_spans.clear();
  return false;
}

size_t TDiagramItemReader::Count() const { return m_whole ? m_root.Children.size() : m_spans.size(); }

// `index` must be below Count(); it is not checked here, nor in ItemInt or Item.
std::string_view TDiagramItemReader::Name(size_t index) const {
  if (m_whole) return m_root.Children[index]->Name;
  const std::string_view span = m_spans[index];
  // Position 0 of a span is its "<", so the name begins at 1.
  size_t end = 1;
  while (end < span.size() && IsNameChar(span[end])) ++end;
  return span.substr(1, end - 1);
}

// Finds the attribute without building the item's tree. For <Item X="5" Y='7'> and "y" the scan
// starts behind "Item", passes X and its value, then matches Y without regard to case and gives 7.
int TDiagramItemReader::ItemInt(size_t index, std::string_view name, int fallback) const {
  if (m_whole) return m_root.Children[index]->GetInt(name, fallback);
  // The start tag alone, known to be well-formed: name="value" pairs up to its ">".
  const std::string_view tag = m_spans[index];
  size_t at = 1 + Name(index).size();
  for (;;) {
    while (at < tag.size() && platform::IsAsciiSpace(tag[at])) ++at;
    if (at >= tag.size() || tag[at] == '>' || tag[at] == '/') return fallback;
    const size_t nameStart = at;
    while (IsNameChar(tag[at])) ++at;
    const std::string_view attr = tag.substr(nameStart, at - nameStart);
    // Just "=" and blanks can stand between the name and its quote, so the first quote of either
    // kind opens the value. These searches need no failure test because Open has already checked
    // the tag.
    at = tag.find_first_of("\"'", at);
    const char quote = tag[at];
    const size_t end = tag.find(quote, at + 1);
    if (EqualsNoCaseAscii(attr, name)) {
      int value = 0;
      return ParseDiagramInt(UnescapeDiagramText(tag.substr(at + 1, end - at - 1)), value) ? value : -1;
    }
    // Resumes behind the closing quote, so a ">" or "/" inside a value is not taken for the tag's
    // end.
    at = end + 1;
  }
}

const TDiagramElement& TDiagramItemReader::Item(size_t index) {
  if (m_whole) return *m_root.Children[index];
  // The bytes were read once already: they are well-formed and within every bound.
  m_item.Clear();
  // The span is parsed as a document with the child as its root. The result replaces the previous
  // item, so a reference from an earlier call then shows the new one.
  TReader(m_spans[index], m_item, kDiagramXmlMaxElements).Run(nullptr);
  return m_item;
}

std::string WriteDiagramXml(const TDiagramElement& root) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  WriteElement(out, root, 0);
  return out;
}

void AppendDiagramEscaped(std::string& out, std::string_view bytes) {
  for (const char ch : bytes) {
    // Unsigned, since a plain char may be negative for bytes from 0x80 up, which would spoil the
    // comparisons and the printed digits.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      case '\'': out += "&apos;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case 0: break;  // no XML can carry it
      default:
        if (c >= 0x80 || c < 0x20) {
          // Control bytes too, so line breaks and tabs survive any reader's normalisation.
          char buffer[8];
          // At least two digits are written: a tab becomes "&#x09;". With the closing NUL that
          // takes 7 of the 8 characters.
          std::snprintf(buffer, sizeof buffer, "&#x%.2x;", c);
          out += buffer;
        } else {
          out += ch;
        }
    }
  }
}

void AppendDiagramUnescaped(std::string& out, std::string_view raw) {
  for (size_t i = 0; i < raw.size();) {
    // The run up to the next reference goes as it is.
    const size_t amp = raw.find('&', i);
    out.append(raw.substr(i, amp == std::string_view::npos ? std::string_view::npos : amp - i));
    if (amp == std::string_view::npos) return;
    i = amp;
    // One pass only: "&amp;lt;" becomes "&lt;" and is not unescaped again.
    const size_t used = ReadReference(raw, i, out);
    if (used) {
      i += used;
    } else {
      // Steps over this one "&" alone, so in "&&lt;" the second "&" is still tried and the result
      // is "&<".
      out += raw[i++];
    }
  }
}

std::string UnescapeDiagramText(std::string_view raw) {
  std::string out;
  // A reference is longer than the bytes it stands for, so the result fits in the raw size.
  out.reserve(raw.size());
  AppendDiagramUnescaped(out, raw);
  return out;
}

std::string BytesToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    // High half first: 0x3F gives "3" and then "F". The unsigned copy keeps the index within 0 to
    // 15.
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

bool HexToBytes(std::string_view hex, std::string& bytes) {
  // `hex` must not be a view into `bytes`, which is emptied before the digits are read. Empty
  // input succeeds with no bytes; an odd length or a bad digit fails and leaves `bytes` empty.
  bytes.clear();
  if (hex.size() % 2) return false;
  bytes.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = platform::HexDigitValue(static_cast<unsigned char>(hex[i]));
    const int low = platform::HexDigitValue(static_cast<unsigned char>(hex[i + 1]));
    if (high < 0 || low < 0) {
      bytes.clear();
      return false;
    }
    bytes += static_cast<char>(high * 16 + low);
  }
  return true;
}

std::string NarrowFromFile(std::string_view bytes) {
  const std::u16string wide = platform::FromUtf8(bytes);
  std::string again = platform::ToUtf8(wide);
  // Valid UTF-8 comes back from UTF-16 unchanged; a difference means the bytes were something else
  // and are decoded as ANSI instead.
  if (again == bytes) return again;
  return platform::ToUtf8(platform::AnsiToUtf16(bytes));
}

// On failure `value` is left as it was.
bool ParseDiagramInt(std::string_view text, int& value) {
  size_t i = 0;
  while (i < text.size() && platform::IsAsciiSpace(text[i])) ++i;
  size_t end = text.size();
  while (end > i && platform::IsAsciiSpace(text[end - 1])) --end;
  bool negative = false;
  if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Catches empty and blank text as well as a sign with nothing after it.
  if (i == end) return false;
  long long result = 0;
  for (; i < end; ++i) {
    if (!platform::IsAsciiDigit(text[i])) return false;
    result = result * 10 + (text[i] - '0');
    // One more than INT_MAX is let through for the sake of "-2147483648", which turns into INT_MIN
    // below; without the minus the same digits fail the last range test. Stopping here also keeps
    // long inputs from overflowing `result`.
    if (result > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (negative) result = -result;
  if (result > INT_MAX || result < INT_MIN) return false;
  value = static_cast<int>(result);
  return true;
}
