// Rewriting a chart that changed in a few places. The chart's markup is machine-written
// VML: prefixed elements nested as in XML, no text between them. Both the markup shown and
// the new one are split into their elements; walking the two trees together from the top,
// equal elements are kept, an element whose start tag and number of children are the same
// is entered, and any other is replaced on the page by its new markup. An element whose
// start tag differs only in attribute values (a change of the chart's scale moves every
// point) keeps its node: the values are set in place and its children are compared as
// well. The page's own nodes are checked against the shown tree on the way (kind, name,
// number, and the old value of each attribute set), so a page changed behind the view's
// back is replaced whole.

#include "webtext/dom/PrefixedMarkupPatch.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/MarkupScan.h"
#include "platform/base/Utf.h"
#include "webtext/dom/HtmlQuery.h"

namespace webtext {
namespace {

// One element of the markup: its text from start tag to end tag, the end of its start
// tag, its name, and where its children lie in the list.
struct MarkupElement {
  std::size_t begin = 0, tagEnd = 0, end = 0;
  std::string_view name;
  std::vector<std::size_t> children;
};

// The elements of `s` with a root (index 0) holding the top ones; false for markup that is
// not of the chart's kind, where the page's parser might read it otherwise than this split.
// `depth` and `attributes` come back as upper bounds of the nesting and of the attributes
// of one start tag, as the page's limits count them.
bool SplitElements(std::string_view s, std::vector<MarkupElement>& out, std::size_t& depth, std::size_t& attributes) {
  depth = attributes = 0;
  out.assign(1, MarkupElement{});
  out[0].end = s.size();
  std::vector<std::size_t> open{0};
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    if (s[i] != '<' || i + 1 >= n) return false;  // text
    if (s[i + 1] == '/') {
      const std::size_t close = s.find('>', i);
      if (close == std::string_view::npos || open.size() < 2) return false;
      if (s.substr(i + 2, close - i - 2) != out[open.back()].name) return false;
      out[open.back()].end = close + 1;
      open.pop_back();
      i = close + 1;
      continue;
    }
    if (!platform::IsAsciiLetter(s[i + 1])) return false;  // comments, declarations
    std::size_t p = i + 1;
    while (p < n && !platform::IsHtmlSpace(s[p]) && s[p] != '/' && s[p] != '>' && s[p] != '<' && s[p] != '"' &&
           s[p] != '\'')
      ++p;
    const std::string_view name = s.substr(i + 1, p - i - 1);
    if (name.find(':') == std::string_view::npos) return false;  // HTML's own elements
    // The attributes: a quote opens a value only right after "=" (blanks between).
    char quote = 0;
    char last = 0;           // the last character outside values that is no blank
    bool separated = false;  // after a blank, a slash or a value's closing quote
    std::size_t tokens = 0;  // where an attribute may start: at least their number
    for (; p < n; ++p) {
      const char c = s[p];
      if (quote) {
        if (c == quote) quote = 0, separated = true;
        continue;
      }
      if (c == '"' || c == '\'') {
        if (last != '=') return false;
        quote = c;
        last = c;
        continue;
      }
      if (c == '>') break;
      if (c == '<') return false;
      if (platform::IsHtmlSpace(c) || c == '/') {
        separated = true;
      } else if (separated && c != '=') {
        ++tokens;
        separated = false;
      }
      if (!platform::IsHtmlSpace(c)) last = c;
    }
    if (p >= n) return false;
    if (tokens > attributes) attributes = tokens;
    MarkupElement element;
    element.begin = i;
    element.tagEnd = p + 1;
    element.name = name;
    const std::size_t index = out.size();
    out[open.back()].children.push_back(index);
    if (s[p - 1] == '/') {
      element.end = p + 1;
      out.push_back(std::move(element));
    } else {
      out.push_back(std::move(element));
      open.push_back(index);
    }
    if (open.size() > depth) depth = open.size();
    i = p + 1;
  }
  return open.size() == 1;
}

struct TagAttribute {
  std::string_view name, value;
};

bool IsPlainNameChar(char c) { return platform::IsAsciiAlnum(c) || c == '-' || c == '_' || c == ':' || c == '.'; }

// The attributes of the start tag `tag` of an element named `name`, where the tag is of the
// plain kind that HTML's tokenizer reads with no decoding and no recovery: names of
// letters, digits and "-_:.", each at most once, values quoted, holding no character
// reference, carriage return, NUL or byte outside ASCII, and "/" only just before the
// closing ">". False for any other tag (its element is then parsed again).
bool ReadPlainAttributes(std::string_view tag, std::string_view name, std::vector<TagAttribute>& out) {
  out.clear();
  const std::size_t n = tag.size();
  std::size_t p = 1 + name.size();
  while (true) {
    while (p < n && platform::IsHtmlSpace(tag[p]) && tag[p] != '\r') ++p;
    if (p + 1 == n && tag[p] == '>') return true;
    if (p + 2 == n && tag[p] == '/' && tag[p + 1] == '>') return true;
    const std::size_t start = p;
    while (p < n && IsPlainNameChar(tag[p])) ++p;
    if (p == start) return false;
    TagAttribute attribute{tag.substr(start, p - start), {}};
    for (const TagAttribute& before : out)
      if (platform::EqualsNoCaseAscii(before.name, attribute.name)) return false;
    std::size_t q = p;
    while (q < n && platform::IsHtmlSpace(tag[q]) && tag[q] != '\r') ++q;
    if (q < n && tag[q] == '=') {
      ++q;
      while (q < n && platform::IsHtmlSpace(tag[q]) && tag[q] != '\r') ++q;
      if (q >= n || (tag[q] != '"' && tag[q] != '\'')) return false;
      const std::size_t close = tag.find(tag[q], q + 1);
      if (close == std::string_view::npos) return false;
      attribute.value = tag.substr(q + 1, close - q - 1);
      for (const char c : attribute.value)
        if (c == '&' || c == '\r' || c == '\0' || static_cast<unsigned char>(c) >= 0x80) return false;
      p = close + 1;
    }
    out.push_back(attribute);
  }
}

// One attribute value to set on the page, with the value the page must hold before.
struct AttributeUpdate {
  std::string_view name, before, after;
};

// The values that differ between two plain start tags of one element, when both carry the
// same attributes in the same order (the order the page keeps); false otherwise.
bool ChangedValues(std::string_view shownTag, std::string_view newTag, std::string_view name,
                   std::vector<AttributeUpdate>& out) {
  std::vector<TagAttribute> before, after;
  if (!ReadPlainAttributes(shownTag, name, before) || !ReadPlainAttributes(newTag, name, after) ||
      before.size() != after.size())
    return false;
  for (std::size_t k = 0; k < before.size(); ++k) {
    if (!platform::EqualsNoCaseAscii(before[k].name, after[k].name)) return false;
    if (before[k].value != after[k].value) out.push_back({after[k].name, before[k].value, after[k].value});
  }
  return true;
}

using Node = platform::ComPtr<IHTMLDOMNode>;

Node FirstChild(IHTMLDOMNode* node) {
  IHTMLDOMNode* child = nullptr;
  if (FAILED(node->get_firstChild(&child))) child = nullptr;
  return Node::Adopt(child);
}

Node NextSibling(IHTMLDOMNode* node) {
  IHTMLDOMNode* next = nullptr;
  if (FAILED(node->get_nextSibling(&next))) next = nullptr;
  return Node::Adopt(next);
}

// The page's child nodes of `parent`, when they are elements named as the children of
// `shown` are, one for each.
bool ChildElements(IHTMLDOMNode* parent, const std::vector<MarkupElement>& tree, const MarkupElement& shown,
                   std::vector<Node>& nodes) {
  nodes.clear();
  std::size_t k = 0;
  for (Node child = FirstChild(parent); child; child = NextSibling(child.get()), ++k) {
    LONG type = 0;
    if (k >= shown.children.size() || FAILED(child->get_nodeType(&type)) || type != 1) return false;
    auto element = QueryAs<IHTMLElement>(child.get(), IID_IHTMLElement);
    ATL::CComBSTR tag;
    if (!element || FAILED(element->get_tagName(&tag.m_str))) return false;
    const std::string_view name = tree[shown.children[k]].name;
    if (tag.Length() != name.size()) return false;
    for (std::size_t c = 0; c < name.size(); ++c)
      if (platform::ToLowerAscii(tag.m_str[c]) != platform::ToLowerAscii(static_cast<char16_t>(name[c]))) return false;
    nodes.push_back(child);
  }
  return k == shown.children.size();
}

}  // namespace

