#include "platform/html/dom/Parser.h"

#include <gumbo.h>

#include <cstring>

#include "platform/base/MarkupScan.h"
#include "platform/base/Utf.h"

namespace html {

namespace {

bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool StartsWithNoCase(std::string_view s, size_t at, std::string_view prefix) {
  if (s.size() - at < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[at + i];
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
    if (c != prefix[i]) return false;
  }
  return true;
}

// Position after the end of a raw-text element's content ("</script" or "</style"), or npos.
size_t FindEndTag(std::string_view s, size_t from, std::string_view name) {
  for (size_t p = s.find("</", from); p != std::string_view::npos; p = s.find("</", p + 2))
    if (StartsWithNoCase(s, p + 2, name)) return p;
  return std::string_view::npos;
}

}  // namespace

std::string ClosePrefixedEmptyElements(std::string_view s) {
  std::string out;
  size_t copied = 0;  // s[0, copied) is in out (only once something was rewritten)
  bool changed = false;
  size_t i = 0;
  const size_t n = s.size();
  while ((i = s.find('<', i)) != std::string_view::npos) {
    if (s.compare(i, 4, "<!--") == 0) {
      size_t e = s.find("-->", i + 4);
      if (e == std::string_view::npos) break;
      i = e + 3;
      continue;
    }
    if (i + 1 >= n || !IsAsciiAlpha(s[i + 1])) {
      ++i;
      continue;
    }
    size_t nameStart = i + 1, p = nameStart;
    bool prefixed = false;
    while (p < n && !IsSpace(s[p]) && s[p] != '/' && s[p] != '>') {
      if (s[p] == ':') prefixed = true;
      ++p;
    }
    std::string_view name = s.substr(nameStart, p - nameStart);
    // Attributes up to the closing '>', quotes respected.
    char quote = 0;
    while (p < n) {
      char c = s[p];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        // Only a quote that opens a value counts ("a=\"x\""); a stray one in a name does not.
        size_t b = p;
        while (b > nameStart && IsSpace(s[b - 1])) --b;
        if (b > nameStart && s[b - 1] == '=') quote = c;
      } else if (c == '>') {
        break;
      }
      ++p;
    }
    if (p >= n) break;
    if (prefixed && s[p - 1] == '/') {
      if (!changed) {
        out.reserve(n + 256);
        changed = true;
      }
      out.append(s.substr(copied, p - 1 - copied));
      out += "></";
      out.append(name);
      out += '>';
      copied = p + 1;
    }
    i = p + 1;
    if (!prefixed && (StartsWithNoCase(name, 0, "script") || StartsWithNoCase(name, 0, "style")) &&
        (name.size() == 6 || name.size() == 5)) {
      size_t e = FindEndTag(s, i, name.size() == 6 ? "script" : "style");
      if (e == std::string_view::npos) break;
      i = e;
    }
  }
  if (!changed) return std::string(s);
  out.append(s.substr(copied));
  return out;
}

