// The MSHTML commands of the document's command target, and the clipboard they use.
#include <algorithm>
#include <cstdio>

#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/dom/Serializer.h"
#include "platform/html/mshtml/EditSupport.h"

namespace html {

namespace {

MemoryClipboard g_memoryClipboard;
ClipboardAdapter* g_clipboard = nullptr;

}  // namespace

void SetClipboard(ClipboardAdapter* clipboard) { g_clipboard = clipboard; }
ClipboardAdapter& CurrentClipboard() { return g_clipboard ? *g_clipboard : g_memoryClipboard; }

std::string MakeHtmlFormat(std::u16string_view fragment) {
  static const char kHeader[] =
      "Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\nStartFragment:%010d\r\nEndFragment:%010d\r\n"
      "StartSelection:%010d\r\nEndSelection:%010d";
  const std::string doctype = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">";
  const std::string prefix = "<HTML><BODY><!--StartFragment-->";
  const std::string body = platform::ToUtf8(fragment);
  const std::string suffix = "<!--EndFragment--></BODY></HTML>";
  char probe[256];
  int headerLen = std::snprintf(probe, sizeof probe, kHeader, 0, 0, 0, 0, 0, 0);
  int startHtml = headerLen + int(doctype.size());
  int startFrag = startHtml + int(prefix.size());
  int endFrag = startFrag + int(body.size());
  int endHtml = endFrag + int(suffix.size());
  char header[256];
  std::snprintf(header, sizeof header, kHeader, startHtml, endHtml, startFrag, endFrag, startFrag, endFrag);
  return header + doctype + prefix + body + suffix;
}

std::u16string FragmentOfHtmlFormat(std::string_view block) {
  static constexpr std::string_view kStart = "<!--StartFragment-->", kEnd = "<!--EndFragment-->";
  size_t a = block.find(kStart);
  if (a == std::string_view::npos) return {};
  a += kStart.size();
  size_t b = block.find(kEnd, a);
  if (b == std::string_view::npos) return {};
  return platform::FromUtf8(block.substr(a, b - a));
}

namespace detail {

namespace {

struct CommandName {
  const char16_t* name;
  DWORD id;
};
const CommandName kNames[] = {
    // clang-format off
    {u"Copy", IDM_COPY}, {u"Cut", IDM_CUT}, {u"Delete", IDM_DELETE}, {u"Paste", IDM_PASTE},
    {u"SelectAll", IDM_SELECTALL}, {u"Undo", IDM_UNDO}, {u"Redo", IDM_REDO}, {u"Bold", IDM_BOLD},
    {u"Italic", IDM_ITALIC}, {u"Underline", IDM_UNDERLINE}, {u"StrikeThrough", IDM_STRIKETHROUGH},
    {u"FontName", IDM_FONTNAME}, {u"FontSize", IDM_FONTSIZE}, {u"ForeColor", IDM_FORECOLOR},
    {u"InsertOrderedList", IDM_ORDERLIST}, {u"InsertUnorderedList", IDM_UNORDERLIST}, {u"Indent", IDM_INDENT},
    // clang-format on
    {u"Outdent", IDM_OUTDENT},
};

struct Format {
  DWORD id;
  const char16_t* tag;    // what the command writes
  const char16_t* other;  // the older tag of the same format
};
const Format kFormats[] = {
    {IDM_BOLD, u"STRONG", u"B"},
    {IDM_ITALIC, u"EM", u"I"},
    {IDM_UNDERLINE, u"U", u"INS"},
    {IDM_STRIKETHROUGH, u"STRIKE", u"S"},
};

const Format* FormatOf(DWORD id) {
  for (const Format& f : kFormats)
    if (f.id == id) return &f;
  return nullptr;
}

// The selection's text span; false without a text selection.
bool TextSpan(EditContext& ctx, Point& a, Point& b) {
  if (ctx.Segments().empty() || ctx.Segments().front().element) return false;
  a = ctx.Segments().front().start->Get();
  b = ctx.Segments().front().end->Get();
  return a.node && b.node;
}

// Splits a text node at `offset`; the tail is a new node after it.
Text* SplitText(Text& t, size_t offset) {
  if (offset == 0 || offset >= t.Data().size() || !t.Parent()) return nullptr;
  Ref<Text> tail = t.OwnerDocument().CreateText(t.Data().substr(offset));
  t.ReplaceData(offset, t.Data().size(), u"");
  t.Parent()->InsertBefore(*tail, t.NextSibling());
  return tail.get();
}

bool HasText(const Text& t, size_t from = 0, size_t to = std::u16string::npos) {
  const std::u16string& d = t.Data();
  to = std::min(to, d.size());
  return from < to &&
         std::any_of(d.begin() + long(from), d.begin() + long(to), [](char16_t c) { return c > u' ' && c != u'\xA0'; });
}

// Calls f(text, from, to) for the part of each text node inside [a, b), in document order.
// The walk goes from `a` to `b`: its work follows the covered part, not the page's size.
template <class F>
void ForEachTextBetween(Point a, Point b, F&& f) {
  if (!a.node || !b.node || ComparePoints(a, b) >= 0) return;
  Text* first = As<Text>(a.node);
  Text* last = As<Text>(b.node);
  if (first && first == last) {
    f(*first, size_t(a.offset), size_t(b.offset));
    return;
  }
  if (first) {
    f(*first, size_t(a.offset), first->Data().size());
    a = PointAfter(*first);
  }
  const size_t lastTo = last ? size_t(b.offset) : 0;
  if (last) b = PointBefore(*last);
  auto nodeAfter = [](const Point& p) -> Node* {
    const auto& kids = p.node->Children();
    if (size_t(p.offset) < kids.size()) return kids[size_t(p.offset)].get();
    for (Node* n = p.node; n; n = n->Parent())
      if (Node* s = n->NextSibling()) return s;
    return nullptr;
  };
  Node* stop = nodeAfter(b);
  for (Node* n = nodeAfter(a); n && n != stop;) {
    if (Text* t = As<Text>(n)) f(*t, size_t(0), t->Data().size());
    if (Node* c = n->FirstChild()) {
      n = c;
      continue;
    }
    while (n && n != stop && !n->NextSibling()) n = n->Parent();
    if (n && n != stop) n = n->NextSibling();
  }
  if (last) f(*last, size_t(0), lastTo);
}

// The text nodes wholly covered by [a, b) after splitting the boundary nodes.
std::vector<Ref<Text>> CoveredTexts(Point a, Point b) {
  std::vector<Ref<Text>> out;
  if (ComparePoints(a, b) >= 0) return out;
  if (Text* t = As<Text>(b.node)) SplitText(*t, size_t(b.offset));
  if (Text* t = As<Text>(a.node)) {
    if (a.node == b.node) {
      Text* tail = SplitText(*t, size_t(a.offset));
      Text* mid = tail ? tail : t;
      if (HasText(*mid)) out.push_back(mid);
      return out;
    }
    if (Text* tail = SplitText(*t, size_t(a.offset)))
      a = PointBefore(*tail);
    else if (size_t(a.offset) >= t->Data().size())
      a = PointAfter(*t);
    else
      a = PointBefore(*t);
  }
  if (Text* t = As<Text>(b.node)) b = b.offset == 0 ? PointBefore(*t) : PointAfter(*t);
  ForEachTextBetween(a, b, [&](Text& t, size_t, size_t) {
    if (HasText(t)) out.push_back(&t);
  });
  return out;
}

Element* AncestorTagged(Node* n, const char16_t* tag, const char16_t* other, Node* stop) {
  for (; n && n != stop; n = n->Parent())
    if (Element* e = As<Element>(n); e && (e->TagName() == tag || (other && e->TagName() == other))) return e;
  return nullptr;
}

// Replaces an element by its children.
void Unwrap(Element& e) {
  Node* parent = e.Parent();
  if (!parent) return;
  Ref<Element> keep(&e);
  while (Node* c = e.FirstChild()) parent->InsertBefore(*c, &e);
  e.Remove();
}

Element* Wrap(Node& n, const char16_t* tag) {
  Node* parent = n.Parent();
  if (!parent) return nullptr;
  Ref<Element> w = n.OwnerDocument().CreateElement(tag);
  parent->InsertBefore(*w, &n);
  w->AppendChild(n);
  return w.get();
}

void Reselect(EditContext& ctx, const std::vector<Ref<Text>>& texts) {
  if (texts.empty()) return;
  ctx.SelectText({texts.front().get(), 0}, {texts.back().get(), int(texts.back()->Data().size())});
}

bool FormatLatched(EditContext& ctx, const Format& f) {
  Point a, b;
  if (!TextSpan(ctx, a, b)) return false;
  Node* body = ctx.TextScope();
  if (a == b && ctx.Segments().size() == 1) return AncestorTagged(a.node, f.tag, f.other, body) != nullptr;
  // Latched when every visible character of every text segment has the format.
  bool any = false, all = true;
  for (const Segment& seg : ctx.Segments()) {
    if (seg.element) continue;
    ForEachTextBetween(seg.start->Get(), seg.end->Get(), [&](Text& t, size_t from, size_t to) {
      Element* parent = t.ParentElement();
      if (!all || !HasText(t, from, to) || (parent && (parent->Is(Tag::Script) || parent->Is(Tag::Style)))) return;
      any = true;
      all = AncestorTagged(&t, f.tag, f.other, body) != nullptr;
    });
  }
  return any && all;
}

void ToggleFormat(EditContext& ctx, const Format& f) {
  Point a, b;
  if (!TextSpan(ctx, a, b)) return;
  bool latched = FormatLatched(ctx, f);
  Node* body = ctx.TextScope();
  // Each text segment of a multiple selection in turn; its live ends follow the changes
  // that the segments before it made.
  std::vector<Ref<Text>> texts;
  for (size_t i = 0; i < ctx.Segments().size(); ++i) {
    const Segment& seg = ctx.Segments()[i];
    if (seg.element) continue;
    std::vector<Ref<Text>> covered = CoveredTexts(seg.start->Get(), seg.end->Get());
    for (auto& t : covered) {
      if (latched) {
        while (Element* e = AncestorTagged(t.get(), f.tag, f.other, body)) Unwrap(*e);
      } else if (!AncestorTagged(t.get(), f.tag, f.other, body)) {
        Wrap(*t, f.tag);
      }
    }
    texts.insert(texts.end(), covered.begin(), covered.end());
  }
  if (ctx.Segments().size() == 1) Reselect(ctx, texts);
}

// The FONT element that wraps exactly the text node, made when missing.
Element& FontAround(Text& t) {
  Element* p = t.ParentElement();
  if (p && p->Is(Tag::Font) && p->Children().size() == 1) return *p;
  return *Wrap(t, u"FONT");
}

std::u16string ColorText(LONG colorref) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", unsigned(colorref & 0xFF), unsigned((colorref >> 8) & 0xFF),
                unsigned((colorref >> 16) & 0xFF));
  return platform::FromUtf8(buf);
}

LONG ColorRefOf(std::u16string_view text) {
  if (text.size() != 7 || text[0] != u'#') return 0;
  auto hex = [&](size_t i) {
    char16_t c = text[i];
    return platform::IsAsciiDigit(c) ? c - u'0' : (c | 0x20) >= u'a' && (c | 0x20) <= u'f' ? (c | 0x20) - u'a' + 10 : 0;
  };
  LONG r = hex(1) * 16 + hex(2), g = hex(3) * 16 + hex(4), b = hex(5) * 16 + hex(6);
  return r | (g << 8) | (b << 16);
}

HRESULT FontCommand(EditContext& ctx, DWORD id, VARIANT* in, VARIANT* out) {
  const char16_t* attr = id == IDM_FONTNAME ? u"face" : id == IDM_FONTSIZE ? u"size" : u"color";
  Point a, b;
  if (!TextSpan(ctx, a, b)) return in ? OLECMDERR_E_DISABLED : S_OK;
  if (in && in->vt != VT_EMPTY) {
    std::u16string value;
    if (id == IDM_FONTNAME) {
      if (in->vt != VT_BSTR) return E_INVALIDARG;
      value = View(in->bstrVal);
    } else {
      LONG n = 0;
      if (in->vt == VT_I4 || in->vt == VT_INT)
        n = in->lVal;
      else if (in->vt == VT_I2)
        n = in->iVal;
      else if (in->vt == VT_BSTR && id == IDM_FONTSIZE)
        n = ParseLong(View(in->bstrVal), 0);
      else
        return E_INVALIDARG;
      if (id == IDM_FONTSIZE && (n < 1 || n > 7)) return E_INVALIDARG;
      value = id == IDM_FONTSIZE ? IntText(n) : ColorText(n);
    }
    std::vector<Ref<Text>> texts = CoveredTexts(a, b);
    for (auto& t : texts) FontAround(*t).SetAttribute(attr, value);
    Reselect(ctx, texts);
  }
  if (out) {
    platform::VariantClear(out);
    Element* font = nullptr;
    for (Node* n = a.node; n && !font; n = n->Parent())
      if (Element* e = As<Element>(n); e && e->Is(Tag::Font) && e->HasAttribute(attr)) font = e;
    const std::u16string* v = font ? font->GetAttribute(attr) : nullptr;
    if (id == IDM_FONTNAME) {
      if (v) return OutVariantText(*v, out);
      out->vt = VT_NULL;
    } else {
      out->vt = VT_I4;
      out->lVal = !v ? (id == IDM_FONTSIZE ? 3 : 0) : id == IDM_FONTSIZE ? ParseLong(*v, 3) : ColorRefOf(*v);
    }
  }
  return S_OK;
}

// The blocks the selection touches: paragraphs (and other blocks) directly holding text.
std::vector<Element*> SelectedBlocks(EditContext& ctx) {
  std::vector<Element*> out;
  Point a, b;
  if (!TextSpan(ctx, a, b)) return out;
  Node* body = ctx.TextScope();
  auto blockOf = [&](Node* n) -> Element* {
    for (; n && n != body; n = n->Parent())
      if (Element* e = As<Element>(n); e && IsBlockElement(*e)) return e;
    return nullptr;
  };
  const TextMap& map = ctx.MapOf(*body);
  size_t s = map.PositionOf(a), e = std::max(map.PositionOf(b), s + 1);
  for (size_t i = s; i < e && i < map.Size(); ++i) {
    if (map.Units()[i] == kBreakUnit) continue;  // a break stands between blocks
    Element* blk = blockOf(map.PointAt(i).node);
    if (blk && std::find(out.begin(), out.end(), blk) == out.end()) out.push_back(blk);
  }
  if (out.empty())
    if (Element* blk = blockOf(a.node)) out.push_back(blk);
  return out;
}

Element* ListOf(Element* li) {
  Element* p = li ? li->ParentElement() : nullptr;
  return p && (p->Is(Tag::Ol) || p->Is(Tag::Ul)) ? p : nullptr;
}

bool ListLatched(EditContext& ctx, Tag kind) {
  auto blocks = SelectedBlocks(ctx);
  if (blocks.empty()) return false;
  for (Element* blk : blocks) {
    Element* list = blk->Is(Tag::Li) ? ListOf(blk) : nullptr;
    if (!list || !list->Is(kind)) return false;
  }
  return true;
}

// Each of the block commands below answers whether it changed the page; the selection
// follows the text they move.
bool ToggleList(EditContext& ctx, Tag kind) {
  auto blocks = SelectedBlocks(ctx);
  if (blocks.empty()) return false;
  Document& doc = ctx.Doc();
  if (ListLatched(ctx, kind)) {
    // Each item becomes a paragraph where it stood: the items before it stay in the list,
    // the items after it move to a copy of the list after the paragraph, and a list left
    // empty goes. The page keeps its order.
    for (Element* li : blocks) {
      Ref<Element> list(ListOf(li));
      Ref<Element> p = doc.CreateElement(u"P");
      while (Node* c = li->FirstChild()) p->AppendChild(*c);
      Ref<Node> rest = list->Clone(false);
      while (Node* after = li->NextSibling()) rest->AppendChild(*after);
      Node* parent = list->Parent();
      Ref<Node> next(list->NextSibling());
      parent->InsertBefore(*p, next.get());
      if (rest->FirstChild()) parent->InsertBefore(*rest, next.get());
      li->Remove();
      if (!list->FirstChild()) list->Remove();
    }
    return true;
  }
  Element* first = blocks.front();
  Ref<Element> list = doc.CreateElement(kind == Tag::Ol ? u"OL" : u"UL");
  Node* parent = first->Is(Tag::Li) ? ListOf(first) : first;
  if (!parent || !parent->Parent()) return false;
  parent->Parent()->InsertBefore(*list, parent);
  for (Element* blk : blocks) {
    Ref<Element> li = blk->Is(Tag::Li) ? Ref<Element>(blk) : doc.CreateElement(u"LI");
    if (!blk->Is(Tag::Li)) {
      while (Node* c = blk->FirstChild()) li->AppendChild(*c);
      if (blk != ctx.TextScope()) blk->Remove();
    } else if (Element* old = ListOf(blk)) {
      list->AppendChild(*li);
      if (!old->FirstChild()) old->Remove();
      continue;
    }
    list->AppendChild(*li);
  }
  return true;
}

bool Indent(EditContext& ctx, bool in) {
  auto blocks = SelectedBlocks(ctx);
  if (blocks.empty()) return false;
  if (in) {
    Element* first = blocks.front();
    if (first == ctx.TextScope()) return false;
    Ref<Element> q = ctx.Doc().CreateElement(u"BLOCKQUOTE");
    first->Parent()->InsertBefore(*q, first);
    for (Element* blk : blocks)
      if (blk != ctx.TextScope() && !blk->Contains(q.get())) q->AppendChild(*blk);
    return true;
  }
  bool changed = false;
  for (Element* blk : blocks)
    if (Element* q = AncestorTagged(blk, u"BLOCKQUOTE", nullptr, ctx.TextScope())) {
      Unwrap(*q);
      changed = true;
    }
  return changed;
}

// Runs a block command keeping the selection on the text it moves; a command that
// changes nothing is disabled.
template <typename F>
HRESULT BlockCommand(EditContext& ctx, F&& command) {
  SavedSelection kept = ctx.SaveSelection();
  if (!command()) return OLECMDERR_E_DISABLED;
  ctx.RestoreSelection(kept);
  return S_OK;
}

// The text between two points of a text span, as the text control or the editable
// region that holds them maps it.
std::u16string TextBetween(EditContext& ctx, const Point& a, const Point& b) {
  Node* scope = ctx.TextScope();
  for (Node* n = a.node; n; n = n->Parent())
    if (Element* e = As<Element>(n); e && IsTextControl(*e)) scope = e;
  if (!scope) return {};
  const TextMap& map = ctx.MapOf(*scope);
  return map.Text(map.PositionOf(a), map.PositionOf(b));
}

// The selection's content as HTML and as text.
bool SelectionContent(EditContext& ctx, std::u16string& html, std::u16string& text) {
  if (ctx.Type() == EditContext::SelectionType::Control) {
    for (const auto& s : ctx.Segments()) {
      html += OuterHtml(*s.element);
      text += s.element->TextContent();
    }
    return true;
  }
  Point a, b;
  if (!TextSpan(ctx, a, b) || a == b) return false;
  html = HtmlBetween(a, b);
  text = TextBetween(ctx, a, b);
  return true;
}

void DeleteSelection(EditContext& ctx) {
  if (ctx.Type() == EditContext::SelectionType::Control) {
    std::vector<Ref<Element>> gone;
    for (const auto& s : ctx.Segments()) gone.push_back(s.element);
    Point at = gone.empty() ? Point{} : PointBefore(*gone.front());
    for (auto& e : gone) e->Remove();
    if (at.node) ctx.SelectText(at, at);
    return;
  }
  Point a, b;
  if (!TextSpan(ctx, a, b)) return;
  Point at = DeleteBetween(a, b);
  ctx.SelectText(at, at);
}

// The markup a block handed to paste stands for: the fragment of an "HTML Format" block
// (one with the fragment markers; its header and context stay out), else the block itself.
std::u16string PastedMarkup(std::u16string_view given) {
  std::string block = platform::ToUtf8(given);
  std::u16string fragment = FragmentOfHtmlFormat(block);
  if (fragment.empty() && block.find("<!--StartFragment-->") == std::string::npos) return std::u16string(given);
  return fragment;
}

void PasteMarkup(EditContext& ctx, std::u16string_view markup, bool isText) {
  Point a, b;
  if (!TextSpan(ctx, a, b)) {
    Node* scope = ctx.TextScope();
    if (!scope) return;
    a = b = ctx.Caret().IsSet() ? ctx.Caret().Get() : EndOf(*scope);
  }
  Point at = DeleteBetween(a, b);
  Point after;
  bool control = false;
  for (Node* n = at.node; n; n = n->Parent())
    if (Element* e = As<Element>(n); e && IsTextControl(*e)) control = true;
  if (isText) {
    after = InsertTextAt(at, markup);
  } else {
    std::vector<Ref<Node>> nodes = ParseFragment(ctx.Doc(), markup, u"BODY");
    SanitizePasted(nodes);
    if (control) {
      std::u16string text;
      for (auto& n : nodes) text += n->TextContent();
      after = InsertTextAt(at, text);
    } else {
      after = InsertNodesAt(at, nodes);
    }
  }
  ctx.SelectText(after, after);
}

const char16_t* UndoTitle(DWORD id) {
  switch (id) {
    case IDM_CUT: return u"Cut";
    case IDM_DELETE: return u"Delete";
    case IDM_PASTE: return u"Paste";
    case IDM_FONTNAME: return u"Font";
    case IDM_FONTSIZE: return u"Font Size";
    case IDM_FORECOLOR: return u"Color";
    case IDM_ORDERLIST:
    case IDM_UNORDERLIST: return u"List";
    case IDM_INDENT: return u"Indent";
    case IDM_OUTDENT: return u"Outdent";
    default: return u"Format";
  }
}

bool* SwitchOf(EditContext& ctx, DWORD id) {
  switch (id) {
    case IDM_SHOWZEROBORDERATDESIGNTIME: return &ctx.showZeroBorders;
    case IDM_MULTIPLESELECTION: return &ctx.multipleSelection;
    case IDM_ATOMICSELECTION: return &ctx.atomicSelection;
    case IDM_DISABLE_EDITFOCUS_UI: return &ctx.disableEditFocusUi;
    case IDM_KEEPSELECTION: return &ctx.keepSelection;
    default: return nullptr;
  }
}

}  // namespace