bool PatchPrefixedMarkup(IHTMLElement* holder, std::string_view shown, std::string_view markup) {
  // A NUL ends the text where it is handed on as a C string.
  if (!holder || markup.empty() || markup.find('\0') != std::string_view::npos ||
      shown.find('\0') != std::string_view::npos)
    return false;
  std::vector<MarkupElement> before, after;
  std::size_t depth = 0, attributes = 0, unused = 0;
  if (!SplitElements(shown, before, unused, unused) || !SplitElements(markup, after, depth, attributes)) return false;
  if (before[0].children.size() != after[0].children.size()) return false;
  // Far inside the limits by the split's own count, the page's scan would find nothing.
  const platform::CMarkupLimits limits;
  if ((2 * depth >= limits.maxDepth || 2 * attributes >= limits.maxAttributes) &&
      !platform::ScanMarkup(markup, platform::EMarkupKind::eHtml).WithinLimits())
    return false;
  const auto text = [](std::string_view s, const MarkupElement& e) { return s.substr(e.begin, e.end - e.begin); };
  const auto startTag = [](std::string_view s, const MarkupElement& e) {
    return s.substr(e.begin, e.tagEnd - e.begin);
  };
  // The pairs of elements still to compare, with the page's node of each.
  struct Pair {
    std::size_t shown, next;
    Node node;
  };
  std::vector<Pair> pending{{0, 0, QueryAs<IHTMLDOMNode>(holder, IID_IHTMLDOMNode)}};
  if (!pending[0].node) return false;
  std::vector<std::pair<Node, std::string_view>> replacements;
  std::vector<std::pair<platform::ComPtr<IHTMLElement>, AttributeUpdate>> updates;
  std::vector<AttributeUpdate> changed;
  std::size_t replaced = 0;
  std::vector<Node> nodes;
  while (!pending.empty()) {
    Pair pair = std::move(pending.back());
    pending.pop_back();
    const MarkupElement& a = before[pair.shown];
    const MarkupElement& b = after[pair.next];
    if (!ChildElements(pair.node.get(), before, a, nodes)) return false;
    for (std::size_t k = 0; k < a.children.size(); ++k) {
      const MarkupElement& x = before[a.children[k]];
      const MarkupElement& y = after[b.children[k]];
      if (text(shown, x) == text(markup, y)) continue;
      if (x.name == y.name && x.children.size() == y.children.size()) {
        changed.clear();
        const bool sameTag = startTag(shown, x) == startTag(markup, y);
        if (sameTag || ChangedValues(startTag(shown, x), startTag(markup, y), x.name, changed)) {
          if (!changed.empty()) {
            auto element = QueryAs<IHTMLElement>(nodes[k].get(), IID_IHTMLElement);
            if (!element) return false;
            for (const AttributeUpdate& update : changed) updates.emplace_back(element, update);
          }
          // Children are compared only where the content differs.
          if (!x.children.empty() &&
              shown.substr(x.tagEnd, x.end - x.tagEnd) != markup.substr(y.tagEnd, y.end - y.tagEnd))
            pending.push_back({a.children[k], b.children[k], nodes[k]});
          continue;
        }
      }
      replaced += y.end - y.begin;
      if (2 * replaced > markup.size()) return false;  // most of it: one parse of the whole is less work
      replacements.emplace_back(nodes[k], text(markup, y));
    }
  }
  // Every value set must still be the shown one on the page.
  for (const auto& [element, update] : updates) {
    ScopedVariant value;
    if (FAILED(element->getAttribute(ATL::CComBSTR(platform::FromUtf8(update.name).c_str()), 0, &value.v)) ||
        value.v.vt != VT_BSTR || platform::FromUtf8(update.before) != (value.v.bstrVal ? value.v.bstrVal : u""))
      return false;
  }
  for (const auto& [element, update] : updates) {
    const ScopedVariant value(platform::FromUtf8(update.after).c_str());
    element->setAttribute(ATL::CComBSTR(platform::FromUtf8(update.name).c_str()), value.v, 0);
  }
  for (auto& [node, part] : replacements) {
    auto element = QueryAs<IHTMLElement>(node.get(), IID_IHTMLElement);
    if (element) element->put_outerHTML(ATL::CComBSTR(platform::FromUtf8(part).c_str()));
  }
  return true;
}

}  // namespace webtext
