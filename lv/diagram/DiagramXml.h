#pragma once
// The diagram XML's own small element tree, reader and writer. Attribute values and texts
// are kept as the bytes they stand for: every character reference is one byte, so
// "&#xc3;&#xa9;" and a raw "é" read the same, and text fields decode those bytes as UTF-8.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TDiagramElement {
 public:
  TDiagramElement() = default;
  explicit TDiagramElement(std::string name) : Name(std::move(name)) {}

  std::string Name;
  std::string Text;
  std::vector<std::pair<std::string, std::string>> Attributes;
  std::vector<std::unique_ptr<TDiagramElement>> Children;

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