DWORD CommandIdFromName(std::u16string_view name) {
  for (const CommandName& c : kNames)
    if (EqualsNoCase(name, c.name)) return c.id;
  return 0;
}

std::u16string SelectedText(Document& doc) {
  EditContext& ctx = EditOf(doc);
  Point a, b;
  if (ctx.Type() == EditContext::SelectionType::Control || !TextSpan(ctx, a, b) || a == b) return {};
  return TextBetween(ctx, a, b);
}

DWORD CommandStatus(Document& doc, DWORD id) {
  EditContext& ctx = EditOf(doc);
  const DWORD on = OLECMDF_SUPPORTED | OLECMDF_ENABLED;
  bool hasSelection = ctx.Type() != EditContext::SelectionType::None;
  Point a, b;
  bool text = TextSpan(ctx, a, b);
  if (const Format* f = FormatOf(id))
    return text ? on | (FormatLatched(ctx, *f) ? OLECMDF_LATCHED : 0) : OLECMDF_SUPPORTED;
  if (bool* s = SwitchOf(ctx, id)) return on | (*s ? OLECMDF_LATCHED : 0);
  switch (id) {
    case IDM_COPY:
    case IDM_CUT:
    case IDM_DELETE: return hasSelection ? on : OLECMDF_SUPPORTED;
    case IDM_PASTE: return CurrentClipboard().HoldsContent() && (text || ctx.TextScope()) ? on : OLECMDF_SUPPORTED;
    case IDM_SELECTALL:
    case IDM_CLEARSELECTION:
    case IDM_PROPERTIES: return on;
    case IDM_UNDO: return ctx.Undo().CanUndo() ? on : OLECMDF_SUPPORTED;
    case IDM_REDO: return ctx.Undo().CanRedo() ? on : OLECMDF_SUPPORTED;
    case IDM_FONTNAME:
    case IDM_FONTSIZE:
    case IDM_FORECOLOR:
    case IDM_INDENT:
    case IDM_OUTDENT: return text ? on : OLECMDF_SUPPORTED;
    case IDM_ORDERLIST: return text ? on | (ListLatched(ctx, Tag::Ol) ? OLECMDF_LATCHED : 0) : OLECMDF_SUPPORTED;
    case IDM_UNORDERLIST: return text ? on | (ListLatched(ctx, Tag::Ul) ? OLECMDF_LATCHED : 0) : OLECMDF_SUPPORTED;
    case IDM_PRINT:
    case IDM_FIND: return HostHandlerOf(doc) ? on : OLECMDF_SUPPORTED;
    default: return 0;
  }
}

