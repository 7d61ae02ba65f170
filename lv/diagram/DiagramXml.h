#pragma once
// The diagram XML's own small element tree, reader and writer. Attribute values and texts
// are kept as the bytes they stand for: every character reference is one byte, so
// "&#xc3;&#xa9;" and a raw "é" read the same, and text fields decode those bytes as UTF-8.

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A tree lives in the arena of its root: the elements, their children's lists and their
// attributes' lists are drawn from it and given back whole when the root goes or is
// cleared, so a parsed diagram of thousands of elements is freed as a few blocks, not one
// by one (texts longer than a short string's room still come from the heap). Elements are
// neither copied nor moved; a root is cleared with Clear().
class TDiagramElement {
 public:
  struct TArenaDelete {
    // The storage goes back with the arena; only what the element holds outside it goes now.
    void operator()(TDiagramElement* element) const { element->~TDiagramElement(); }
  };
  using TChildList = std::pmr::vector<std::unique_ptr<TDiagramElement, TArenaDelete>>;

  // A root, with an arena of its own.
  TDiagramElement();
  explicit TDiagramElement(std::string name);
  // A root whose arena starts in `firstBlock` (the caller's, outliving the element) and
  // comes back to it at each Clear: a tree built again and again takes no block for what
  // fits there.
  explicit TDiagramElement(std::span<std::byte> firstBlock);
  // A child in its root's arena (AddChild makes them).
  TDiagramElement(std::string name, std::pmr::memory_resource* arena);
  TDiagramElement(const TDiagramElement&) = delete;
  TDiagramElement& operator=(const TDiagramElement&) = delete;
  ~TDiagramElement();

 private:
  // Declared first: it outlives the lists below, which draw on it. Null in a child.
  std::unique_ptr<std::pmr::monotonic_buffer_resource> m_arena;

 public:
  std::string Name;
  std::string Text;
  std::pmr::vector<std::pair<std::string, std::string>> Attributes;
  TChildList Children;

  // Empties the element: no name, text, attributes or children; a root's arena is given
  // back whole.
  void Clear();
  TDiagramElement* AddChild(std::string name);
  // Lookups compare names without regard to ASCII case; the first match wins.
  const TDiagramElement* Child(std::string_view name) const;
  const std::string* Attribute(std::string_view name) const;

  // Writing: a name already present is replaced in place, else the attribute is appended.
  void SetAttribute(std::string_view name, std::string value);
  void SetInt(std::string_view name, long long value);
  void SetBool(std::string_view name, bool value) { SetInt(name, value ? -1 : 0); }
  void SetText(std::string_view name, std::u16string_view value);

  // Reading. An absent attribute gives the default; a present integer that is not one
  // reads as -1.
  int GetInt(std::string_view name, int fallback) const;
  // An enumeration's ordinal: anything outside [0, count) gives the default.
  int GetOrdinal(std::string_view name, int fallback, int count) const;
  // 0 is false, any other integer true, "true"/"false" in any case; empty or absent gives
  // the default, anything else false.
  bool GetBool(std::string_view name, bool fallback) const;
  std::u16string GetText(std::string_view name) const;
};

// The reader's bounds: nesting, input size and elements (each costs some hundred bytes, so
// a hostile run of tiny elements cannot take more than a few hundred megabytes). A real
// diagram of 20,000 shapes has some 250,000 elements. Documents beyond a bound do not
// parse.
inline constexpr int kDiagramXmlMaxDepth = 64;
inline constexpr std::size_t kDiagramXmlMaxInput = 256u * 1024 * 1024;
inline constexpr std::size_t kDiagramXmlMaxElements = 2'000'000;

// Reads a document into `root` (replaced). False with a message when the text is not
// well-formed, exceeds a bound or has no root element; `root` is then left empty.
bool ParseDiagramXml(std::string_view text, TDiagramElement& root, std::string* error = nullptr,
                     std::size_t maxElements = kDiagramXmlMaxElements);

// A document read one child of its root at a time, as a chart reads its items. The whole
// text is checked first, with the bounds and errors of ParseDiagramXml, keeping only the
// root's own attributes and where each child's bytes lie; each child is then read whole
// when asked for, into a tree that the next one reuses. A chart of thousands of items thus
// holds one item's elements at a time, not a tree of the whole document beside its items.
enum class EReadItems {
  kOneByOne,
  kWhole,  // the whole tree at once, for readers that look ahead into the items
};
class TDiagramItemReader {
 public:
  // False with a message as ParseDiagramXml; nothing is then held.
  bool Open(std::string_view text, EReadItems read, std::string* error = nullptr);
  // The root with its attributes; with kWhole also its children, whole.
  const TDiagramElement& Root() const { return m_root; }
  size_t Count() const;
  // Child `index` of the root: its name, an integer of its start tag read as GetInt reads
  // it, and the element whole (valid until the next call with kOneByOne).
  std::string_view Name(size_t index) const;
  int ItemInt(size_t index, std::string_view name, int fallback) const;
  const TDiagramElement& Item(size_t index);

 private:
  // Room for one item's tree, which each item's is built in again.
  static constexpr size_t kItemArena = 16 * 1024;

  TDiagramElement m_root;
  std::unique_ptr<std::byte[]> m_itemArena = std::make_unique<std::byte[]>(kItemArena);
  TDiagramElement m_item{std::span<std::byte>(m_itemArena.get(), kItemArena)};
  std::vector<std::string_view> m_spans;
  bool m_whole = false;
};

// The text form: the declaration line, then the tree, one element a line, children one
// space deeper, CR LF after every line.
std::string WriteDiagramXml(const TDiagramElement& root);

// Escapes markup characters and every byte outside printable ASCII as a reference.
void AppendDiagramEscaped(std::string& out, std::string_view bytes);
// Named entities in any case and numeric references become bytes; a reference without
// ";" or of value 0 stays literal text.
std::string UnescapeDiagramText(std::string_view raw);
void AppendDiagramUnescaped(std::string& out, std::string_view raw);

// Picture data: two hexadecimal digits a byte (written upper case, read in either case).
std::string BytesToHex(std::string_view bytes);
bool HexToBytes(std::string_view hex, std::string& bytes);

// A narrow string from a file that may predate UTF-8: kept when it is valid UTF-8, else
// taken as Windows-1252 and converted.
std::string NarrowFromFile(std::string_view bytes);

// A decimal integer with an optional sign and surrounding blanks, within int's range.
bool ParseDiagramInt(std::string_view text, int& value);
