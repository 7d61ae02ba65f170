#pragma once
// Text made safe for XML markup that is written as text (not through libxml2's tree): the
// characters that would end or start markup as entities. The UTF-16 and the UTF-8 forms
// give the same text; only ASCII characters (and, when dropping, U+FFFE and U+FFFF) change.

#include <string>
#include <string_view>

namespace groundwork {

struct XmlEscapeOptions {
  // '>' as "&gt;". Only "]]>" requires it; most writers escape it everywhere.
  bool greaterThan = true;
  // Attribute values only: tab, LF and CR as character references, which a reader keeps
  // (it reads literal ones as blanks).
  bool whitespaceReferences = true;
  // A CR LF pair as one blank.
  bool crLfAsBlank = false;
  // The characters that XML does not allow (controls other than tab, LF and CR; U+FFFE,
  // U+FFFF) dropped instead of written as they are.
  bool dropDisallowed = false;
};

// Element content: '&', '<' and '"' as entities, and '>' unless the options say otherwise.
std::u16string EscapeXmlContent(std::u16string_view text, const XmlEscapeOptions& options = {});
std::string EscapeXmlContent(std::string_view text, const XmlEscapeOptions& options = {});

// The value of a double-quoted attribute: as content, and white space as the options say.
std::u16string EscapeXmlAttribute(std::u16string_view text, const XmlEscapeOptions& options = {});
std::string EscapeXmlAttribute(std::string_view text, const XmlEscapeOptions& options = {});

}  // namespace groundwork