namespace {

// What Select All selects: the text control or the editable region holding the caret
// (its outermost editable element), so that a field's text is selected and typing
// replaces it; the whole page elsewhere, and everywhere in a page in design mode.
Node* SelectAllScope(Document& doc, EditContext& ctx) {
  Node* caret = ctx.Caret().Get().node;
  if (!caret || !doc.Contains(caret)) return ctx.TextScope();
  Element* host = nullptr;
  for (Node* n = caret; n; n = n->Parent()) {
    Element* e = As<Element>(n);
    if (!e) continue;
    if (IsTextControl(*e)) return e;
    const std::u16string* editable = e->GetAttribute(u"contenteditable");
    if (!editable) continue;
    if (platform::EqualsNoCaseAscii(*editable, u"false")) break;
    if (editable->empty() || platform::EqualsNoCaseAscii(*editable, u"true")) host = e;
  }
  if (!host || doc.DesignMode()) return ctx.TextScope();
  return host;
}

}  // namespace

HRESULT ExecCommand(Document& doc, DWORD id, DWORD, VARIANT* in, VARIANT* out) {
  EditContext& ctx = EditOf(doc);
  Ref<Node> keep(&doc);
  if (bool* s = SwitchOf(ctx, id)) {
    if (in && in->vt == VT_BOOL)
      *s = in->boolVal != VARIANT_FALSE;
    else if (in && in->vt != VT_EMPTY)
      return E_INVALIDARG;
    else
      *s = true;  // without an input the switch is turned on, so that repeating it is harmless
    return S_OK;
  }
  switch (id) {
    case IDM_PRINT:
    case IDM_FIND: {
      HostCommandHandler* h = HostHandlerOf(doc);
      return h ? (*h)(id, in, out) : OLECMDERR_E_DISABLED;
    }
    case IDM_PROPERTIES: return S_OK;
    case IDM_UNDO: return ctx.Undo().Undo() ? S_OK : E_FAIL;
    case IDM_REDO: return ctx.Undo().Redo() ? S_OK : E_FAIL;
    case IDM_CLEARSELECTION: ctx.ClearSelection(); return S_OK;
    case IDM_SELECTALL: {
      Node* scope = SelectAllScope(doc, ctx);
      if (!scope) return E_FAIL;
      ctx.SelectText(StartOf(*scope), EndOf(*scope));
      return S_OK;
    }
    case IDM_COPY:
    case IDM_CUT: {
      std::u16string html, text;
      if (!SelectionContent(ctx, html, text)) return OLECMDERR_E_DISABLED;
      CurrentClipboard().Write(MakeHtmlFormat(html), text);
      if (id == IDM_COPY) return S_OK;
      break;
    }
    default: break;
  }
  if (!FormatOf(id) && CommandStatus(doc, id) == 0) return OLECMDERR_E_NOTSUPPORTED;
  // Everything below changes the page: one undo unit each.
  Point a, b;
  bool text = TextSpan(ctx, a, b);
  ctx.Undo().Begin(UndoTitle(id));
  HRESULT hr = S_OK;
  if (const Format* f = FormatOf(id)) {
    if (text)
      ToggleFormat(ctx, *f);
    else
      hr = OLECMDERR_E_DISABLED;
  } else {
    switch (id) {
      case IDM_CUT:
      case IDM_DELETE:
        if (ctx.Type() == EditContext::SelectionType::None)
          hr = OLECMDERR_E_DISABLED;
        else
          DeleteSelection(ctx);
        break;
      case IDM_PASTE: {
        // A block handed in is pasted as markup, only its fragment when it is an "HTML
        // Format" block; the clipboard is only read.
        if (in && in->vt == VT_BSTR) {
          PasteMarkup(ctx, PastedMarkup(View(in->bstrVal)), /*isText=*/false);
          break;
        }
        std::string block;
        std::u16string t;
        if (CurrentClipboard().ReadHtml(block) && !FragmentOfHtmlFormat(block).empty())
          PasteMarkup(ctx, FragmentOfHtmlFormat(block), /*isText=*/false);
        else if (CurrentClipboard().ReadText(t))
          PasteMarkup(ctx, t, /*isText=*/true);
        else
          hr = OLECMDERR_E_DISABLED;
        break;
      }
      case IDM_FONTNAME:
      case IDM_FONTSIZE:
      case IDM_FORECOLOR: hr = FontCommand(ctx, id, in, out); break;
      case IDM_ORDERLIST:
      case IDM_UNORDERLIST:
        hr = BlockCommand(ctx, [&] { return ToggleList(ctx, id == IDM_ORDERLIST ? Tag::Ol : Tag::Ul); });
        break;
      case IDM_INDENT:
      case IDM_OUTDENT: hr = BlockCommand(ctx, [&] { return Indent(ctx, id == IDM_INDENT); }); break;
      default: hr = OLECMDERR_E_NOTSUPPORTED; break;
    }
  }
  ctx.Undo().End();
  return hr;
}

void PasteText(Document& doc, std::u16string_view text) {
  EditContext& ctx = EditOf(doc);
  Ref<Node> keep(&doc);
  ctx.Undo().Begin(UndoTitle(IDM_PASTE));
  PasteMarkup(ctx, text, /*isText=*/true);
  ctx.Undo().End();
}

}  // namespace detail

}  // namespace html
