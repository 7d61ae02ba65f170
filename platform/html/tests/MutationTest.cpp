// The mutation hook: every change of the tree reaches the observers, with what it was.
#include <gtest/gtest.h>

#include "platform/html/tests/HtmlTestSupport.h"

namespace {

using namespace htmltest;

// Turns each reported mutation into one line of text, so that a test can compare a whole run of
// tree changes with a list of expected strings. The tests drive the tree through the COM
// interfaces or the node methods. Those that record register a recorder on the document, change
// the tree, compare the lines and unregister it.
class Recorder final : public html::MutationObserver {
 public:
  void OnMutation(const html::Mutation& m) override {
    // Indexed by the mutation's kind, so the order here must match the order of that enumeration.
    static const char* kKinds[] = {"insert", "remove", "attribute", "text", "runtime-style"};
    std::string line = kKinds[m.kind];
    // Gives "-" for a null node, the tag name for an element and "#" with the numeric node type
    // for others, so a text node reads "#3".
    auto name = [](html::Node* n) {
      if (!n) return std::string("-");
      if (auto* e = html::As<html::Element>(n)) return lvtest::Utf8(e->TagName());
      return std::string("#") + std::to_string(int(n->Type()));
    };
    line += " " + name(m.target);
    if (m.child) line += " " + name(m.child);
    if (!m.name.empty()) line += " " + lvtest::Utf8(m.name);
    // Character data gets its old text through a helper; other kinds add "was=" only when an old
    // value came with the mutation, which is why the style line expected below ends at the name.
    if (m.kind == html::Mutation::CharacterData)
      line += " was=" + lvtest::Utf8(html::OldCharacterData(m));
    else if (m.oldValue)
      line += " was=" + lvtest::Utf8(*m.oldValue);
    lines.push_back(line);
  }
  std::vector<std::string> lines;
};

TEST(HtmlMutations, EveryChangeIsReported) {
  auto doc = Load("<div id=d title=old><p id=p>a</p></div>");
  html::Document& d = *static_cast<html::Document*>(html::NodeFromInterface(doc.get()));
  Recorder rec;
  d.AddObserver(&rec);

  auto div = ById(doc, u"d");
  Bstr newTitle(u"new");
  div->put_title(newTitle);
  Com<IHTMLStyle> style;
  div->get_style(style.Out());
  Bstr block(u"block");
  style->put_display(block);
  Com<IHTMLElement2> e2;
  div.Query(IID_IHTMLElement2, e2);
  Com<IHTMLStyle> runtime;
  e2->get_runtimeStyle(runtime.Out());
  runtime->put_display(block);
  Com<IHTMLDOMNode> pNode;
  ById(doc, u"p").Query(IID_IHTMLDOMNode, pNode);
  Com<IHTMLDOMNode> text;
  pNode->get_firstChild(text.Out());
  Com<IHTMLDOMTextNode> textNode;
  text.Query(IID_IHTMLDOMTextNode, textNode);
  Bstr b(u"b");
  textNode->put_data(b);
  Com<IHTMLDOMNode> removed;
  // Removing P with its subtree gives one line for P and none for the text in it. It also leaves
  // the DIV empty, so setting the markup next reports just the insertion of I.
  pNode->removeNode(VARIANT_TRUE, removed.Out());
  Bstr html(u"<i>x</i>");
  div->put_innerHTML(html);

  EXPECT_EQ(rec.lines, (std::vector<std::string>{
                           "attribute DIV title was=old",
                           "attribute DIV style",
                           "runtime-style DIV display",
                           "text #3 was=a",
                           "remove DIV P",
                           "insert DIV I",
                       }));
  d.RemoveObserver(&rec);
  rec.lines.clear();
  div->put_title(newTitle);
  EXPECT_TRUE(rec.lines.empty());
}

TEST(HtmlMutations, MoveIsRemoveThenInsert) {
  auto doc = Load("<div id=a><span id=s></span></div><div id=b></div>");
  html::Document& d = *static_cast<html::Document*>(html::NodeFromInterface(doc.get()));
  Recorder rec;
  d.AddObserver(&rec);
  Com<IHTMLDOMNode> b, s, out;
  ById(doc, u"b").Query(IID_IHTMLDOMNode, b);
  ById(doc, u"s").Query(IID_IHTMLDOMNode, s);
  ASSERT_EQ(b->appendChild(s.get(), out.Out()), S_OK);
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"remove DIV SPAN", "insert DIV SPAN"}));
  // The recorder is destroyed before the document, which was declared first, so it has to be
  // unregistered here.
  d.RemoveObserver(&rec);
}

// Children added and removed in front of others move them: every sibling step and every
// node's place still follow the list of children, walked either way.
TEST(HtmlMutations, SiblingsFollowInsertionsAndRemovalsBeforeThem) {
  auto doc = Load("<div id=d></div>");
  html::Document& d = *static_cast<html::Document*>(html::NodeFromInterface(doc.get()));
  html::Node& div = *html::NodeFromInterface(ById(doc, u"d").get());
  for (int k = 0; k < 40; ++k) div.InsertBefore(*d.CreateElement(u"b"), nullptr);
  const auto check = [&](const char* what) {
    SCOPED_TRACE(what);
    const auto& children = div.Children();
    html::Node* node = div.FirstChild();
    for (std::size_t i = 0; i < children.size(); ++i, node = node->NextSibling()) {
      // Stops the check at a wrong or null node before the next line dereferences it.
      ASSERT_EQ(node, children[i].get());
      EXPECT_EQ(node->IndexInParent(), int(i));
    }
    EXPECT_EQ(node, nullptr);
    node = div.LastChild();
    // The index is tested before it is decremented, so the unsigned count ends cleanly at 0 and an
    // empty list runs no step.
    for (std::size_t i = children.size(); i-- > 0; node = node->PreviousSibling()) ASSERT_EQ(node, children[i].get());
    EXPECT_EQ(node, nullptr);
  };
  check("appended");
  // Known places first, then a batch in front of them and one among them.
  for (int k = 0; k < 15; ++k) div.InsertBefore(*d.CreateElement(u"i"), div.FirstChild());
  // The list now holds 55 children, so this one lands at place 30, among the first ones.
  div.InsertBefore(*d.CreateElement(u"u"), div.Children()[30].get());
  check("inserted in front");
  // Each removal shifts the rest down, so index 2k is the child that stood at 3k: places 0, 3, 6
  // up to 33 go, the U at 30 among them, and 44 of 56 remain.
  for (int k = 0; k < 12; ++k) div.RemoveChild(*div.Children()[2 * k].get());
  check("removed in front");
  for (int k = 0; k < 5; ++k) div.RemoveChild(*div.LastChild());
  check("removed at the end");
}

}  // namespace
