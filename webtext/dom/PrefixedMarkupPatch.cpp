// Rewriting a chart that changed in a few places. The chart's markup is machine-written
// VML: prefixed elements nested as in XML, no text between them. Both the markup shown and
// the new one are split into their elements; walking the two trees together from the top,
// equal elements are kept, an element of the same name whose start tag is the same or
// differs only in attribute values is entered, and any other is replaced on the page by its
// new markup. An entered element keeps its node (a change of the chart's scale moves every
// point): the values are set in place and its children are compared as well, position by
// position when there are as many as before, else along the shortest list of removals and
// insertions of children that turns the old names into the new ones (a new scale labels
// other points). The page's own nodes are checked against the shown tree on the way (kind, name,
// number, and the old value of each attribute set), so a page changed behind the view's
// back is replaced whole. The rewrite is no step of the page's editing history: the chart
// is drawn from the view's model, whose undo is the view's.

#include "webtext/dom/PrefixedMarkupPatch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/MarkupScan.h"
#include "platform/base/Utf.h"
#include "platform/html/dom/Editing.h"
#include "platform/html/dom/Node.h"
#include "platform/html/mshtml/EditEngine.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "webtext/dom/HistoryPause.h"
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

// The pairs (i, j) of positions in two lists of n and m items that a shortest script of
// removals and insertions turning the first into the second keeps, where `same(i, j)`
// tells whether two items may be kept as one (Myers' greedy algorithm, which keeps the
// steps it took). False when more than `maxEdits` removals and insertions are needed.
template <typename Same>
bool AlignLists(std::size_t n, std::size_t m, Same same, std::size_t maxEdits,
                std::vector<std::pair<std::size_t, std::size_t>>& kept) {
  kept.clear();
  const auto N = static_cast<std::ptrdiff_t>(n), M = static_cast<std::ptrdiff_t>(m);
  const auto most = static_cast<std::ptrdiff_t>(std::min(n + m, maxEdits));
  // v[k + most + 1]: the furthest x reached on diagonal k (y = x - k); each round's values
  // of its diagonals -d..d are kept for the walk back.
  std::vector<std::ptrdiff_t> v(static_cast<std::size_t>(2 * most + 3), 0);
  std::vector<std::vector<std::ptrdiff_t>> rounds;
  const auto at = [&](std::ptrdiff_t k) -> std::ptrdiff_t& { return v[static_cast<std::size_t>(k + most + 1)]; };
  std::ptrdiff_t end = -1;
  for (std::ptrdiff_t d = 0; d <= most && end < 0; ++d) {
    for (std::ptrdiff_t k = -d; k <= d; k += 2) {
      std::ptrdiff_t x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
      std::ptrdiff_t y = x - k;
      while (x < N && y < M && same(static_cast<std::size_t>(x), static_cast<std::size_t>(y))) ++x, ++y;
      at(k) = x;
      if (x >= N && y >= M) end = d;
    }
    rounds.emplace_back(v.begin() + (most + 1 - d), v.begin() + (most + 2 + d));
  }
  if (end < 0) return false;
  std::ptrdiff_t x = N, y = M;
  for (std::ptrdiff_t d = end; d > 0; --d) {
    const std::vector<std::ptrdiff_t>& before = rounds[static_cast<std::size_t>(d - 1)];
    const auto prior = [&](std::ptrdiff_t k) { return before[static_cast<std::size_t>(k + d - 1)]; };
    const std::ptrdiff_t k = x - y;
    const std::ptrdiff_t from = (k == -d || (k != d && prior(k - 1) < prior(k + 1))) ? k + 1 : k - 1;
    const std::ptrdiff_t fromX = prior(from), fromY = fromX - from;
    while (x > fromX && y > fromY) --x, --y, kept.emplace_back(x, y);
    x = fromX;
    y = fromY;
  }
  while (x > 0 && y > 0) --x, --y, kept.emplace_back(x, y);
  std::reverse(kept.begin(), kept.end());
  return true;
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

// Beyond this many removals and insertions among one element's children, the element is
// parsed again: aligning the lists would cost more.
constexpr std::size_t kMaxChildEdits = 256;

bool SameNameNoCase(const std::u16string& tag, std::string_view name) {
  if (tag.size() != name.size()) return false;
  for (std::size_t c = 0; c < name.size(); ++c)
    if (platform::ToLowerAscii(tag[c]) != platform::ToLowerAscii(static_cast<char16_t>(name[c]))) return false;
  return true;
}

// ASCII text (a plain tag's names and values) widened into `out`.
std::u16string_view WidenAscii(std::string_view text, std::u16string& out) {
  out.assign(text.begin(), text.end());
  return out;
}

bool EqualsAscii(const std::u16string& wide, std::string_view text) {
  return wide.size() == text.size() && std::equal(text.begin(), text.end(), wide.begin());
}

// The page's child nodes of `parent`, when they are elements named as the children of
// `shown` are, one for each.
bool ChildElements(const html::Node& parent, const std::vector<MarkupElement>& tree, const MarkupElement& shown,
                   std::vector<html::Element*>& nodes) {
  nodes.clear();
  const std::vector<html::Ref<html::Node>>& children = parent.Children();
  if (children.size() != shown.children.size()) return false;
  for (std::size_t k = 0; k < children.size(); ++k) {
    html::Node* child = children[k].get();
    if (!child->IsElement()) return false;
    auto* element = static_cast<html::Element*>(child);
    if (!SameNameNoCase(element->TagName(), tree[shown.children[k]].name)) return false;
    nodes.push_back(element);
  }
  return true;
}

template <typename Interface>
platform::ComPtr<Interface> InterfaceOf(html::Node& node, REFIID iid) {
  void* found = nullptr;
  if (html::QueryNode(node, iid, &found) != S_OK) found = nullptr;
  return platform::ComPtr<Interface>::Adopt(static_cast<Interface*>(found));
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
  // The page's nodes are the engine's own: nothing changes on the page before the walk
  // ends, so its elements are held by the page while it runs.
  struct Pair {
    std::size_t shown, next;
    html::Element* node;
  };
  html::Node* top = html::NodeFromInterface(holder);
  if (!top || !top->IsElement()) return false;
  std::vector<Pair> pending{{0, 0, static_cast<html::Element*>(top)}};
  std::vector<std::pair<html::Element*, std::string_view>> replacements;
  // New elements parsed in before a node that stays, or at the end of their parent.
  struct Insertion {
    html::Element *before, *parent;
    std::string_view markup;
  };
  std::vector<Insertion> insertions;
  std::vector<html::Element*> removals;
  std::vector<std::pair<html::Element*, AttributeUpdate>> updates;
  std::vector<AttributeUpdate> changed;
  std::size_t replaced = 0;
  // Parsing most of it again piecewise is more work than one parse of the whole.
  const auto reparse = [&](std::string_view part) {
    replaced += part.size();
    return 2 * replaced <= markup.size();
  };
  std::vector<html::Element*> nodes;
  std::vector<std::pair<std::size_t, std::size_t>> kept;
  // Children are aligned by name and number of children, each pair of which is numbered.
  std::unordered_map<std::string, std::uint32_t> kinds;
  std::vector<std::uint32_t> oldKinds, newKinds;
  const auto kindsOf = [&](const std::vector<MarkupElement>& tree, const MarkupElement& parent,
                           std::vector<std::uint32_t>& out) {
    out.clear();
    for (std::size_t child : parent.children) {
      std::string key(tree[child].name);
      key += '/';
      key += std::to_string(tree[child].children.size());
      out.push_back(kinds.emplace(std::move(key), static_cast<std::uint32_t>(kinds.size())).first->second);
    }
  };
  while (!pending.empty()) {
    Pair pair = std::move(pending.back());
    pending.pop_back();
    const MarkupElement& a = before[pair.shown];
    const MarkupElement& b = after[pair.next];
    if (!ChildElements(*pair.node, before, a, nodes)) return false;
    const std::size_t n = a.children.size(), m = b.children.size();
    kept.clear();
    if (n == m) {
      for (std::size_t k = 0; k < n; ++k) kept.emplace_back(k, k);
    } else {
      kindsOf(before, a, oldKinds);
      kindsOf(after, b, newKinds);
      const auto same = [&](std::size_t i, std::size_t j) { return oldKinds[i] == newKinds[j]; };
      if (!AlignLists(n, m, same, kMaxChildEdits, kept)) {
        // Too far apart to align: the element is parsed again (the holder cannot be).
        if (pair.shown == 0 || !reparse(text(markup, b))) return false;
        replacements.emplace_back(pair.node, text(markup, b));
        continue;
      }
    }
    kept.emplace_back(n, m);  // the end of both lists
    std::size_t oldAt = 0, newAt = 0;
    for (const auto& [i, j] : kept) {
      for (; oldAt < i; ++oldAt) removals.push_back(nodes[oldAt]);
      for (; newAt < j; ++newAt) {
        const std::string_view part = text(markup, after[b.children[newAt]]);
        if (!reparse(part)) return false;
        insertions.push_back({i < n ? nodes[i] : nullptr, pair.node, part});
      }
      if (i == n) break;
      oldAt = i + 1;
      newAt = j + 1;
      const MarkupElement& x = before[a.children[i]];
      const MarkupElement& y = after[b.children[j]];
      if (text(shown, x) == text(markup, y)) continue;
      if (x.name == y.name) {
        changed.clear();
        const bool sameTag = startTag(shown, x) == startTag(markup, y);
        if (sameTag || ChangedValues(startTag(shown, x), startTag(markup, y), x.name, changed)) {
          for (const AttributeUpdate& update : changed) updates.emplace_back(nodes[i], update);
          // Children are compared only where the content differs.
          if (shown.substr(x.tagEnd, x.end - x.tagEnd) != markup.substr(y.tagEnd, y.end - y.tagEnd))
            pending.push_back({a.children[i], b.children[j], nodes[i]});
          continue;
        }
      }
      if (!reparse(text(markup, y))) return false;
      replacements.emplace_back(nodes[i], text(markup, y));
    }
  }
  // Every value set must still be the shown one on the page.
  std::u16string name, value;
  for (const auto& [element, update] : updates) {
    const std::u16string* held = element->GetAttribute(WidenAscii(update.name, name));
    if (!held || !EqualsAscii(*held, update.before)) return false;
  }
  // The holder's own references keep what the steps below detach or replace.
  std::vector<html::Ref<html::Element>> keep;
  keep.reserve(removals.size() + replacements.size());
  for (html::Element* node : removals) keep.emplace_back(node);
  for (const auto& replacement : replacements) keep.emplace_back(replacement.first);
  const HistoryPause pause(top->OwnerDocument());
  for (const auto& [element, update] : updates) {
    WidenAscii(update.after, value);
    element->SetAttribute(WidenAscii(update.name, name), value);
  }
  // New elements go in, in their order, before the nodes they stand before are replaced.
  for (const Insertion& insertion : insertions) {
    const ATL::CComBSTR part(platform::FromUtf8(insertion.markup).c_str());
    if (insertion.before) {
      if (auto element = InterfaceOf<IHTMLElement>(*insertion.before, IID_IHTMLElement))
        element->insertAdjacentHTML(ATL::CComBSTR(u"beforeBegin"), part);
    } else if (auto parent = InterfaceOf<IHTMLElement>(*insertion.parent, IID_IHTMLElement)) {
      parent->insertAdjacentHTML(ATL::CComBSTR(u"beforeEnd"), part);
    }
  }
  for (html::Element* node : removals)
    if (html::Node* parent = node->Parent()) parent->RemoveChild(*node);
  for (auto& [node, part] : replacements) {
    if (auto element = InterfaceOf<IHTMLElement>(*node, IID_IHTMLElement))
      element->put_outerHTML(ATL::CComBSTR(platform::FromUtf8(part).c_str()));
  }
  return true;
}

}  // namespace webtext
