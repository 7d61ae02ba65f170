// Rewriting a chart that changed in a few places. The chart's markup is machine-written
// VML: prefixed elements nested as in XML, no text between them. Both the markup shown and
// the new one are split into their elements; walking the two trees together from the top,
// equal elements are kept, an element whose start tag and number of children are the same
// is entered, and any other is replaced on the page by its new markup. The page's own
// nodes are checked against the shown tree on the way (kind, name, number), so a page
// changed behind the view's back is replaced whole.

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
bool SplitElements(std::string_view s, std::vector<MarkupElement>& out) {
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
    char last = 0;  // the last character outside values that is no blank
    for (; p < n; ++p) {
      const char c = s[p];
      if (quote) {
        if (c == quote) quote = 0;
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
      if (!platform::IsHtmlSpace(c)) last = c;
    }
    if (p >= n) return false;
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
    i = p + 1;
  }
  return open.size() == 1;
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
    const std::string name = platform::ToUtf8(BstrText(tag));
    if (!platform::EqualsNoCaseAscii(name, tree[shown.children[k]].name)) return false;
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
  if (!SplitElements(shown, before) || !SplitElements(markup, after)) return false;
  if (before[0].children.size() != after[0].children.size()) return false;
  if (!platform::ScanMarkup(markup, platform::EMarkupKind::eHtml).WithinLimits()) return false;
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
      if (startTag(shown, x) == startTag(markup, y) && !x.children.empty() && x.children.size() == y.children.size()) {
        pending.push_back({a.children[k], b.children[k], nodes[k]});
        continue;
      }
      replaced += y.end - y.begin;
      if (2 * replaced > markup.size()) return false;  // most of it: one parse of the whole is less work
      replacements.emplace_back(nodes[k], text(markup, y));
    }
  }
  for (auto& [node, part] : replacements) {
    auto element = QueryAs<IHTMLElement>(node.get(), IID_IHTMLElement);
    if (element) element->put_outerHTML(ATL::CComBSTR(platform::FromUtf8(part).c_str()));
  }
  return true;
}

}  // namespace webtext