namespace {

std::u16string ElementName(const GumboElement& e) {
  if (e.tag != GUMBO_TAG_UNKNOWN) return AsciiUpper(platform::FromUtf8(gumbo_normalized_tagname(e.tag)));
  GumboStringPiece piece = e.original_tag;
  gumbo_tag_from_original_text(&piece);
  std::u16string name = platform::FromUtf8(std::string_view(piece.data, piece.length));
  if (name.find(u':') == std::u16string::npos) name = AsciiUpper(name);
  return name;
}

// Converts gumbo's nodes below `from` into children of `to`, iteratively (input depth is
// unbounded).
void Convert(Document& doc, const GumboVector& children, Node& to) {
  struct Item {
    const GumboVector* children;
    unsigned index;
    Node* parent;
  };
  std::vector<Item> stack{{&children, 0, &to}};
  while (!stack.empty()) {
    Item& top = stack.back();
    if (top.index >= top.children->length) {
      stack.pop_back();
      continue;
    }
    auto* g = static_cast<const GumboNode*>(top.children->data[top.index++]);
    Node* parent = top.parent;
    switch (g->type) {
      case GUMBO_NODE_ELEMENT:
      case GUMBO_NODE_TEMPLATE: {
        const GumboElement& ge = g->v.element;
        Ref<Element> e = MakeRef<Element>(&doc, ElementName(ge));
        for (unsigned a = 0; a < ge.attributes.length; ++a) {
          auto* ga = static_cast<const GumboAttribute*>(ge.attributes.data[a]);
          std::u16string name = AsciiLower(platform::FromUtf8(ga->name));
          if (!e->HasAttribute(name)) e->BuildAttribute(std::move(name), platform::FromUtf8(ga->value));
        }
        parent->BuildAppend(e);
        if (ge.children.length) stack.push_back({&ge.children, 0, e.get()});
        break;
      }
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE:
      case GUMBO_NODE_CDATA: {
        parent->BuildAppend(doc.CreateText(platform::FromUtf8(g->v.text.text)));
        break;
      }
      case GUMBO_NODE_COMMENT: {
        parent->BuildAppend(doc.CreateComment(platform::FromUtf8(g->v.text.text)));
        break;
      }
      default:
        break;
    }
  }
}

struct GumboResult {
  GumboOutput* output = nullptr;
  ~GumboResult() {
    if (output) gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
};

GumboOutput* Parse(const std::string& text, GumboTag context) {
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;
  options.fragment_context = context;
  options.fragment_namespace = GUMBO_NAMESPACE_HTML;
  return gumbo_parse_with_options(&options, text.data(), text.size());
}

void EnsureSkeleton(Document& doc) {
  Element* root = doc.DocumentElement();
  if (!root) {
    Ref<Element> html = doc.CreateElement(u"HTML");
    doc.AppendChild(*html);
    root = html.get();
  }
  if (!doc.Head()) {
    Ref<Element> head = doc.CreateElement(u"HEAD");
    root->InsertBefore(*head, root->FirstChild());
  }
  if (!doc.Body()) {
    Ref<Element> body = doc.CreateElement(u"BODY");
    root->AppendChild(*body);
  }
}

// The text for gumbo: markup beyond the limits of the pre-scan is not parsed (gumbo takes
// minutes over deep nesting or many attributes); a paragraph that says so stands instead.
std::string WithinLimitsOrRefusal(std::string_view utf8) {
  const platform::CMarkupScan scan = platform::ScanMarkup(utf8, platform::EMarkupKind::eHtml);
  if (!scan.WithinLimits()) return "<p>" + platform::MarkupScanMessage(scan) + " It is not shown.</p>";
  return ClosePrefixedEmptyElements(utf8);
}

}  // namespace

Ref<Document> ParseDocument(std::string_view utf8) {
  Ref<Document> doc = Document::Create();
  std::string text = WithinLimitsOrRefusal(utf8);
  GumboResult r{Parse(text, GUMBO_TAG_LAST)};
  if (r.output) Convert(*doc, r.output->document->v.document.children, *doc);
  EnsureSkeleton(*doc);
  return doc;
}

Ref<Document> ParseDocumentText(std::u16string_view text) { return ParseDocument(platform::ToUtf8(text)); }

std::vector<Ref<Node>> ParseFragment(Document& doc, std::u16string_view markup, std::u16string_view context) {
  if (markup.empty()) return {};
  std::string ctx = platform::ToUtf8(AsciiLower(context));
  GumboTag tag = ctx.find(':') == std::string::npos ? gumbo_tag_enum(ctx.c_str()) : GUMBO_TAG_DIV;
  // Contexts whose content HTML's rules treat specially (the document's own structure)
  // parse as the content of a DIV.
  if (tag == GUMBO_TAG_UNKNOWN || tag == GUMBO_TAG_LAST || tag == GUMBO_TAG_HTML || tag == GUMBO_TAG_HEAD)
    tag = GUMBO_TAG_DIV;
  std::string text = WithinLimitsOrRefusal(platform::ToUtf8(markup));
  GumboResult r{Parse(text, tag)};
  if (!r.output || !r.output->root) return {};
  // The fragment's nodes are the children of the root element that gumbo builds around them.
  Ref<Element> holder = doc.CreateElement(u"DIV");
  Convert(doc, r.output->root->v.element.children, *holder);
  return holder->BuildTakeChildren();
}

}  // namespace html
