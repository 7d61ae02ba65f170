#include "platform/html/dom/Parser.h"

#include <gumbo.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/base/Ascii.h"
#include "platform/base/MarkupScan.h"
#include "platform/base/Utf.h"

namespace html {

namespace {

bool StartsWithNoCase(std::string_view s, size_t at, std::string_view prefix) {
  return platform::StartsWithNoCaseAscii(s.substr(at), prefix);
}

// Position after the end of a raw-text element's content ("</script" or "</style"), or npos.
size_t FindEndTag(std::string_view s, size_t from, std::string_view name) {
  for (size_t p = s.find("</", from); p != std::string_view::npos; p = s.find("</", p + 2))
    if (StartsWithNoCase(s, p + 2, name)) return p;
  return std::string_view::npos;
}

// Whether a tag name ends at `at` (the name read so far is all of it).
bool IsTagNameEnd(std::string_view s, size_t at) {
  return at >= s.size() || platform::IsHtmlSpace(s[at]) || s[at] == '/' || s[at] == '>';
}

// Position of the '>' that ends the tag whose name ends at `p` (quoted values respected),
// or npos.
size_t TagClose(std::string_view s, size_t nameStart, size_t p) {
  char quote = 0;
  for (; p < s.size(); ++p) {
    char c = s[p];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      // Only a quote that opens a value counts ("a=\"x\""); a stray one in a name does not.
      size_t b = p;
      while (b > nameStart && platform::IsHtmlSpace(s[b - 1])) --b;
      if (b > nameStart && s[b - 1] == '=') quote = c;
    } else if (c == '>') {
      return p;
    }
  }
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
    if (i + 1 >= n || !platform::IsAsciiLetter(s[i + 1])) {
      ++i;
      continue;
    }
    size_t nameStart = i + 1, p = nameStart;
    bool prefixed = false;
    while (p < n && !platform::IsHtmlSpace(s[p]) && s[p] != '/' && s[p] != '>') {
      if (s[p] == ':') prefixed = true;
      ++p;
    }
    std::string_view name = s.substr(nameStart, p - nameStart);
    p = TagClose(s, nameStart, p);
    if (p == std::string_view::npos) break;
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

// Gumbo (0.10.1) moves the text that stands just before a form's end tag out of the form:
// it closes the form before placing the text it holds back. A comment flushes that text
// into the form first and changes nothing else in any insertion mode, so an empty one is
// put before every "</form" end tag; Convert leaves these out, by their positions, and
// joins the text on either side of one as gumbo would have.
constexpr std::string_view kFormEndMarker = "<!---->";

// Where the raw text of the element that starts at `from` ends: the position of its end
// tag "</name", or npos.
size_t RawTextEnd(std::string_view s, size_t from, std::string_view name) {
  for (size_t p = s.find("</", from); p != std::string_view::npos; p = s.find("</", p + 2))
    if (StartsWithNoCase(s, p + 2, name) && IsTagNameEnd(s, p + 2 + name.size())) return p;
  return std::string_view::npos;
}

// Where the content of a SCRIPT that starts at `from` ends, by the tokenizer's script
// states: "</script" ends it, except inside "<!--" where a nested "<script" has been
// opened and not yet closed. npos without an end.
size_t ScriptEnd(std::string_view s, size_t from) {
  enum { Data, Escaped, DoubleEscaped } state = Data;
  for (size_t p = from; p < s.size(); ++p) {
    if (s[p] == '<') {
      if (s.compare(p, 2, "</") == 0 && StartsWithNoCase(s, p + 2, "script") && IsTagNameEnd(s, p + 8)) {
        if (state != DoubleEscaped) return p;
        state = Escaped;
      } else if (state == Data && s.compare(p, 4, "<!--") == 0) {
        state = Escaped;
        ++p;  // "<!-->" ends at once: its dashes are those of "-->"
      } else if (state == Escaped && StartsWithNoCase(s, p + 1, "script") && IsTagNameEnd(s, p + 7)) {
        state = DoubleEscaped;
      }
    } else if (s[p] == '-' && state != Data && s.compare(p, 3, "-->") == 0) {
      state = Data;
    }
  }
  return std::string_view::npos;
}

// The markup with kFormEndMarker before every "</form" end tag in the content, and the
// markers' positions in it. Only end tags that the tokenizer reads as tags are marked:
// nothing inside comments, bogus comments and declarations, or the raw text of SCRIPT,
// STYLE, TEXTAREA, TITLE and the like; the scan stops where a tag does not end.
std::string MarkFormEnds(std::string_view s, std::vector<unsigned>& markers) {
  constexpr std::string_view kRawText[] = {"script", "style",  "textarea", "title",
                                           "xmp",    "iframe", "noembed",  "noframes"};
  std::string out;
  size_t copied = 0;
  size_t i = 0;
  const size_t n = s.size();
  while ((i = s.find('<', i)) != std::string_view::npos && i + 1 < n) {
    if (s.compare(i, 4, "<!--") == 0) {
      // "<!-->" and "<!--->" end at once; otherwise at "-->" or "--!>".
      if (s.compare(i + 4, 1, ">") == 0 || s.compare(i + 4, 2, "->") == 0) {
        i += 4;
        continue;
      }
      size_t e = s.find("--", i + 4);
      while (e != std::string_view::npos && s.compare(e + 2, 1, ">") != 0 && s.compare(e + 2, 2, "!>") != 0)
        e = s.find("--", e + 1);
      if (e == std::string_view::npos) break;
      i = e + 3;
      continue;
    }
    bool endTag = s[i + 1] == '/';
    size_t nameStart = i + (endTag ? 2 : 1);
    if (nameStart >= n || !platform::IsAsciiLetter(s[nameStart])) {
      if (s[i + 1] != '!' && s[i + 1] != '?' && !endTag) {
        ++i;  // a '<' of the text
        continue;
      }
      // A bogus comment or a declaration, up to the next '>'.
      size_t e = s.find('>', i + 1);
      if (e == std::string_view::npos) break;
      i = e + 1;
      continue;
    }
    size_t p = nameStart;
    while (p < n && !platform::IsHtmlSpace(s[p]) && s[p] != '/' && s[p] != '>') ++p;
    std::string_view name = s.substr(nameStart, p - nameStart);
    size_t close = TagClose(s, nameStart, p);
    if (close == std::string_view::npos) break;
    if (endTag) {
      if (name.size() == 4 && StartsWithNoCase(name, 0, "form")) {
        if (out.empty()) out.reserve(n + 64);
        out.append(s.substr(copied, i - copied));
        markers.push_back(static_cast<unsigned>(out.size()));
        out.append(kFormEndMarker);
        copied = i;
      }
      i = close + 1;
      continue;
    }
    i = close + 1;
    if (name.size() == 9 && StartsWithNoCase(name, 0, "plaintext")) break;  // text to the end
    for (std::string_view raw : kRawText) {
      if (name.size() != raw.size() || !StartsWithNoCase(name, 0, raw)) continue;
      size_t e = raw == "script" ? ScriptEnd(s, i) : RawTextEnd(s, i, raw);
      i = e == std::string_view::npos ? n : e;
      break;
    }
  }
  if (markers.empty()) return std::string(s);
  out.append(s.substr(copied));
  return out;
}

bool IsFormEndMarker(const GumboNode* g, const std::vector<unsigned>& markers) {
  return g->type == GUMBO_NODE_COMMENT &&
         std::binary_search(markers.begin(), markers.end(), g->v.text.start_pos.offset);
}

bool IsTextNode(const GumboNode* g) {
  return g->type == GUMBO_NODE_TEXT || g->type == GUMBO_NODE_WHITESPACE || g->type == GUMBO_NODE_CDATA;
}

std::u16string ElementName(const GumboElement& e) {
  if (e.tag != GUMBO_TAG_UNKNOWN) return AsciiUpper(platform::FromUtf8(gumbo_normalized_tagname(e.tag)));
  GumboStringPiece piece = e.original_tag;
  gumbo_tag_from_original_text(&piece);
  std::u16string name = platform::FromUtf8(std::string_view(piece.data, piece.length));
  if (name.find(u':') == std::u16string::npos) name = AsciiUpper(name);
  return name;
}

// Converts gumbo's nodes below `from` into children of `to`, iteratively (input depth is
// unbounded), leaving out the form-end markers at `markers`.
void Convert(Document& doc, const GumboVector& children, Node& to, const std::vector<unsigned>& markers) {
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
          std::u16string name = platform::FromUtf8(ga->name);
          for (char16_t& c : name) c = platform::ToLowerAscii(c);
          if (!e->HasAttribute(name)) e->BuildAttribute(std::move(name), platform::FromUtf8(ga->value));
        }
        parent->BuildAppend(e);
        if (ge.children.length) {
          e->BuildReserve(ge.children.length);
          stack.push_back({&ge.children, 0, e.get()});
        }
        break;
      }
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE:
      case GUMBO_NODE_CDATA: {
        std::string text = g->v.text.text;
        // Text that a marker alone parts is one text, as it is without the marker.
        const GumboVector& siblings = *top.children;
        while (top.index + 1 < siblings.length &&
               IsFormEndMarker(static_cast<const GumboNode*>(siblings.data[top.index]), markers) &&
               IsTextNode(static_cast<const GumboNode*>(siblings.data[top.index + 1]))) {
          text += static_cast<const GumboNode*>(siblings.data[top.index + 1])->v.text.text;
          top.index += 2;
        }
        parent->BuildAppend(doc.CreateText(platform::FromUtf8(text)));
        break;
      }
      case GUMBO_NODE_COMMENT: {
        if (!IsFormEndMarker(g, markers)) parent->BuildAppend(doc.CreateComment(platform::FromUtf8(g->v.text.text)));
        break;
      }
      default: break;
    }
  }
}

