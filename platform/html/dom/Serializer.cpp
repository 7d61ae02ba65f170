/*
 * Writes trees as markup with an explicit stack instead of recursion, so deep nesting costs heap
 * rather than call stack. The functions that write whole nodes differ in whether the root's own
 * tags are included and in who owns the stack: MarkupWriter lends its member, the free functions
 * make a new one for each call. Text and attribute values go through AppendEscaped on their way to
 * the output string.
 */
#include "platform/html/dom/Serializer.h"

namespace html {

// Copies unchanged text in stretches, with `run` at the start of what is not yet written: as
// content, "a<b" is appended as "a", "&lt;" and, after the loop, "b".
void AppendEscaped(std::u16string& out, std::u16string_view text, bool attribute) {
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t* rep = nullptr;
    switch (text[i]) {
      case u'&': rep = u"&amp;"; break;
      case u'\u00A0': rep = u"&nbsp;"; break;
      case u'"': rep = attribute ? u"&quot;" : nullptr; break;
      case u'<': rep = attribute ? nullptr : u"&lt;"; break;
      case u'>': rep = attribute ? nullptr : u"&gt;"; break;
      default: break;
    }
    if (!rep) continue;
    out.append(text.substr(run, i - run));
    out += rep;
    run = i + 1;
  }
  out.append(text.substr(run));
}

namespace {

bool IsRawTextParent(const Node* parent) {
  auto* e = As<Element>(const_cast<Node*>(parent));
  return e && (e->Is(Tag::Script) || e->Is(Tag::Style));
}

void AppendStartTag(std::u16string& out, const Element& e) {
  out += u'<';
  out += e.TagName();
  for (const auto& a : e.Attributes()) {
    out += u' ';
    out += a->Name();
    out += u"=\"";
    AppendEscaped(out, a->Value(), true);
    out += u'"';
  }
  out += u'>';
}

// Iterative walk over `stack`, which comes in empty and leaves empty.
void AppendNodes(std::u16string& out, const Node& root, bool includeRoot, std::vector<MarkupWriter::Item>& stack) {
  auto pushChildren = [&](const Node& n) {
    // Pushed last child first, so that the first child is popped first and siblings come out in
    // document order.
    for (auto it = n.Children().rbegin(); it != n.Children().rend(); ++it) stack.push_back({it->get(), false});
  };
  if (includeRoot)
    stack.push_back({&root, false});
  else
    pushChildren(root);
  while (!stack.empty()) {
    const MarkupWriter::Item item = stack.back();
    stack.pop_back();
    const Node& n = *item.node;
    if (item.close) {
      out += u"</";
      out += static_cast<const Element&>(n).TagName();
      out += u'>';
      continue;
    }
    switch (n.Type()) {
      case NodeType::Element: {
        const auto& e = static_cast<const Element&>(n);
        AppendStartTag(out, e);
        // An empty element that holds children all the same is written with them and with an end
        // tag, so no content is lost.
        if (IsVoidElement(e.Kind()) && !e.FirstChild()) break;
        // The end tag lies under the children on the stack and is reached only after their whole
        // subtrees.
        stack.push_back({&n, true});
        pushChildren(n);
        break;
      }
      case NodeType::Text: {
        const auto& data = static_cast<const Text&>(n).Data();
        // Decided by the parent in the tree, not by the walk, so InnerHtml of a SCRIPT also leaves
        // its text unescaped.
        if (IsRawTextParent(n.Parent()))
          out += data;
        else
          AppendEscaped(out, data, false);
        break;
      }
      case NodeType::Comment:
        out += u"<!--";
        out += static_cast<const Comment&>(n).Data();
        out += u"-->";
        break;
      case NodeType::Document: pushChildren(n); break;
      case NodeType::Attribute: break;
    }
  }
}

void AppendNodes(std::u16string& out, const Node& root, bool includeRoot) {
  std::vector<MarkupWriter::Item> stack;
  AppendNodes(out, root, includeRoot, stack);
}

}  // namespace

void MarkupWriter::AppendOuterHtml(std::u16string& out, const Node& node) {
  stack_.clear();
  AppendNodes(out, node, true, stack_);
}

void AppendOuterHtml(std::u16string& out, const Node& node) { AppendNodes(out, node, true); }

std::u16string StartTagHtml(const Node& node) {
  std::u16string out;
  if (const auto* e = As<Element>(const_cast<Node*>(&node))) AppendStartTag(out, *e);
  return out;
}

std::u16string OuterHtml(const Node& node) {
  std::u16string out;
  AppendNodes(out, node, true);
  return out;
}

std::u16string InnerHtml(const Node& node) {
  std::u16string out;
  AppendNodes(out, node, false);
  return out;
}

}  // namespace html
