/*
 * Builds an escaped copy of the text in one pass over its code units. The four public functions
 * share one template and differ just in the code unit and in the attribute flag, without which
 * white space does not become references. UTF-8 needs no decoding for the entities, since the
 * bytes of a multi-byte character are all 0x80 or above.
 */
#include "groundwork/XmlEscape.h"

#include <type_traits>

namespace groundwork {

namespace {

// The length of U+FFFE or U+FFFF at text[i] (one code unit, or three UTF-8 bytes), else 0.
template <class C>
std::size_t NonCharacterLength(std::basic_string_view<C> text, std::size_t i) {
  if constexpr (sizeof(C) == 2) {
    return text[i] == 0xFFFE || text[i] == 0xFFFF ? 1 : 0;
  } else {  // EF BF BE, EF BF BF
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // The mask accepts both BE and BF as the last byte; a sequence cut off by the end of the text
    // gives 0.
    return i + 2 < text.size() && byte(i) == 0xEF && byte(i + 1) == 0xBF && (byte(i + 2) & 0xFE) == 0xBE ? 3 : 0;
  }
}

template <class C>
std::basic_string<C> Escape(std::basic_string_view<C> text, bool attribute, const XmlEscapeOptions& options) {
  using Text = std::basic_string<C>;
  auto put = [](Text& out, const char* ascii) {
    while (*ascii) out += static_cast<C>(*ascii++);
  };
  const bool references = attribute && options.whitespaceReferences;
  Text out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const C c = text[i];
    switch (c) {
      case C('&'): put(out, "&amp;"); break;
      case C('"'): put(out, "&quot;"); break;
      case C('<'): put(out, "&lt;"); break;
      case C('>'):
        if (options.greaterThan)
          put(out, "&gt;");
        else
          out += c;
        break;
      case C('\r'):
        // Tested before the references, so even in an attribute "a", CR, LF, "b" becomes "a b"; a
        // lone CR falls through.
        if (options.crLfAsBlank && i + 1 < text.size() && text[i + 1] == C('\n')) {
          out += C(' ');
          ++i;
          break;
        }
        [[fallthrough]];
      case C('\n'):
      case C('\t'):
        if (references)
          put(out, c == C('\t') ? "&#9;" : c == C('\n') ? "&#10;" : "&#13;");
        else
          out += c;
        break;
      default:
        if (options.dropDisallowed) {
          // Unsigned, since a signed char would make UTF-8 bytes from 0x80 up negative and drop
          // them; tab, LF and CR have cases above.
          if (static_cast<std::make_unsigned_t<C>>(c) < 0x20) break;
          if (const std::size_t length = NonCharacterLength(text, i)) {
            // The loop's own ++i adds the last step: three bytes are 2 here and 1 there.
            i += length - 1;
            break;
          }
        }
        out += c;
    }
  }
  return out;
}

}  // namespace

std::u16string EscapeXmlContent(std::u16string_view text, const XmlEscapeOptions& options) {
  return Escape(text, /*attribute=*/false, options);
}
std::string EscapeXmlContent(std::string_view text, const XmlEscapeOptions& options) {
  return Escape(text, /*attribute=*/false, options);
}
std::u16string EscapeXmlAttribute(std::u16string_view text, const XmlEscapeOptions& options) {
  return Escape(text, /*attribute=*/true, options);
}
std::string EscapeXmlAttribute(std::string_view text, const XmlEscapeOptions& options) {
  return Escape(text, /*attribute=*/true, options);
}

}  // namespace groundwork