// Gumbo's tree lives only while it is converted into ours. Its nodes, lists and texts are
// cut from a few large blocks and let go with them: the heap is not asked for a block for
// each of them, and the tree is not walked again to give them back one by one once the
// conversion has left them out of the cache (a long page's parse spent more in that
// walk than in its own first half). A block gumbo gives back during the parse (a list
// outgrown, a token's text) is kept by its size for the next one of that size.
class GumboArena {
 public:
  GumboArena() = default;
  GumboArena(const GumboArena&) = delete;
  GumboArena& operator=(const GumboArena&) = delete;
  ~GumboArena() {
    for (void* chunk : chunks_) std::free(chunk);
  }

  static void* Allocate(void* arena, size_t size) { return static_cast<GumboArena*>(arena)->Take(size); }
  static void Deallocate(void* arena, void* block) { static_cast<GumboArena*>(arena)->GiveBack(block); }

 private:
  // A block's header: its size class, before a start kept at the heap's own alignment.
  static constexpr size_t kHeader = alignof(std::max_align_t);
  static constexpr size_t kChunk = size_t(64) << 10;
  // Sixteen classes of 16 to 256 bytes, then one per power of two.
  static constexpr size_t kFineClasses = 16;
  static constexpr size_t kClasses = kFineClasses + 48;

  struct FreeBlock {
    FreeBlock* next;
  };

  static size_t ClassOf(size_t size) {
    if (size <= 256) return size == 0 ? 0 : (size - 1) / 16;
    size_t cls = kFineClasses, capacity = 512;
    while (capacity < size) capacity <<= 1, ++cls;
    return cls;
  }
  static size_t CapacityOf(size_t cls) {
    return cls < kFineClasses ? (cls + 1) * 16 : size_t(512) << (cls - kFineClasses);
  }

  void* Take(size_t size) {
    const size_t cls = ClassOf(size);
    if (cls >= kClasses) return nullptr;
    if (FreeBlock* reused = free_[cls]) {
      free_[cls] = reused->next;
      return reused;
    }
    const size_t whole = kHeader + CapacityOf(cls);
    if (whole > size_t(end_ - next_)) {
      if (whole > kChunk / 4) return Start(Chunk(whole), cls);  // a block of its own
      next_ = Chunk(kChunk);
      end_ = next_ ? next_ + kChunk : nullptr;
      if (!next_) return nullptr;
    }
    char* start = next_;
    next_ += whole;
    return Start(start, cls);
  }

  void GiveBack(void* block) {
    if (!block) return;
    char* start = static_cast<char*>(block);
    size_t cls = 0;
    std::memcpy(&cls, start - kHeader, sizeof cls);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = free_[cls];
    free_[cls] = freed;
  }

  char* Chunk(size_t size) {
    auto* chunk = static_cast<char*>(std::malloc(size));
    if (chunk) chunks_.push_back(chunk);
    return chunk;
  }
  static void* Start(char* at, size_t cls) {
    if (!at) return nullptr;
    std::memcpy(at, &cls, sizeof cls);
    return at + kHeader;
  }

  std::vector<void*> chunks_;
  char* next_ = nullptr;
  char* end_ = nullptr;
  FreeBlock* free_[kClasses] = {};
};

// A parse's output and the arena its tree is in, let go together.
struct GumboResult {
  std::unique_ptr<GumboArena> arena = std::make_unique<GumboArena>();
  GumboOutput* output = nullptr;
};

GumboResult Parse(const std::string& text, GumboTag context) {
  GumboResult result;
  GumboOptions options = kGumboDefaultOptions;
  options.allocator = &GumboArena::Allocate;
  options.deallocator = &GumboArena::Deallocate;
  options.userdata = result.arena.get();
  options.max_errors = 0;
  options.fragment_context = context;
  options.fragment_namespace = GUMBO_NAMESPACE_HTML;
  result.output = gumbo_parse_with_options(&options, text.data(), text.size());
  return result;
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
  ParseInto(*doc, utf8);
  return doc;
}

void ParseInto(Document& doc, std::string_view utf8) {
  doc.RemoveAllChildren();
  std::vector<unsigned> markers;
  std::string text = MarkFormEnds(WithinLimitsOrRefusal(utf8), markers);
  const GumboResult r = Parse(text, GUMBO_TAG_LAST);
  if (r.output) Convert(doc, r.output->document->v.document.children, doc, markers);
  EnsureSkeleton(doc);
  doc.TreeChanged();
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
  std::vector<unsigned> markers;
  std::string text = MarkFormEnds(WithinLimitsOrRefusal(platform::ToUtf8(markup)), markers);
  const GumboResult r = Parse(text, tag);
  if (!r.output || !r.output->root) return {};
  // The fragment's nodes are the children of the root element that gumbo builds around them.
  Ref<Element> holder = doc.CreateElement(u"DIV");
  Convert(doc, r.output->root->v.element.children, *holder, markers);
  return holder->BuildTakeChildren();
}

}  // namespace html
